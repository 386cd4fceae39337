#pragma once

#include "core/db/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// "Статистика за период": purchases, sales, their difference and expenses between two dates
// (both included).
struct PeriodFigures {
    std::optional<Decimal>
        purchases; // the sum of PRIHOD as the database gives it; none without rows
    Decimal sales;
    Decimal expenses; // each expense in the local currency at the stored rates
    // Sales less purchases; expenses are not subtracted.
    Decimal profit() const { return sales - purchases.value_or(Decimal()); }
};

// The statements, with the first and the last day as :Name_param1 and :Name_param2.
extern const char* const PeriodPurchasesSql;
extern const char* const PeriodSalesSql;
extern const char* const PeriodExpensesSql;

// Throws DbError.
PeriodFigures PeriodStatistics(Database& db, const QDate& from, const QDate& to);

// The four result lines: "Сумма закупок: " + the database's text of the purchases (empty without
// any) + " Лей", "Сумма продаж: ", "Чистая прибыль: ", "Статьи расходов: " with AmountToText.
QStringList PeriodLines(const PeriodFigures& figures);
// The lines before anything is counted: each with 0.
QStringList EmptyPeriodLines();
