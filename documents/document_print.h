#pragma once

#include "document_lines.h"

#include <QDate>
#include <QString>
#include <vector>

// The print buffer of the document printouts: one entry per line, and the dates as they print.
struct DocumentPrintEntry {
    QString row;         // the line's place, from 1
    QString nameAndCode; // name + " " + article, or code + " " + name on the waybills
    QString unit;
    QString quantity; // as entered
    QString price;    // as entered (the waybill: the net price); layouts complete it with
                      // PadAmountText
    QString sum;
};

// One entry per line: name + " " + article (the receipt, the invoice) or, with `codeFirst`,
// article + " " + name (the return waybill); quantity, price and sum as entered.
std::vector<DocumentPrintEntry> DocumentPrintEntries(const std::vector<DocumentLine>& lines,
                                                     bool codeFirst = false);

// The three totals the invoice and the waybills print, as texts.
struct DocumentTotals {
    QString total;        // the lines' sums
    QString vat;          // "0" without VAT
    QString totalWithVat; // equal to the total without VAT
};

// The date as the printouts show it: "dd.MM.yyyy".
QString ShortDateText(const QDate& date);

// The Latvian waybill's long date, made from the short text dd.mm.yyyy: year + ". gada " + day +
// ". " + the month's name ("2024. gada 05. marta"). A text not in that form comes back as it is.
QString LatvianLongDate(const QString& shortDate);
