#pragma once

#include "cash_order.h"
#include "report/report_layout.h"

// "Кассовый ордер": the Ukrainian receipt cash order form on an A4 portrait page, the order on
// the left and its tear-off receipt on the right, each with the amount in Ukrainian words. The
// words are written when the layout is made, so an amount too large for them
// (AmountInWordsError) stops the printout before any preview.
class TForm61 : public ReportLayout {
public:
    explicit TForm61(CashOrder order);
    void title(Band& band) override;

private:
    CashOrder order_;
    QString words_;
};
