#pragma once

#include "core/db/decimal.h"

#include <QString>
#include <array>
#include <vector>

class Database;

// Purchases (PRIHOD) and sales (SALES) of one year per month: the amounts of the months that
// have rows, for the list, and twelve points for the chart. The database adds up each month;
// the figures are those of walking the year's rows in date order and adding each ZSUMA to the
// entry of its month.

// Which purchases count: all, or those of one supplier, one article code or one goods name
// (each compared upper-cased, as every lookup of the program compares texts).
enum class PurchasesOf { All, Supplier, Code, Name };

struct MonthAmount {
    int month = 0; // 1..12
    Decimal amount;
};

struct YearFigures {
    std::vector<MonthAmount> entries; // the months that have rows, January first
    std::array<Decimal, 12> points{}; // January..December, 0 for a month without rows
    Decimal total;                    // the sum of the entries
};

// The statements, with the first and the last day of the year as :Name_param1 and
// :Name_param2 and, for one supplier, code or name, the upper-cased text as :Name_param3.
extern const char* const PurchasesYearSql;
extern const char* const SupplierPurchasesYearSql;
extern const char* const CodePurchasesYearSql;
extern const char* const NamePurchasesYearSql;
extern const char* const SalesYearSql;

// Throws DbError.
YearFigures PurchasesYear(Database& db, int year, PurchasesOf of = PurchasesOf::All,
                          const QString& key = {});
YearFigures SalesYear(Database& db, int year);

// The list's month text: the two digits the month has in a date ("03" for March).
QString MonthEntryText(int month);
// "Общая сумма закупок: " / "Общая сумма продаж: " + AmountToText(total) + " Лей".
QString YearPurchasesTotalText(Decimal total);
QString YearSalesTotalText(Decimal total);
