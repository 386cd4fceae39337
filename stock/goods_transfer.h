#pragma once

#include "core/db/decimal.h"

#include <QDate>
#include <QString>

class Database;

// One transfer as the transfer window holds it when "Переместить" is pressed.
struct TransferRequest {
    qint64 goodsId = 0; // MAINLIST.ID of the source item
    QString target;     // "На  склад:"
    Decimal quantity;
    QString note;
    QDate date;
};

struct TransferResult {
    Decimal stockBefore; // the source's stock read on its locked row
    Decimal stockAfter;
    bool sourceDeleted = false; // the whole stock moved
    bool targetCreated = false; // the target warehouse had no such item
};

// Moves a quantity of one item into another warehouse, as one stock movement
// (core/shop/stock_movement.h): the key of the item of the same code and brand in the target
// warehouse is taken, the source and that item are locked, the quantity checked against the
// source's stock, the source lowered (deleted when emptied), the target item raised or added, and
// the MOVES row written; then commit. Quantities are cut to two decimals. Throws StockMoveError:
// a refusal ("Ошибка") for a quantity of 0, a target equal to the source (letter case ignored:
// the two would be one item), an item gone or without stock, or more than the locked stock
// (available() then holds it); or the failed step's caption with the database's message. Nothing
// is stored on any failure.
TransferResult PostTransfer(Database& db, const TransferRequest& transfer);
