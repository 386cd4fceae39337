#pragma once

#include "core/db/app_error.h"
#include "sales/order_store.h"

#include <QString>

class Database;

// The one rule by which goods go on a customer's order, wherever the clerk orders them (the sale
// window's order button, the quick order window): a customer has one order per item, found by
// code, brand and customer, each compared upper-cased. An order found takes the quantity and the
// prepayment added to its own; a new order is written otherwise.

struct OrderAddition {
    // The order as written when the customer has none of this item yet.
    OrderValues values;
    // An order found takes the stock, the customer as now written, the quantity and prepayment
    // added, and keeps the rest as stored (its sum among them), except what these ask for: the
    // phone given here (the quick order window asks the customer's phone), and the re-order date
    // given here (the sale window sets it to the day of the sale).
    bool replacePhone = false;
    bool replaceReorderDate = false;
};

enum class OrderMerge { Added, Merged };

// A failed order write; nothing of it is stored. merging() tells whether an order of the
// customer had been found (the windows title the message after the step), message() is the
// database's text.
class OrderError : public AppError {
public:
    OrderError(bool merging, const QString& message) : AppError(message), merging_(merging) {}
    bool merging() const { return merging_; }

private:
    bool merging_;
};

// Adds the order or merges it into the customer's order of the item, in one transaction that
// reads that order `with lock`: two workstations adding to one order at the same moment are
// served one after the other, and both quantities count. The order's key is taken first, so two
// first orders of one customer for one item make one order, not two. Waits for a held order as
// a stock operation waits for a held goods row, and runs again after a conflict. Throws
// OrderError, or StockMovementCancelled when the clerk cancelled the wait.
OrderMerge MergeOrder(Database& db, const OrderAddition& addition);

// name + " " + code + " добавлен в заказы", or, for an order found, name + " " + code +
// " и клиент найден в заказах." + "\n\r" + "Указанное количество добавлено".
QString OrderMergeText(const OrderValues& values, OrderMerge merge);
