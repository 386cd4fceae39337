/*
 * Maps currency labels to rates from the single KURS row, treating any label it does not recognise
 * as the local currency at rate 1.
 */
#include "currency_rate.h"

#include "core/db/query.h"

Decimal CurrencyRates::of(const QString& currency) const {
    if (currency == QLatin1String("$"))
        return dollar;
    if (currency == QLatin1String("Euro"))
        return euro;
    return Decimal(1);
}

Decimal CurrencyWordRate(const CurrencyRates& rates, const QString& currency) {
    // "Dollar" is the cards' spelling; every other label falls through to of(), where "$" and
    // "Euro" still match.
    if (currency == QLatin1String("Dollar"))
        return rates.dollar;
    return rates.of(currency);
}

bool IsForeignCurrency(const QString& currency) {
    return currency == QLatin1String("$") || currency == QLatin1String("Euro");
}

CurrencyRates ReadCurrencyRates(Database& db) {
    Query q(db, "select * from KURS");
    const auto row = q.first();
    if (!row)
        return {};
    return {(*row)["DOLLAR"].toDecimal(), (*row)["EURO"].toDecimal()};
}

Decimal CurrencyRate(Database& db, const QString& currency) {
    return IsForeignCurrency(currency) ? ReadCurrencyRates(db).of(currency) : Decimal(1);
}
