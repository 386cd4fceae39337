#pragma once

#include "sales_receipt.h"

#include <QDate>
#include <QString>
#include <vector>

// What "Печать чека" hands to the receipt layouts: the header, one entry per line and the total.
struct ReceiptPrintEntry {
    QString row;         // the line's place, from 1
    QString nameAndCode; // name + " " + article
    QString unit;
    QString quantity; // as entered
    QString price;    // as entered; the layouts complete it with PadAmountText
    QString sum;
};

struct ReceiptPrint {
    SalesReceiptHeader header;
    std::vector<ReceiptPrintEntry> entries;
    QString total; // AmountToText of the lines' sums
};

ReceiptPrint MakeReceiptPrint(const SalesReceiptHeader& header,
                              const std::vector<SalesReceiptLine>& lines);

// The date as the printouts show it: "dd.MM.yyyy".
QString ShortDateText(const QDate& date);
