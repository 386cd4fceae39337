#pragma once

#include "core/db/decimal.h"
#include "core/db/row.h"
#include "core/shop/currency_rate.h"
#include "spreadsheet/sheet_writer.h"

#include <QString>
#include <QStringList>
#include <vector>

// The orders list on plain values: its statements, titles, total, export and printout entries.

// The orders of one month, by order date, with the first and the last day as :Name_param1 and
// :Name_param2.
extern const char* const OrdersMonthSql;
// With the text as typed as :Name_param1: supplier, name, code, brand and customer (not the
// phone).
extern const char* const OrdersSearchSql;

// The list's titles of the 17 columns, in the order of OrderColumnNames().
const QStringList& OrderColumnTitles();

// Σ SUMA, each order at the stored rate of its currency ("$" and "Dollar" at the dollar rate,
// "Euro" at the euro rate, anything else as it stands), so a total in Лей does not count 10 $
// as 10 Лей.
Decimal OrdersTotal(const std::vector<Row>& rows, const CurrencyRates& rates);
// "Общая сумма заказов: " + AmountToText(total) + " Лей".
QString OrdersTotalText(Decimal total);

// The sheet "Заказы": "Заказы за " + month name + " " + year + "г." in row 1, column 2, the
// titles in row 2, the orders from row 3.
SheetLayout OrdersSheetLayout(int month, int year);
// One order for that sheet, in the column order of the table; the purchase price "0" unless
// `purchasePrices` are shown.
QStringList OrdersSheetRow(const Row& row, bool purchasePrices);

// One printout entry: name, brand, code, ordered quantity, purchase price, sum, currency,
// supplier.
QStringList OrdersPrintEntry(const Row& row);

// "Удалить " + name in lower case + " " + code + "?".
QString OrderDeleteQuestion(const Row& row);
