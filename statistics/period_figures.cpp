/*
 * Reads a date range's purchase, sales and expense totals and turns them into the four lines the
 * period window shows. PeriodStatistics runs the purchases and sales sums through PeriodRow, then
 * fetches the expenses grouped by ODOPLATI and converts them with LocalCurrencySum at the rates
 * ReadCurrencyRates returns. The three statements share one read transaction. PeriodLines formats
 * the result, and EmptyPeriodLines gives the zero state shown before anything is counted.
 */
#include "period_figures.h"

#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/shop/currency_rate.h"
#include "currency_sums.h"

const char* const PeriodPurchasesSql = "SELECT sum(ZSUMA) as ZSUMA FROM PRIHOD where "
                                       "(:Name_param1<=ZDATE) and (ZDATE<=:Name_param2)";
const char* const PeriodSalesSql = "SELECT sum(ZSUMA) as ZSUMA FROM SALES where "
                                   "(:Name_param1<=ZDATE) and (ZDATE<=:Name_param2)";
const char* const PeriodExpensesSql =
    "select ODOPLATI, sum(ZSUMA) as ZSUMA from RASHODI where (:Name_param1<=ZDATE) and "
    "(ZDATE<=:Name_param2) group by ODOPLATI";

namespace {

std::optional<Row> PeriodRow(Database& db, Transaction& tx, const char* sql, const QDate& from,
                             const QDate& to) {
    Query q(db, sql);
    q.setParams({{"Name_param1", from}, {"Name_param2", to}});
    return q.first(&tx);
}

} // namespace

PeriodFigures PeriodStatistics(Database& db, const QDate& from, const QDate& to) {
    Transaction tx(db, TxKind::Read);
    PeriodFigures figures;
    // A NULL sum leaves purchases unset. PeriodLines then writes no amount in its line, and
    // profit() counts the purchases as zero.
    if (const auto row = PeriodRow(db, tx, PeriodPurchasesSql, from, to);
        row && !(*row)["ZSUMA"].isNull())
        figures.purchases = (*row)["ZSUMA"].toDecimal();
    if (const auto row = PeriodRow(db, tx, PeriodSalesSql, from, to))
        figures.sales = (*row)["ZSUMA"].toDecimal();
    Query expenses(db, PeriodExpensesSql);
    expenses.setParams({{"Name_param1", from}, {"Name_param2", to}});
    const std::vector<Row> perCurrency = expenses.fetchAll(&tx);
    // The expenses come as one row per payment currency in ODOPLATI. LocalCurrencySum adds these
    // rows after converting each one at the stored rates.
    figures.expenses = LocalCurrencySum(perCurrency, "ODOPLATI", "ZSUMA", ReadCurrencyRates(db));
    // The commit is reached only when every read succeeded. A DbError from any read leaves the
    // function before this line.
    tx.commit();
    return figures;
}

QStringList PeriodLines(const PeriodFigures& figures) {
    // Unset purchases become an empty text, so that line reads "Сумма закупок:  Лей" instead of
    // showing 0.
    const QString purchases = figures.purchases ? AmountToText(*figures.purchases) : QString();
    return {"Сумма закупок: " + purchases + " Лей",
            "Сумма продаж: " + AmountToText(figures.sales) + " Лей",
            "Чистая прибыль: " + AmountToText(figures.profit()) + " Лей",
            "Статьи расходов: " + AmountToText(figures.expenses) + " Лей"};
}

QStringList EmptyPeriodLines() {
    return {"Сумма закупок: 0 Лей", "Сумма продаж: 0 Лей", "Чистая прибыль: 0 Лей",
            "Статьи расходов: 0 Лей"};
}
