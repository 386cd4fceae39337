#include "command_combo_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScopedValueRollback>

CommandComboBox::CommandComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!leaving_)
            emit chosen(index);
    });
}

void CommandComboBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !view()->isVisible()) {
        // Kept from the line edit, which would end its editing with it and so activate the entry
        // the text names: the same command a second time.
        event->accept();
        emit entered();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CommandComboBox::focusOutEvent(QFocusEvent* event) {
    // Leaving the box (Tab, a click elsewhere, another window, the window closing) is no choice.
    const QScopedValueRollback leaving(leaving_, true);
    QComboBox::focusOutEvent(event);
}
