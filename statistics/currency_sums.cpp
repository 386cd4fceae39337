/*
 * Converts each row's sum at the rate that rates gives for its currency text, and adds the results
 * into one total.
 */
#include "currency_sums.h"

Decimal LocalCurrencySum(const std::vector<Row>& perCurrency, const char* currencyColumn,
                         const char* sumColumn, const CurrencyRates& rates) {
    Decimal total;
    for (const Row& row : perCurrency)
        total += row[sumColumn].toDecimal() * rates.of(row[currencyColumn].toText());
    return total;
}
