#pragma once

#include "core/db/database.h"
#include "document_lines.h"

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

struct StoredReceipt {
    SalesReceiptHeader header;
    std::vector<DocumentLine> lines;
};

// The stored receipts, one row each.
extern const QString ReceiptListSql;

// The next receipt number: the count of stored receipts + 1, or, when that number is in use, the
// highest numeric number + 1 (NextDocumentNumber).
QString NextReceiptNumber(Database& db);

// The lines of the stored receipt `key` (number and seller matched without regard to letter
// case), in the order the database returns them, with the header of their first row. No lines
// when there is no such receipt.
StoredReceipt LoadReceipt(Database& db, const ReceiptKey& key);

// Writes every line with the header in one transaction: a line with an ID updates that stored
// line, the others are inserted; the line number is the line's place, from 1. Nothing is stored
// when one line fails (DocumentSaveError: "Ошибка добавления тов.чека" for a new
// line, "Ошибка изменения тов.чека" for a stored one). Returns the stored ID of each line, so that
// the window keeps them and a second save changes the lines instead of storing them twice.
std::vector<QString> SaveReceipt(Database& db, const SalesReceiptHeader& header,
                                 const std::vector<DocumentLine>& lines);
