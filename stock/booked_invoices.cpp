/*
 * Finds which of the invoices about to be booked PRIHOD already holds, words the question about
 * booking them again, and reads a supplier's currency.
 */
#include "stock/booked_invoices.h"

#include "core/db/query.h"

#include <QStringList>

std::vector<BookedInvoice> BookedInvoices(Database& db,
                                          const std::vector<InvoiceLookup>& invoices) {
    std::vector<BookedInvoice> booked;
    // Prepared once and rebound for each invoice; of several matching rows, the one with the
    // latest ZDATE is taken.
    Query find(db, "select first 1 NUMNKL, ZPOSTAVKA, ZDATE from PRIHOD "
                   "where upper(ZCODE) = :Name_param1 and upper(NUMNKL) = :Name_param2 "
                   "and upper(ZPOSTAVKA) = :Name_param3 order by ZDATE desc");
    for (const InvoiceLookup& invoice : invoices) {
        // An invoice without a number cannot be matched, so it is skipped and never reported.
        if (invoice.number.isEmpty())
            continue;
        find.setParams({{"Name_param1", invoice.code.toUpper()},
                        {"Name_param2", invoice.number.toUpper()},
                        {"Name_param3", invoice.supplier.toUpper()}});
        if (const std::optional<Row> found = find.first())
            booked.push_back({(*found)["NUMNKL"].toText(), (*found)["ZPOSTAVKA"].toText(),
                              (*found)["ZDATE"].toDate()});
    }
    return booked;
}

QString RepeatedInvoicesQuestion(const std::vector<BookedInvoice>& invoices) {
    QStringList named;
    for (const BookedInvoice& invoice : invoices)
        named << QStringLiteral("№ %1 от %2")
                     .arg(invoice.number, invoice.date.toString(QStringLiteral("dd.MM.yyyy")));
    // Exactly one name chooses the singular wording; any other count, zero included, chooses the
    // plural.
    if (named.size() == 1)
        return QStringLiteral("Накладная %1 уже проведена. Провести еще раз?").arg(named[0]);
    return QStringLiteral("Накладные %1 уже проведены. Провести еще раз?")
        .arg(named.join(QStringLiteral(", ")));
}

std::optional<QString> SupplierCurrency(Database& db, const QString& supplier) {
    Query q(db, "select ODOPLATI from POSTAVKA where ZPOSTAVKA=:Name_param1");
    q.setParam("Name_param1", supplier);
    // Only the first matching row is read.
    if (const std::optional<Row> row = q.first())
        return (*row)["ODOPLATI"].toText();
    return std::nullopt;
}
