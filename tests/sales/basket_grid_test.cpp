/*
 * Tests the functions behind the sales basket grid: counting lines, the panel totals, recomputing
 * line sums, deleting rows, converting to and from stored lines, and the rows of an exported
 * sheet. Line builds a filled row whose sum comes from BasketLineSum, so each test starts from
 * consistent rows. EmptyBasketGrid supplies the BasketRows rows the operations work on.
 */
#include "core/base/number_text.h"
#include "qt_printers.h"
#include "sales/basket_export.h"
#include "sales/basket_grid.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Quantity and price stay as text with comma decimals, as the grid holds them; only the code,
// quantity and price vary between lines.
BasketRow Line(const char* code, const char* quantity, const char* price) {
    BasketRow row;
    row[BasketCode] = code;
    row[BasketName] = QString("Деталь ") + code;
    row[BasketBrand] = "Bosch";
    row[BasketQuantity] = quantity;
    row[BasketPurchase] = "1";
    row[BasketPrice] = price;
    row[BasketSum] = BasketLineSum(quantity, price);
    row[BasketWarehouse] = "Главный";
    return row;
}

TEST(BasketGrid, LinesEndAtTheFirstEmptyOrBlankCode) {
    struct Case {
        std::vector<const char*> codes;
        int lines;
    };
    // Counting stops at the first empty or blank code: {A, " ", C} counts 1 even though C follows,
    // and {"", B} counts 0.
    for (const Case& c : {Case{{}, 0}, Case{{"A"}, 1}, Case{{"A", "B", ""}, 2},
                          Case{{"A", " ", "C"}, 1}, Case{{"", "B"}, 0}}) {
        BasketGrid grid = EmptyBasketGrid();
        for (size_t i = 0; i < c.codes.size(); ++i)
            grid[i] = Line(c.codes[i], "1", "10");
        EXPECT_EQ(BasketLineCount(grid), c.lines) << c.codes.size();
    }
}

TEST(BasketGrid, ThePanelCountsLinesButAddsUpEveryRow) {
    BasketGrid grid = EmptyBasketGrid();
    grid[0] = Line("A", "2", "10");
    grid[2] = Line("C", "1,5", "4"); // below an empty code: no line, still added up
    // The sum is 2 x 10 + 1,5 x 4 = 26 and the quantity 2 + 1,5 = 3,5, yet only the first row
    // counts as a line.
    const BasketPanelTexts texts = BasketPanelTextsOf(SummariseBasketGrid(grid));
    EXPECT_EQ(texts.lines, "Позиций: 1 шт.");
    EXPECT_EQ(texts.quantity, "Количество: 3,5 шт.");
    EXPECT_EQ(texts.sum, "На сумму: 26 Лей");
}

TEST(BasketGrid, TheTotalRecomputesEveryLineSum) {
    BasketGrid grid = EmptyBasketGrid();
    grid[0] = Line("A", "3", "0,335");
    grid[1] = Line("B", "2", "10");
    grid[1][BasketSum] = "999"; // typed over
    // 3 x 0,335 = 1,005 is stored as "1,00", and 2 x 10 as "20" replaces the typed 999; the total
    // 21 adds those recomputed sums.
    EXPECT_EQ(AmountToText(RecomputeBasketTotal(grid)), "21");
    EXPECT_EQ(grid[0][BasketSum], "1,00");
    EXPECT_EQ(grid[1][BasketSum], "20");
}

TEST(BasketGrid, DeletingMovesTheRowsBelowUp) {
    BasketGrid grid = EmptyBasketGrid();
    grid[0] = Line("A", "1", "1");
    grid[1] = Line("B", "1", "1");
    grid[2] = Line("C", "1", "1");
    // The rows below the deleted one move up one place, and the grid keeps its BasketRows size.
    DeleteBasketRow(grid, 1);
    EXPECT_EQ(grid.size(), size_t(BasketRows));
    EXPECT_EQ(grid[0][BasketCode], "A");
    EXPECT_EQ(grid[1][BasketCode], "C");
    EXPECT_TRUE(grid[2][BasketCode].isEmpty());
    // Indices out of range, -1 and BasketRows, leave the grid as it was, as the count of 2 shows.
    DeleteBasketRow(grid, -1);
    DeleteBasketRow(grid, BasketRows);
    EXPECT_EQ(BasketLineCount(grid), 2);
}

TEST(BasketGrid, StoredLinesCarryTheHeaderAndComeBackUnchanged) {
    BasketGrid grid = EmptyBasketGrid();
    grid[0] = Line("A", "2", "10,5");
    grid[0][BasketBarcode] = "4600000000055";
    grid[0][BasketId] = "17";
    // The header's client, payment form and debt are copied onto the stored line.
    const BasketSaleHeader header{"Иванов",    "Долг",    "Петров", QDate(2026, 12, 12),
                                  Decimal(21), "к вечеру"};
    const std::vector<BasketLine> stored = StoredBasketLines(grid, header);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].client, "Иванов");
    EXPECT_EQ(stored[0].payment, "Долг");
    EXPECT_EQ(stored[0].debt, Decimal(21));
    EXPECT_EQ(stored[0].goodsId, "17");
    // Converting back restores the row exactly, barcode and id included.
    EXPECT_EQ(BasketGridOf(stored)[0], grid[0]);
}

TEST(BasketGrid, TheSheetListsTheLines) {
    BasketGrid grid = EmptyBasketGrid();
    grid[0] = Line("0042", "2", "10");
    // The title joins the client and the date written as dd.MM.yyyy.
    const SheetLayout layout = BasketSheetLayout("Иванов", QDate(2026, 1, 5));
    EXPECT_EQ(layout.sheetName, "Список покупок");
    ASSERT_EQ(layout.titles.size(), 1u);
    EXPECT_EQ(layout.titles[0].text, "Список покупок Иванов за 05.01.2026");
    EXPECT_EQ(layout.headerRow, 1);
    const std::vector<QStringList> rows = BasketSheetRows(grid);
    ASSERT_EQ(rows.size(), 1u);
    // Seven columns are exported: code, name, brand, quantity, purchase, price and sum; the
    // warehouse is not among them.
    EXPECT_EQ(rows[0], QStringList({"0042", "Деталь 0042", "Bosch", "2", "1", "10", "20"}));
}

} // namespace
