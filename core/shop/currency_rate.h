#pragma once

#include "core/db/database.h"
#include "core/db/decimal.h"

#include <QString>

// The stored rates: the local-currency value of one dollar and one euro, from the single row of
// KURS. With no rates stored both are 0, so a foreign price shows as 0 rather than as a wrong
// amount.
struct CurrencyRates {
    Decimal dollar;
    Decimal euro;
    // "$" gives the dollar rate, "Euro" the euro rate; any other currency (the local "Лей") is
    // worth 1.
    Decimal of(const QString& currency) const;
};
CurrencyRates ReadCurrencyRates(Database& db);

// The rate of a currency as the cards' currency lists write it ("Лей", "Dollar", "Euro") or as
// the goods keep it ("$"): "Dollar" and "$" at the dollar rate, "Euro" at the euro rate, anything
// else (the local "Лей") as it stands. For totals in Лей over rows of mixed currencies.
Decimal CurrencyWordRate(const CurrencyRates& rates, const QString& currency);

// "$" and "Euro": the currencies a goods price may be kept in besides the local one.
bool IsForeignCurrency(const QString& currency);

// Local-currency value of one unit of `currency`, read anew on each call so that a rate changed
// at another workstation is seen at once; the local currency needs no reading.
Decimal CurrencyRate(Database& db, const QString& currency);
