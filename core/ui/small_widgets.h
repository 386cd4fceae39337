#pragma once

#include <QString>

class QLineEdit;
class QToolButton;
class QWidget;

// A tool button that shows its caption as text, with `hint` as its tool tip.
QToolButton* TextButton(const QString& caption, const QString& hint, QWidget* parent);
// A line edit the clerk reads but does not type into.
QLineEdit* ReadOnlyEdit(QWidget* parent);
