/*
 * Fills and selects in combo boxes: one helper resets a box to a fixed list, another chooses a
 * text and adds it when missing, and a third reloads a pick list from a query with signals
 * blocked, then shows a given edit text.
 */
#include "choice_list.h"

#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/ui/messages.h"

#include <QComboBox>
#include <QSignalBlocker>

void ResetChoiceList(QComboBox* box, const QStringList& items) {
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

void ChooseListText(QComboBox* box, const QString& text) {
    int index = box->findText(text);
    if (index < 0 && !text.isEmpty()) {
        box->addItem(text);
        index = box->count() - 1;
    }
    // An empty text that is not in the list falls back to the first item.
    box->setCurrentIndex(index >= 0 ? index : 0);
}

void ReloadPickList(QComboBox* box, Database& db, const QString& sql, const QString& text) {
    const QSignalBlocker block(box);
    box->clear();
    try {
        Query q(db, sql);
        for (q.open(); q.next();)
            box->addItem(q.row()[0].toText());
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
    }
    box->setCurrentIndex(-1);
    box->setEditText(text);
}
