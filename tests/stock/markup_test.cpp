/*
 * Table-driven tests of the markup calculation: each MarkupCase runs through MarkupPercent,
 * MarkupPrice and MarkupPriceImport on one shared set of lists. Mode 1 takes the fixed percent, 2
 * the first name entry equal to the goods name ignoring case, 3 the brand entry, 4 the price band
 * with the highest threshold not above the price; a missing or unknown mode gives 0 %. Rounding
 * "1" is the five rule, and an empty rounding makes MarkupPrice return nothing. The 40-kopeck flag
 * changes only the import price, which it rounds to whole units and which it still gives without a
 * rounding setting.
 */
#include "stock/markup.h"

#include <gtest/gtest.h>

namespace {

// One markup: the settings, a purchase price with its goods name and brand, and what comes out.
struct MarkupCase {
    // The case's description, which PrintTo prints.
    const char* what;
    MarkupSettings settings;
    const char* price;
    const char* name;
    const char* brand;
    const char* percent;     // MarkupPercent
    const char* salePrice;   // MarkupPrice
    const char* importPrice; // MarkupPriceImport
};

// Lets gtest name a failing parameter by its description instead of dumping the struct's bytes.
void PrintTo(const MarkupCase& c, std::ostream* out) {
    *out << c.what;
}

MarkupLists Lists() {
    MarkupLists lists;
    // "ФИЛЬТР" and "фильтр" carry different percents, so a goods name matching both shows that the
    // first entry wins whatever its case.
    lists.names = {{"ФИЛЬТР", "25"}, {"Свеча зажигания", "12,5"}, {"фильтр", "99"}};
    lists.brands = {{"BOSCH", "15"}, {"Mann", "8"}};
    // Bands in text order, as the table hands them over: "1000" sorts before "500" and "99,5".
    lists.prices = {{"0", "30"}, {"1000", "5"}, {"100", "20"}, {"500", "10"}};
    // Sorting turns the text order 0, 1000, 100, 500 into 0, 100, 500, 1000 before the bands are
    // walked.
    SortPriceBands(lists.prices);
    return lists;
}

// The arguments differ from the field order {mode, percent, rounding, 40-kopeck flag}; by default
// there is no rounding, no 40-kopeck rule and a 10 % fixed markup.
MarkupSettings Mode(const char* mode, const char* round = "0", const char* cel = "",
                    const char* fixed = "10") {
    return {mode, fixed, round, cel};
}

class MarkupTable : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTable, PercentAndPrices) {
    const MarkupCase& c = GetParam();
    const MarkupLists lists = Lists();
    // MarkupPercent takes name, brand, price while the two price functions take price, name,
    // brand.
    EXPECT_EQ(MarkupPercent(c.settings, lists, c.name, c.brand, c.price), c.percent);
    EXPECT_EQ(MarkupPrice(c.settings, lists, c.price, c.name, c.brand), c.salePrice);
    EXPECT_EQ(MarkupPriceImport(c.settings, lists, c.price, c.name, c.brand), c.importPrice);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Markup, MarkupTable, ::testing::Values(
    MarkupCase{"fixed percent", Mode("1"), "100", "x", "y", "10", "110", "110"},
    MarkupCase{"fixed percent exact: 4,35 plus 100 %", Mode("1", "0", "", "100"), "4,35", "x", "y", "100", "8,7", "8,7"},
    MarkupCase{"fixed cut, not rounded", Mode("1", "0", "", "3"), "10,99", "x", "y", "3", "11,31", "11,31"},
    MarkupCase{"name ignores case", Mode("2"), "100", "Фильтр", "", "25", "125", "125"},
    MarkupCase{"first matching name wins", Mode("2"), "100", "фильтр", "", "25", "125", "125"},
    MarkupCase{"longer name does not match", Mode("2"), "100", "Фильтр масляный", "", "0", "100", "100"},
    MarkupCase{"fractional percent", Mode("2"), "10", "СВЕЧА ЗАЖИГАНИЯ", "", "12,5", "11,25", "11,25"},
    MarkupCase{"brand ignores case", Mode("3"), "100", "Фильтр", "bosch", "15", "115", "115"},
    MarkupCase{"unknown brand", Mode("3"), "100", "Фильтр", "NGK", "0", "100", "100"},
    MarkupCase{"below the band 100", Mode("4"), "99,99", "", "", "30", "129,98", "129,98"},
    MarkupCase{"at the band 100", Mode("4"), "100", "", "", "20", "120", "120"},
    MarkupCase{"between 100 and 500", Mode("4"), "499", "", "", "20", "598,8", "598,8"},
    MarkupCase{"at 500, after 1000 in text order", Mode("4"), "500", "", "", "10", "550", "550"},
    MarkupCase{"above every band", Mode("4"), "1000", "", "", "5", "1050", "1050"},
    MarkupCase{"missing mode, no rounding", Mode(""), "103,9", "Фильтр", "BOSCH", "0", "103,9", "103,9"},
    MarkupCase{"missing mode, five rule", Mode("", "1"), "103,9", "Фильтр", "BOSCH", "0", "105", "105"},
    MarkupCase{"unknown mode", Mode("5"), "100", "Фильтр", "BOSCH", "0", "100", "100"},
    MarkupCase{"five rule: 100 and 5 %", Mode("1", "1", "", "5"), "100", "", "", "5", "110", "110"},
    MarkupCase{"five rule: 100 and 4 %", Mode("1", "1", "", "4"), "100", "", "", "4", "105", "105"},
    MarkupCase{"five rule: 104,99", Mode("1", "1", "", "0"), "104,99", "", "", "0", "105", "105"},
    MarkupCase{"five rule: 105 gives 110", Mode("1", "1", "", "0"), "105", "", "", "0", "110", "110"},
    MarkupCase{"no RoundPrice: nothing computed", Mode("1", ""), "100", "", "", "10", "", ""},
    MarkupCase{"40 kopecks: 0,39 down", Mode("1", "0", "1", "0"), "12,39", "", "", "0", "12,39", "12"},
    MarkupCase{"40 kopecks: 0,40 up", Mode("1", "0", "1", "0"), "12,4", "", "", "0", "12,4", "13"},
    MarkupCase{"40 kopecks: 10,456 gives 45, up", Mode("1", "0", "1", "4,56"), "10", "", "", "4,56", "10,45", "11"},
    MarkupCase{"40 kopecks: whole stays", Mode("1", "0", "1", "0"), "12", "", "", "0", "12", "12"},
    MarkupCase{"40 kopecks replaces the five rule", Mode("1", "1", "1", "10"), "10,3", "", "", "10", "15", "11"},
    MarkupCase{"40 kopecks without RoundPrice", Mode("1", "", "1", "0"), "7,5", "", "", "0", "", "8"}
));
// clang-format on

