/*
 * Tests PickGoods, which takes an optional chosen goods line and a picker mode and writes the item
 * into a GoodsLineTarget, returning a PickResult. Filter builds one fixed item that tests vary by
 * stock or price. The parameterised suite checks each mode's target form number and its zero-stock
 * rule. The other tests check which cells, totals, pictures, markups or added lines each mode
 * produces. Every test starts from a fresh GoodsLineStandIn and inspects its public fields
 * afterwards.
 */
#include "core/shop/goods_picker.h"
#include "goods_line_stand_in.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// Builds an item whose stock is parsed from the given text. Its sale price in lei equals its sale
// price, so currency only shows once a test changes them. It has a picture only in slot 1.
GoodsLine Filter(const char* count) {
    GoodsLine line;
    line.code = "OC90";
    line.name = "Фильтр масляный";
    line.brand = "Knecht";
    line.analogues = "W712,";
    line.shelf = "A1";
    line.warehouse = "Главный склад";
    line.groups = "Фильтры#Масляные";
    line.currency = "Лей";
    line.barcode = "4006381333931";
    // Decimal texts here use a comma separator, matching expected cell texts such as 120,25.
    line.count = *Decimal::parse(count);
    line.purchasePrice = *Decimal::parse("80,5");
    line.salePrice = *Decimal::parse("120,25");
    line.salePriceInLei = line.salePrice;
    line.pictures[1] = "jpeg-2";
    return line;
}

// Which modes take goods without stock, and where each mode writes.
struct ModeCase {
    int mode;
    int form;
    bool refusesZeroStock;
};

// Lets gtest print a case as its mode number instead of raw bytes.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << "mode " << c.mode;
}

class PickerModeTest : public ::testing::TestWithParam<ModeCase> {};

// Checks each mode's form number and zero-stock rule. A count of 0 is either refused with nothing
// written or written normally. A count of 0,5 shows that any positive stock, fractional or not, is
// accepted.
TEST_P(PickerModeTest, ZeroStockIsRefusedOnlyForGoodsLeavingStock) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(PickerTargetForm(c.mode), c.form);
    EXPECT_EQ(PickerRefusesZeroStock(c.mode), c.refusesZeroStock);

    GoodsLineStandIn target;
    const GoodsLine empty = Filter("0");
    EXPECT_EQ(PickGoods(c.mode, empty, &target),
              c.refusesZeroStock ? PickResult::NoStock : PickResult::Written);
    // Writing modes either fill the current row or append a line, so the target stays untouched
    // exactly when the mode refuses the item.
    const bool untouched = target.Current(14) == QStringList(15) && target.lines.empty();
    EXPECT_EQ(untouched, c.refusesZeroStock) << "a refused item writes nothing";

    GoodsLineStandIn other;
    EXPECT_EQ(PickGoods(c.mode, Filter("0,5"), &other), PickResult::Written);
}

INSTANTIATE_TEST_SUITE_P(Modes, PickerModeTest,
                         ::testing::Values(ModeCase{PickerMode::Receipt, 2, false},
                                           ModeCase{PickerMode::Invoice, 54, true},
                                           ModeCase{PickerMode::Waybill, 56, true},
                                           ModeCase{PickerMode::ReturnWaybill, 58, false},
                                           ModeCase{PickerMode::SalesReceipt, 62, true},
                                           ModeCase{PickerMode::PriceTags, 68, false}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             // Names each case from its mode value, so the mode values must
                             // differ.
                             return "Mode" + std::to_string(info.param.mode);
                         });

// An absent item and an item with an empty code both give NoGoods. A null target and the bare mode
// value 2 both give NoTarget. None of these writes to the row.
TEST(GoodsPicker, NothingChosenOrNoTargetWritesNothing) {
    GoodsLineStandIn target;
    EXPECT_EQ(PickGoods(PickerMode::Invoice, std::nullopt, &target), PickResult::NoGoods);
    GoodsLine noCode = Filter("1");
    noCode.code.clear();
    EXPECT_EQ(PickGoods(PickerMode::Invoice, noCode, &target), PickResult::NoGoods);
    EXPECT_EQ(PickGoods(PickerMode::Invoice, Filter("1"), nullptr), PickResult::NoTarget);
    EXPECT_EQ(PickGoods(2, Filter("1"), &target), PickResult::NoTarget);
    EXPECT_EQ(target.Current(14), QStringList(15));
}

