#include "numeric_input.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

QString FilterNumericTyping(const QString& text, int selectionStart, int selectionLength,
                            const QString& typed) {
    // The part of the text that stays: a "," inside the selection is about to be replaced.
    QString kept = text;
    if (selectionStart >= 0 && selectionLength > 0)
        kept.remove(selectionStart, selectionLength);
    bool hasComma = kept.contains(QLatin1Char(','));

    QString inserted;
    for (const QChar c : typed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            inserted += c;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !hasComma) {
            inserted += QLatin1Char(',');
            hasComma = true;
        }
    }
    return inserted;
}

bool NumericInputFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) {
        if (auto* combo = qobject_cast<QComboBox*>(watched))
            edit = combo->lineEdit();
    }
    if (!edit)
        return false;

    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste))
        return true;
    const QString typed = key->text();
    // Backspace, Enter, Delete, Tab, Esc and shortcuts carry control characters or nothing.
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;

    const QString inserted = FilterNumericTyping(edit->text(), edit->selectionStart(),
                                                 edit->selectedText().size(), typed);
    if (inserted == typed)
        return false; // the field's own handling types it
    if (!inserted.isEmpty() && !edit->isReadOnly())
        edit->insert(inserted);
    return true;
}

void InstallNumericInput(QLineEdit* edit) {
    edit->installEventFilter(new NumericInputFilter(edit));
}

void InstallNumericInput(QComboBox* combo) {
    combo->installEventFilter(new NumericInputFilter(combo));
}
