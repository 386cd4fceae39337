#pragma once

#include "core/db/decimal.h"
#include "core/db/row.h"
#include "core/shop/currency_rate.h"
#include "spreadsheet/sheet_writer.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

// The shop's running costs (RASHODI) by month: the statements, the totals and the export, on
// plain values.

// The expenses of one month, with the first and the last day as :Name_param1 and :Name_param2.
extern const char* const ExpensesMonthSql;
// With the search text as :Name_param1.
extern const char* const ExpensesSearchSql;
// The same search without the date, for a text that is not plain ASCII: the engine compares a
// date as ASCII text and fails the whole statement ("Cannot transliterate character between
// character sets") on a Cyrillic text, which no date can contain anyway.
extern const char* const ExpensesTextSearchSql;
// The statement for a search text: the first unless the text holds a character beyond ASCII.
QString ExpensesSearchStatement(const QString& text);
// The expense items offered on the card.
extern const char* const ExpenseItemsSql;

// The currencies an expense is kept in; the first is the card's default.
QStringList ExpenseCurrencies();

struct Expense {
    QDate date;
    QString item; // STATTJA
    QString sum;  // as typed; read with ParseNumberText, so empty is 0
    QString currency;
    QString note;
};

// PROCRASHODI with -1 for a new expense, or the expense's identifier to overwrite it, in a
// transaction of its own. Throws DbError (nothing stored) or DecimalOverflow for a sum too large.
void SaveExpense(Database& db, std::optional<qint64> id, const Expense& expense);
// "delete from RASHODI where id = " + id, committed. Throws DbError.
void DeleteExpense(Database& db, qint64 id);

// The sum of the rows in the local currency, each converted at the stored rates. With an item,
// only the rows whose STATTJA is written exactly like it (letter case included).
Decimal ExpensesTotal(const std::vector<Row>& rows, const CurrencyRates& rates,
                      const std::optional<QString>& item = std::nullopt);

// "Общая сумма расходов: " + AmountToText(total) + " Лей".
QString ExpensesTotalText(Decimal total);

// The sheet "Список расходов": "Список расходов на " + month name + " " + year + "г." in row 1,
// column 2, the column titles in row 2, the expenses from row 3.
SheetLayout ExpensesSheetLayout(int month, int year);
// One expense for that sheet: date, item, sum (a number), currency, note.
QStringList ExpensesSheetRow(const Row& row);
