#pragma once

#include "core/shop/orders_print.h"
#include "report/report_layout.h"

// The orders list printout, A4 landscape: the head with the list's title and the column
// headings, then one line per order the list showed.
class OrdersLayout : public ReportLayout {
public:
    explicit OrdersLayout(OrdersPrint orders) : orders_(std::move(orders)) {}

    ReportOptions options() const override;
    int entryCount() const override { return int(orders_.entries.size()); }
    void rewind() override { counter_ = 0; }
    void title(Band& band) override;
    bool nextEntry(Band& band) override;

private:
    OrdersPrint orders_;
    size_t counter_ = 0;
};

// The printout the orders list is handed (SetOrdersPrinter): no window itself, it shows the print
// preview of the orders it is given.
class TForm28 : public OrdersPrinter {
public:
    void PreviewOrders(const OrdersPrint& orders, QWidget* parent) override;
};
