/*
 * Writes a money amount in Russian or Ukrainian words for printed documents; both languages share
 * Write and differ only in the Language table it reads. Write splits the whole hryvnias into
 * three-digit groups from trillions down. It spells each group from the hundreds, tens or teens
 * and units tables, then adds the group name with an ending chosen by PluralClass. After the
 * groups come the currency word, the kopecks as two digits and the kopeck word, and the line's
 * first letter is upper-cased.
 */
#include "documents/amount_in_words.h"

#include <QStringList>
#include <array>

namespace {

using Words = std::array<const char*, 10>;

// One language's words. Thousands and the currency are feminine (одна тысяча, две гривны); the
// larger groups are masculine (один миллион, два миллиона), as a printed legal text must read.
struct Language {
    Words unitsFeminine;
    Words unitsMasculine;
    Words teens;
    Words tens;
    Words hundreds;
    // Indexed by group number, from 0 for plain hryvnias up to 4 for trillions; entry 0 is never
    // read.
    std::array<const char*, 5> groups;
    // Each ending array is indexed by PluralClass minus one, meaning one, then two to four, then
    // the rest: тысяча, тысячи, тысяч.
    std::array<const char*, 3> thousandEndings;
    std::array<const char*, 3> largeGroupEndings;
    const char* currencyStem;
    std::array<const char*, 3> currencyEndings;
    const char* kopeckStem;
    std::array<const char*, 3> kopeckEndings;
    const char* zero;
    const char* minus;
    const char* overflow;
};

const Language Russian{
    {"", "одна", "две", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"},
    {"", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"},
    {"десять", "одиннадцать", "двенадцать", "тринадцать", "четырнадцать", "пятнадцать",
     "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"},
    {"", "десять", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят",
     "восемьдесят", "девяносто"},
    {"", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот", "восемьсот",
     "девятьсот"},
    {"", "тысяч", "миллион", "миллиард", "триллион"},
    {"а", "и", ""},
    {"", "а", "ов"},
    "Грив",
    {"на", "ны", "ен"},
    "копе",
    {"йка", "йки", "ек"},
    "ноль",
    "минус",
    "Слишком большое число для суммы прописью",
};

const Language Ukrainian{
    {"", "одна", "дві", "три", "чотири", "п'ять", "шість", "сім", "вісім", "дев'ять"},
    {"", "один", "два", "три", "чотири", "п'ять", "шість", "сім", "вісім", "дев'ять"},
    {"десять", "одинадцять", "дванадцять", "тринадцять", "чотирнадцять", "п'ятнадцять",
     "шістнадцять", "сімнадцять", "вісімнадцять", "дев'ятнадцять"},
    {"", "десять", "двадцять", "тридцять", "сорок", "п'ятдесят", "шістдесят", "сімдесят",
     "вісімдесят", "дев'яносто"},
    {"", "сто", "двісті", "триста", "чотириста", "п'ятсот", "шістсот", "сімсот", "вісімсот",
     "дев'ятсот"},
    {"", "тисяч", "мільйон", "мільярд", "трильйон"},
    {"а", "і", ""},
    {"", "и", "ів"},
    "Грив",
    {"ня", "ні", "ень"},
    "копі",
    {"йка", "йки", "йок"},
    "нуль",
    "мінус",
    "Занадто велике число для суми прописом",
};

constexpr int HighestGroup = 4; // trillions

// For 1234.57: whole is 1234 and kopecks 57. Group 1 gives одна тысяча, group 0 gives двести
// тридцать четыре, PluralClass(234)=2 picks Гривны and PluralClass(57)=3 picks копеек, giving
// "Одна тысяча двести тридцать четыре Гривны 57 копеек".
QString Write(const Language& lang, const Decimal& amount) {
    // The total fields give four decimals; the kopecks are rounded from those, as printed.
    const Decimal rounded = amount.abs().rounded(4).rounded(2);
    const Decimal whole = rounded.truncated(0);
    const long long kopecks = ((rounded - whole) * Decimal(100)).integerPart();
    // Amounts of 10^15 or more throw AmountInWordsError with the language's message, since the
    // group names stop at trillions.
    if (whole >= Decimal(1000000000000000LL))
        throw AmountInWordsError(QString::fromUtf8(lang.overflow));
    const long long hryvnias = whole.integerPart();

    QStringList words;
    // The minus is written only when the rounded amount is non-zero, so an amount that rounds to
    // 0.00 prints without it.
    if (amount.isNegative() && !rounded.isZero())
        words << QString::fromUtf8(lang.minus);
    // Zero hryvnias give the zero word; every group is then skipped, and PluralClass(0)=3 picks
    // the plural currency ending.
    if (hryvnias == 0)
        words << QString::fromUtf8(lang.zero);
    long long scale = 1000000000000LL;
    for (int group = HighestGroup; group >= 0; --group, scale /= 1000) {
        const int value = static_cast<int>((hryvnias / scale) % 1000);
        if (value == 0)
            continue;
        // Millions and larger groups take masculine units, while thousands and the plain hryvnia
        // group take feminine ones.
        const Words& units = group >= 2 ? lang.unitsMasculine : lang.unitsFeminine;
        // A tens digit of 1 takes the teens word and drops the units word, so 215 becomes двести
        // пятнадцать.
        const int tensDigit = value / 10 % 10;
        const QString parts[] = {
            QString::fromUtf8(lang.hundreds[value / 100]),
            QString::fromUtf8(tensDigit == 1 ? lang.teens[value % 10] : lang.tens[tensDigit]),
            QString::fromUtf8(tensDigit == 1 ? "" : units[value % 10]),
        };
        for (const QString& part : parts)
            if (!part.isEmpty())
                words << part;
        if (group >= 1) {
            const auto& endings = group == 1 ? lang.thousandEndings : lang.largeGroupEndings;
            words << QString::fromUtf8(lang.groups[group]) +
                         QString::fromUtf8(endings[PluralClass(value) - 1]);
        }
    }
    words << QString::fromUtf8(lang.currencyStem) +
                 QString::fromUtf8(lang.currencyEndings[PluralClass(hryvnias % 1000) - 1]);
    // Kopecks are printed as two digits padded with a leading zero, so 5 prints as 05.
    words << QStringLiteral("%1").arg(kopecks, 2, 10, QLatin1Char('0'));
    words << QString::fromUtf8(lang.kopeckStem) +
                 QString::fromUtf8(lang.kopeckEndings[PluralClass(kopecks) - 1]);

    QString line = words.join(QLatin1Char(' '));
    line[0] = line[0].toUpper();
    return line;
}

} // namespace

// Returns 1 for one, 2 for two to four and 3 for the rest, looking only at the last two digits. A
// tens digit of 1 forces 3, so 21 gives 1, 112 gives 3 and 0 gives 3; negative input is taken by
// its magnitude.
int PluralClass(long long n) {
    if (n < 0)
        n = -n;
    if (n / 10 % 10 == 1)
        return 3;
    switch (n % 10) {
    case 1:
        return 1;
    case 2:
    case 3:
    case 4:
        return 2;
    default:
        return 3;
    }
}

QString AmountInWordsRu(const Decimal& amount) {
    return Write(Russian, amount);
}

QString AmountInWordsUa(const Decimal& amount) {
    return Write(Ukrainian, amount);
}
