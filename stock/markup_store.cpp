/*
 * Moves the three markup lists between the database and MarkupEntry vectors. LoadList turns each
 * row of a load statement into caption and percent texts, and LoadMarkupLists fills all three
 * lists and puts the price bands in numeric order. SaveMarkupTable replaces one table's rows with
 * a list through that table's stored procedure, and MarkupSaveErrorCaption names the table in the
 * message of a failed save.
 */
#include "markup_store.h"

#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

namespace {

std::vector<MarkupEntry> LoadList(Database& db, const QString& sql, const QString& caption,
                                  bool numericCaption) {
    std::vector<MarkupEntry> entries;
    Query q(db, sql);
    for (const Row& row : q.fetchAll()) {
        const Value& value = row[caption];
        // Numeric captions and every percent are read as decimals and rendered by AmountToText;
        // other captions are taken as their text.
        entries.push_back({numericCaption ? AmountToText(value.toDecimal()) : value.toText(),
                           AmountToText(row["NACINKA"].toDecimal())});
    }
    return entries;
}

} // namespace

MarkupLists LoadMarkupLists(Database& db) {
    MarkupLists lists;
    lists.names =
        LoadList(db, "select * from NACINKANAMES order by upper(ZNAMES)", "ZNAMES", false);
    lists.brands =
        LoadList(db, "select * from NACINKABRAND order by upper(ZBRAND)", "ZBRAND", false);
    lists.prices =
        LoadList(db, "select * from NACINKAZAKCENA order by upper(ZAKCENA)", "ZAKCENA", true);
    SortPriceBands(lists.prices);
    return lists;
}

void LoadCurrentMarkupLists(Database& db) {
    CurrentMarkupLists() = LoadMarkupLists(db);
}

void SaveMarkupTable(Database& db, MarkupTable table, const std::vector<MarkupEntry>& entries) {
    QString deleteSql;
    QString insertSql;
    switch (table) {
    case MarkupTable::Names:
        deleteSql = "delete from NACINKANAMES";
        insertSql = "execute procedure PROCNACINKANAMES(-1,:Name_param1,:Name_param2)";
        break;
    case MarkupTable::Brands:
        deleteSql = "delete from NACINKABRAND";
        insertSql = "execute procedure PROCNACINKABRAND(-1,:Name_param1,:Name_param2)";
        break;
    case MarkupTable::Prices:
        deleteSql = "delete from NACINKAZAKCENA";
        insertSql = "execute procedure PROCNACINKAZAKCENA(-1,:Name_param1,:Name_param2)";
        break;
    }
    // One transaction: the window holds the whole list, and a table cut short by a failed insert
    // would lose markups nobody meant to delete.
    Transaction tx(db);
    Query remove(db, deleteSql);
    // The delete runs first, so an empty list leaves the table empty once the transaction commits.
    remove.execute(&tx);
    // One prepared insert is reused, its two parameters set again for each entry; the procedure
    // gets -1 as its first argument every time.
    Query insert(db, insertSql);
    for (const MarkupEntry& entry : entries) {
        // Only price thresholds are sent as numbers; names and brands go as the text the list
        // holds.
        insert.setParam("Name_param1", table == MarkupTable::Prices
                                           ? Value(ParseNumberText(entry.caption))
                                           : Value(entry.caption));
        insert.setParam("Name_param2", ParseNumberText(entry.percent));
        insert.execute(&tx);
    }
    tx.commit();
}

QString MarkupSaveErrorCaption(MarkupTable table) {
    switch (table) {
    case MarkupTable::Names:
        return QStringLiteral("Ошибка добавления наименование-наценка");
    case MarkupTable::Brands:
        return QStringLiteral("Ошибка добавления производитель-наценка");
    case MarkupTable::Prices:
        break;
    }
    // Prices reaches this return through the break, as would any value outside the three cases.
    return QStringLiteral("Ошибка добавления зак.цена-наценка");
}
