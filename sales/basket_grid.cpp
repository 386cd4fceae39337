/*
 * Works on the basket grid: fixed-size rows of text cells indexed by BasketColumn. The basket's
 * lines run from the top down to the first row whose code is empty or a single space. Most
 * functions read only that many lines, while free rows are found by an exactly empty code. Amounts
 * are kept as text, so each step parses them with ParseNumberText and writes them back through
 * AmountToText. Barcode scans and discounts look goods up in MAINLIST through the given database.
 * The grid converts to stored basket lines, to sale lines and to document rows, and back from
 * stored lines.
 */
#include "sales/basket_grid.h"

#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/shop/goods_prices.h"

namespace {

// A single space also ends the basket, but FirstEmptyRow only takes an exactly empty code, so a "
// " row is neither counted as a line nor reused as a free row.
bool NoCode(const QString& code) {
    return code.isEmpty() || code == " ";
}

// -1 means every row has a code, which the adders report as Full.
int FirstEmptyRow(const BasketGrid& grid) {
    for (size_t i = 0; i < grid.size(); ++i)
        if (grid[i][BasketCode].isEmpty())
            return int(i);
    return -1;
}

void FillFromGoods(BasketRow& line, const Row& goods, const LeiPrices& prices,
                   const QString& quantity) {
    line[BasketCode] = goods["ZCODE"].toText();
    line[BasketName] = goods["ZNAME"].toText();
    line[BasketBrand] = goods["ZBRAND"].toText();
    line[BasketQuantity] = quantity;
    line[BasketPurchase] = AmountToText(prices.purchase);
    line[BasketPrice] = AmountToText(prices.sale);
    // The sum is computed from the price as it is formatted, so it matches what the grid shows.
    line[BasketSum] = BasketLineSum(quantity, line[BasketPrice]);
    line[BasketWarehouse] = goods["ZSKLAD"].toText();
    line[BasketId] = goods["ID"].toText();
}

} // namespace

BasketGrid EmptyBasketGrid() {
    // Always BasketRows rows, all with empty codes, so the basket starts with no lines.
    return BasketGrid(BasketRows);
}

int BasketLineCount(const BasketGrid& grid) {
    int n = 0;
    // Codes "A", "B", "" and then "C" give 2; rows past the first stop are never counted.
    while (n < int(grid.size()) && !NoCode(grid[size_t(n)][BasketCode]))
        ++n;
    return n;
}

BasketSummary SummariseBasketGrid(const BasketGrid& grid) {
    BasketSummary summary;
    summary.lines = BasketLineCount(grid);
    // Unlike summary.lines, the quantities and sums are added over every row, including rows after
    // the first empty code.
    for (const BasketRow& row : grid) {
        summary.quantity += ParseNumberText(row[BasketQuantity]);
        summary.sum += ParseNumberText(row[BasketSum]);
    }
    return summary;
}

QString BasketLineSum(const QString& quantity, const QString& price) {
    // "2" and "10.50" give 21 in AmountToText's format.
    return AmountToText(ParseNumberText(quantity) * ParseNumberText(price));
}

Decimal RecomputeBasketTotal(BasketGrid& grid) {
    Decimal total;
    const int n = BasketLineCount(grid);
    for (int i = 0; i < n; ++i) {
        BasketRow& row = grid[size_t(i)];
        row[BasketSum] = BasketLineSum(row[BasketQuantity], row[BasketPrice]);
        total += ParseNumberText(row[BasketSum]);
    }
    // The total goes through text, so it carries the same precision as the line sums shown.
    return ParseNumberText(AmountToText(total));
}

void DeleteBasketRow(BasketGrid& grid, int row) {
    if (row < 0 || row >= int(grid.size()))
        return;
    // Erasing and then appending keeps the grid at its size. An index out of range is ignored.
    grid.erase(grid.begin() + row);
    grid.push_back({});
}

