#pragma once

#include <QString>
#include <QStringList>

class Database;
class QComboBox;

// Fills a fixed choice list (a currency) anew with `items`, the first chosen.
void ResetChoiceList(QComboBox* box, const QStringList& items);

// Chooses `text` in a fixed choice list. A stored text the list does not offer ("$", which the
// goods receipt writes as a supplier's currency) is added and chosen, so that changing another
// field of the entry does not silently rewrite it as the first item.
void ChooseListText(QComboBox* box, const QString& text);

// Fills a pick list that also takes free text anew with the first column of `sql`, nothing
// chosen and `text` in its field. A failed read is shown under "Ошибка чтения данных" and leaves
// the list empty; the clerk may still type.
void ReloadPickList(QComboBox* box, Database& db, const QString& sql, const QString& text = {});
