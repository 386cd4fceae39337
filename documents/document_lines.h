#pragma once

#include "core/db/app_error.h"
#include "core/db/database.h"
#include "core/db/decimal.h"

#include <QString>
#include <functional>
#include <vector>

class Transaction;
class Value;

// What every document of the shop (sales receipt, invoice, waybill, return waybill) shares: a
// grid of lines saved one table row per line with the header repeated in each, numbering by the
// count of stored documents, the line sums and the total label.

// One line as the grid holds it: texts, the numbers as typed; `id` is the stored line's ID for a
// document loaded from the database or saved before, empty for a line not stored yet.
struct DocumentLine {
    QString name;
    QString code;
    QString unit;
    QString quantity;
    QString price;
    QString sum;
    QString id;
};

// Documents are numbered by their count + 1. After a deletion that number can be one still in
// use, and two documents of one number are hard to tell apart on paper, so a number in use gives
// way to the highest numeric number + 1. `storedNumbers` holds one entry per stored document.
QString NextDocumentNumber(const std::vector<QString>& storedNumbers);
// The same over the rows of `listSql` (one per stored document), numbers in `numberColumn`.
QString NextDocumentNumber(Database& db, const QString& listSql, const QString& numberColumn);

// "Сумма" of a line: price x quantity, both read as the clerk typed them, cut after two decimals.
QString LineSumText(const QString& price, const QString& quantity);
// The sum of the lines' "Сумма".
Decimal DocumentLinesTotal(const std::vector<DocumentLine>& lines);
// "Общая сумма: " + total + " Лей".
QString DocumentTotalLabel(Decimal total);

// The clients directory's names, for the recipient lists of the documents.
extern const QString ClientListSql; // "select CLIENT from CLIENTS order by upper(CLIENT)"
std::vector<QString> ClientNames(Database& db);

// A stored number column as the grid shows it: AmountToText, the empty text for NULL.
QString StoredNumberText(const Value& value);

// A save that failed: caption() names the step (adding or changing a line of that document),
// message() is the database's text.
class DocumentSaveError : public AppError {
public:
    DocumentSaveError(const QString& caption, const QString& message)
        : AppError(message), caption_(caption) {}
    const QString& caption() const { return caption_; }

private:
    QString caption_;
};

// How one kind of document writes its lines.
struct DocumentLineWrite {
    // The write procedure's call with "%1" where the line's ID (or -1) goes.
    QString sql;
    QString insertCaption; // the error caption of a new line
    QString updateCaption; // of a stored one
    // The parameters of line `line` at `place` (1 for the first line).
    std::function<Params(const DocumentLine& line, int place)> params;
    // The ID of the line just inserted at `place` in `tx`: the procedures return none.
    std::function<QString(Database& db, Transaction& tx, int place)> insertedId;
};

// Writes every line in one transaction: a line with an ID updates that stored line, the others
// are inserted. Nothing is stored when one line fails (DocumentSaveError with the write's caption
// and the database's text, or a number of more than 16 digits before the ",", which the columns
// cannot hold). Returns the stored ID of each line, so that the window keeps them and
// a second save changes the lines instead of storing them twice.
std::vector<QString> SaveDocumentLines(Database& db, const DocumentLineWrite& write,
                                       const std::vector<DocumentLine>& lines);

// The newest ID of the rows `sql` selects as "ID" in `tx` with `params`: the line this
// transaction just inserted, when `sql` narrows the table to that document (and its place).
QString NewestId(Database& db, Transaction& tx, const QString& sql, const Params& params);
