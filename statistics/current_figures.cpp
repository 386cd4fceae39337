#include "current_figures.h"

#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/shop/currency_rate.h"
#include "currency_sums.h"

// The three counts and the two stock values each read the goods once.
const char* const GoodsCountsSql =
    "select count(distinct upper(ZNAME)) as ZNAMES, count(*) as ZPOSITIONS, sum(ZCOUNT) as ZCOUNT "
    "from MAINLIST";
const char* const StockValuesSql =
    "select ZODOPLATI, sum(ZZAKCENA*ZCOUNT) as ZZAKSUMA, sum(ZPRODCENA*ZCOUNT) as ZPRODSUMA from "
    "MAINLIST group by ZODOPLATI";
const char* const MonthRevenueSql = "SELECT sum(ZSUMA) as ZSUMA FROM SALES where "
                                    "(:Name_param1<=ZDATE) and (ZDATE<=:Name_param2)";
const char* const RevenueSql = "SELECT sum(ZSUMA) as ZSUMA FROM SALES";
const char* const OrdersSumSql = "select sum(SUMA) as SUMA from ZAKAZ";

CurrentFigures CurrentStatistics(Database& db, const QDate& today) {
    Transaction tx(db, TxKind::Read);
    CurrentFigures figures;
    if (const auto row = Query(db, GoodsCountsSql).first(&tx)) {
        figures.names = (*row)["ZNAMES"].toText();
        figures.positions = (*row)["ZPOSITIONS"].toText();
        figures.units = (*row)["ZCOUNT"].toText();
    }
    const std::vector<Row> values = Query(db, StockValuesSql).fetchAll(&tx);
    const CurrencyRates rates = ReadCurrencyRates(db);
    figures.purchaseValue = LocalCurrencySum(values, "ZODOPLATI", "ZZAKSUMA", rates);
    figures.saleValue = LocalCurrencySum(values, "ZODOPLATI", "ZPRODSUMA", rates);
    Query month(db, MonthRevenueSql);
    month.setParams(
        {{"Name_param1", QDate(today.year(), today.month(), 1)}, {"Name_param2", today}});
    if (const auto row = month.first(&tx))
        figures.monthRevenue = (*row)["ZSUMA"].toText();
    if (const auto row = Query(db, RevenueSql).first(&tx))
        figures.revenue = (*row)["ZSUMA"].toText();
    if (const auto row = Query(db, OrdersSumSql).first(&tx))
        figures.orders = (*row)["SUMA"].toDecimal();
    tx.commit();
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
