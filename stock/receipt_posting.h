#pragma once

#include "core/db/app_error.h"
#include "stock/receipt_lines.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;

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

// Checks the receipt as it would be posted and throws PostingError (caption "Ошибка") on the
// first fault: line 1 empty, no invoice number, no supplier, no valid date, a line whose
// quantity is 0, a line with a name but no code. Reads and writes nothing.
void CheckReceipt(const ReceiptHeader& header, const std::vector<ReceiptLine>& lines);

// Posts the receipt as one stock movement (core/shop/stock_movement.h): every present line raises
// the stock of its goods item (same code and brand in the warehouse the line is stored under,
// TargetWarehouse) or adds a new one, writes its PRIHOD row, and an unknown supplier goes into
// POSTAVKA. The stock of an existing item is re-read on its locked row, so two workstations
// receiving the same item both count, and the keys of the items and of the supplier are taken
// before the lookups, so two workstations receiving the same new item add it once. On any
// failure nothing is stored and PostingError names the failed step and line.
ReceiptPostingResult PostReceipt(Database& db, const ReceiptHeader& header,
                                 const std::vector<ReceiptLine>& lines);
