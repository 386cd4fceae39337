#pragma once

#include "core/db/database.h"
#include "document_lines.h"
#include "document_print.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The waybill without its window. A waybill is stored in LISTNAKLADNI, one row per line with the
// header repeated; the date, the number and the recipient together name it.

struct WaybillKey {
    QDate date;
    QString number;
    QString recipient;
};

// The requisites of one side of a waybill, in the order of the inputs.
struct Requisites {
    QString name;
    QString legalAddress;
    QString bank;
    QString swift;
    QString regNumber;
    QString account;
};

struct WaybillHeader {
    QString number;
    QDate date;
    Requisites supplier;
    Requisites recipient;
    QString terms;       // "Срок и вид оплаты:"
    QString description; // "Описание сделки:"
    QString carrier;
    QString driver;
    QString amountInWords; // typed by the clerk
};

struct StoredWaybill {
    WaybillHeader header;
    QString total; // ALLSUMA
    std::vector<DocumentLine> lines;
};

extern const QString WaybillListSql;
QString NextWaybillNumber(Database& db);
StoredWaybill LoadWaybill(Database& db, const WaybillKey& key);
// Every line in one transaction ("Ошибка добавления накладной", "Ошибка изменения накладной"),
// each carrying the sum of all line sums.
std::vector<QString> SaveWaybill(Database& db, const WaybillHeader& header,
                                 const std::vector<DocumentLine>& lines);

// The supplier's requisites kept between runs in config.ini, "Rkv1" (name) to "Rkv6"
// (account), so that the shop types its own once.
Requisites ReadSupplierRequisites();
// All six in one rewrite of the file; false when it could not be written.
bool WriteSupplierRequisites(const Requisites& supplier);

// What "Печать накладной" prints: with VAT the prices are net, p - r x p / 100, the VAT is taken
// from the gross sums (r x G / 100) and the sum payable is the net total plus that VAT; without
// VAT the prices as entered, VAT "0".
struct WaybillPrint {
    WaybillHeader header;
    std::vector<DocumentPrintEntry> entries; // code + " " + name, net price and sum
    DocumentTotals totals;
    QString rate; // as typed
};

// The rate the waybill's VAT is computed with: a number from 0 to 100. Nothing for a text that is
// none (empty, over 100).
std::optional<Decimal> WaybillVatRate(const QString& text);
// `rate` is only read with VAT.
WaybillPrint MakeWaybillPrint(const WaybillHeader& header, const std::vector<DocumentLine>& lines,
                              bool withVat, const QString& rate);
