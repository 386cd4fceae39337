#pragma once

#include "core/db/database.h"
#include "document_lines.h"
#include "document_print.h"
#include "waybill.h"

#include <QDate>
#include <QString>
#include <vector>

// The return waybill without its window. It is stored in NKLVOZVRAT, one row per line with the
// header repeated; the date, the number and the recipient together name it (WaybillKey).

struct ReturnWaybillHeader {
    QString number;
    QDate date;
    QString sender;
    QString recipient;
    QString terms; // "Условия продажи:"
};

struct StoredReturnWaybill {
    ReturnWaybillHeader header;
    std::vector<DocumentLine> lines;
};

extern const QString ReturnWaybillListSql;
QString NextReturnWaybillNumber(Database& db);
StoredReturnWaybill LoadReturnWaybill(Database& db, const WaybillKey& key);
// Every line in one transaction ("Ошибка добавления возвр.накладной",
// "Ошибка изменения возвр.накладной"); the line number is the line's place.
std::vector<QString> SaveReturnWaybill(Database& db, const ReturnWaybillHeader& header,
                                       const std::vector<DocumentLine>& lines);

// What "Печать накладной" of the return waybill prints: code + " " + name, the total, VAT "0".
struct ReturnWaybillPrint {
    ReturnWaybillHeader header;
    std::vector<DocumentPrintEntry> entries;
    DocumentTotals totals;
};
ReturnWaybillPrint MakeReturnWaybillPrint(const ReturnWaybillHeader& header,
                                          const std::vector<DocumentLine>& lines);
