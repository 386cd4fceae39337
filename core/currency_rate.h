#pragma once

#include "core/db/database.h"
#include "core/db/decimal.h"

#include <QString>

// Local-currency value of one unit of `currency` from the single row of KURS: "$" gives
// DOLLAR, "Euro" gives EURO, read anew on each call so that a rate changed at another
// workstation is seen at once. Any other currency (the local "Лей") is worth 1. With no rates
// stored the rate is 0, so a price in that currency shows as 0 rather than as a wrong amount.
Decimal CurrencyRate(Database& db, const QString& currency);
