/*
 * Reads and writes cash orders kept as rows of LISTORDERS. Orders are numbered from the grouped
 * order list. LoadCashOrder matches a key case-blind on number and organisation and reads only the
 * first matching row. SaveCashOrder calls PROCLISTORDERS inside its own transaction. For a new
 * order it then reads the new ID back in that same transaction before committing.
 */
#include "cash_order.h"

#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "document_lines.h"

// Grouping by date, number and client gives one row per order, however many LISTORDERS rows it
// has, so NextDocumentNumber counts orders rather than rows.
const QString CashOrderListSql = "SELECT DATEORDER,NUMORDER,CLIENTORDER,sum(suma) as suma FROM "
                                 "LISTORDERS group by DATEORDER,NUMORDER,CLIENTORDER";

namespace {

// LoadCashOrder upper-cases the bound number and organisation, so comparing them with upper(...)
// ignores letter case; the date must match exactly.
const QString LoadSql = "SELECT * FROM LISTORDERS where (:Name_param1=DATEORDER) and "
                        "(:Name_param2=upper(NUMORDER)) and (:Name_param3=upper(CLIENTORDER))";

// max(ID) picks the highest ID among rows of this date, number and organisation. It runs in the
// saving transaction, so it sees the row just written.
const QString InsertedIdSql = "select max(ID) as ID from LISTORDERS where DATEORDER = :Name_param1 "
                              "and NUMORDER = :Name_param2 and CLIENTORDER = :Name_param3";

} // namespace

QString NextCashOrderNumber(Database& db) {
    return NextDocumentNumber(db, CashOrderListSql, "NUMORDER");
}

std::optional<CashOrder> LoadCashOrder(Database& db, const CashOrderKey& key) {
    Query query(db, LoadSql);
    query.setParams({{"Name_param1", key.date},
                     {"Name_param2", key.number.toUpper()},
                     {"Name_param3", key.organisation.toUpper()}});
    // Only the first matching row is used; any other rows with the same key are ignored.
    const std::optional<Row> row = query.first();
    if (!row)
        return std::nullopt;
    const Row& r = *row;
    // SUMA goes through StoredNumberText, so a NULL amount becomes empty text instead of a number.
    return CashOrder{r["ID"].toText(),           r["NUMORDER"].toText(), r["DATEORDER"].toDate(),
                     r["CLIENTORDER"].toText(),  r["PRINJATO"].toText(), r["PIDSTAVA"].toText(),
                     StoredNumberText(r["SUMA"])};
}

QString SaveCashOrder(Database& db, const CashOrder& order) {
    // An empty ID and "-1" both mean a new order, and the procedure then receives -1 as its first
    // argument.
    const bool adding = order.id.isEmpty() || order.id == "-1";
    Transaction tx(db);
    Query write(db, "execute procedure PROCLISTORDERS(" + (adding ? QString("-1") : order.id) +
                        ",:Name_param1,:Name_param2,:Name_param3,:Name_param4,:Name_param5,"
                        ":Name_param6)");
    write.setParams({{"Name_param1", order.number},
                     {"Name_param2", order.date},
                     {"Name_param3", order.organisation},
                     {"Name_param4", order.receivedFrom},
                     {"Name_param5", order.reason},
                     {"Name_param6", ParseNumberText(order.amount)}});
    write.execute(&tx);
    // The procedure returns nothing: the new row is the newest of its date, number and
    // organisation.
    const QString id = adding ? NewestId(db, tx, InsertedIdSql,
                                         {{"Name_param1", order.date},
                                          {"Name_param2", order.number},
                                          {"Name_param3", order.organisation}})
                              : order.id;
    // The commit comes after the ID is read back, so the write and the lookup share one
    // transaction; an exception thrown earlier skips the commit.
    tx.commit();
    return id;
}
