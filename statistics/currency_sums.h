#pragma once

#include "core/db/decimal.h"
#include "core/db/row.h"
#include "core/shop/currency_rate.h"

#include <QString>
#include <vector>

// Sums a statement gives per currency (grouped by its currency column), each brought into the
// local currency at the stored rates ("$" and "Dollar" at the dollar rate, "Euro" at the euro
// rate, the local "Лей" as it stands) and added up: the same as converting every row on its
// own, since the rates multiply exactly.
Decimal LocalCurrencySum(const std::vector<Row>& perCurrency, const char* currencyColumn,
                         const char* sumColumn, const CurrencyRates& rates);