BasketAdd AddGoodsToBasket(BasketGrid& grid, const Row& goods, const LeiPrices& prices,
                           Decimal quantity, const std::function<bool()>& mergeAsked, int* row) {
    const QString code = goods["ZCODE"].toText().toLower();
    // The search stops at the first empty code. Codes are compared lower-cased on both sides, so
    // "ab1" matches "AB1".
    for (size_t i = 0; i < grid.size() && !grid[i][BasketCode].isEmpty(); ++i) {
        BasketRow& line = grid[i];
        if (line[BasketCode].toLower() != code)
            continue;
        // The matching row is reported even when the merge is declined, so the caller can point at
        // it.
        if (row)
            *row = int(i);
        if (!mergeAsked())
            return BasketAdd::Declined;
        // A line holding 3 with 2 added becomes "5", and its sum is recomputed at the line's own
        // price.
        line[BasketQuantity] = AmountToText(ParseNumberText(line[BasketQuantity]) + quantity);
        line[BasketSum] = BasketLineSum(line[BasketQuantity], line[BasketPrice]);
        return BasketAdd::Merged;
    }
    const int empty = FirstEmptyRow(grid);
    if (empty < 0)
        return BasketAdd::Full;
    // The new line takes the goods' prices, not those of any other line.
    FillFromGoods(grid[size_t(empty)], goods, prices, AmountToText(quantity));
    if (row)
        *row = empty;
    return BasketAdd::Added;
}

BasketScan ScanBasketBarcode(Database& db, BasketGrid& grid, const QString& barcode, bool autoSum,
                             int* row) {
    // Only exactly 13 digits go on; anything else leaves the grid untouched.
    if (barcode.size() != 13)
        return BasketScan::Ignored;
    for (const QChar c : barcode)
        if (c < '0' || c > '9')
            return BasketScan::Ignored;
    if (autoSum) {
        // Auto-summing scans every row, even rows past the first empty code, and needs an exact
        // barcode match on a row with a code.
        for (size_t i = 0; i < grid.size(); ++i) {
            BasketRow& line = grid[i];
            if (line[BasketBarcode] != barcode || NoCode(line[BasketCode]))
                continue;
            line[BasketQuantity] =
                AmountToText(ParseNumberText(line[BasketQuantity]).truncated(0) + Decimal(1));
            line[BasketSum] = BasketLineSum(line[BasketQuantity], line[BasketPrice]);
            if (row)
                *row = int(i);
            return BasketScan::Summed;
        }
    }
    const int empty = FirstEmptyRow(grid);
    if (empty < 0)
        return BasketScan::Full;
    // The row and the barcode are written before the lookup, so NotFound leaves a row holding only
    // the barcode.
    if (row)
        *row = empty;
    BasketRow& line = grid[size_t(empty)];
    line[BasketBarcode] = barcode;
    // Upper case on both sides makes the match case-insensitive, and first() takes a single
    // matching row.
    Query find(db, "SELECT * FROM MAINLIST WHERE upper(ZSHTRIHCODE)=:Name_param");
    find.setParam("Name_param", barcode.toUpper());
    const std::optional<Row> goods = find.first();
    if (!goods)
        return BasketScan::NotFound;
    FillFromGoods(line, *goods, GoodsPricesInLei(db, *goods), "1");
    // The barcode is written back as MAINLIST stores it.
    line[BasketBarcode] = (*goods)["ZSHTRIHCODE"].toText();
    return BasketScan::Filled;
}

void ApplyBasketDiscount(Database& db, BasketGrid& grid, Decimal percent) {
    Query find(db, "SELECT * FROM MAINLIST WHERE ((upper(ZCODE) = :Name_param1) AND "
                   "(upper(ZBRAND) = :Name_param2) AND (upper(ZSKLAD) =:Name_param3))");
    // Read once, and only when the basket holds a line at all.
    std::optional<CurrencyRates> rates;
    const int n = BasketLineCount(grid);
    for (int i = 0; i < n; ++i) {
        BasketRow& line = grid[size_t(i)];
        // A goods row must match the line's code, brand and warehouse, each upper-cased.
        find.setParams({{"Name_param1", line[BasketCode].toUpper()},
                        {"Name_param2", line[BasketBrand].toUpper()},
                        {"Name_param3", line[BasketWarehouse].toUpper()}});
        const std::optional<Row> goods = find.first();
        if (!goods)
            continue;
        if (!rates)
            rates = ReadCurrencyRates(db);
        const LeiPrices prices = GoodsPricesInLei(*goods, *rates);
        const Decimal list = prices.sale;
        line[BasketPurchase] = AmountToText(prices.purchase);
        // The price is taken off the list price just read, so applying 10% twice still gives 10%.
        // A list price of 200 at 10 gives 200 − 10×200/100 = 180.
        line[BasketPrice] = AmountToText(list - percent * list / Decimal(100));
        line[BasketSum] = BasketLineSum(line[BasketQuantity], line[BasketPrice]);
    }
}

