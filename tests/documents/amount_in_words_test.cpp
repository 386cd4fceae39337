/*
 * Checks the Russian and Ukrainian amount-in-words writers on amounts parsed the way a total
 * field's text is parsed. Write runs ParseNumberText and hands the Decimal to the chosen writer.
 * The parameterised cases cover the one, few and many noun forms, feminine thousands and currency
 * against masculine millions and above, and rounding to kopecks. Further tests cover the refusal
 * from 10^15 upwards with each writer's own message, negative amounts, and PluralClass, which
 * picks the noun form.
 */
#include "core/base/number_text.h"
#include "documents/amount_in_words.h"

#include <gtest/gtest.h>

namespace {

enum class Writer { Ru, Ua };

struct WordsCase {
    Writer writer;
    const char* amount; // as typed into a total field
    const char* expected;
};

void PrintTo(const WordsCase& c, std::ostream* os) {
    *os << (c.writer == Writer::Ru ? "ru " : "ua ") << c.amount;
}

// Both a comma and a dot are accepted as the decimal separator, as the "1,01" and "12.345" cases
// show.
QString Write(Writer writer, const char* amount) {
    const Decimal value = ParseNumberText(QString::fromUtf8(amount));
    return writer == Writer::Ru ? AmountInWordsRu(value) : AmountInWordsUa(value);
}

class AmountInWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(AmountInWordsTest, WritesTheAmountOut) {
    const WordsCase& c = GetParam();
    EXPECT_EQ(Write(c.writer, c.amount).toStdString(), c.expected);
}

// Kopecks round half up, with the carry going into the whole part: "12.345" gives 35 kopecks, and
// "12,995" gives 13 Гривен 00. Direct rounding of "12,34495" would give 34; the two-step rounding
// gives 12,3450 and then 35.
INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountInWordsTest,
    ::testing::Values(
        WordsCase{Writer::Ru, "0", "Ноль Гривен 00 копеек"},
        WordsCase{Writer::Ru, "1,01", "Одна Гривна 01 копейка"},
        WordsCase{Writer::Ru, "2,02", "Две Гривны 02 копейки"},
        WordsCase{Writer::Ru, "11,11", "Одиннадцать Гривен 11 копеек"},
        WordsCase{Writer::Ru, "21,21", "Двадцать одна Гривна 21 копейка"},
        WordsCase{Writer::Ru, "1234,56", "Одна тысяча двести тридцать четыре Гривны 56 копеек"},
        WordsCase{Writer::Ru, "1000", "Одна тысяча Гривен 00 копеек"},
        WordsCase{Writer::Ru, "0,05", "Ноль Гривен 05 копеек"},
        WordsCase{Writer::Ru, "0,12", "Ноль Гривен 12 копеек"},
        WordsCase{Writer::Ru, "12.345", "Двенадцать Гривен 35 копеек"},
        WordsCase{Writer::Ru, "12,995", "Тринадцать Гривен 00 копеек"},
        // Four decimals are what a total field holds: the fifth is rounded into the fourth
        // before the kopecks are rounded.
        WordsCase{Writer::Ru, "12,34495", "Двенадцать Гривен 35 копеек"},
        WordsCase{Writer::Ru, "111000", "Сто одиннадцать тысяч Гривен 00 копеек"},
        WordsCase{Writer::Ru, "12000", "Двенадцать тысяч Гривен 00 копеек"},
        WordsCase{Writer::Ru, "22000", "Двадцать две тысячи Гривен 00 копеек"},
        WordsCase{Writer::Ru, "21000", "Двадцать одна тысяча Гривен 00 копеек"},
        WordsCase{Writer::Ru, "3000", "Три тысячи Гривен 00 копеек"},
        WordsCase{Writer::Ru, "3002", "Три тысячи две Гривны 00 копеек"},
        // Millions and above are masculine, thousands and the currency feminine.
        WordsCase{Writer::Ru, "2005000", "Два миллиона пять тысяч Гривен 00 копеек"},
        WordsCase{Writer::Ru, "1000001", "Один миллион одна Гривна 00 копеек"},
        WordsCase{Writer::Ru, "5000000", "Пять миллионов Гривен 00 копеек"},
        WordsCase{Writer::Ru, "2000000000", "Два миллиарда Гривен 00 копеек"},
        WordsCase{Writer::Ru, "1000000000000", "Один триллион Гривен 00 копеек"},
        WordsCase{Writer::Ru, "999999999999999,99",
                  "Девятьсот девяносто девять триллионов девятьсот девяносто девять миллиардов "
                  "девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч "
                  "девятьсот девяносто девять Гривен 99 копеек"},
        WordsCase{Writer::Ua, "0", "Нуль Гривень 00 копійок"},
        WordsCase{Writer::Ua, "0,05", "Нуль Гривень 05 копійок"},
        WordsCase{Writer::Ua, "1,01", "Одна Гривня 01 копійка"},
        WordsCase{Writer::Ua, "22,02", "Двадцять дві Гривні 02 копійки"},
        WordsCase{Writer::Ua, "1234,56", "Одна тисяча двісті тридцять чотири Гривні 56 копійок"},
        WordsCase{Writer::Ua, "5000", "П'ять тисяч Гривень 00 копійок"},
        WordsCase{Writer::Ua, "2000", "Дві тисячі Гривень 00 копійок"},
        WordsCase{Writer::Ua, "80", "Вісімдесят Гривень 00 копійок"},
        WordsCase{Writer::Ua, "2000000", "Два мільйони Гривень 00 копійок"},
        WordsCase{Writer::Ua, "5000000", "П'ять мільйонів Гривень 00 копійок"},
        WordsCase{Writer::Ua, "1001000", "Один мільйон одна тисяча Гривень 00 копійок"},
        WordsCase{Writer::Ua, "3000000000000", "Три трильйони Гривень 00 копійок"},
        WordsCase{Writer::Ua, "999999999999999,99",
                  "Дев'ятсот дев'яносто дев'ять трильйонів дев'ятсот дев'яносто дев'ять "
                  "мільярдів дев'ятсот дев'яносто дев'ять мільйонів дев'ятсот дев'яносто "
                  "дев'ять тисяч дев'ятсот дев'яносто дев'ять Гривень 99 копійок"}));

