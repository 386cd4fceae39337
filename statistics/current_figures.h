#pragma once

#include "core/db/decimal.h"

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

class Database;

// "Текущая статистика": eight totals over the goods in stock, the sales and the orders.
struct CurrentFigures {
    // As the database gives them, without a unit.
    QString names;     // distinct goods names, letter case ignored
    QString positions; // goods rows
    QString units;     // the sum of the stock
    // The stock at its purchase and at its sale prices, each goods row in the local currency at
    // the stored rates.
    Decimal purchaseValue;
    Decimal saleValue;
    // As the database gives them: empty without any sale.
    QString monthRevenue; // from the first of the current month to today
    QString revenue;
    Decimal orders; // the orders' selling amounts
};

extern const char* const CurrentNamesSql;
// Per currency: the goods rows, their stock, ZZAKCENA x ZCOUNT and ZPRODCENA x ZCOUNT.
extern const char* const CurrentStockSql;
// From :Name_param1 to :Name_param2.
extern const char* const CurrentMonthRevenueSql;
extern const char* const CurrentRevenueSql;
extern const char* const CurrentOrdersSql;

// Throws DbError.
CurrentFigures CurrentStatistics(Database& db, const QDate& today);

// The eight (caption, value) lines of the list.
std::vector<std::pair<QString, QString>> CurrentLines(const CurrentFigures& figures);
