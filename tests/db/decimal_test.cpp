#include "core/db/decimal.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>

namespace {

// The ends of the range as they are typed.
constexpr const char* MaxText = "1701411834604692317316873037158.84105727";
// Only the sign differs from MaxText, so parsing, printing and negating either end can be checked
// against the same digits.
constexpr const char* MinText = "-1701411834604692317316873037158.84105727";

// Parses a literal every caller expects to be valid. A refusal is only a non-fatal failure, and
// the test goes on with a default-constructed Decimal, which the division tests below use as zero.
Decimal D(const char* text) {
    auto d = Decimal::parse(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

// shortest is what toString('.') must give back: trailing zeros dropped and digits past the eighth
// fractional place cut.
struct ParseCase {
    const char* text;
    const char* shortest; // nullptr: not a number
};

// gtest finds this overload by argument-dependent lookup and names a failing parameter by its
// input text instead of printing the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class DecimalParse : public ::testing::TestWithParam<ParseCase> {};

// A case either must be refused with no value at all, or must parse and print back as shortest.
// The ASSERT stops the test before an empty optional is dereferenced.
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

// The cases show the accepted form: an optional sign, then digits with at most one point of either
// kind, and no blanks, letters or second sign. Extra fractional digits are cut, not rounded:
// 0.123456789 gives 0.12345678, and -0.000000019 gives -0.00000001. One step past either end, or a
// larger integer part, is refused rather than wrapped.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalParse,
    ::testing::Values(ParseCase{"0", "0"}, ParseCase{"12,5", "12.5"}, ParseCase{"12.50", "12.5"},
                      ParseCase{"-4,35", "-4.35"}, ParseCase{"+7", "7"}, ParseCase{",5", "0.5"},
                      ParseCase{"5.", "5"}, ParseCase{"0.123456789", "0.12345678"},
                      ParseCase{"-0.000000019", "-0.00000001"},
                      ParseCase{"1234567890123456.78", "1234567890123456.78"},
                      ParseCase{"", nullptr}, ParseCase{".", nullptr}, ParseCase{"1.2.3", nullptr},
                      ParseCase{"1,2,3", nullptr}, ParseCase{"12a", nullptr},
                      ParseCase{" 1", nullptr}, ParseCase{"--1", nullptr},
                      // The ends of the range, and one step past them: no wrapped number.
                      ParseCase{MaxText, MaxText}, ParseCase{MinText, MinText},
                      ParseCase{"1701411834604692317316873037158.84105728", nullptr},
                      ParseCase{"-1701411834604692317316873037158.84105728", nullptr},
                      ParseCase{"1701411834604692317316873037158.9", nullptr},
                      ParseCase{"-1701411834604692317316873037158.9", nullptr},
                      ParseCase{"1701411834604692317316873037159", nullptr},
                      ParseCase{"99999999999999999999999999999999999999999999", nullptr},
                      // Leading zeros and cut fractional digits are no digits too many.
                      ParseCase{"0000000000000000000000000000000000000000001.5", "1.5"},
                      ParseCase{"0.1234567890123456789012345678901234567890", "0.12345678"}));

// Each result is exact in decimal, while with doubles 4.35 * 100 is not 435 and 0.1 + 0.2 is not
// 0.3.
TEST(Decimal, ArithmeticIsExactWhereBinaryFloatingPointIsNot) {
    EXPECT_EQ((D("4.35") * D("100")).toString(), "435");
    EXPECT_EQ((D("0.1") + D("0.2")).toString(), "0.3");
    EXPECT_EQ((D("0.333") * D("3")).toString(), "0.999");
    EXPECT_EQ((D("1.15") * D("3")).toString(), "3.45");
    EXPECT_EQ((D("100") - D("99.99")).toString(), "0.01");
}

// The cut is toward zero, not down: -2/3 gives -0.66666666, not -0.66666667. -0.00000003 * 0.5 =
// -0.000000015 becomes -0.00000001, and a product below the last place, 0.00000001 * 0.5, becomes
// 0.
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
    // toScaled(scale) returns the integer n with value ≈ n * 10^scale, rounded half away from
    // zero. So 12.345 at -2 is 1234.5, which gives 1235, and -2.5 at 0 gives -3. A scale finer
    // than eight digits pads: 1.1 at -10 is 11000000000.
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
    // rounded rounds half away from zero and truncated cuts toward zero. toFixed rounds and then
    // pads to exactly that many fractional digits, even more than eight. A negative count rounds
    // to tens and beyond: 15 at -1 gives 20.
    EXPECT_EQ(D("12.345").rounded(2).toString(), "12.35");
    EXPECT_EQ(D("12.349").truncated(2).toString(), "12.34");
    EXPECT_EQ(D("-12.349").truncated(2).toString(), "-12.34");
    EXPECT_EQ(D("2.5").toFixed(2, ','), "2,50");
    EXPECT_EQ(D("-0.005").toFixed(2), "-0.01");
    EXPECT_EQ(D("1.5").toFixed(10), "1.5000000000");
    EXPECT_EQ(D("15").toFixed(-1), "20");
}

// fromScaled(n, scale) is n * 10^scale, cut at the eighth fractional digit. 123456789 at -10 is
// 0.0123456789, which becomes 0.01234567. The last check shows that an int64 read at scale -2
// binds back unchanged.
TEST(Decimal, FromScaledReadsEngineValues) {
    EXPECT_EQ(Decimal::fromScaled(1234, -2).toString(','), "12,34");
    EXPECT_EQ(Decimal::fromScaled(-5, -1).toString(), "-0.5");
    EXPECT_EQ(Decimal::fromScaled(3, 2).toString(), "300");
    EXPECT_EQ(Decimal::fromScaled(123456789, -10).toString(), "0.01234567");
    EXPECT_EQ(Decimal::fromScaled(INT64_MAX, -2).toScaled(-2), INT64_MAX);
}

// The double is taken as its shortest text and then cut like parsed text: 434.99999999999994 keeps
// eight fractional digits as 434.99999999 instead of rounding to 435.
TEST(Decimal, FromDoubleTakesTheShortestText) {
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(434.99999999999994).toString(), "434.99999999");
    EXPECT_EQ(Decimal::fromDouble(-3.5).toString(), "-3.5");
    EXPECT_EQ(Decimal::fromDouble(1e15).toString(), "1000000000000000");
}

