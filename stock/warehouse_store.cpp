/*
 * Reads and writes the warehouse table SKLADS for the warehouse windows. SaveWarehouse and
 * DeleteWarehouse run their check and their write in one transaction. They turn a database failure
 * into a WarehouseError under the action's caption, while their refusals come under "Ошибка".
 * WarehouseNamesInTableOrder reads the names unsorted and passes any DbError to its caller.
 */
#include "stock/warehouse_store.h"

#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

const char* const WarehouseListSql = "select * from SKLADS order by upper(SKLAD)";

void SaveWarehouse(Database& db, std::optional<qint64> id, const WarehouseCard& card) {
    if (card.name.trimmed().isEmpty())
        throw WarehouseError(QStringLiteral("Ошибка"), QStringLiteral("Укажите склад!"));
    const QString caption = id ? QStringLiteral("Ошибка обновления склада")
                               : QStringLiteral("Ошибка добавления склада");
    try {
        Transaction tx(db);
        Query same(db, "select ID from SKLADS where upper(SKLAD) = :Name_param1");
        same.setParam("Name_param1", card.name.toUpper());
        // Any row with the same upper-cased name refuses an addition. An update is refused only by
        // a row other than its own, so renaming "склад" to "Склад" is allowed.
        for (const Row& row : same.fetchAll(&tx))
            if (!id || row["ID"].toInt() != *id)
                throw WarehouseError(QStringLiteral("Ошибка"),
                                     QStringLiteral("Такой склад уже есть!"));
        // The identifier is written into the statement text itself; -1 stands for no identifier,
        // as in an addition.
        const QString head = id ? "execute procedure PROCSKLADS(" + QString::number(*id) + ", "
                                : QStringLiteral("execute procedure PROCSKLADS(-1,");
        Query save(db, head + ":Name_param1,:Name_param2,:Name_param3,:Name_param4,:Name_param5)");
        save.setParams({{"Name_param1", card.name},
                        {"Name_param2", card.address},
                        {"Name_param3", card.manager},
                        {"Name_param4", card.contacts},
                        {"Name_param5", card.note}});
        save.execute(&tx);
        tx.commit();
    } catch (const DbError& e) {
        // A WarehouseError thrown inside the try is not a DbError, so it passes through unchanged.
        // Either way the transaction is left without a commit.
        throw WarehouseError(caption, e.message());
    }
}

void DeleteWarehouse(Database& db, qint64 id) {
    try {
        Transaction tx(db);
        // Counts every row in the same transaction as the delete; a count of exactly one refuses.
        if (Query(db, "select SKLAD from SKLADS").fetchAll(&tx).size() == 1)
            throw WarehouseError(QStringLiteral("Ошибка"),
                                 QStringLiteral("Нельзя удалять единственный склад!"));
        Query(db, "delete from SKLADS where id = " + QString::number(id)).execute(&tx);
        tx.commit();
    } catch (const DbError& e) {
        throw WarehouseError(QStringLiteral("Ошибка удаления склада"), e.message());
    }
}

QStringList WarehouseNamesInTableOrder(Database& db) {
    QStringList names;
    // There is no order by, so the names come in whatever order the database returns them.
    Query q(db, "select * from SKLADS");
    for (const Row& row : q.fetchAll())
        names << row["SKLAD"].toText();
    return names;
}
