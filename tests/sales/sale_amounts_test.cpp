/*
 * Checks the sale arithmetic through tables of cases: the sum from SaleSum as AmountToText shows
 * it, the whole-percent profitability from SaleRent, and DiscountedUnitPrice. Each parameterised
 * suite runs its one test once per row. The rows are turned into Decimals with D, so each row
 * reads as the numbers a clerk would type next to the text the window would show.
 */
#include "core/base/number_text.h"
#include "qt_printers.h"
#include "sales/sale_amounts.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The parse result is dereferenced without a check, so every literal in the tables below must be a
// number that parses.
Decimal D(const char* text) {
    return *Decimal::parse(text);
}

// One row: price, quantity and discount percentage as number text, whether the discount is
// applied, and the exact text AmountToText must give.
struct SumCase {
    const char* price;
    const char* quantity;
    const char* discount;
    bool apply;
    const char* shown;
};

class SaleSumTest : public ::testing::TestWithParam<SumCase> {};

TEST_P(SaleSumTest, ShowsTheSumCutAfterTwoDecimals) {
    const SumCase& c = GetParam();
    // For the first row, 10 x 3 = 30, and 5 % off gives 28,5. With apply false the same discount
    // is ignored and 30 shows.
    EXPECT_EQ(AmountToText(SaleSum(D(c.price), D(c.quantity), D(c.discount), c.apply)), c.shown);
}

// The cut shows in 2 x 0,333333 = 0,666666, which shows as 0,66 and not 0,67. Where digits were
// cut off, two decimals stay, as in 10,00, while exact sums like 30 show bare.
INSTANTIATE_TEST_SUITE_P(Examples, SaleSumTest,
                         ::testing::Values(SumCase{"10", "3", "5", true, "28,5"},
                                           SumCase{"10", "3", "5", false, "30"},
                                           // Cut, not rounded.
                                           SumCase{"10.005", "1", "0", false, "10,00"},
                                           SumCase{"2", "0.333333", "0", false, "0,66"},
                                           SumCase{"4.35", "100", "0", true, "435"},
                                           SumCase{"200", "1", "100", true, "0"},
                                           SumCase{"0", "7", "10", true, "0"}));

struct RentCase {
    const char* sum;
    const char* purchase;
    const char* quantity;
    const char* rent;
};

class SaleRentTest : public ::testing::TestWithParam<RentCase> {};

TEST_P(SaleRentTest, IsTheProfitInWholePercent) {
    const RentCase& c = GetParam();
    // SaleRent works on the whole cost, purchase price times quantity. In the last row, 9 x 3 = 27
    // and (30 - 27) / 27 = 11,1 %, which shows as 11.
    EXPECT_EQ(SaleRent(D(c.sum), D(c.purchase), D(c.quantity)), c.rent);
}

// In the first row the cost is 0 x 3 = 0, which counts as 1, so (150 - 1) / 1 gives 14900 %. In
// the third row a sum of 0 against a cost of 20 gives -100.
INSTANTIATE_TEST_SUITE_P(
    Examples, SaleRentTest,
    ::testing::Values(RentCase{"150", "0", "3", "14900"}, // a cost of 0 counts as 1
                      RentCase{"125", "100", "1", "25"}, RentCase{"0", "10", "2", "-100"},
                      // Halves go to the even neighbour: 12,5 -> 12, 13,5 -> 14, -2,5 -> -2.
                      RentCase{"112.5", "100", "1", "12"}, RentCase{"113.5", "100", "1", "14"},
                      RentCase{"97.5", "100", "1", "-2"}, RentCase{"30", "9", "3", "11"}));

TEST(DiscountedUnitPrice, TakesThePercentageOffOnlyWhenApplied) {
    EXPECT_EQ(AmountToText(DiscountedUnitPrice(D("10"), D("5"), true)), "9,5");
    EXPECT_EQ(AmountToText(DiscountedUnitPrice(D("10"), D("5"), false)), "10");
    // 33,33 % off 3 leaves 2,0001, and the cut to two decimals shows it as 2,00.
    EXPECT_EQ(AmountToText(DiscountedUnitPrice(D("3"), D("33.33"), true)), "2,00");
}

} // namespace