// Comparison is by value, so 1.50 equals 1.5. integerPart cuts toward zero, so -3.7 gives -3, not
// -4.
TEST(Decimal, OrderingAndSign) {
    EXPECT_LT(D("-1"), D("0"));
    EXPECT_GT(D("0.01"), D("0.009"));
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_TRUE(D("0.00").isZero());
    EXPECT_EQ(D("-3").sign(), -1);
    EXPECT_EQ(D("-3.7").integerPart(), -3);
    EXPECT_EQ(D("-3.7").abs().toString(), "3.7");
}

// 1e27 squared is 1e54, far past the range, so it throws instead of wrapping. Every zero divisor
// throws std::domain_error, even for 0/0 and the minimum over zero, and so does NaN. A value too
// large for int64 at scale -2 throws DecimalOverflow.
TEST(Decimal, OverflowAndDivisionByZeroThrow) {
    const Decimal huge = D("1000000000000000000000000000"); // 1e27
    EXPECT_THROW(huge * huge, DecimalOverflow);
    EXPECT_THROW(D("1") / Decimal(), std::domain_error);
    EXPECT_THROW(D("100000000000000000000").toScaled(-2), DecimalOverflow);
    EXPECT_FALSE(Decimal::parse("9999999999999999999999999999999999999").has_value());
    EXPECT_THROW(Decimal() / Decimal(), std::domain_error);
    EXPECT_THROW(Decimal::minValue() / Decimal(), std::domain_error);
    EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()), std::domain_error);
}

// fromRaw takes the internal count of smallest steps, and MaxRaw is the largest count. Because the
// minimum is the negated maximum, unary minus and abs map the two ends onto each other.
TEST(Decimal, TheRangeIsSymmetricSoNegatingTheMinimumIsExact) {
    EXPECT_EQ(Decimal::maxValue().toString(), MaxText);
    EXPECT_EQ(Decimal::minValue().toString(), MinText);
    EXPECT_EQ(-Decimal::minValue(), Decimal::maxValue());
    EXPECT_EQ(-Decimal::maxValue(), Decimal::minValue());
    EXPECT_EQ(Decimal::minValue().abs(), Decimal::maxValue());
    // -2^127 would have no magnitude to negate to: it is no Decimal.
    EXPECT_THROW(Decimal::fromRaw(-Decimal::MaxRaw - 1), DecimalOverflow);
    // fromRaw itself throws here, so abs is never reached.
    EXPECT_THROW(Decimal::fromRaw(-Decimal::MaxRaw - 1).abs(), DecimalOverflow);
}

