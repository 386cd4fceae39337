#pragma once

#include "core/db/app_error.h"
#include "core/db/decimal.h"

#include <QString>

class Database;

// The item of the sale window put on order for its client.
struct SaleOrder {
    QString code;
    QString supplier; // ZPOSTAVKA of the goods row
    QString brand;
    QString name;
    QString shelf;     // ZAUTO
    QString analogues; // ZANALOGI
    Decimal stock;
    Decimal quantity; // the order quantity
    Decimal purchasePrice;
    Decimal price;
    QString client;
};

// A failed order write: caption() titles the box, message() is the database's text.
class OrderError : public AppError {
public:
    OrderError(const QString& caption, const QString& message)
        : AppError(message), caption_(caption) {}
    const QString& caption() const { return caption_; }

private:
    QString caption_;
};

// Adds the order, or adds the quantity to the client's open order of the same item. Returns the
// confirmation to show (" добавлен в заказы" or "... найден в заказах."); throws OrderError.
QString OrderFromSale(Database& db, const SaleOrder& order);
