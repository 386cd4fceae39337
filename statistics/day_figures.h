#pragma once

#include "core/db/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// "Статистика за день": one day's sales, profit, expenses and cash.
struct DayFigures {
    std::optional<Decimal> sold;     // the sum of ZCOUNT; none without sales
    std::optional<Decimal> turnover; // the sum of ZSUMA; none without sales
    // The sale value less the purchase value of each sold line (ZCOUNT x ZPRODCENA - ZCOUNT x
    // ZZAKCENA): the unit prices, so a discount typed into a sale's sum does not lower it.
    Decimal profit;
    Decimal expenses; // each in the local currency at the stored rates
    Decimal cash() const { return turnover.value_or(Decimal()) - expenses; }
};

// With the day as :Name_param1.
extern const char* const DaySalesSql;
extern const char* const DayExpensesSql;

// Throws DbError.
DayFigures DayStatistics(Database& db, const QDate& day);

// "Продано товара: ... шт.", "Общая сумма: ... Лей", "Чистая прибыль: ... Лей",
// "Расходы: ... Лей", "Касса: ... Лей".
QStringList DayLines(const DayFigures& figures);
