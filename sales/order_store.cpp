/*
 * Writes customer orders to ZAKAZ through the PROCZAKAZ procedure, deletes them, and reads goods
 * rows of MAINLIST by code, brand and warehouse with letter case ignored. OrderColumnNames fixes
 * one column order that StoredOrderValues reads by name and WriteOrder binds by position, both
 * following the OrderColumn enum.
 */
#include "sales/order_store.h"

#include "core/db/query.h"
#include "core/db/transaction.h"

const QStringList& OrderColumnNames() {
    // The position of each name must equal its OrderColumn value, or values land in the wrong
    // columns.
    static const QStringList names = {"ZCODE",   "ZPOSTAVKA", "ZBRAND",   "ZNAMES",   "ZAUTO",
                                      "ANALOGI", "ZCOUNT",    "ZAMCOUNT", "ZAKCENA",  "PRODCENA",
                                      "SUMA",    "ODOPLATI",  "ZDATE",    "ZAMOVNIK", "PHONE",
                                      "PSUMA",   "ZPDATE"};
    return names;
}

OrderValues StoredOrderValues(const Row& order) {
    OrderValues values;
    for (int c = 0; c < OrderColumnCount; ++c)
        values[size_t(c)] = order[OrderColumnNames()[c]];
    return values;
}

void WriteOrder(Database& db, Transaction& tx, qint64 id, const OrderValues& values) {
    // A new order gives "execute procedure PROCZAKAZ(-1,:Name_param1,...,:Name_param17)", order 42
    // gives "PROCZAKAZ(42, :Name_param1,..."; any negative id is sent as -1.
    QString sql = "execute procedure PROCZAKAZ(" +
                  (id < 0 ? QStringLiteral("-1,") : QString::number(id) + ", ");
    for (int c = 0; c < OrderColumnCount; ++c)
        sql += QStringLiteral(":Name_param%1").arg(c + 1) + (c + 1 < OrderColumnCount ? "," : ")");
    Query write(db, sql);
    for (int c = 0; c < OrderColumnCount; ++c)
        write.setParam(QStringLiteral("Name_param%1").arg(c + 1), values[size_t(c)]);
    write.execute(&tx);
}

void SaveOrder(Database& db, std::optional<qint64> id, const OrderValues& values) {
    Transaction tx(db);
    WriteOrder(db, tx, id.value_or(-1), values);
    // Reached only when the write did not throw.
    tx.commit();
}

void DeleteOrder(Database& db, qint64 id) {
    Transaction tx(db);
    Query q(db, "delete from ZAKAZ where id = " + QString::number(id));
    q.execute(&tx);
    tx.commit();
}

std::optional<Row> GoodsOfCode(Database& db, const QString& code) {
    // Several goods rows may share a code; first() returns only one of them.
    Query q(db, "SELECT * FROM MAINLIST WHERE upper(ZCODE) = :Name_param1");
    q.setParam("Name_param1", code.toUpper());
    return q.first();
}

std::optional<Row> GoodsOfItem(Database& db, const QString& code, const QString& brand) {
    Query q(db, "SELECT * FROM MAINLIST WHERE ((upper(ZCODE) = :Name_param1) AND (upper(ZBRAND) = "
                ":Name_param2))");
    q.setParams({{"Name_param1", code.toUpper()}, {"Name_param2", brand.toUpper()}});
    return q.first();
}

std::optional<Row> GoodsOfItemIn(Database& db, const QString& code, const QString& brand,
                                 const QString& warehouse) {
    Query q(db, "SELECT * FROM MAINLIST WHERE ((upper(ZCODE) = :Name_param1) AND (upper(ZBRAND) = "
                ":Name_param2) AND (upper(ZSKLAD) = :Name_param3))");
    q.setParams({{"Name_param1", code.toUpper()},
                 {"Name_param2", brand.toUpper()},
                 {"Name_param3", warehouse.toUpper()}});
    return q.first();
}
