#pragma once

#include <QValidator>

class QComboBox;
class QLineEdit;

// The rule of every numeric input of the program: the clerk's text holds only digits and one ",",
// and a "." becomes ",". Being the field's validator, the rule holds for every way text enters the
// field (keys, paste by key or context menu, drag and drop, an input method); what breaks it is
// refused whole ("3 шт" pasted leaves the field as it was); Backspace, Delete, the cursor keys and
// Enter work as usual. A value the program sets outside the rule (a computed text) is shown as
// given, and the clerk may edit it until it follows the rule again.
class NumericValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Installs the rule on a field (an editable box: on its line edit), once; the field owns it.
void InstallNumericInput(QLineEdit* edit);
void InstallNumericInput(QComboBox* combo);
// Takes the rule off a field again (a field that holds a number in some modes only).
void RemoveNumericInput(QLineEdit* edit);
