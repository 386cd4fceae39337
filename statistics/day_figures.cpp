/*
 * Reads one day's sales and expenses in a single read transaction and turns them into five text
 * lines. The sales come as one aggregate row. The expenses come grouped by currency and are
 * converted to the local currency at the stored rates. A missing count or sales sum stays empty,
 * and the lines then show 0.
 */
#include "day_figures.h"

#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/shop/currency_rate.h"
#include "currency_sums.h"

// The day's sales read once for all four sums. A line without a price or quantity (NULL) adds
// nothing to the profit, as a 0 would.
const char* const DaySalesSql =
    "SELECT sum(ZCOUNT) as ZCOUNT, sum(ZSUMA) as ZSUMA, sum(ZCOUNT*ZPRODCENA) as ZPRODSUMA, "
    "sum(ZCOUNT*ZZAKCENA) as ZZAKSUMA FROM SALES where :Name_param1=ZDATE";
const char* const DayExpensesSql = "select ODOPLATI, sum(ZSUMA) as ZSUMA from RASHODI where "
                                   ":Name_param1=ZDATE group by ODOPLATI";

namespace {

// NULL, which sum() gives over no rows, becomes no value rather than a zero.
std::optional<Decimal> Sum(const Value& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toDecimal();
}

} // namespace

DayFigures DayStatistics(Database& db, const QDate& day) {
    Transaction tx(db, TxKind::Read);
    DayFigures figures;
    Query sales(db, DaySalesSql);
    sales.setParam("Name_param1", day);
    // An aggregate query without group by returns one row even on a day without sales, and its
    // sums are then NULL.
    if (const auto row = sales.first(&tx)) {
        figures.sold = Sum((*row)["ZCOUNT"]);
        figures.turnover = Sum((*row)["ZSUMA"]);
        figures.profit = (*row)["ZPRODSUMA"].toDecimal() - (*row)["ZZAKSUMA"].toDecimal();
    }
    Query expenses(db, DayExpensesSql);
    expenses.setParam("Name_param1", day);
    figures.expenses =
        LocalCurrencySum(expenses.fetchAll(&tx), "ODOPLATI", "ZSUMA", ReadCurrencyRates(db));
    tx.commit();
    return figures;
}

QStringList DayLines(const DayFigures& figures) {
    const auto text = [](const std::optional<Decimal>& sum) {
        // A day without sales shows "0" for both the count and the sum.
        return sum ? AmountToText(*sum) : QStringLiteral("0");
    };
    return {"Продано товара: " + text(figures.sold) + " шт.",
            "Общая сумма: " + text(figures.turnover) + " Лей",
            "Чистая прибыль: " + AmountToText(figures.profit) + " Лей",
            "Расходы: " + AmountToText(figures.expenses) + " Лей",
            "Касса: " + AmountToText(figures.cash()) + " Лей"};
}
