#pragma once

#include "core/db/decimal.h"
#include "core/shop/basket_store.h"

#include <QString>
#include <vector>

// What the main window's basket panel shows: the number of lines, the total quantity and the
// total amount of the basket.
struct BasketSummary {
    int lines = 0;
    Decimal quantity;
    Decimal sum;
};
BasketSummary SummariseBasket(const std::vector<BasketLine>& lines);

// "Позиций: N шт.", "Количество: Q шт.", "На сумму: S Лей", the amounts through AmountToText.
struct BasketPanelTexts {
    QString lines;
    QString quantity;
    QString sum;
};
BasketPanelTexts BasketPanelTextsOf(const BasketSummary& summary);
