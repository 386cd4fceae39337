/*
 * Tests the store of the three markup tables: by goods name (NACINKANAMES), by brand
 * (NACINKABRAND) and by purchase-price band (NACINKAZAKCENA). Each test seeds the tables with raw
 * SQL through the DbTest database, then calls LoadMarkupLists or SaveMarkupTable and compares what
 * comes back. Rows flattens a query into "first=second" strings, so whole tables are checked as
 * one string list in the order the query gives. SaveMarkupTable must leave a table untouched when
 * one insert fails, and MarkupSaveErrorCaption names the table in the error caption the window
 * shows.
 */
#include "core/db/query.h"
#include "stock/markup_store.h"
#include "support/db_fixture.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using MarkupStoreTest = DbTest;

// Only columns 0 and 1 of each row are read; the caller's "order by" fixes the order compared.
QStringList Rows(Database& db, const QString& sql) {
    QStringList rows;
    Query q(db, sql);
    for (const Row& row : q.fetchAll())
        rows << row[0].toText() + "=" + row[1].toText();
    return rows;
}

TEST_F(MarkupStoreTest, LoadsNamesAndBrandsByTextAndBandsByNumber) {
    db.execute("insert into NACINKANAMES (ID, ZNAMES, NACINKA) values (1, 'свеча', 12.5)");
    db.execute("insert into NACINKANAMES (ID, ZNAMES, NACINKA) values (2, 'Антифриз', 7)");
    db.execute("insert into NACINKABRAND (ID, ZBRAND, NACINKA) values (1, 'NGK', 3)");
    db.execute("insert into NACINKABRAND (ID, ZBRAND, NACINKA) values (2, 'bosch', 4)");
    // The bands are inserted with thresholds 1000, 500, 0 and 99.5, out of numeric order, so the
    // load must sort them.
    for (const char* band : {"(1, 1000, 5)", "(2, 500, 10)", "(3, 0, 30)", "(4, 99.5, 25)"})
        db.execute(QString("insert into NACINKAZAKCENA (ID, ZAKCENA, NACINKA) values ") + band);

    const MarkupLists lists = LoadMarkupLists(db);
    // Names and brands come back in text order, here "bosch" before "NGK"; percents come back with
    // a decimal comma, so 12.5 reads as "12,5".
    const std::vector<MarkupEntry> names = {{"Антифриз", "7"}, {"свеча", "12,5"}};
    const std::vector<MarkupEntry> brands = {{"bosch", "4"}, {"NGK", "3"}};
    const std::vector<MarkupEntry> prices = {
        {"0", "30"}, {"99,5", "25"}, {"500", "10"}, {"1000", "5"}};
    EXPECT_EQ(lists.names, names);
    EXPECT_EQ(lists.brands, brands);
    EXPECT_EQ(lists.prices, prices);
}

// Each table, written through its procedure: what the list says, numbers as ParseNumberText
// reads them; then read back in the same order.
TEST_F(MarkupStoreTest, RewritesEachTableWithTheList) {
    db.execute("insert into NACINKANAMES (ID, ZNAMES, NACINKA) values (1, 'старое', 1)");
    db.execute("insert into NACINKABRAND (ID, ZBRAND, NACINKA) values (1, 'старый', 1)");
    db.execute("insert into NACINKAZAKCENA (ID, ZAKCENA, NACINKA) values (1, 1, 1)");

    // Each save deletes the old rows first, so "старое" and "старый" are gone; "12.5" is stored as
    // 12,5 and the unreadable "x" as 0.
    SaveMarkupTable(db, MarkupTable::Names, {{"Фильтр", "25"}, {"Масло", "12.5"}, {"Щётки", "x"}});
    SaveMarkupTable(db, MarkupTable::Brands, {{"Mann", "8"}});
    // The spaced "1 000" is read as the number 1000 for the threshold column.
    SaveMarkupTable(db, MarkupTable::Prices, {{"0", "30"}, {"100,5", "20"}, {"1 000", "-5"}});

    EXPECT_EQ(Rows(db, "select ZNAMES, NACINKA from NACINKANAMES order by ID"),
              QStringList({"Фильтр=25", "Масло=12,5", "Щётки=0"}));
    EXPECT_EQ(Rows(db, "select ZBRAND, NACINKA from NACINKABRAND order by ID"),
              QStringList({"Mann=8"}));
    EXPECT_EQ(Rows(db, "select ZAKCENA, NACINKA from NACINKAZAKCENA order by ID"),
              QStringList({"0=30", "100,5=20", "1000=5"}));
}

// A failing insert in the middle (a name longer than the column) leaves the whole table as it
// was: the delete before it is not committed.
TEST_F(MarkupStoreTest, AFailedInsertLeavesTheTableAsItWas) {
    db.execute("insert into NACINKANAMES (ID, ZNAMES, NACINKA) values (1, 'Фильтр', 25)");
    db.execute("insert into NACINKANAMES (ID, ZNAMES, NACINKA) values (2, 'Масло', 10)");
    const std::vector<MarkupEntry> entries = {
        {"Свеча", "5"}, {QString(301, QChar(u'Я')), "5"}, {"Ремень", "5"}};
    // The database error leaves SaveMarkupTable as a DbError; the caller has to catch it.
    EXPECT_THROW(SaveMarkupTable(db, MarkupTable::Names, entries), DbError);
    EXPECT_EQ(Rows(db, "select ZNAMES, NACINKA from NACINKANAMES order by ID"),
              QStringList({"Фильтр=25", "Масло=10"}));
}

TEST(MarkupSaveErrorCaption, NamesTheTable) {
    // One caption per table value, so the user learns which of the three tables failed.
    EXPECT_EQ(MarkupSaveErrorCaption(MarkupTable::Names), "Ошибка добавления наименование-наценка");
    EXPECT_EQ(MarkupSaveErrorCaption(MarkupTable::Brands),
              "Ошибка добавления производитель-наценка");
    EXPECT_EQ(MarkupSaveErrorCaption(MarkupTable::Prices), "Ошибка добавления зак.цена-наценка");
}

} // namespace
