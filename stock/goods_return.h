#pragma once

#include "core/db/decimal.h"

#include <QDate>
#include <QString>

class Database;

// One return as the return window holds it when "Возврат" is pressed; the goods are those of
// the sale row (its code, brand, name, client and warehouse as they are stored).
struct ReturnRequest {
    qint64 saleId = 0; // SALES.ID
    Decimal quantity;
    Decimal price; // "Прод.цена:"
    Decimal sum;   // "Сумма:"
    QString reason;
    QDate date; // "Дата:", the date of the VOZVRATS row
};

struct ReturnResult {
    Decimal soldBefore; // the sale row's quantity read on its lock
    Decimal soldAfter;  // 0: the sale row was deleted
    bool goodsCreated = false;
};

// The goods a sale row no longer holds are given back to its warehouse, as one stock movement
// (core/shop/stock_movement.h): the sale row is read with its lock, the quantity checked against
// what it still holds, the item of the sale's code, brand and warehouse raised on its locked row
// (or added under its key with supplier "Возврат", group "****" and currency "Лей"), the sale row
// lowered (its sum kept) or deleted when all of it comes back, and the VOZVRATS row written; then
// commit. Throws StockMoveError: a refusal ("Ошибка") for a quantity of 0, a sale row deleted
// meanwhile, or more than the row still holds (available() then holds it); or the failed step's
// caption with the database's message. Nothing is stored on any failure.
ReturnResult PostReturn(Database& db, const ReturnRequest& ret);
