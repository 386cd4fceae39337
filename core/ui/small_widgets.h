#pragma once

#include <QString>

class QLineEdit;
class QSpinBox;
class QToolButton;
class QWidget;

// A tool button that shows its caption as text, with `hint` as its tool tip.
QToolButton* TextButton(const QString& caption, const QString& hint, QWidget* parent);
// A line edit the clerk reads but does not type into.
QLineEdit* ReadOnlyEdit(QWidget* parent);
// The small up-down arrows beside a quantity field: `minimum` to `maximum`, no text of their own
// and no focus (the clerk types into the field, the arrows only step it).
QSpinBox* UpDownControl(int minimum, int maximum, const QString& hint, QWidget* parent);
