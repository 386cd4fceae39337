#pragma once

#include "core/db/database.h"
#include "document_lines.h"
#include "document_print.h"

#include <QDate>
#include <QString>
#include <vector>

// The invoice without its window: numbering, loading, saving and the VAT of its printout. An
// invoice is stored in LISTRAHUNKI as one row per line, each row carrying the header; the date,
// the number and the payer together name the invoice.

struct SalesInvoiceKey {
    QDate date;
    QString number;
    QString payer;
};

struct InvoiceHeader {
    QString number;
    QDate date;
    QString recipient;
    QString payer;
    QString supplier;
    QDate payBy;
};

struct StoredInvoice {
    InvoiceHeader header;
    std::vector<DocumentLine> lines;
};

// The stored invoices, one row each.
extern const QString InvoiceListSql;

QString NextInvoiceNumber(Database& db);
// The lines of the stored invoice `key` (number and payer matched without regard to letter case)
// in the order the database returns them, with the header of their first row.
StoredInvoice LoadInvoice(Database& db, const SalesInvoiceKey& key);
// Every line in one transaction, as SaveDocumentLines says ("Ошибка добавления счета",
// "Ошибка изменения счета"); the line number is the line's place.
std::vector<QString> SaveInvoice(Database& db, const InvoiceHeader& header,
                                 const std::vector<DocumentLine>& lines);

// The invoice's VAT is one fifth of the total, added on top, computed on the cut texts: a total of
// 10,01 gives 2 and 12,01.
DocumentTotals InvoiceTotals(const std::vector<DocumentLine>& lines, bool withVat);
