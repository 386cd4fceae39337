#include "core/db/decimal.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

Decimal D(const char* text) {
    auto d = Decimal::parse(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

struct ParseCase {
    const char* text;
    const char* shortest; // nullptr: not a number
};

class DecimalParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, ParsesExactlyOrRefuses) {
    const auto& c = GetParam();
    auto d = Decimal::parse(c.text);
    if (!c.shortest) {
        EXPECT_FALSE(d.has_value()) << c.text;
        return;
    }
    ASSERT_TRUE(d.has_value()) << c.text;
    EXPECT_EQ(d->toString('.'), c.shortest);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalParse,
    ::testing::Values(ParseCase{"0", "0"}, ParseCase{"12,5", "12.5"}, ParseCase{"12.50", "12.5"},
                      ParseCase{"-4,35", "-4.35"}, ParseCase{"+7", "7"}, ParseCase{",5", "0.5"},
                      ParseCase{"5.", "5"}, ParseCase{"0.123456789", "0.12345678"},
                      ParseCase{"-0.000000019", "-0.00000001"},
                      ParseCase{"1234567890123456.78", "1234567890123456.78"},
                      ParseCase{"", nullptr}, ParseCase{".", nullptr}, ParseCase{"1.2.3", nullptr},
                      ParseCase{"1,2,3", nullptr}, ParseCase{"12a", nullptr},
                      ParseCase{" 1", nullptr}, ParseCase{"--1", nullptr}));

TEST(Decimal, ArithmeticIsExactWhereBinaryFloatingPointIsNot) {
    EXPECT_EQ((D("4.35") * D("100")).toString(), "435");
    EXPECT_EQ((D("0.1") + D("0.2")).toString(), "0.3");
    EXPECT_EQ((D("0.333") * D("3")).toString(), "0.999");
    EXPECT_EQ((D("1.15") * D("3")).toString(), "3.45");
    EXPECT_EQ((D("100") - D("99.99")).toString(), "0.01");
}

TEST(Decimal, ProductsAndQuotientsAreCutTowardZeroAtEightDigits) {
    EXPECT_EQ((D("2") / D("3")).toString(), "0.66666666");
    EXPECT_EQ((D("-2") / D("3")).toString(), "-0.66666666");
    EXPECT_EQ((D("0.00000001") * D("0.5")).toString(), "0");
    EXPECT_EQ((D("-0.00000003") * D("0.5")).toString(), "-0.00000001");
    EXPECT_EQ((D("10") / D("4")).toString(), "2.5");
    EXPECT_EQ((D("1") / D("-8")).toString(), "-0.125");
}

TEST(Decimal, RoundingHalfAwayFromZeroForStoring) {
    struct Case {
        const char* in;
        int scale;
        std::int64_t scaled;
    };
    const Case cases[] = {{"12.345", -2, 1235},
                          {"12.344", -2, 1234},
                          {"-12.345", -2, -1235},
                          {"0.005", -2, 1},
                          {"-0.005", -2, -1},
                          {"7", -2, 700},
                          {"2.5", 0, 3},
                          {"-2.5", 0, -3},
                          {"0.66666666", -4, 6667},
                          {"1.1", -10, 11000000000}};
    for (const auto& c : cases)
        EXPECT_EQ(D(c.in).toScaled(c.scale), c.scaled) << c.in << " at " << c.scale;
    EXPECT_EQ(D("12.345").rounded(2).toString(), "12.35");
    EXPECT_EQ(D("12.349").truncated(2).toString(), "12.34");
    EXPECT_EQ(D("-12.349").truncated(2).toString(), "-12.34");
    EXPECT_EQ(D("2.5").toFixed(2, ','), "2,50");
    EXPECT_EQ(D("-0.005").toFixed(2), "-0.01");
}

TEST(Decimal, FromScaledReadsEngineValues) {
    EXPECT_EQ(Decimal::fromScaled(1234, -2).toString(','), "12,34");
    EXPECT_EQ(Decimal::fromScaled(-5, -1).toString(), "-0.5");
    EXPECT_EQ(Decimal::fromScaled(3, 2).toString(), "300");
    EXPECT_EQ(Decimal::fromScaled(123456789, -10).toString(), "0.01234567");
    EXPECT_EQ(Decimal::fromScaled(INT64_MAX, -2).toScaled(-2), INT64_MAX);
}

TEST(Decimal, FromDoubleTakesTheShortestText) {
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(434.99999999999994).toString(), "434.99999999");
    EXPECT_EQ(Decimal::fromDouble(-3.5).toString(), "-3.5");
    EXPECT_EQ(Decimal::fromDouble(1e15).toString(), "1000000000000000");
}

TEST(Decimal, OrderingAndSign) {
    EXPECT_LT(D("-1"), D("0"));
    EXPECT_GT(D("0.01"), D("0.009"));
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_TRUE(D("0.00").isZero());
    EXPECT_EQ(D("-3").sign(), -1);
    EXPECT_EQ(D("-3.7").integerPart(), -3);
    EXPECT_EQ(D("-3.7").abs().toString(), "3.7");
}

TEST(Decimal, OverflowAndDivisionByZeroThrow) {
    const Decimal huge = D("1000000000000000000000000000"); // 1e27
    EXPECT_THROW(huge * huge, std::overflow_error);
    EXPECT_THROW(D("1") / Decimal(), std::domain_error);
    EXPECT_THROW(D("100000000000000000000").toScaled(-2), std::overflow_error);
    EXPECT_FALSE(Decimal::parse("9999999999999999999999999999999999999").has_value());
}

} // namespace