TEST(SortPriceBands, NumericOrderKeepsEqualThresholdsInListOrder) {
    std::vector<MarkupEntry> bands = {{"1000", "5"}, {"100,5", "19"}, {"20", "40"},
                                      {"100", "20"}, {"100", "21"},   {"9", "50"}};
    // The sort is numeric and stable: "100,5" lands after "100", and the two bands at 100 keep
    // their list order, 20 before 21.
    SortPriceBands(bands);
    const std::vector<MarkupEntry> expected = {{"9", "50"},   {"20", "40"},    {"100", "20"},
                                               {"100", "21"}, {"100,5", "19"}, {"1000", "5"}};
    EXPECT_EQ(bands, expected);
}

// The bands are left unsorted: MarkupPercent orders them by number itself and takes the highest
// threshold not above the price, so 700 falls in the 500 band and 1500 in the 1000 band.
TEST(MarkupPercent, UnsortedBandsAreWalkedInNumericOrder) {
    MarkupLists lists;
    lists.prices = {{"500", "10"}, {"1000", "5"}, {"0", "30"}, {"100", "20"}};
    const MarkupSettings settings = Mode("4");
    EXPECT_EQ(MarkupPercent(settings, lists, "", "", "50"), "30");
    EXPECT_EQ(MarkupPercent(settings, lists, "", "", "700"), "10");
    EXPECT_EQ(MarkupPercent(settings, lists, "", "", "1500"), "5");
    lists.prices = {{"100", "20"}};
    // A price under the lowest threshold matches no band and gets 0 %.
    EXPECT_EQ(MarkupPercent(settings, lists, "", "", "99"), "0") << "below the first threshold";
}

} // namespace
