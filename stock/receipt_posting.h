#pragma once

#include "core/db/app_error.h"
#include "stock/receipt_lines.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;
class Row;

// The header fields of the receipt window.
struct ReceiptHeader {
    QString invoiceNumber;   // Edit1
    QDate date;              // DateTimePicker1
    QString supplier;        // ComboBox2
    QString paymentForm;     // ComboBox5, "Долг" or "Оплачено"
    QString currency;        // ComboBox3
    bool toWarehouse = true; // CheckBox13 "Приход на склад:"
    QString warehouse;       // ComboBox6
};

// A refused receipt: caption() is the title of the box, line() the grid line (1-based) the
// failure belongs to, 0 for the header or the supplier. Nothing of the receipt is stored.
class PostingError : public AppError {
public:
    PostingError(const QString& caption, int line, const QString& message);
    const QString& caption() const { return caption_; }
    int line() const { return line_; }
    // The text without the caption and line, as the database or the check gave it.
    const QString& detail() const { return detail_; }

private:
    QString caption_;
    int line_;
    QString detail_;
};

struct ReceiptPostingResult {
    int lineCount = 0;   // lines posted
    int itemsRaised = 0; // existing goods items whose stock went up
    int itemsAdded = 0;  // new goods items
    bool supplierAdded = false;
};

// The warehouse a line's goods item is stored under.
QString TargetWarehouse(const ReceiptHeader& header, const ReceiptLine& line);

// The goods row read on its lock still is the line's item: code, brand and warehouse cell
// (letter case and trailing blanks of brand and warehouse ignored, as the lookup compares them).
// Another workstation may have deleted the item or changed one of them between the lookup and the
// lock; the line then adds a new item instead of raising goods that are no longer its own.
bool IsSameReceiptItem(const Row& row, const ReceiptLine& line);

// Checks the receipt as it would be posted and throws PostingError (caption "Ошибка") on the
// first fault: line 1 empty, no invoice number, no supplier, no valid date, a line whose
// quantity is 0, a line with a name but no code. Reads and writes nothing.
void CheckReceipt(const ReceiptHeader& header, const std::vector<ReceiptLine>& lines);

// Posts the receipt: every present line raises the stock of its goods item (same code, brand
// and warehouse cell) or adds a new one, writes its PRIHOD row, and an unknown supplier goes
// into POSTAVKA. All of it in one stock transaction; the stock of an existing item is re-read
// on its locked row, so two workstations receiving the same item both count. On any failure
// nothing is stored and PostingError names the failed step and line.
ReceiptPostingResult PostReceipt(Database& db, const ReceiptHeader& header,
                                 const std::vector<ReceiptLine>& lines);
