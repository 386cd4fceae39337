#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// Fills a fixed choice list (a currency) anew with `items`, the first chosen.
void ResetChoiceList(QComboBox* box, const QStringList& items);

// Chooses `text` in a fixed choice list. A stored text the list does not offer ("$", which the
// goods receipt writes as a supplier's currency) is added and chosen, so that changing another
// field of the entry does not silently rewrite it as the first item.
void ChooseListText(QComboBox* box, const QString& text);
