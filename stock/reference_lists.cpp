/*
 * Describes six single-column reference tables as a static table of SQL, finds one by its tag, and
 * reads, sorts and rewrites a table's values. The static vector lives for the whole program, so
 * the pointers that ReferenceListOf returns stay valid.
 */
#include "reference_lists.h"

#include "core/db/query.h"
#include "core/db/transaction.h"

#include <algorithm>

const std::vector<ReferenceList>& ReferenceLists() {
    static const std::vector<ReferenceList> lists = {
        {1, QStringLiteral("Наименования"),
         QStringLiteral("select ZNAMES from DOVNAMES order by upper(ZNAMES)"),
         QStringLiteral("delete from DOVNAMES"),
         QStringLiteral("execute procedure PROCDOVNAMES(-1,:Name_param1)")},
        {2, QStringLiteral("Производители"),
         QStringLiteral("select ZBRAND from BRAND order by upper(ZBRAND)"),
         QStringLiteral("delete from BRAND"),
         QStringLiteral("execute procedure PROCBRAND(-1,:Name_param1)")},
        // The car models of the receipt's shelf check-list have no other window to be kept in.
        {3, QStringLiteral("Модели автомобилей"),
         QStringLiteral("select AUTONAMES from AUTOLIST order by upper(AUTONAMES)"),
         QStringLiteral("delete from AUTOLIST"),
         QStringLiteral("execute procedure PROCAUTOLIST(-1,:Name_param1)")},
        {4, QStringLiteral("Статьи расходов"),
         QStringLiteral("select STATTJA from STATTI order by upper(STATTJA)"),
         QStringLiteral("delete from STATTI"),
         QStringLiteral("execute procedure PROCSTATTI(-1,:Name_param1)")},
        {5, QStringLiteral("Формы оплаты"),
         QStringLiteral("select FORMA from FORMIOPLATI order by upper(FORMA)"),
         QStringLiteral("delete from FORMIOPLATI"),
         QStringLiteral("execute procedure PROCFORMIOPLATI(-1,:Name_param1)")},
        {6, QStringLiteral("Группы/подгруппы"),
         QStringLiteral("select MAINCTG from MAINCATEGORY order by upper(MAINCTG)"),
         QStringLiteral("delete from MAINCATEGORY"),
         QStringLiteral("execute procedure PROCMAINCATEGORY(-1,:Name_param1)")},
    };
    return lists;
}

const ReferenceList* ReferenceListOf(int tag) {
    // A linear search over the lists, in which the first match wins.
    for (const ReferenceList& list : ReferenceLists())
        if (list.tag == tag)
            return &list;
    return nullptr;
}

QStringList LoadReferenceList(Database& db, const ReferenceList& list) {
    QStringList values;
    Query q(db, list.loadSql);
    for (const Row& row : q.fetchAll())
        values << row[0].toText();
    return values;
}

void SortReferenceValues(QStringList& values) {
    // The stable sort keeps values that differ only in case, such as abc and ABC, in the order
    // they came in.
    std::stable_sort(values.begin(), values.end(),
                     [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
}

void SaveReferenceList(Database& db, const ReferenceList& list, const QStringList& values) {
    Transaction tx(db);
    // Every row is deleted and the values are inserted back under one transaction, and commit is
    // reached only after every insert has run without throwing.
    Query(db, list.deleteSql).execute(&tx);
    Query insert(db, list.insertSql);
    for (const QString& value : values) {
        // The one insert query is reused, with its parameter set afresh for each value.
        insert.setParam(QStringLiteral("Name_param1"), value);
        insert.execute(&tx);
    }
    tx.commit();
}
