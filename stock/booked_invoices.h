#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

// An invoice about to be booked, as it is looked for in PRIHOD: its number and supplier, and the
// code of one of its lines (the lookup goes through the index on the code, PRIHOD grows with
// every receipt).
struct InvoiceLookup {
    QString number;
    QString supplier;
    QString code;
};

// An invoice that PRIHOD already holds: its number, supplier and booked date.
struct BookedInvoice {
    QString number;
    QString supplier;
    QDate date;
};

// The invoices of `invoices` of which PRIHOD already holds a row of the same number, supplier and
// code (letter case ignored): booked before. Invoices without a number are not looked for.
std::vector<BookedInvoice> BookedInvoices(Database& db, const std::vector<InvoiceLookup>& invoices);

// "Накладная № 17 от 01.02.2024 уже проведена. Провести еще раз?" (several: "Накладные № 17 от
// 01.02.2024, № 18 от 02.02.2024 уже проведены. ...").
QString RepeatedInvoicesQuestion(const std::vector<BookedInvoice>& invoices);

// The supplier's currency in the suppliers directory ("select ODOPLATI from POSTAVKA where
// ZPOSTAVKA=:Name_param1", the name as typed); nothing when the supplier is not there.
std::optional<QString> SupplierCurrency(Database& db, const QString& supplier);
