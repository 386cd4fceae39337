/*
 * Reads the PRIHOD lines of one incoming invoice. InvoiceKeyOf takes the five key values from a
 * list row, and SetInvoiceKey binds them to InvoiceLinesSql. InvoiceLines runs that statement and
 * returns every matching line.
 */
#include "core/shop/incoming_invoice.h"

#include "core/db/query.h"

const char* const InvoiceLinesSql =
    "SELECT * FROM PRIHOD WHERE (ZPOSTAVKA is not distinct from :Name_param1) and (ZODOPLATI is "
    "not distinct from :Name_param2) and (FORMA is not distinct from :Name_param3) and (NUMNKL "
    "is not distinct from :Name_param4) and (ZDATE is not distinct from :Name_param5) order by "
    "ID";

InvoiceKey InvoiceKeyOf(const Row& row) {
    return {row["ZPOSTAVKA"], row["ZODOPLATI"], row["FORMA"], row["NUMNKL"], row["ZDATE"]};
}

void SetInvoiceKey(Query& q, const InvoiceKey& key) {
    // The parameter numbers follow the column order in InvoiceLinesSql: 1 supplier, 2 currency, 3
    // form, 4 number, 5 date.
    q.setParam(QStringLiteral("Name_param1"), key.supplier);
    q.setParam(QStringLiteral("Name_param2"), key.currency);
    q.setParam(QStringLiteral("Name_param3"), key.form);
    q.setParam(QStringLiteral("Name_param4"), key.number);
    q.setParam(QStringLiteral("Name_param5"), key.date);
}

std::vector<Row> InvoiceLines(Database& db, const InvoiceKey& key) {
    Query q(db, QString::fromUtf8(InvoiceLinesSql));
    SetInvoiceKey(q, key);
    return q.fetchAll();
}
