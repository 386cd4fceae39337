#pragma once

#include "stock/receipt_lines.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;
class Row;

// What the receipt window does to its lines by code, barcode and stock, on plain lines: `lines`
// holds the grid's entry lines in order (index 0 is line 1).

// A goods row's cells for a receipt line: code, name, brand, info, shelf, quantity "1", both
// prices, the line sum (one piece at the purchase price), note, barcode, warehouse, stock on
// hand and group, each as the database gives it as text. Columns 10 keeps what `line` held.
void FillLineFromGoods(ReceiptLine& line, const Row& goods);

// The first goods row of the code (letter case ignored), empty when there is none.
std::optional<Row> FindGoodsByCode(Database& db, const QString& code);
// The same by barcode.
std::optional<Row> FindGoodsByBarcode(Database& db, const QString& barcode);

// FillRowFromCode: the line filled from the goods item of its code; false (line unchanged) when
// there is no such item and the clerk types a new one.
bool FillRowFromCode(Database& db, ReceiptLine& line);
// FillRowFromBarcode: the same by barcode; column 10 also takes the item's group.
bool FillRowFromBarcode(Database& db, const QString& barcode, ReceiptLine& line);

// AddScannedQuantity: a present line of that barcode (letter case ignored) gets one more piece.
// The index of the line, or -1 when no present line has it. The quantity is read as a number,
// so 2,5 becomes 3,5.
int AddScannedQuantity(std::vector<ReceiptLine>& lines, const QString& barcode);

// The first line whose code cell is empty; -1 when every line is taken.
int FirstFreeLine(const std::vector<ReceiptLine>& lines);

// Column 8: quantity x purchase price.
QString LineSumText(const ReceiptLine& line);

// The sale price of the line by the automatic markup, from its purchase price, name and brand;
// the line keeps its price when the markup gives none.
void ApplyMarkup(ReceiptLine& line, const QString& markupPrice);

// The stock on hand of the line's item by code, name, brand and warehouse cell: the text of its
// ZCOUNT, empty when there is no such item.
QString OnHandText(Database& db, const ReceiptLine& line);

// A name picked from the names list: the group of a goods item of that name (letter case
// ignored), empty when there is none.
std::optional<QString> GroupOfName(Database& db, const QString& name);

// The car check-list of column 4: which cars of the list the cell names (comma-separated, the
// first 100 names, compared exactly), and the cell text of a choice.
std::vector<bool> CheckedCars(const QString& cell, const QStringList& cars);
QString CarsCellText(const QStringList& checked);
