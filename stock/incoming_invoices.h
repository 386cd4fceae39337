#pragma once

#include "core/base/list_export.h"
#include "core/db/decimal.h"
#include "core/db/row.h"
#include "core/shop/incoming_invoice.h"
#include "spreadsheet/sheet_writer.h"

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// Incoming invoices: the PRIHOD lines that share supplier, currency, payment form, invoice number
// and date. Statements and plain functions of the invoice windows.

// The invoices of a month, with the first and the last day as :Name_param1 and :Name_param2.
extern const char* const InvoicesMonthSql;

enum class InvoiceSearch { Number, Supplier, Code, Name };
// The search statement; its one parameter :Name_param is the search text upper-cased. The code
// and name searches list receipt lines, the others invoices; none looks at the month.
QString InvoiceSearchSql(InvoiceSearch by, bool partialMatch);

// Deletes every line of the invoice in one transaction and returns how many went: a refused line
// leaves the whole invoice in place. The goods in stock are not touched. Throws DbError.
int DeleteInvoice(Database& db, const InvoiceKey& key);

// The sum of ZSUMA over the rows whose supplier is exactly `supplier` (whatever their currency).
Decimal SupplierTotal(const std::vector<Row>& listRows, const QString& supplier);

// The list's six columns, in their order, with their titles.
const QStringList& InvoiceListColumns();
const QStringList& InvoiceListTitles();
QStringList InvoiceListTexts(const Row& listRow);

// The spreadsheet export of the list: sheet "Накладные", the month in the title.
SheetLayout InvoicesSheetLayout(int month, int year);
// The HTML export of the list, file "Накладные.html" of the working folder.
ListData InvoicesHtmlList(const std::vector<Row>& listRows);
constexpr const char* InvoicesHtmlFileName = "Накладные.html";