std::vector<BasketLine> StoredBasketLines(const BasketGrid& grid, const BasketSaleHeader& header) {
    std::vector<BasketLine> lines;
    const int n = BasketLineCount(grid);
    for (int i = 0; i < n; ++i) {
        const BasketRow& row = grid[size_t(i)];
        BasketLine line;
        line.code = row[BasketCode];
        line.name = row[BasketName];
        line.brand = row[BasketBrand];
        line.count = ParseNumberText(row[BasketQuantity]);
        line.purchase = ParseNumberText(row[BasketPurchase]);
        line.price = ParseNumberText(row[BasketPrice]);
        line.sum = ParseNumberText(row[BasketSum]);
        line.sklad = row[BasketWarehouse];
        line.barcode = row[BasketBarcode];
        // The header fields are copied onto every stored line.
        line.client = header.client;
        line.payment = header.paymentForm;
        line.seller = header.seller;
        line.date = header.date;
        line.debt = header.debt;
        line.note = header.note;
        line.goodsId = row[BasketId];
        lines.push_back(std::move(line));
    }
    return lines;
}

BasketGrid BasketGridOf(const std::vector<BasketLine>& lines) {
    BasketGrid grid = EmptyBasketGrid();
    // Lines beyond the grid's rows are dropped, and rows without a line keep empty cells.
    for (size_t i = 0; i < lines.size() && i < grid.size(); ++i) {
        const BasketLine& line = lines[i];
        // The cells are in BasketColumn order, from code to id.
        grid[i] = {line.code,
                   line.name,
                   line.brand,
                   AmountToText(line.count),
                   AmountToText(line.purchase),
                   AmountToText(line.price),
                   AmountToText(line.sum),
                   line.sklad,
                   line.barcode,
                   line.goodsId};
    }
    return grid;
}

std::vector<BasketSaleLine> BasketSaleLines(const BasketGrid& grid) {
    std::vector<BasketSaleLine> lines;
    const int n = BasketLineCount(grid);
    for (int i = 0; i < n; ++i) {
        const BasketRow& row = grid[size_t(i)];
        // The fields are in BasketSaleLine order: code, name, brand, warehouse, quantity,
        // purchase, price, sum.
        lines.push_back({row[BasketCode], row[BasketName], row[BasketBrand], row[BasketWarehouse],
                         ParseNumberText(row[BasketQuantity]), ParseNumberText(row[BasketPurchase]),
                         ParseNumberText(row[BasketPrice]), ParseNumberText(row[BasketSum])});
    }
    return lines;
}

std::vector<GoodsCells> BasketDocumentRows(const BasketGrid& grid) {
    std::vector<GoodsCells> rows;
    const int count = BasketLineCount(grid);
    for (int i = 0; i < count; ++i) {
        const BasketRow& line = grid[std::size_t(i)];
        // The keys are the document grid's columns 0 to 5, and the unit is always "шт.".
        rows.push_back({{0, line[BasketName]},
                        {1, line[BasketCode]},
                        {2, QStringLiteral("шт.")},
                        {3, line[BasketQuantity]},
                        {4, line[BasketPrice]},
                        {5, line[BasketSum]}});
    }
    return rows;
}

Decimal BasketDocumentTotal(const BasketGrid& grid) {
    Decimal total;
    const int count = BasketLineCount(grid);
    for (int i = 0; i < count; ++i)
        total += ParseNumberText(grid[std::size_t(i)][BasketSum]);
    return total;
}
