/*
 * A one-field dialog that adds a value to a string list its caller owns, or changes one value of
 * it. SetTarget hands it the list and the selected index, FormShow fills the title and field from
 * the mode, and SpeedButton1Click writes the value into that list in place and accepts. The list
 * must outlive the dialog's use of it.
 */
#include "reference_entry_window.h"

#include "core/ui/messages.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

TForm71::TForm71(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form71"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Сохранить"));
    SpeedButton1->setToolTip(QStringLiteral("Сохранить данные"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm71::SpeedButton1Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm71::SpeedButton1Click);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Edit1, 1);
    layout->addWidget(SpeedButton1);
    resize(360, 60);
}

void TForm71::SetTarget(QStringList* values, int selected) {
    values_ = values;
    selected_ = selected;
}

void TForm71::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm71::FormShow() {
    // Editing needs mode 2, a list and an index inside it; otherwise the window adds, starting
    // from an empty field.
    const bool edit = mode_ == 2 && values_ && selected_ >= 0 && selected_ < values_->size();
    setWindowTitle(edit ? QStringLiteral("Изменить данные")
                        : QStringLiteral("Добавить в справочник"));
    Edit1->setText(edit ? values_->at(selected_) : QString());
    Edit1->setFocus();
    Edit1->setCursorPosition(int(Edit1->text().size()));
}

void TForm71::SpeedButton1Click() {
    const QString value = Edit1->text();
    // Blank or whitespace-only text is refused, but an accepted value is stored untrimmed.
    if (value.trimmed().isEmpty()) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Укажите данные!"));
        Edit1->setFocus();
        return;
    }
    if (values_) {
        // A mode 2 call with an index outside the list appends instead of replacing.
        if (mode_ == 2 && selected_ >= 0 && selected_ < values_->size())
            (*values_)[selected_] = value;
        else
            values_->append(value);
    }
    accept();
}
