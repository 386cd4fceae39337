#pragma once

#include "core/db/decimal.h"
#include "core/shop/basket_store.h"
#include "core/shop/basket_summary.h"
#include "core/shop/goods_line_target.h"
#include "core/shop/goods_prices.h"
#include "sales/basket_posting.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

class Database;
class Row;

// The basket's lines as the basket window's grid holds them: texts by column, rows under the
// title row. A line ends the basket where its code is empty.
enum BasketColumn {
    BasketCode,
    BasketName,
    BasketBrand,
    BasketQuantity,
    BasketPurchase,
    BasketPrice,
    BasketSum,
    BasketWarehouse,
    BasketBarcode,
    BasketId,
    BasketColumns
};
using BasketRow = std::array<QString, BasketColumns>;
using BasketGrid = std::vector<BasketRow>;

// Rows under the title row: 998 lines at most.
constexpr int BasketRows = 998;

BasketGrid EmptyBasketGrid();

// The number of lines: up to the first row whose code is empty or a single space.
int BasketLineCount(const BasketGrid& grid);
// Lines counted as above; quantity and sum added up over every row.
BasketSummary SummariseBasketGrid(const BasketGrid& grid);

// The lines as a document's goods grid takes them: name, code, "шт.", quantity, sale price,
// line sum (columns 0 to 5), one per basket line.
std::vector<GoodsCells> BasketDocumentRows(const BasketGrid& grid);
// The sum of the line sums, as the document's total.
Decimal BasketDocumentTotal(const BasketGrid& grid);

// quantity x price through AmountToText.
QString BasketLineSum(const QString& quantity, const QString& price);

// Every line's sum recomputed; the total of the line sums.
Decimal RecomputeBasketTotal(BasketGrid& grid);

// Removes a row; the rows below move up and an empty row comes in at the end.
void DeleteBasketRow(BasketGrid& grid, int row);

// What "Добавить" of the add window did.
enum class BasketAdd { Added, Merged, Declined, Full };

// Adds `quantity` of the goods row (a MAINLIST row) at its `prices` in lei (GoodsPricesInLei):
// a line of the same code (letter case ignored; brand and warehouse not compared) gets the
// quantity added when `mergeAsked` answers yes, and nothing happens on no; otherwise the first
// empty row becomes the new line.
BasketAdd AddGoodsToBasket(BasketGrid& grid, const Row& goods, const LeiPrices& prices,
                           Decimal quantity, const std::function<bool()>& mergeAsked,
                           int* row = nullptr);

// What a barcode did to the basket.
enum class BasketScan {
    Ignored,  // not 13 digits: the lookup never starts
    Summed,   // "Автосуммирование": one more of an existing line
    Filled,   // a new line from the goods row with this barcode, at its prices in lei
    NotFound, // a new line holding only the barcode, for the clerk to type in
    Full,     // no empty row left
};
BasketScan ScanBasketBarcode(Database& db, BasketGrid& grid, const QString& barcode, bool autoSum,
                             int* row = nullptr);

// The discount taken off each line's current list price in lei (never off a price already
// discounted); lines whose goods row is gone are left as they are. Throws DbError.
void ApplyBasketDiscount(Database& db, BasketGrid& grid, Decimal percent);

// Conversions to the stored basket and to the sale.
std::vector<BasketLine> StoredBasketLines(const BasketGrid& grid, const BasketSaleHeader& header);
BasketGrid BasketGridOf(const std::vector<BasketLine>& lines);
std::vector<BasketSaleLine> BasketSaleLines(const BasketGrid& grid);