// An operation at the edge of the range: its result, or a throw.
struct RangeCase {
    const char* name;
    // Each operation returns its result as text, so Decimal and int64 results share one table. The
    // lambda delays the work until Check runs it inside EXPECT_THROW or EXPECT_NO_THROW.
    std::function<std::string()> op;
    const char* expected; // nullptr: throws DecimalOverflow
};

// Turns either kind of result into the text the table compares against.
std::string S(Decimal d) {
    return d.toString();
}

std::string S(std::int64_t i) {
    return std::to_string(i);
}

// SCOPED_TRACE adds the case name to any failure, since the whole table runs inside one TEST. If
// op throws, result stays empty, so the EXPECT_EQ fails as well without ending the loop.
void Check(const RangeCase& c) {
    SCOPED_TRACE(c.name);
    if (!c.expected) {
        EXPECT_THROW(c.op(), DecimalOverflow);
        return;
    }
    std::string result;
    EXPECT_NO_THROW(result = c.op());
    EXPECT_EQ(result, c.expected);
}

TEST(Decimal, ArithmeticThrowsAtTheEdgeOfTheRangeInsteadOfWrapping) {
    const Decimal max = Decimal::maxValue();
    const Decimal min = Decimal::minValue();
    // fromRaw(1) is the smallest step, 0.00000001: TinyAtScale26 below shows that 10^-8 at scale
    // -26 is 10^18.
    const Decimal tiny = Decimal::fromRaw(1);
    // Rounding the maximum to 0 or 7 places rounds its fraction up past the top, and at -30 places
    // the top digit 1 followed by 7 rounds to 2e30, so all three throw. At 2 places .84105727
    // rounds down to .84. A count of -31 lies above every digit and gives 0, and so does
    // INT32_MIN.
    const RangeCase cases[] = {
        {"MaxPlusTiny", [&] { return S(max + tiny); }, nullptr},
        {"MinMinusTiny", [&] { return S(min - tiny); }, nullptr},
        {"MinPlusMin", [&] { return S(min + min); }, nullptr},
        {"MaxMinusMin", [&] { return S(max - min); }, nullptr},
        {"MinPlusMax", [&] { return S(min + max); }, "0"},
        {"MaxMinusTinyPlusTiny", [&] { return S(max - tiny + tiny); }, MaxText},
        {"MaxTimesOne", [&] { return S(max * Decimal(1)); }, MaxText},
        {"MaxTimesMinusOne", [&] { return S(max * Decimal(-1)); }, MinText},
        {"MinTimesMinusOne", [&] { return S(min * Decimal(-1)); }, MaxText},
        {"MaxTimesTwo", [&] { return S(max * Decimal(2)); }, nullptr},
        {"MinTimesJustOverOne", [&] { return S(min * D("1.00000001")); }, nullptr},
        {"MaxDividedByOne", [&] { return S(max / Decimal(1)); }, MaxText},
        {"MinDividedByMinusOne", [&] { return S(min / Decimal(-1)); }, MaxText},
        {"MaxDividedByHalf", [&] { return S(max / D("0.5")); }, nullptr},
        {"MaxDividedByJustUnderOne", [&] { return S(max / D("0.99999999")); }, nullptr},
        {"MaxDividedByMax", [&] { return S(max / max); }, "1"},
        {"JustUnderMaxDividedByMax", [&] { return S((max - tiny) / max); }, "0.99999999"},
        {"MinDividedByJustUnderMax", [&] { return S(min / (max - tiny)); }, "-1"},
        {"TinyDividedByMax", [&] { return S(tiny / max); }, "0"},
        {"MaxRoundedToWhole", [&] { return S(max.rounded(0)); }, nullptr},
        {"MinRoundedToWhole", [&] { return S(min.rounded(0)); }, nullptr},
        {"MaxRoundedToSevenDigits", [&] { return S(max.rounded(7)); }, nullptr},
        {"MaxRoundedToTwoDigits", [&] { return S(max.rounded(2)); },
         "1701411834604692317316873037158.84"},
        {"MinTruncatedToWhole", [&] { return S(min.truncated(0)); },
         "-1701411834604692317316873037158"},
        {"RoundedToTens", [&] { return S(D("-15").rounded(-1)); }, "-20"},
        {"RoundedAtTheTopPlace",
         [&] { return S(D("900000000000000000000000000000").rounded(-30)); },
         "1000000000000000000000000000000"},
        {"MaxRoundedAtTheTopPlace", [&] { return S(max.rounded(-30)); }, nullptr},
        {"RoundedPastEveryPlace", [&] { return S(max.rounded(-31)); }, "0"},
        {"RoundedAtTheLowestCount", [&] { return S(D("5").rounded(INT32_MIN)); }, "0"},
        {"TruncatedAtTheLowestCount", [&] { return S(D("5").truncated(INT32_MIN)); }, "0"},
    };
    for (const auto& c : cases)
        Check(c);
}