// The receipt fills all 15 cells. Column 5 becomes 1, columns 9 and 11 are cleared, column 10
// keeps its old text, and column 13 takes the stock. The item's picture goes to the same slot, and
// one auto markup is applied.
TEST(GoodsPicker, ReceiptRowTakesTheItemItsPicturesAndTheMarkup) {
    GoodsLineStandIn target;
    target.currentRow = 2;
    target.grid[2] = QStringList(15, "old");
    ASSERT_EQ(PickGoods(PickerMode::Receipt, Filter("5"), &target), PickResult::Written);
    EXPECT_EQ(target.Current(14), QStringList({"OC90", "Фильтр масляный", "Knecht", "W712,", "A1",
                                               "1", "80,5", "120,25", "120,25", "", "old", "",
                                               "Главный склад", "5", "Фильтры#Масляные"}));
    EXPECT_EQ(target.pictures, (std::array<QByteArray, 4>{"", "jpeg-2", "", ""}));
    EXPECT_EQ(target.markups, 1);
    EXPECT_EQ(target.total, "Общая сумма: 0,00 Лей") << "the receipt has no total to set";

    // A picture path of an old catalogue stays out of the group column.
    GoodsLine path = Filter("5");
    // The second pick on the same row leaves column 14 holding the first pick's groups.
    path.groups = "C:\\photo\\oc90.jpg";
    ASSERT_EQ(PickGoods(PickerMode::Receipt, path, &target), PickResult::Written);
    EXPECT_EQ(target.CellText(2, 14), "Фильтры#Масляные");
}

// Documents fill name, code, unit, quantity 1, price and sum, and leave column 6 alone. The total
// sums column 5 from row 1 until the first empty row: 30,5 + 120,25 = 150,75. Row 3 is empty, so
// row 4 is skipped.
TEST(GoodsPicker, DocumentRowAndTotalUpToTheFirstEmptyLine) {
    for (int mode : {PickerMode::Invoice, PickerMode::Waybill, PickerMode::ReturnWaybill,
                     PickerMode::SalesReceipt}) {
        SCOPED_TRACE(mode);
        GoodsLineStandIn target;
        target.grid[1][0] = "Свеча";
        target.grid[1][5] = "30,5";
        target.currentRow = 2;
        target.grid[2] = QStringList(15, "old");
        target.grid[4][5] = "999"; // below the first empty line: not counted
        ASSERT_EQ(PickGoods(mode, Filter("1"), &target), PickResult::Written);
        EXPECT_EQ(target.Current(6),
                  QStringList({"Фильтр масляный", "OC90", "шт.", "1", "120,25", "120,25", "old"}));
        EXPECT_EQ(target.total, "Общая сумма: 150,75 Лей");
        EXPECT_EQ(target.markups, 0);
        EXPECT_TRUE(target.lines.empty());
    }
}

// An item priced in dollars: documents and price tags take its sale price in lei, the goods
// receipt its prices as stored, in the currency the receipt names.
TEST(GoodsPicker, DocumentsAndTagsTakeTheSalePriceInLei) {
    // The item costs 12,45 dollars, which the test sets to 217,87 in lei.
    GoodsLine dollars = Filter("3");
    dollars.currency = "$";
    dollars.purchasePrice = 10;
    dollars.salePrice = *Decimal::parse("12,45");
    dollars.salePriceInLei = *Decimal::parse("217,87");
    for (int mode : {PickerMode::Invoice, PickerMode::Waybill, PickerMode::ReturnWaybill,
                     PickerMode::SalesReceipt}) {
        SCOPED_TRACE(mode);
        GoodsLineStandIn target;
        target.currentRow = 1;
        ASSERT_EQ(PickGoods(mode, dollars, &target), PickResult::Written);
        EXPECT_EQ(target.Current(6),
                  QStringList({"Фильтр масляный", "OC90", "шт.", "1", "217,87", "217,87", ""}));
        EXPECT_EQ(target.total, "Общая сумма: 217,87 Лей");
    }
    GoodsLineStandIn tags;
    ASSERT_EQ(PickGoods(PickerMode::PriceTags, dollars, &tags), PickResult::Written);
    ASSERT_EQ(tags.lines.size(), 1u);
    EXPECT_EQ(tags.lines[0].value(4), "217,87");
    GoodsLineStandIn receipt;
    ASSERT_EQ(PickGoods(PickerMode::Receipt, dollars, &receipt), PickResult::Written);
    // Receipt columns 6 to 8 keep the purchase and sale prices as stored.
    EXPECT_EQ(receipt.Current(14).mid(6, 3), QStringList({"10", "12,45", "12,45"}));
}

// Each price-tag pick appends one line, even at zero stock. The line holds name, brand, code,
// shelf, price and barcode, and the grid stays empty.
TEST(GoodsPicker, PriceTagsGetANewLine) {
    GoodsLineStandIn target;
    ASSERT_EQ(PickGoods(PickerMode::PriceTags, Filter("0"), &target), PickResult::Written);
    ASSERT_EQ(PickGoods(PickerMode::PriceTags, Filter("2"), &target), PickResult::Written);
    const QStringList line = {"Фильтр масляный", "Knecht", "OC90", "A1", "120,25", "4006381333931"};
    EXPECT_EQ(target.lines, (std::vector<QStringList>{line, line}));
    EXPECT_EQ(target.Current(14), QStringList(15));
}

} // namespace
