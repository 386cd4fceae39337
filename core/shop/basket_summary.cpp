/*
 * Folds the stored basket lines into the panel's counts and totals, then turns them into the three
 * panel captions.
 */
#include "basket_summary.h"

#include "core/base/number_text.h"

BasketSummary SummariseBasket(const std::vector<BasketLine>& lines) {
    BasketSummary summary;
    // Lines are counted as rows, so two rows of the same code count as two.
    summary.lines = int(lines.size());
    for (const BasketLine& line : lines) {
        summary.quantity = summary.quantity + line.count;
        summary.sum = summary.sum + line.sum;
    }
    return summary;
}

BasketPanelTexts BasketPanelTextsOf(const BasketSummary& summary) {
    return {"Позиций: " + QString::number(summary.lines) + " шт.",
            "Количество: " + AmountToText(summary.quantity) + " шт.",
            "На сумму: " + AmountToText(summary.sum) + " Лей"};
}