TEST(Decimal, ConversionsFromAndToIntegersThrowPastTheirRange) {
    const Decimal max = Decimal::maxValue();
    const Decimal min = Decimal::minValue();
    const Decimal tiny = Decimal::fromRaw(1);
    // At scale -2, int64 spans -92233720368547758.08 to 92233720368547758.07, so half a step past
    // either end rounds out of range and throws. With eight fractional digits, tiny at -26 needs
    // 10^18 and fits, while at -27 it needs 10^19 and does not. fromScaled takes zero at any scale
    // and cuts anything finer than the last place to 0, but 2 at scale 30 is past the range.
    const RangeCase cases[] = {
        // int64 into Decimal: every one fits.
        {"FromInt64Min", [] { return S(Decimal(INT64_MIN)); }, "-9223372036854775808"},
        {"FromInt64Max", [] { return S(Decimal(INT64_MAX)); }, "9223372036854775807"},
        // Engine values into Decimal.
        {"FromScaledInt64Min", [] { return S(Decimal::fromScaled(INT64_MIN, -2)); },
         "-92233720368547758.08"},
        {"FromScaledTopScale", [] { return S(Decimal::fromScaled(1, 30)); },
         "1000000000000000000000000000000"},
        {"FromScaledPastTheRange", [] { return S(Decimal::fromScaled(2, 30)); }, nullptr},
        {"FromScaledPastEveryScale", [] { return S(Decimal::fromScaled(1, 31)); }, nullptr},
        {"FromScaledZero", [] { return S(Decimal::fromScaled(0, 40)); }, "0"},
        {"FromScaledFinerThanAnything", [] { return S(Decimal::fromScaled(INT64_MAX, -50)); }, "0"},
        {"FromScaledLowestScale", [] { return S(Decimal::fromScaled(5, INT32_MIN)); }, "0"},
        // Decimal into the scaled int64 a NUMERIC(18,2) parameter is bound with.
        {"Int64MaxAtScaleTwo", [] { return S(D("92233720368547758.07").toScaled(-2)); },
         "9223372036854775807"},
        {"RoundsPastInt64Max", [] { return S(D("92233720368547758.075").toScaled(-2)); }, nullptr},
        {"Int64MinAtScaleTwo", [] { return S(D("-92233720368547758.08").toScaled(-2)); },
         "-9223372036854775808"},
        {"RoundsPastInt64Min", [] { return S(D("-92233720368547758.085").toScaled(-2)); }, nullptr},
        {"Int64MinReadAndBoundAgain",
         [] { return S(Decimal::fromScaled(INT64_MIN, -2).toScaled(-2)); }, "-9223372036854775808"},
        {"MaxBound", [&] { return S(max.toScaled(-2)); }, nullptr},
        {"MinBound", [&] { return S(min.toScaled(0)); }, nullptr},
        {"TinyAtScale26", [&] { return S(tiny.toScaled(-26)); }, "1000000000000000000"},
        {"TinyAtScale27", [&] { return S(tiny.toScaled(-27)); }, nullptr},
        {"OneAtTheLowestScale", [] { return S(Decimal(1).toScaled(INT32_MIN)); }, nullptr},
        {"ZeroAtTheLowestScale", [] { return S(Decimal().toScaled(INT32_MIN)); }, "0"},
        // Decimal into int64, cut toward zero.
        {"IntegerPartAtInt64Max", [] { return S(D("9223372036854775807.99999999").integerPart()); },
         "9223372036854775807"},
        {"IntegerPartAtInt64Min",
         [] { return S(D("-9223372036854775808.99999999").integerPart()); },
         "-9223372036854775808"},
        {"IntegerPartPastInt64", [] { return S(D("9223372036854775808").integerPart()); }, nullptr},
        {"IntegerPartOfMin", [&] { return S(min.integerPart()); }, nullptr},
        // Doubles from outside.
        {"FromDoubleTooSmallToShow", [] { return S(Decimal::fromDouble(1e-70)); }, "0"},
        {"FromDoubleSubnormal", [] { return S(Decimal::fromDouble(-5e-324)); }, "0"},
        {"FromDoublePastTheRange", [] { return S(Decimal::fromDouble(-1e31)); }, nullptr},
        {"FromDoubleLargest",
         [] { return S(Decimal::fromDouble(std::numeric_limits<double>::max())); }, nullptr},
        {"FromDoubleInfinity",
         [] { return S(Decimal::fromDouble(std::numeric_limits<double>::infinity())); }, nullptr},
    };
    for (const auto& c : cases)
        Check(c);
}

