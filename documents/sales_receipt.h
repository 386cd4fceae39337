#pragma once

#include "core/db/app_error.h"
#include "core/db/database.h"
#include "core/db/decimal.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

// The sales receipt without its window: numbering, loading, saving and the totals, over the
// texts its grid and inputs hold. A receipt is stored in CHECKS as one row per line, each row
// carrying the header; the date, the number and the seller together name the receipt.

struct ReceiptKey {
    QDate date;
    QString number;
    QString seller;
};

struct SalesReceiptHeader {
    QString number;
    QDate date;
    QString seller;
    QString address;
    QString phone;
    QString releasedBy;
    std::array<QString, 4> conditions;
};

// One line as the grid holds it: texts, the numbers as typed; `id` is the stored line's ID for a
// receipt loaded from the database, empty for a line not stored yet.
struct SalesReceiptLine {
    QString name;
    QString code;
    QString unit;
    QString quantity;
    QString price;
    QString sum;
    QString id;
};

struct StoredReceipt {
    SalesReceiptHeader header;
    std::vector<SalesReceiptLine> lines;
};

// The stored receipts, one row each.
extern const QString ReceiptListSql;

// Receipts are numbered by their count + 1. After a deletion that number can be one still in
// use, and two receipts of one number are hard to tell apart on paper, so a number in use gives
// way to the highest numeric number + 1.
QString NextReceiptNumber(Database& db);
// The same rule over the numbers of the stored receipts (one entry per receipt).
QString NextReceiptNumber(const std::vector<QString>& storedNumbers);

// "Сумма" of a line: price x quantity, both read as the clerk typed them, cut after two decimals.
QString LineSumText(const QString& price, const QString& quantity);
// The sum of the lines' "Сумма".
Decimal ReceiptTotal(const std::vector<SalesReceiptLine>& lines);
// "Общая сумма: " + total + " Лей".
QString ReceiptTotalLabel(Decimal total);

// The lines of the stored receipt `key` (number and seller matched without regard to letter
// case), in the order the database returns them, with the header of their first row. No lines
// when there is no such receipt.
StoredReceipt LoadReceipt(Database& db, const ReceiptKey& key);

// A save that failed: caption() names the step ("Ошибка добавления тов.чека" for a new line,
// "Ошибка изменения тов.чека" for a stored one), message() is the database's text.
class ReceiptSaveError : public AppError {
public:
    ReceiptSaveError(const QString& caption, const QString& message)
        : AppError(message), caption_(caption) {}
    const QString& caption() const { return caption_; }

private:
    QString caption_;
};

// Writes every line with the header in one transaction: a line with an ID updates that stored
// line, the others are inserted; the line number is the line's place, from 1. Nothing is stored
// when one line fails (ReceiptSaveError). Returns the stored ID of each line, so that the window
// keeps them and a second save changes the lines instead of storing them twice.
std::vector<QString> SaveReceipt(Database& db, const SalesReceiptHeader& header,
                                 const std::vector<SalesReceiptLine>& lines);
