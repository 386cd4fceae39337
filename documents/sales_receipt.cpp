/*
 * Loads and writes the sales receipts kept in CHECKS, one row per receipt line. LoadReceipt runs
 * one query on the receipt key and takes the header from the first row it returns. SaveReceipt
 * fills a DocumentLineWrite with the statement, the error captions and two callbacks, then hands
 * the lines to SaveDocumentLines. That routine binds each line's parameters, and for a newly
 * inserted line it reads back the ID that was created. NextReceiptNumber counts the receipts
 * through the grouped list query.
 */
#include "sales_receipt.h"

#include "core/base/number_text.h"
#include "core/db/query.h"

namespace {

// Stored number and seller are upper-cased here, and LoadReceipt upper-cases the key too, so
// "a-12" finds a receipt stored as "A-12". The date must match exactly.
const QString LoadSql =
    "SELECT * FROM CHECKS where (:Name_param1=DATECHECK) and (:Name_param2=upper(NUMCHECK)) and "
    "(:Name_param3=upper(PRODAVEC))";

// The stored line's ID goes into the statement text in place of -1.
const QString WriteSql =
    "execute procedure PROCCHECKS(%1,:Name_param1,:Name_param2,:Name_param3,:Name_param4,"
    ":Name_param5,:Name_param6,:Name_param7,:Name_param8,:Name_param9,:Name_param10,"
    ":Name_param11,:Name_param12,:Name_param13,:Name_param14,:Name_param15,:Name_param16,"
    ":Name_param17)";

// The newest row of the receipt at that place is the one the saving transaction just wrote.
const QString InsertedIdSql =
    "select max(ID) as ID from CHECKS where DATECHECK = :Name_param1 and NUMCHECK = "
    ":Name_param2 and PRODAVEC = :Name_param3 and NUMROW = :Name_param4";

} // namespace

// Grouping by date, number and seller gives one row per receipt, with its lines' sums added up.
// NextDocumentNumber counts these rows and reads NUMCHECK from them.
const QString ReceiptListSql = "SELECT DATECHECK,NUMCHECK,PRODAVEC,sum(suma) as suma FROM CHECKS "
                               "group by DATECHECK,NUMCHECK,PRODAVEC";

QString NextReceiptNumber(Database& db) {
    return NextDocumentNumber(db, ReceiptListSql, "NUMCHECK");
}

// The header is filled only while no line has been added yet, so only the first row's header is
// used. Later rows add lines only, and their header values are ignored.
StoredReceipt LoadReceipt(Database& db, const ReceiptKey& key) {
    Query query(db, LoadSql);
    query.setParams({{"Name_param1", key.date},
                     {"Name_param2", key.number.toUpper()},
                     {"Name_param3", key.seller.toUpper()}});
    StoredReceipt receipt;
    for (const Row& row : query.fetchAll()) {
        if (receipt.lines.empty()) {
            SalesReceiptHeader& h = receipt.header;
            h.number = row["NUMCHECK"].toText();
            h.date = row["DATECHECK"].toDate();
            h.seller = row["PRODAVEC"].toText();
            h.address = row["ADRESS"].toText();
            h.phone = row["PHONE"].toText();
            h.releasedBy = row["VIDPUSTIV"].toText();
            for (int i = 0; i < 4; ++i)
                h.conditions[size_t(i)] = row["UMOVA" + QString::number(i + 1)].toText();
        }
        // Each line keeps its row ID as text. When SaveReceipt later gets that ID back, it updates
        // this row instead of inserting a new one.
        receipt.lines.push_back({row["ZNAMES"].toText(), row["ZCODE"].toText(),
                                 row["ODVUM"].toText(), StoredNumberText(row["ZCOUNT"]),
                                 StoredNumberText(row["CENA"]), StoredNumberText(row["SUMA"]),
                                 row["ID"].toText()});
    }
    return receipt;
}

// The two lambdas capture `header` by reference. That is valid because `write` lives only until
// SaveDocumentLines returns, inside this call.
std::vector<QString> SaveReceipt(Database& db, const SalesReceiptHeader& header,
                                 const std::vector<DocumentLine>& lines) {
    DocumentLineWrite write;
    write.sql = WriteSql;
    write.insertCaption = "Ошибка добавления тов.чека";
    write.updateCaption = "Ошибка изменения тов.чека";
    // `place` is the line's position from 1 and is stored as NUMROW. Quantity, price and sum come
    // as grid texts and are parsed to numbers before binding.
    write.params = [&header](const DocumentLine& line, int place) -> Params {
        return {
            {"Name_param1", header.number},
            {"Name_param2", header.date},
            {"Name_param3", header.seller},
            {"Name_param4", header.address},
            {"Name_param5", header.phone},
            {"Name_param6", header.releasedBy},
            {"Name_param7", header.conditions[0]},
            {"Name_param8", header.conditions[1]},
            {"Name_param9", header.conditions[2]},
            {"Name_param10", header.conditions[3]},
            {"Name_param11", place},
            {"Name_param12", line.name},
            {"Name_param13", line.code},
            {"Name_param14", line.unit},
            {"Name_param15", ParseNumberText(line.quantity)},
            {"Name_param16", ParseNumberText(line.price)},
            {"Name_param17", ParseNumberText(line.sum)},
        };
    };
    // The new row is found by an exact (not upper-cased) match on date, number, seller and NUMROW,
    // taking the highest ID. This works because those are the same values this save just wrote.
    write.insertedId = [&header](Database& db, Transaction& tx, int place) {
        return NewestId(db, tx, InsertedIdSql,
                        {{"Name_param1", header.date},
                         {"Name_param2", header.number},
                         {"Name_param3", header.seller},
                         {"Name_param4", place}});
    };
    return SaveDocumentLines(db, write, lines);
}
