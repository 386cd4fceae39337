/*
 * Keeps numeric fields to digits with at most one comma: NumericValidator rewrites dots to commas
 * in place and refuses any other character, and the install and remove functions attach it to a
 * field or take it off.
 */
#include "numeric_input.h"

#include <QComboBox>
#include <QLineEdit>

QValidator::State NumericValidator::validate(QString& input, int& pos) const {
    (void)pos; // the text keeps its length: the caret stays where it is
    // Example: "12.5" becomes "12,5" and is Acceptable; "1,2,3" and "3 шт" are Invalid. Empty text
    // is Acceptable.
    input.replace(QLatin1Char('.'), QLatin1Char(','));
    bool comma = false;
    for (const QChar c : input) {
        if (c == QLatin1Char(',')) {
            if (comma)
                return Invalid;
            comma = true;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return Invalid;
        }
    }
    return Acceptable;
}

void InstallNumericInput(QLineEdit* edit) {
    // A field that already has a NumericValidator keeps it, so installing twice adds no second
    // one.
    if (!qobject_cast<const NumericValidator*>(edit->validator()))
        edit->setValidator(new NumericValidator(edit));
}

void InstallNumericInput(QComboBox* combo) {
    combo->setValidator(new NumericValidator(combo));
}

void RemoveNumericInput(QLineEdit* edit) {
    if (const QValidator* validator = edit->validator()) {
        edit->setValidator(nullptr);
        // The validator is detached before it is deleted, so the field holds no pointer to freed
        // memory.
        delete validator;
    }
}