// The program as it runs on a Russian desktop: QApplication sets the C locale from the
// environment on Unix, so LC_NUMERIC's decimal point is ",". The C++ global locale and Qt's
// default locale are made Russian as well, so that a conversion through any of them shows.
class RussianDesktop : public ::testing::Test {
protected:
    // A numpunct facet whose only change from the classic locale is ',' as the decimal point. The
    // std::locale built with it takes ownership of the facet passed with new.
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };

    // savedCpp_ and savedQt_ were default-constructed as copies of the global C++ and the default
    // Qt locale when the fixture was built, before this changes them. Only the C locale needs
    // saving here.
    void SetUp() override {
        // The returned name is copied into a string because later setlocale calls may overwrite
        // the buffer it points to.
        savedC_ = std::setlocale(LC_ALL, nullptr);
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
        // A skip from SetUp leaves out the test body, but TearDown still runs and restores all
        // three locales.
        if (!setRussianNumbers())
            GTEST_SKIP() << "no locale with \",\" as decimal point, and localedef made none";
    }

    // Restores the three locales in the reverse order of SetUp.
    void TearDown() override {
        std::locale::global(savedCpp_);
        QLocale::setDefault(savedQt_);
        std::setlocale(LC_ALL, savedC_.c_str());
    }

private:
    // Tries installed Russian locale names first, changing only LC_NUMERIC. If none exists, it
    // writes a source with just an LC_NUMERIC section, compiles it with localedef into the
    // temporary directory and loads it from there through LOCPATH.
    bool setRussianNumbers() {
        for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "ru_RU"}) {
            if (std::setlocale(LC_NUMERIC, name))
                return true;
        }
        // Not generated on this machine: make a locale with Russian numbers and nothing else.
        if (!dir_.isValid())
            return false;
        QFile source(dir_.filePath(QStringLiteral("numbers")));
        if (!source.open(QIODevice::WriteOnly))
            return false;
        // A ',' decimal point with no thousands separator and no grouping; the other categories
        // are left out.
        source.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\ngrouping -1\n"
                     "END LC_NUMERIC\n");
        source.close();
        QProcess localedef;
        localedef.setStandardOutputFile(QProcess::nullDevice());
        localedef.setStandardErrorFile(QProcess::nullDevice());
        // -c: the categories left out are no error.
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-c"), QStringLiteral("-i"), source.fileName(),
                         dir_.filePath(QStringLiteral("ru_RU"))});
        // This is false only if localedef failed to start or timed out. Its exit code is not
        // checked, so the setlocale call below decides.
        if (!localedef.waitForFinished())
            return false;
        // LOCPATH is changed only around the setlocale call and then put back as it was. hadPath
        // tells an unset variable apart from an empty one, since qgetenv returns an empty array
        // for both.
        const QByteArray savedPath = qgetenv("LOCPATH");
        const bool hadPath = qEnvironmentVariableIsSet("LOCPATH");
        qputenv("LOCPATH", QFile::encodeName(dir_.path()));
        const bool set = std::setlocale(LC_NUMERIC, "ru_RU") != nullptr;
        if (hadPath)
            qputenv("LOCPATH", savedPath);
        else
            qunsetenv("LOCPATH");
        return set;
    }

    std::string savedC_;
    std::locale savedCpp_;
    QLocale savedQt_;
    // Holds the compiled locale and removes it when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(RussianDesktop, ToDoubleReadsThePointWhateverTheLocale) {
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"12.5", 12.5},
        {"-0.5", -0.5},
        {"1234567.89", 1234567.89},
        {"0.00000001", 0.00000001},
        {"-1701411834604692317316873037158.84105727", -1701411834604692317316873037158.84105727}};
    for (const auto& c : cases)
        EXPECT_EQ(D(c.text).toDouble(), c.value) << c.text;
}

} // namespace