// The Cyrillic і in the Ukrainian words looks the same as a Latin i, so a mistyped letter would
// pass any check by eye; only this test catches it.
TEST(AmountInWordsTest, NoLatinLetterInTheUkrainianWords) {
    for (const char* amount : {"2000", "5000000", "3000000000", "21000"}) {
        const QString text = AmountInWordsUa(ParseNumberText(QString::fromUtf8(amount)));
        EXPECT_FALSE(text.contains(QLatin1Char('i'))) << text.toStdString();
    }
}

struct OverflowCase {
    Writer writer;
    const char* amount;
    const char* message;
};

// The limit applies after rounding: "999999999999999,995" rounds up to 10^15 and is refused, while
// "999999999999999,99" is still written out above.
TEST(AmountInWordsTest, FromTenToTheFifteenthTheWriterRefuses) {
    const OverflowCase cases[] = {
        {Writer::Ru, "1000000000000000", "Слишком большое число для суммы прописью"},
        {Writer::Ru, "999999999999999,995", "Слишком большое число для суммы прописью"},
        {Writer::Ua, "1000000000000000", "Занадто велике число для суми прописом"},
        {Writer::Ua, "123456789012345678", "Занадто велике число для суми прописом"},
    };
    for (const OverflowCase& c : cases) {
        try {
            // Reaching the next line means Write returned text instead of throwing. Any exception
            // other than AmountInWordsError escapes the loop and fails the test.
            Write(c.writer, c.amount);
            ADD_FAILURE() << "no error for " << c.amount;
        } catch (const AmountInWordsError& e) {
            EXPECT_EQ(e.message().toStdString(), c.message) << c.amount;
        }
    }
}

// The sign word comes first and takes the capital, so the number word after it is lower case, as
// in "Минус пять". The sign is decided after rounding, which is why -0.001 reads as a plain zero.
TEST(AmountInWordsTest, ANegativeAmountIsItsMagnitudeAfterMinus) {
    EXPECT_EQ(AmountInWordsRu(Decimal(-5)).toStdString(), "Минус пять Гривен 00 копеек");
    EXPECT_EQ(AmountInWordsUa(-Decimal::parse("2.5").value()).toStdString(),
              "Мінус дві Гривні 50 копійок");
    // A negative amount that rounds to nothing has no sign.
    EXPECT_EQ(AmountInWordsRu(-Decimal::parse("0.001").value()).toStdString(),
              "Ноль Гривен 00 копеек");
}

// The classes are 1 for one, 2 for few and 3 for many, taken from the last two digits: 11 to 14
// are many even though they end in 1 to 4. So 21 and 1001 give 1, 111 and 211 give 3, and 0 gives
// 3.
TEST(PluralClassTest, OneFewMany) {
    const struct {
        long long n;
        int expected;
    } cases[] = {{0, 3},  {1, 1},   {2, 2},   {4, 2},   {5, 3},   {11, 3},  {12, 3},
                 {14, 3}, {19, 3},  {20, 3},  {21, 1},  {22, 2},  {24, 2},  {25, 3},
                 {30, 3}, {101, 1}, {102, 2}, {111, 3}, {114, 3}, {211, 3}, {1001, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(PluralClass(c.n), c.expected) << c.n;
}

} // namespace
