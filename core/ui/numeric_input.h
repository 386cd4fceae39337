#pragma once

#include <QObject>

class QComboBox;
class QLineEdit;

// The rule of every numeric input of the program: typing gives only digits and one ",", a typed "."
// becomes ",", and Backspace and Enter work as usual. Keys that type nothing (arrows, Delete, Tab,
// Esc) pass; pasting is refused, as it would bypass the rule. Text the program sets itself is not
// checked: a field may show any computed value.
class NumericInputFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    // Watches a QLineEdit, or an editable QComboBox (which hands its keys to its line edit
    // directly, past any filter installed there).
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the rule on a field; the filter is owned by the field.
void InstallNumericInput(QLineEdit* edit);
void InstallNumericInput(QComboBox* combo);

// What typing `typed` into `text` with the selection [selectionStart, selectionStart +
// selectionLength) actually inserts under the rule.
QString FilterNumericTyping(const QString& text, int selectionStart, int selectionLength,
                            const QString& typed);
