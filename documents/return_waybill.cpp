/*
 * Stores and loads return waybills in NKLVOZVRAT. Loading matches the date exactly, and the number
 * and recipient ignoring case by upper-casing both sides; the header comes from the first row.
 * Saving hands SaveDocumentLines a DocumentLineWrite, which holds the procedure statement, the
 * error captions, a parameter builder for each line and a lookup for the ID of a newly inserted
 * row. The printout formats the lines' total and fixes VAT at zero.
 */
#include "return_waybill.h"

#include "core/base/number_text.h"
#include "core/db/query.h"

namespace {

// The number and recipient are upper-cased in SQL and in LoadReturnWaybill, so "ab-1" finds a
// waybill stored as "AB-1".
const QString LoadSql = "SELECT * FROM NKLVOZVRAT where (:Name_param1=NKLDATE) and "
                        "(:Name_param2=upper(NUMNKL)) and (:Name_param3=upper(OTRIMUVACH))";

// The stored line's ID goes into the statement text in place of -1.
const QString WriteSql =
    "execute procedure PROCNKLVOZVRAT(%1,:Name_param1,:Name_param2,:Name_param3,:Name_param4,"
    ":Name_param5,:Name_param6,:Name_param7,:Name_param8,:Name_param9,:Name_param10,"
    ":Name_param11,:Name_param12)";

// The newest row for one line is the highest ID that matches its date, number, recipient and row
// place; here the number and recipient are compared as given, not upper-cased.
const QString InsertedIdSql =
    "select max(ID) as ID from NKLVOZVRAT where NKLDATE = :Name_param1 and NUMNKL = "
    ":Name_param2 and OTRIMUVACH = :Name_param3 and NUMROW = :Name_param4";

} // namespace

// This grouping also serves as the source from which NextDocumentNumber picks the next NUMNKL.
const QString ReturnWaybillListSql = "SELECT NKLDATE,NUMNKL,OTRIMUVACH,sum(suma) as suma FROM "
                                     "NKLVOZVRAT group by NKLDATE,NUMNKL,OTRIMUVACH";

QString NextReturnWaybillNumber(Database& db) {
    return NextDocumentNumber(db, ReturnWaybillListSql, "NUMNKL");
}

StoredReturnWaybill LoadReturnWaybill(Database& db, const WaybillKey& key) {
    Query query(db, LoadSql);
    query.setParams({{"Name_param1", key.date},
                     {"Name_param2", key.number.toUpper()},
                     {"Name_param3", key.recipient.toUpper()}});
    StoredReturnWaybill waybill;
    for (const Row& row : query.fetchAll()) {
        // The header is taken from the first row only; with no rows, both the header and the lines
        // stay empty.
        if (waybill.lines.empty())
            waybill.header = {row["NUMNKL"].toText(), row["NKLDATE"].toDate(),
                              row["VIDPRAVNIK"].toText(), row["OTRIMUVACH"].toText(),
                              row["UMOVASALES"].toText()};
        // Each line keeps its stored ID, which goes into the procedure statement when the waybill
        // is saved again.
        waybill.lines.push_back({row["ZNAMES"].toText(), row["ZCODE"].toText(),
                                 row["ODVUM"].toText(), StoredNumberText(row["ZCOUNT"]),
                                 StoredNumberText(row["CENA"]), StoredNumberText(row["SUMA"]),
                                 row["ID"].toText()});
    }
    return waybill;
}

std::vector<QString> SaveReturnWaybill(Database& db, const ReturnWaybillHeader& header,
                                       const std::vector<DocumentLine>& lines) {
    DocumentLineWrite write;
    write.sql = WriteSql;
    write.insertCaption = "Ошибка добавления возвр.накладной";
    write.updateCaption = "Ошибка изменения возвр.накладной";
    // All header fields repeat on every line, and place is the line's position, stored as its row
    // number.
    write.params = [&header](const DocumentLine& line, int place) -> Params {
        return {
            {"Name_param1", header.number},
            {"Name_param2", header.date},
            {"Name_param3", header.sender},
            {"Name_param4", header.recipient},
            {"Name_param5", header.terms},
            {"Name_param6", place},
            {"Name_param7", line.name},
            {"Name_param8", line.code},
            {"Name_param9", line.unit},
            {"Name_param10", ParseNumberText(line.quantity)},
            {"Name_param11", ParseNumberText(line.price)},
            {"Name_param12", ParseNumberText(line.sum)},
        };
    };
    // The lookup uses the same place as the parameters, so each inserted line gets back the ID of
    // its own row.
    write.insertedId = [&header](Database& db, Transaction& tx, int place) {
        return NewestId(db, tx, InsertedIdSql,
                        {{"Name_param1", header.date},
                         {"Name_param2", header.number},
                         {"Name_param3", header.recipient},
                         {"Name_param4", place}});
    };
    return SaveDocumentLines(db, write, lines);
}

ReturnWaybillPrint MakeReturnWaybillPrint(const ReturnWaybillHeader& header,
                                          const std::vector<DocumentLine>& lines) {
    ReturnWaybillPrint print;
    print.header = header;
    // The true flag gives entries whose name reads code, a space, then name.
    print.entries = DocumentPrintEntries(lines, true);
    print.totals.total = AmountToText(DocumentLinesTotal(lines));
    // VAT is always "0", so the total with VAT equals the total.
    print.totals.vat = "0";
    print.totals.totalWithVat = print.totals.total;
    return print;
}
