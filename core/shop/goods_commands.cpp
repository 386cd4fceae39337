/*
 * Runs simple commands on the goods tables: deleting one row by ID, emptying whole tables from a
 * fixed list of menu items, and building the web export list of every goods row in export column
 * order.
 */
#include "goods_commands.h"

#include "core/shop/goods_schema.h"

#include "core/db/query.h"
#include "core/db/transaction.h"

#include <QDir>

void DeleteGoodsRow(Database& db, qint64 id) {
    Transaction tx(db, TxKind::Write);
    // The ID is a number turned into text, so the statement needs no bound parameter.
    Query q(db, "delete from MAINLIST where id = " + QString::number(id));
    q.execute(&tx);
    tx.commit();
}

const std::vector<ClearingItem>& ClearingItems() {
    static const std::vector<ClearingItem> items = {
        {"справочник поставщиков", "Очистить справочник поставщиков?", "delete from POSTAVKA",
         "Справочник поставщиков очищен"},
        {"приходные накладные", "Очистить приходные накладные?", "delete from PRIHOD",
         "Приходные накладные очищены"},
        {"справочник клиентов", "Очистить справочник клиентов?", "delete from CLIENTS",
         "Справочник клиентов очищен"},
        {"перечень товаров", "Очистить перечень запчастей?", "delete from MAINLIST",
         "Перечень запчастей очищен"},
        {"журнал продаж", "Очистить журнал продаж?", "delete from SALES", "Журнал продаж очищен"},
    };
    return items;
}

void ClearTable(Database& db, const ClearingItem& item) {
    // Runs the item's statement through db.execute directly, with no Transaction object of its own
    // here.
    db.execute(item.statement);
}

const QStringList& GoodsExportFields() {
    return GoodsColumns();
}

QStringList GoodsExportRow(const Row& row) {
    QStringList values;
    // Values follow GoodsExportFields, so each row lines up with the columns of GoodsWebList.
    for (const QString& field : GoodsExportFields())
        values.append(row[field].toText());
    return values;
}

ListData GoodsWebList(Database& db) {
    ListData list;
    // One empty title per export field keeps the header count equal to each row's value count.
    for (int i = 0; i < GoodsExportFields().size(); ++i)
        list.headers.append(QString());
    Query q(db, "select * from MAINLIST order by upper(ZNAME)");
    // Each "select *" row is cut down to the export fields, in their order, by GoodsExportRow.
    for (q.open(); q.next();)
        list.rows.append(GoodsExportRow(q.row()));
    return list;
}

QString GoodsWebFileName() {
    return QDir::current().filePath(QStringLiteral("Список товара.html"));
}
