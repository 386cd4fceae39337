/*
 * The KURS column is chosen by the currency text; any other currency returns 1 without a query,
 * and a KURS table with no row gives an empty Decimal.
 */
#include "currency_rate.h"

#include "core/db/query.h"

Decimal CurrencyRate(Database& db, const QString& currency) {
    const bool dollar = currency == QLatin1String("$");
    if (!dollar && currency != QLatin1String("Euro"))
        return Decimal(1);
    Query q(db, "select * from KURS");
    const auto row = q.first();
    if (!row)
        return Decimal();
    return (*row)[dollar ? "DOLLAR" : "EURO"].toDecimal();
}
