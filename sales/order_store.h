#pragma once

#include "core/db/row.h"
#include "core/db/value.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Database;
class Transaction;

// A customer order (a row of ZAKAZ) as its write procedure takes it, and the goods rows the order
// windows read. Orders change no stock: they only say what a customer waits for.

// The columns after ID, in the order PROCZAKAZ takes them.
enum OrderColumn {
    OrderCode,          // ZCODE
    OrderSupplier,      // ZPOSTAVKA
    OrderBrand,         // ZBRAND
    OrderName,          // ZNAMES
    OrderShelf,         // ZAUTO
    OrderAnalogues,     // ANALOGI
    OrderStock,         // ZCOUNT: the stock when the order was taken
    OrderQuantity,      // ZAMCOUNT
    OrderPurchasePrice, // ZAKCENA
    OrderPrice,         // PRODCENA
    OrderSum,           // SUMA
    OrderCurrency,      // ODOPLATI
    OrderDate,          // ZDATE
    OrderCustomer,      // ZAMOVNIK
    OrderPhone,         // PHONE
    OrderPrepayment,    // PSUMA
    OrderReorderDate,   // ZPDATE
    OrderColumnCount
};
using OrderValues = std::array<Value, OrderColumnCount>;

// "ZCODE", "ZPOSTAVKA", ... in that order.
const QStringList& OrderColumnNames();
// The stored values of an order row, NULLs kept.
OrderValues StoredOrderValues(const Row& order);

// PROCZAKAZ with -1 (a new order) or the order's ID (overwritten with `values`), in `tx`.
// Throws DbError; a number past what its column holds throws DecimalOverflow.
void WriteOrder(Database& db, Transaction& tx, qint64 id, const OrderValues& values);
// The same in a transaction of its own, committed: the order card's save.
void SaveOrder(Database& db, std::optional<qint64> id, const OrderValues& values);
// "delete from ZAKAZ where id = " + id, committed. Throws DbError.
void DeleteOrder(Database& db, qint64 id);

// The goods rows an order is taken from. Each throws DbError.
// The first goods row of the code, letter case ignored (the order card's search).
std::optional<Row> GoodsOfCode(Database& db, const QString& code);
// The first goods row of the code and brand in any warehouse: shelf, analogues and supplier of
// an item ordered from a sale or a basket line.
std::optional<Row> GoodsOfItem(Database& db, const QString& code, const QString& brand);
// The goods row of the item in `warehouse`: its stock.
std::optional<Row> GoodsOfItemIn(Database& db, const QString& code, const QString& brand,
                                 const QString& warehouse);
