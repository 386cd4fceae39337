#pragma once

#include "core/db/decimal.h"
#include "stock/booked_invoices.h"
#include "stock/receipt_posting.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class Database;
class SheetGrid;

// The spreadsheet receipt ("Приход товара с таблицы Ms Excel"): a sheet of goods lines, row 1 the
// titles, data from row 2 to the first row whose column A is empty, 18 columns:
//   A code, B name, C additional info, D shelf, E brand, F supplier, G date, H quantity,
//   I purchase price, J sale price, K purchase sum, L currency, M note, N photo flag,
//   O group "#" subgroup, P invoice number, Q warehouse, R barcode.
// Every row is checked before anything is written; then the whole sheet is booked at once as one
// receipt (BookReceipt).

// Where the goods go: the warehouse of column Q, or the main warehouse, whatever Q says (the
// PRIHOD rows keep Q).
enum class SheetWarehouse { FromSheet, Main };
// The warehouse the main-warehouse option receives into, as it is written.
inline const QString SheetMainWarehouse = QStringLiteral("ГЛАВНЫЙ СКЛАД");

// One data row, checked: texts cleaned as the receipt cleans its cells (line breaks and tabs to
// blanks, trimmed), numbers exact.
struct SheetReceiptRow {
    int sheetRow = 0; // 2 for the first data row
    QString code, name, info, shelf, brand, supplier;
    QDate date;
    Decimal quantity, purchasePrice, salePrice, sum;
    QString currency, note, photos, group, invoice, warehouse, barcode;
};

// A row that cannot be booked, and why ("столбец G: дата «31.02.2024» не по форме ДД.ММ.ГГГГ").
struct SheetRowFault {
    int sheetRow = 0;
    QString reason;
};

struct SheetReceiptCheck {
    std::vector<SheetReceiptRow> rows; // every data row that passed
    std::vector<SheetRowFault> faults; // in sheet order, every fault of every row
};

// Checks every data row: a code that is more than blanks; a date in G (dd.MM.yyyy, d.M.yyyy or
// d.M.yy, a day the calendar has; a date cell's time of day is dropped); a quantity in H that is
// a number above zero; numbers of at least zero, or nothing, in I to K; a warehouse in Q unless
// the goods go to the main warehouse; and no text longer than its column in the database.
SheetReceiptCheck CheckSheetReceipt(const SheetGrid& grid, SheetWarehouse warehouse);

// The text of the refusal: the faults by sheet row, the first `shown` of them listed.
QString SheetFaultsMessage(const std::vector<SheetRowFault>& faults, int shown = 20);

// The sheet's invoices (invoice number and supplier, each by its first row) as they are looked for
// among the booked ones (stock/booked_invoices.h); rows without a number are not asked about.
std::vector<InvoiceLookup> SheetInvoices(const std::vector<SheetReceiptRow>& rows);

// Books the checked rows as one stock movement through BookReceipt: the goods of each row into
// its item (code, brand and the target warehouse: Q, or SheetMainWarehouse), raised by H or
// added, every other goods column the row's (photos NULL); then a PRIHOD row per row (SKLAD = Q
// as written, FORMA "Оплачено"); then each unknown supplier with its row's currency. All or
// nothing; PostingError names the failed step ("Ошибка обновления при импорте данных", "Ошибка
// добавления при импорте данных", "Ошибка при импорте и добавлении накладной", "Ошибка
// добавления нового поставщика") and the sheet row. `progress` as for BookReceipt.
ReceiptPostingResult
BookSheetReceipt(Database& db, const std::vector<SheetReceiptRow>& rows, SheetWarehouse warehouse,
                 const std::function<void(int done, int total)>& progress = {});
