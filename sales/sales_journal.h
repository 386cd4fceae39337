#pragma once

#include "core/db/decimal.h"
#include "core/db/row.h"
#include "spreadsheet/sheet_writer.h"

#include <QString>
#include <QStringList>
#include <vector>

// The statements, totals and export of the sales journal, on plain values.

// The sales from :Name_param1 to :Name_param2, by date: the period and the month queries.
extern const char* const SalesPeriodSql;

// The search modes in the order the journal lists them; "По коду" first, the default.
enum class SalesSearchMode { Code, Client, ClientPeriod, ClientMonth, Name };
QStringList SalesSearchModeNames();

// The search statement of a mode: `partial` ("Частичное совпадение") searches with CONTAINING,
// otherwise the upper-cased column must equal the text. The text goes upper-cased into
// :Name_param; the client searches over a period take its days as :Name_param1, :Name_param2.
QString SalesSearchSql(SalesSearchMode mode, bool partial);
bool SalesSearchHasPeriod(SalesSearchMode mode);

// A sale on credit: its payment form reads "Долг" in any letter case, as the debts list takes
// it.
bool IsDebtSale(const Row& row);

// Σ ZSUMA.
Decimal SalesTotal(const std::vector<Row>& rows);
// "Общая сумма продаж: " + AmountToText(total) + " Лей".
QString SalesTotalText(Decimal total);

// Σ (ZPRODCENA × ZCOUNT − ZZAKCENA × ZCOUNT): the unit sale price, so a discount typed into a
// sale's sum does not lower it. `paidOnly` leaves out the sales on credit.
Decimal NetProfit(const std::vector<Row>& rows, bool paidOnly);
// "Общая чистая прибыль: " + AmountToText(profit) + " Лей".
QString NetProfitText(Decimal profit);

// The sheet "Журнал продаж": "Журнал продаж за " + month name + " " + year + "г." in row 1,
// column 2 (the chosen month, whatever filter gave the rows), the titles in row 2, the sales
// from row 3.
SheetLayout SalesSheetLayout(int month, int year);
// One sale for that sheet; the purchase price is "0" unless `purchasePrices` are shown.
QStringList SalesSheetRow(const Row& row, bool purchasePrices);
