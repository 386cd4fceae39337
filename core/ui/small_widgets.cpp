/*
 * Builds small preset widgets with their parent set, so the parent owns and deletes them.
 */
#include "small_widgets.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

QToolButton* TextButton(const QString& caption, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QLineEdit* ReadOnlyEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

QSpinBox* UpDownControl(int minimum, int maximum, const QString& hint, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    // At 18 pixels wide there is room for the arrows only, and with NoFocus the keyboard stays in
    // the quantity field beside it.
    box->setFixedWidth(18);
    box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    box->setFocusPolicy(Qt::NoFocus);
    box->setToolTip(hint);
    return box;
}
