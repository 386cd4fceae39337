/*
 * Reads and writes the two per-name lists kept for goods: groups (LGROUPS2, also written into
 * MAINLIST) and categories (CATEGORY), plus the category directory MAINCATEGORY. Default lists
 * come from the distinct goods names of MAINLIST. Each save deletes the whole table and inserts
 * the list again inside one transaction, committed only after the last insert.
 */
#include "stock/goods_assignments.h"

#include "core/db/query.h"
#include "core/db/transaction.h"

#include <QSet>
#include <cmath>

namespace {

// The default group and subgroup of every name in a generated group list.
const QString Common = QStringLiteral("Общая");
// A single space stands for "no category" in generated category lists.
const QString NoCategory = QStringLiteral(" ");

} // namespace

QStringList DistinctGoodsNames(Database& db) {
    QStringList names;
    Query q(db, QStringLiteral(
                    "select distinct upper(ZNAME) as ZNAME from MAINLIST order by upper(ZNAME)"));
    for (const Row& row : q.fetchAll())
        names << row[0].toText();
    return names;
}

std::vector<GroupAssignment> LoadGroupAssignments(Database& db) {
    std::vector<GroupAssignment> list;
    Query q(db, QStringLiteral("select * from LGROUPS2 order by upper(ZNAMES)"));
    for (const Row& row : q.fetchAll())
        list.push_back({row["ZNAMES"].toText(), row["ZGROUP"].toText(), row["ZSUBGROUP"].toText()});
    return list;
}

std::vector<GroupAssignment> DefaultGroupAssignments(Database& db) {
    std::vector<GroupAssignment> list;
    for (const QString& name : DistinctGoodsNames(db))
        list.push_back({name, Common, Common});
    return list;
}

void SaveGroupAssignments(Database& db, const std::vector<GroupAssignment>& list) {
    Transaction tx(db);
    // The delete and the inserts share one transaction, and the commit below is reached only after
    // every insert has executed.
    Query(db, QStringLiteral("delete from LGROUPS2")).execute(&tx);
    Query insert(db,
                 QStringLiteral(
                     "execute procedure PROCLGROUPS2(-1,:Name_param1,:Name_param2,:Name_param3)"));
    for (const GroupAssignment& row : list) {
        insert.setParam(QStringLiteral("Name_param1"), row.name);
        insert.setParam(QStringLiteral("Name_param2"), row.group);
        insert.setParam(QStringLiteral("Name_param3"), row.subgroup);
        insert.execute(&tx);
    }
    tx.commit();
}

QString GroupText(const GroupAssignment& assignment) {
    // For group "Общая" and subgroup "Общая" this gives "Общая#Общая".
    return assignment.group + u'#' + assignment.subgroup;
}

void ApplyGroupAssignments(Database& db, const std::vector<GroupAssignment>& list,
                           const std::function<void(int percent)>& progress) {
    // One statement per name instead of reading every item and writing all its columns back:
    // the same rows end with the same values, without sending each item's pictures twice.
    Transaction tx(db);
    Query update(db, QStringLiteral("update MAINLIST set ZPHOTOS = '', ZNAMEPHOTOS = :Name_param2 "
                                    "where upper(ZNAME) = :Name_param1"));
    const int count = int(list.size());
    for (int i = 0; i < count; ++i) {
        // Compared upper-cased on both sides, so every spelling case of the name in MAINLIST is
        // updated.
        update.setParam(QStringLiteral("Name_param1"), list[std::size_t(i)].name.toUpper());
        update.setParam(QStringLiteral("Name_param2"), GroupText(list[std::size_t(i)]));
        update.execute(&tx);
        if (progress)
            progress(int(std::lround((i + 1) * 100.0 / count)));
    }
    tx.commit();
}

std::vector<CategoryAssignment> DefaultCategoryAssignments(Database& db) {
    std::vector<CategoryAssignment> list;
    for (const QString& name : DistinctGoodsNames(db))
        list.push_back({name, NoCategory});
    return list;
}

std::vector<CategoryAssignment> LoadCategoryAssignments(Database& db) {
    std::vector<CategoryAssignment> list;
    Query q(db, QStringLiteral("select * from CATEGORY order by upper(ZNAMES)"));
    for (const Row& row : q.fetchAll())
        list.push_back({row["ZNAMES"].toText(), row["ZCATEGORY"].toText()});
    if (list.empty())
        list = DefaultCategoryAssignments(db);
    return list;
}

int AddNewGoodsNames(Database& db, std::vector<CategoryAssignment>& list) {
    QSet<QString> known;
    // Names are compared lower-cased, so a name that differs from a listed one only in case is not
    // added.
    for (const CategoryAssignment& row : list)
        known.insert(row.name.toLower());
    int added = 0;
    Query q(db, QStringLiteral("SELECT ZNAME FROM MAINLIST"));
    for (const Row& row : q.fetchAll()) {
        const QString name = row[0].toText();
        // A name met twice among the goods (two warehouses) is added once.
        if (known.contains(name.toLower()))
            continue;
        known.insert(name.toLower());
        // Added as spelled in MAINLIST, not upper-cased as in DistinctGoodsNames.
        list.push_back({name, NoCategory});
        ++added;
    }
    return added;
}

void SaveCategoryAssignments(Database& db, const std::vector<CategoryAssignment>& list) {
    Transaction tx(db);
    Query(db, QStringLiteral("delete from CATEGORY")).execute(&tx);
    Query insert(db,
                 QStringLiteral("execute procedure PROCCATEGORY(-1,:Name_param1,:Name_param2)"));
    for (const CategoryAssignment& row : list) {
        insert.setParam(QStringLiteral("Name_param1"), row.name);
        insert.setParam(QStringLiteral("Name_param2"), row.category);
        insert.execute(&tx);
    }
    tx.commit();
}

std::vector<Category> LoadCategories(Database& db) {
    std::vector<Category> categories;
    Query q(db, QStringLiteral("select * from MAINCATEGORY order by upper(MAINCTG) "));
    for (const Row& row : q.fetchAll())
        categories.push_back({int(row["ID"].toInt()), row["MAINCTG"].toText()});
    return categories;
}

bool AddCategoryIfMissing(Database& db, const QString& name) {
    Transaction tx(db);
    Query find(db,
               QStringLiteral("SELECT * FROM MAINCATEGORY WHERE upper(MAINCTG) = :Name_param1"));
    find.setParam(QStringLiteral("Name_param1"), name.toUpper());
    // Case is ignored in the check: with "Овощи" stored, "ОВОЩИ" adds nothing and returns false.
    // The function returns true only when a row was inserted.
    if (find.first(&tx))
        return false;
    Query insert(db, QStringLiteral("execute procedure PROCMAINCATEGORY(-1,:Name_param1)"));
    insert.setParam(QStringLiteral("Name_param1"), name);
    insert.execute(&tx);
    tx.commit();
    return true;
}

void DeleteCategory(Database& db, int id) {
    Transaction tx(db);
    // The id is an int, so it goes into the statement as plain digits.
    Query(db, QStringLiteral("delete from MAINCATEGORY where id = ") + QString::number(id))
        .execute(&tx);
    tx.commit();
}
