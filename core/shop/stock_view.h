#pragma once

#include "core/db/database.h"
#include "goods_queries.h"

#include <QDate>
#include <QStringList>
#include <vector>

// The stock view "Просмотр остатков": which goods its selections list, the zero-stock delete and
// the sheet of its export.

// The modes of "Режим:", in the order of the list.
enum class StockMode { ZeroStock, BrokenLimits, Range, InStock };
const QStringList& StockModeCaptions(); // "Нулевой остаток", "Нарушенные лимиты", ...

struct StockSelection {
    StockMode mode = StockMode::ZeroStock;
    QString warehouse;  // exactly as the list shows it
    bool group = false; // "Учитывать": only goods of this name
    QString name;       // exactly as the list shows it (first character as stored, rest lower)
    QString from = "0"; // the range, through ParseNumberText
    QString to = "1";
};

// The statement of a selection for the main window's goods list. "Нарушенные лимиты" lists the
// goods below their limits by the rule of the start-up warning (core/shop/stock_limits.h), in
// the warehouse and, with "Учитывать", of the name, ordered by name.
GoodsStatement StockStatement(const StockSelection& selection);

// The warehouse names of "select * from SKLADS". Throws DbError.
QStringList StockWarehouses(Database& db);

// The goods rows with zero stock, of every warehouse. Throws DbError.
std::vector<qint64> ZeroStockIds(Database& db);
// Deletes those rows in one transaction, each only while its stock is still zero (a row another
// workstation has booked goods into since stays). Returns how many went. Throws DbError; then
// nothing is deleted.
int DeleteZeroStock(Database& db, const std::vector<qint64>& ids);
// The question before the delete, naming how many rows go.
QString ZeroStockQuestion(int count);
