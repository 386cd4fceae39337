/*
 * Stores and reads invoices in LISTRAHUNKI. LoadInvoice matches the date exactly and the number
 * and payer upper-cased, and takes the header from the first row. SaveInvoice gives
 * SaveDocumentLines the statement, a parameter builder for each line and a lookup of a newly
 * inserted row's ID; the builder and the lookup both use the header and the line's place.
 * InvoiceTotals sums the lines and derives the VAT from the cut total.
 */
#include "invoice.h"

#include "core/base/number_text.h"
#include "core/db/query.h"

namespace {

// The parameters are upper-cased before binding, and NUMRNK and PLATNIK are upper-cased in SQL, so
// letter case on either side does not matter; DATERNK must match exactly.
const QString LoadSql = "SELECT * FROM LISTRAHUNKI where (:Name_param1=DATERNK) and "
                        "(:Name_param2=upper(NUMRNK)) and (:Name_param3=upper(PLATNIK))";

// The stored line's ID goes into the statement text in place of -1.
const QString WriteSql =
    "execute procedure PROCLISTRAHUNKI(%1,:Name_param1,:Name_param2,:Name_param3,:Name_param4,"
    ":Name_param5,:Name_param6,:Name_param7,:Name_param8,:Name_param9,:Name_param10,"
    ":Name_param11,:Name_param12,:Name_param13)";

// max(ID) picks the newest of the rows that share the date, number, payer and line place.
const QString InsertedIdSql =
    "select max(ID) as ID from LISTRAHUNKI where DATERNK = :Name_param1 and NUMRNK = "
    ":Name_param2 and PLATNIK = :Name_param3 and NUMROW = :Name_param4";

} // namespace

// Groups the rows by the triple that names an invoice, so each invoice appears once, with SUMA
// summed over its lines.
const QString InvoiceListSql = "SELECT DATERNK,NUMRNK,PLATNIK,sum(suma) as suma FROM LISTRAHUNKI "
                               "group by DATERNK,NUMRNK,PLATNIK";

QString NextInvoiceNumber(Database& db) {
    return NextDocumentNumber(db, InvoiceListSql, "NUMRNK");
}

StoredInvoice LoadInvoice(Database& db, const SalesInvoiceKey& key) {
    Query query(db, LoadSql);
    query.setParams({{"Name_param1", key.date},
                     {"Name_param2", key.number.toUpper()},
                     {"Name_param3", key.payer.toUpper()}});
    StoredInvoice invoice;
    for (const Row& row : query.fetchAll()) {
        // The header comes only from the first row; later rows add lines only. With no matching
        // row the header stays default and the lines stay empty.
        if (invoice.lines.empty()) {
            InvoiceHeader& h = invoice.header;
            h.number = row["NUMRNK"].toText();
            h.date = row["DATERNK"].toDate();
            h.recipient = row["OTRIMUVACH"].toText();
            h.payer = row["PLATNIK"].toText();
            h.supplier = row["ZPOSTAVKA"].toText();
            h.payBy = row["DATESPLATA"].toDate();
        }
        invoice.lines.push_back({row["ZNAMES"].toText(), row["ZCODE"].toText(),
                                 row["ODVUM"].toText(), StoredNumberText(row["ZCOUNT"]),
                                 StoredNumberText(row["CENA"]), StoredNumberText(row["SUMA"]),
                                 row["ID"].toText()});
    }
    return invoice;
}

std::vector<QString> SaveInvoice(Database& db, const InvoiceHeader& header,
                                 const std::vector<DocumentLine>& lines) {
    DocumentLineWrite write;
    write.sql = WriteSql;
    write.insertCaption = "Ошибка добавления счета";
    write.updateCaption = "Ошибка изменения счета";
    // Every line's row repeats the whole header, and place becomes its line number. The number
    // texts are parsed here, when the parameters are built.
    write.params = [&header](const DocumentLine& line, int place) -> Params {
        return {
            {"Name_param1", header.number},
            {"Name_param2", header.date},
            {"Name_param3", header.recipient},
            {"Name_param4", header.payer},
            {"Name_param5", header.supplier},
            {"Name_param6", header.payBy},
            {"Name_param7", place},
            {"Name_param8", line.name},
            {"Name_param9", line.code},
            {"Name_param10", line.unit},
            {"Name_param11", ParseNumberText(line.quantity)},
            {"Name_param12", ParseNumberText(line.price)},
            {"Name_param13", ParseNumberText(line.sum)},
        };
    };
    write.insertedId = [&header](Database& db, Transaction& tx, int place) {
        // Here number and payer are compared as given, without upper-casing, unlike LoadSql.
        return NewestId(db, tx, InsertedIdSql,
                        {{"Name_param1", header.date},
                         {"Name_param2", header.number},
                         {"Name_param3", header.payer},
                         {"Name_param4", place}});
    };
    return SaveDocumentLines(db, write, lines);
}

DocumentTotals InvoiceTotals(const std::vector<DocumentLine>& lines, bool withVat) {
    const Decimal total = DocumentLinesTotal(lines);
    DocumentTotals totals;
    totals.total = AmountToText(total);
    if (withVat) {
        // The VAT is total / 5, cut by AmountToText. The total with VAT adds the parsed cut VAT to
        // the exact total rather than to totals.total, so only the VAT goes through the cut before
        // the addition.
        totals.vat = AmountToText(total / Decimal(5));
        totals.totalWithVat = AmountToText(ParseNumberText(totals.vat) + total);
    } else {
        // Without VAT, the VAT text is "0" and the total with VAT equals the total text.
        totals.vat = "0";
        totals.totalWithVat = totals.total;
    }
    return totals;
}
