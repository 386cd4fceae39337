#include "current_figures.h"

#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/shop/currency_rate.h"
#include "core/shop/data_module.h"
#include "currency_sums.h"

#include <future>

// The goods are read twice: once for the distinct names, whose grouping the optimizer does
// along the name index (its sort of the wide upper-cased names takes twice as long), and once
// per currency for the counts and the stock values, sorted by a short text.
const char* const CurrentNamesSql = "select count(ZNAME) as ZNAMES from (select upper(ZNAME) as "
                                    "ZNAME from MAINLIST group by upper(ZNAME))";
const char* const CurrentStockSql =
    "select ZODOPLATI, count(*) as ZPOSITIONS, sum(ZCOUNT) as ZCOUNT, sum(ZZAKCENA*ZCOUNT) as "
    "ZZAKSUMA, sum(ZPRODCENA*ZCOUNT) as ZPRODSUMA from MAINLIST group by ZODOPLATI";
const char* const CurrentMonthRevenueSql = "SELECT sum(ZSUMA) as ZSUMA FROM SALES where "
                                           "(:Name_param1<=ZDATE) and (ZDATE<=:Name_param2)";
const char* const CurrentRevenueSql = "SELECT sum(ZSUMA) as ZSUMA FROM SALES";
const char* const CurrentOrdersSql = "select sum(SUMA) as SUMA from ZAKAZ";

namespace {

struct Revenue {
    QString month;
    QString all;
};

Revenue ReadRevenue(Database& db, const QDate& today) {
    Transaction tx(db, TxKind::Read);
    Revenue revenue;
    Query month(db, CurrentMonthRevenueSql);
    month.setParams(
        {{"Name_param1", QDate(today.year(), today.month(), 1)}, {"Name_param2", today}});
    if (const auto row = month.first(&tx))
        revenue.month = (*row)["ZSUMA"].toText();
    if (const auto row = Query(db, CurrentRevenueSql).first(&tx))
        revenue.all = (*row)["ZSUMA"].toText();
    tx.commit();
    return revenue;
}

} // namespace

CurrentFigures CurrentStatistics(Database& db, const QDate& today) {
    // The revenue of all time reads every sale: at a million sales about a second, nearly all of
    // it the engine reading the rows, which no index shortens. It is summed on a connection of
    // its own, in a thread of its own, while this connection counts the goods: on two cores the
    // figures are ready in the time of the longer of the two.
    std::future<Revenue> revenue =
        std::async(std::launch::async, [connection = db.connectionString(), today] {
            Database own;
            own.connect(connection, TDataModule11::User, TDataModule11::Password);
            return ReadRevenue(own, today);
        });

    Transaction tx(db, TxKind::Read);
    CurrentFigures figures;
    if (const auto row = Query(db, CurrentNamesSql).first(&tx))
        figures.names = (*row)["ZNAMES"].toText();
    const std::vector<Row> stock = Query(db, CurrentStockSql).fetchAll(&tx);
    qint64 positions = 0;
    Decimal units;
    bool counted = false; // the database's sum of no quantity at all is NULL, shown as nothing
    for (const Row& row : stock) {
        positions += row["ZPOSITIONS"].toInt();
        counted = counted || !row["ZCOUNT"].isNull();
        units += row["ZCOUNT"].toDecimal();
    }
    figures.positions = QString::number(positions);
    figures.units = counted ? AmountToText(units) : QString();
    const CurrencyRates rates = ReadCurrencyRates(db);
    figures.purchaseValue = LocalCurrencySum(stock, "ZODOPLATI", "ZZAKSUMA", rates);
    figures.saleValue = LocalCurrencySum(stock, "ZODOPLATI", "ZPRODSUMA", rates);
    if (const auto row = Query(db, CurrentOrdersSql).first(&tx))
        figures.orders = (*row)["SUMA"].toDecimal();
    tx.commit();

    const Revenue sales = revenue.get(); // a failure there is thrown here
    figures.monthRevenue = sales.month;
    figures.revenue = sales.all;
    return figures;
}

std::vector<std::pair<QString, QString>> CurrentLines(const CurrentFigures& figures) {
    return {{"Количество наименований:", figures.names},
            {"Количество позиций:", figures.positions},
            {"Количество ед.товара:", figures.units},
            {"Общая закуп.сумма товара:", AmountToText(figures.purchaseValue) + " Лей"},
            {"Прод.сумма товара:", AmountToText(figures.saleValue) + " Лей"},
            {"Выручка с нач.месяца:", figures.monthRevenue + " Лей"},
            {"Общая выручка:", figures.revenue + " Лей"},
            {"Общая сумма заказов:", AmountToText(figures.orders) + " Лей"}};
}
