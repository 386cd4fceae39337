#include "core/base/number_text.h"

#include <gtest/gtest.h>

namespace {

Decimal D(const char* text) {
    return Decimal::parse(text).value();
}

struct ParseCase {
    const char* name;
    const char* text;
    const char* expected; // shortest text of the parsed number, "." separated
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseNumberTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTextTest, GivesTheNumberOfTheKeptCharacters) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseNumberText(QString::fromUtf8(c.text)), D(c.expected)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumberTextTest,
    ::testing::Values(
        // Spaces and currency words are dropped, "," is the separator.
        ParseCase{"SpacesAndCurrency", "1 234,56 Лей", "1234.56"},
        // A sign is no digit: the minus goes.
        ParseCase{"Minus", "-5", "5"}, ParseCase{"Plus", "+7", "7"},
        // Every one of , . / \ is the separator.
        ParseCase{"Slash", "12/5", "12.5"}, ParseCase{"Backslash", "12\\5", "12.5"},
        ParseCase{"Point", "4.35", "4.35"}, ParseCase{"Dollar", "$ 12.50", "12.5"},
        // Two separators do not convert.
        ParseCase{"TwoPoints", "1.2.3", "0"}, ParseCase{"TwoSlashes", "12/5/1", "0"},
        ParseCase{"CommaAndPoint", "1,2.3", "0"},
        // Nothing left gives 0.
        ParseCase{"Empty", "", "0"}, ParseCase{"Letters", "abc", "0"},
        ParseCase{"CurrencyOnly", "Лей", "0"}, ParseCase{"SeparatorOnly", ",", "0"},
        // A separator at either end.
        ParseCase{"LeadingSeparator", ",5", "0.5"}, ParseCase{"TrailingSeparator", "5,", "5"},
        // Digits of another script are digits.
        ParseCase{"FullWidthDigits", "１２,５", "12.5"},
        // Past the eighth fractional digit the text is cut, not rounded.
        ParseCase{"NinthDigitCut", "0,123456789", "0.12345678"},
        // More digits than any amount can have is no number.
        ParseCase{"TooManyDigits", "1234567890123456789012345678901234567890", "0"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

struct AmountCase {
    const char* name;
    Decimal value;
    const char* expected;
};

void PrintTo(const AmountCase& c, std::ostream* os) {
    *os << c.name;
}

class AmountToTextTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountToTextTest, CutsAfterTwoFractionalDigits) {
    const AmountCase& c = GetParam();
    EXPECT_EQ(AmountToText(c.value), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, AmountToTextTest,
    ::testing::Values(AmountCase{"CutNotRounded", D("12.349"), "12,34"},
                      AmountCase{"Whole", Decimal(7), "7"}, AmountCase{"Zero", Decimal(0), "0"},
                      AmountCase{"OneFractionalDigit", D("0.1"), "0,1"},
                      AmountCase{"TwoThirds", Decimal(2) / Decimal(3), "0,66"},
                      // The literal cut of the shortest text "10,005".
                      AmountCase{"ThirdDigitCut", D("10.005"), "10,00"},
                      // Exact arithmetic: no 434,99 from binary floating point.
                      AmountCase{"PriceTimesHundred", ParseNumberText("4,35") * Decimal(100),
                                 "435"},
                      AmountCase{"ThirdTimesThree", ParseNumberText("0,333") * Decimal(3), "0,99"},
                      AmountCase{"Negative", D("-1.239"), "-1,23"},
                      AmountCase{"Large", D("1000000.5"), "1000000,5"}),
    [](const ::testing::TestParamInfo<AmountCase>& info) { return info.param.name; });

TEST(AmountToTextTest, ReadsBackAsTheCutNumber) {
    for (const char* text : {"12,349", "0,5", "100", "99999999,999"}) {
        Decimal value = ParseNumberText(QString::fromUtf8(text));
        EXPECT_EQ(ParseNumberText(AmountToText(value)), value.truncated(2)) << text;
    }
}

struct PadCase {
    const char* name;
    const char* text;
    const char* expected;
};

void PrintTo(const PadCase& c, std::ostream* os) {
    *os << c.name;
}

class PadAmountTextTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadAmountTextTest, CompletesTwoFractionalDigits) {
    const PadCase& c = GetParam();
    EXPECT_EQ(PadAmountText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PadAmountTextTest,
    ::testing::Values(PadCase{"Whole", "5", "5,00"}, PadCase{"WholeWithSpace", "1 234", "1 234,00"},
                      PadCase{"OneDigit", "5,5", "5,50"},
                      PadCase{"NegativeOneDigit", "-0,5", "-0,50"},
                      PadCase{"TwoDigits", "5,55", "5,55"},
                      PadCase{"ThreeDigits", "5,555", "5,555"},
                      // Nothing after the "," is not "one character".
                      PadCase{"SeparatorLast", "5,", "5,"}, PadCase{"Empty", "", ",00"}),
    [](const ::testing::TestParamInfo<PadCase>& info) { return info.param.name; });

} // namespace
