#pragma once

#include <QStringList>
#include <vector>

class QWidget;

// What the orders list hands to its printout (28): one entry per order shown, each carrying name,
// brand, code, ordered quantity, purchase price, sum, currency and supplier, in that order.
struct OrdersPrint {
    std::vector<QStringList> entries;
};

// The printout takes the orders and shows them in the print preview. Like the invoice printout it
// is no window of its own, so it is installed here (app/ does it) rather than registered in
// Forms.
class OrdersPrinter {
public:
    virtual ~OrdersPrinter() = default;
    virtual void PreviewOrders(const OrdersPrint& orders, QWidget* parent) = 0;
};

// The installed printout; null, the orders list prints nothing.
OrdersPrinter* InstalledOrdersPrinter();
void SetOrdersPrinter(OrdersPrinter* printer);
