#pragma once

#include "core/db/app_error.h"
#include "core/shop/stock_movement.h"
#include "stock/receipt_lines.h"

#include <QDate>
#include <QString>
#include <functional>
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

// One line of a receipt as it is booked, whatever it was typed into: the goods item it goes into
// (code, brand and the warehouse it is stored under), every goods column but the stock, the
// quantity, and its PRIHOD row.
struct ReceiptBooking {
    int line = 0; // named in a failure: the grid line, or the sheet row
    GoodsItemKey item;
    ColumnValues goods;
    Decimal quantity;
    ColumnValues history;
};

// The captions of a booking's steps, as the failed step names itself.
struct ReceiptCaptions {
    QString update;   // an existing item raised
    QString insert;   // a new item
    QString history;  // a PRIHOD row, and the commit
    QString supplier; // a new supplier
};

// A supplier the booking adds to POSTAVKA when it is not there, with its currency.
struct ReceiptSupplier {
    QString name;
    QString currency;
};

// Books receipt lines as one stock movement (core/shop/stock_movement.h), the way every receipt
// is booked: the keys of the lines' items are taken first, so that no other workstation adds one
// of them meanwhile; each item is looked up and its row locked; a found item gets the old stock
// plus the quantity cut to two decimals and every other column of the line, a missing one is
// added with the quantity as given; then every line's PRIHOD row in order, then each unknown
// supplier. `progress` (from the thread the booking runs on) is told after each line's item how
// many lines are done of how many. On any failure nothing is stored, and PostingError names the
// step's caption and the line.
ReceiptPostingResult BookReceipt(Database& db, const std::vector<ReceiptBooking>& lines,
                                 std::vector<ReceiptSupplier> suppliers,
                                 const ReceiptCaptions& captions,
                                 const std::function<void(int done, int total)>& progress = {});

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
