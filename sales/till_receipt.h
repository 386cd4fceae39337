#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// One goods line of a till receipt, as printed.
struct TillReceiptLine {
    QString name;
    QString brand;
    QString code;
    QString quantity; // as the window shows it
    QString amount;   // the unit price of a single sale, the line sum of a basket sale
};

// The three head lines of the receipt (Check1Row..Check3Row of config.ini).
struct TillReceiptHead {
    QString row1;
    QString row2;
    QString row3;
};
TillReceiptHead ReadTillReceiptHead();

// The name cut into pieces of 32 characters, one per line: up to three; a longer name prints no
// name line at all, as the till's paper roll has always been laid out.
QStringList ReceiptNamePieces(const QString& name);

// The whole text of the receipt: the head, the thanks line, date and time, "ПРОДАЖА", every goods
// line (name pieces, brand and code, quantity and amount, a blank line), the total twice.
QStringList TillReceiptText(const TillReceiptHead& head, const QDateTime& when,
                            const std::vector<TillReceiptLine>& lines, const QString& total);

// check.prn in the current directory.
QString TillReceiptPath();

// Writes the lines to `path` through a temporary file renamed over it, so a printer never reads
// half a receipt; false when the file could not be written.
bool WriteTillReceipt(const QString& path, const QStringList& lines);

// Writes check.prn and hands it to the printer. The sale is stored before this runs: a failure
// only says the receipt was not printed.
void PrintTillReceipt(const QStringList& lines);
