/*
 * Parses loosely typed numbers, cuts and pads amount text at two decimals with a comma, and rounds
 * half to even using Decimal's truncation and fixed-point unit.
 */
#include "number_text.h"

#include <string>

Decimal ParseNumberText(const QString& text) {
    std::string kept;
    kept.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        if (c == u',' || c == u'.' || c == u'/' || c == u'\\') {
            kept += ',';
        } else if (c.isDigit()) {
            // A digit typed in another script (full-width, Arabic-Indic) is still that digit;
            // dropping it would silently turn "１２" into 0.
            kept += static_cast<char>('0' + c.digitValue());
        }
    }
    if (kept.empty())
        return Decimal();
    return Decimal::parse(kept).value_or(Decimal());
}

QString AmountToText(Decimal value) {
    QString text = QString::fromStdString(value.toString(','));
    qsizetype separator = text.indexOf(u',');
    if (separator < 0)
        return text;
    // Example: "12,349" has its comma at index 2, so left(5) keeps "12,34"; a shorter fraction is
    // kept whole.
    return text.left(separator + 3);
}

QString PadAmountText(const QString& text) {
    qsizetype separator = text.indexOf(u',');
    if (separator < 0)
        return text + QStringLiteral(",00");
    if (text.size() - separator - 1 == 1)
        return text + u'0';
    return text;
}

Decimal RoundHalfEven(Decimal value) {
    const Decimal whole = value.truncated(0);
    const Decimal rest = (value - whole).abs();
    // Half of Decimal::Unit as a raw value is 0,5 on the fixed-point scale.
    const Decimal half = Decimal::fromRaw(Decimal::Unit / 2);
    const Decimal step = value.isNegative() ? Decimal(-1) : Decimal(1);
    // Example: -2,5 gives whole -2 and rest 0,5, a tie; -2 is even, so -2 comes back.
    if (rest > half)
        return whole + step;
    if (rest < half)
        return whole;
    // Exactly a half: the even one of the two neighbours.
    return whole.integerPart() % 2 == 0 ? whole : whole + step;
}
