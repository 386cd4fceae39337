// The stock movement every stock operation is made of, on real databases: finding and locking an
// item by code, brand and warehouse, taking and putting stock, adding an item under its key, the
// journal rows bound by column name, suppliers, and the runs again after a conflict.
#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/stock_movement.h"
#include "db_fixture.h"

#include <QStringList>
#include <chrono>
#include <future>
#include <ibase.h>
#include <thread>

namespace {

// Lists MAINLIST in ID order as "CODE|BRAND|WAREHOUSE=COUNT", the same form AddGoodsRow takes, so
// expected tables read like the inputs.
QStringList Goods(Database& db) {
    QStringList rows;
    for (const Row& r : Query(db, "select * from MAINLIST order by ID").fetchAll())
        rows << r["ZCODE"].toText() + "|" + r["ZBRAND"].toText() + "|" + r["ZSKLAD"].toText() +
                    "=" + r["ZCOUNT"].toText();
    return rows;
}

// The row text must contain one '=' and two '|'. The count is parsed as a Decimal with a decimal
// comma, such as "2,5". Name and sale price are fixed values that later tests read back.
void AddGoodsRow(Database& db, int id, const QString& row) {
    // "CODE|BRAND|WAREHOUSE=COUNT"
    const QStringList parts = row.split('=');
    const QStringList key = parts[0].split('|');
    Query add(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT, ZPRODCENA) "
                  "values (:id, :code, 'Фильтр', :brand, :warehouse, :count, 15)");
    add.setParams({{"id", id},
                   {"code", key[0]},
                   {"brand", key[1]},
                   {"warehouse", key[2]},
                   {"count", *Decimal::parse(parts[1].toStdString())}});
    add.execute();
}

enum class Op { Receive, Take };

// With no `meanwhile` statement, the movement runs alone.
struct ItemCase {
    const char* name;
    std::vector<const char*> rows; // goods rows before, IDs 1, 2, ...
    GoodsItemKey key;              // the item the movement is about
    // Committed by another workstation while the movement waits for the row of ID 1, which that
    // workstation holds from before the movement looks the item up.
    const char* meanwhile;
    Op op;
    const char* quantity;
    const char* outcome; // the new stock, "added", or "short <stock>"
    QStringList rowsAfter;
};

void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemCases : public DbTest, public ::testing::WithParamInterface<ItemCase> {};

// Receiving (put when found, add when missing) or taking one item in a movement of its own.
QString Move(Database& db, const ItemCase& c) {
    // The key is locked before the item is looked up, the order every movement here uses. Taking a
    // missing item returns "missing" and stores nothing; receiving one adds a row with the
    // quantity as its stock. StockShortage is caught outside RunStockMovement, after the movement
    // has ended, and reports the stock it met.
    const Decimal quantity = *Decimal::parse(c.quantity);
    try {
        return RunStockMovement(db, [&](StockMovement& move) {
            move.lockKeys({c.key});
            GoodsItem* item = move.lockItem(c.key);
            if (c.op == Op::Take)
                return item ? AmountToText(move.take(*item, quantity)) : QString("missing");
            if (item)
                return AmountToText(move.put(*item, quantity));
            move.add({{"ZCODE", c.key.code},
                      {"ZBRAND", c.key.brand},
                      {"ZSKLAD", c.key.warehouse},
                      {"ZCOUNT", quantity}});
            return QString("added");
        });
    } catch (const StockShortage& e) {
        return "short " + AmountToText(e.stock());
    }
}

TEST_P(ItemCases, FindsLocksAndChangesTheItem) {
    const ItemCase& c = GetParam();
    // Case rows get IDs 1, 2, … in their listed order.
    for (size_t i = 0; i < c.rows.size(); ++i)
        AddGoodsRow(db, int(i) + 1, c.rows[i]);
    // Restarting the sequence at 100 makes rows added by the movement sort after the fixed ones in
    // Goods.
    db.execute("alter sequence GEN_MAINLIST_ID restart with 100");

    QString outcome;
    if (!c.meanwhile) {
        outcome = Move(db, c);
    } else {
        // The other connection runs the `meanwhile` statement in an open transaction and holds row
        // 1 uncommitted.
        Database other;
        other.connect(dbPath);
        Transaction changing(other);
        Query change(other, c.meanwhile);
        change.execute(&changing);
        // The movement runs on its own connection and thread, so it can block on row 1 while this
        // thread commits.
        auto clerk = std::async(std::launch::async, [&] {
            Database own;
            own.connect(dbPath);
            own.setStockLockTimeout(20);
            return Move(own, c);
        });
        // The movement has found the row as committed and waits for it.
        ASSERT_EQ(clerk.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        changing.commit();
        ASSERT_EQ(clerk.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        // The outcome reflects the committed change. A deleted row is added again or reported
        // missing, a row moved to another warehouse no longer matches, and a raised count is used:
        // 5 + 10 − 12 = 3.
        outcome = clerk.get();
    }
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(Goods(db), c.rowsAfter);
}

// Worked outcomes: -3 + 1 gives -2. Taking from -3 is short. Taking 2,5 of 2,5 leaves 0, while
// 2,51 is short and changes nothing. 1 + 2,555 = 3,555, which is cut to 3,55. Letter case and
// trailing blanks in the key are ignored, but a leading blank makes another item. Of two matching
// rows, the lower ID is used.
const ItemCase ItemCaseTable[] = {
    {"Existing",
     {"A1|Bosch|Склад1=5"},
     {"A1", "Bosch", "Склад1"},
     nullptr,
     Op::Receive,
     "2",
     "7",
     {"A1|Bosch|Склад1=7"}},
    {"Missing",
     {},
     {"A1", "Bosch", "Склад1"},
     nullptr,
     Op::Receive,
     "2",
     "added",
     {"A1|Bosch|Склад1=2"}},
    {"NegativeStockAddsUp",
     {"A1|Bosch|Склад1=-3"},
     {"A1", "Bosch", "Склад1"},
     nullptr,
     Op::Receive,
     "1",
     "-2",
     {"A1|Bosch|Склад1=-2"}},
    {"NegativeStockGivesNothing",
     {"A1|Bosch|Склад1=-3"},
     {"A1", "Bosch", "Склад1"},
     nullptr,
     Op::Take,
     "1",
     "short -3",
     {"A1|Bosch|Склад1=-3"}},
    {"TakesTheWholeStock",
     {"A1|Bosch|Склад1=2,5"},
     {"A1", "Bosch", "Склад1"},
     nullptr,
     Op::Take,
     "2,5",
     "0",
     {"A1|Bosch|Склад1=0"}},
    {"TakesNoMoreThanTheStock",
     {"A1|Bosch|Склад1=2,5"},
     {"A1", "Bosch", "Склад1"},
     nullptr,
     Op::Take,
     "2,51",
     "short 2,5",
     {"A1|Bosch|Склад1=2,5"}},
    {"ANewStockIsCutToTwoDecimals",
     {"A1|Bosch|Склад1=1"},
     {"A1", "Bosch", "Склад1"},
     nullptr,
     Op::Receive,
     "2,555",
     "3,55",
     {"A1|Bosch|Склад1=3,55"}},
    {"DeletedMeanwhileIsAddedAgain",
     {"A1|Bosch|Склад1=5"},
     {"A1", "Bosch", "Склад1"},
     "delete from MAINLIST where ID = 1",
     Op::Receive,
     "2",
     "added",
     {"A1|Bosch|Склад1=2"}},
    {"DeletedMeanwhileHasNothingToTake",
     {"A1|Bosch|Склад1=5"},
     {"A1", "Bosch", "Склад1"},
     "delete from MAINLIST where ID = 1",
     Op::Take,
     "2",
     "missing",
     {}},
    {"MovedMeanwhileIsNoLongerTheItem",
     {"A1|Bosch|Склад1=5"},
     {"A1", "Bosch", "Склад1"},
     "update MAINLIST set ZSKLAD = 'Склад2' where ID = 1",
     Op::Receive,
     "2",
     "added",
     {"A1|Bosch|Склад2=5", "A1|Bosch|Склад1=2"}},
    {"RaisedMeanwhileCounts",
     {"A1|Bosch|Склад1=5"},
     {"A1", "Bosch", "Склад1"},
     "update MAINLIST set ZCOUNT = ZCOUNT + 10 where ID = 1",
     Op::Take,
     "12",
     "3",
     {"A1|Bosch|Склад1=3"}},
    {"AnotherBrandIsAnotherItem",
     {"A1|Febi|Склад1=5"},
     {"A1", "Bosch", "Склад1"},
     nullptr,
     Op::Receive,
     "2",
     "added",
     {"A1|Febi|Склад1=5", "A1|Bosch|Склад1=2"}},
    {"AnotherWarehouseIsAnotherItem",
     {"A1|Bosch|Склад2=5"},
     {"A1", "Bosch", "Склад1"},
     nullptr,
     Op::Receive,
     "2",
     "added",
     {"A1|Bosch|Склад2=5", "A1|Bosch|Склад1=2"}},
    {"LetterCaseAndBlanksAtTheEndDoNotCount",
     {"a1|bosch  |склад1=5"},
     {"A1 ", "BOSCH", "Склад1 "},
     nullptr,
     Op::Receive,
     "2",
     "7",
     {"a1|bosch  |склад1=7"}},
    {"ABlankInFrontIsAnotherItem",
     {" A1|Bosch|Склад1=5"},
     {"A1", "Bosch", "Склад1"},
     nullptr,
     Op::Receive,
     "2",
     "added",
     {" A1|Bosch|Склад1=5", "A1|Bosch|Склад1=2"}},
    {"OfTwoRowsOfAnOlderDatabaseTheFirstIsTaken",
     {"A1|Bosch|Склад1=5", "A1|BOSCH|склад1=1"},
     {"A1", "Bosch", "Склад1"},
     nullptr,
     Op::Receive,
     "2",
     "7",
     {"A1|Bosch|Склад1=7", "A1|BOSCH|склад1=1"}},
};

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(StockMovement, ItemCases, ::testing::ValuesIn(ItemCaseTable),
                         [](const auto& info) { return std::string(info.param.name); });

using StockMovementTest = DbTest;

// The lists that bind values by column name are the tables' own columns in table order.
TEST_F(StockMovementTest, BindsEveryColumnOfItsTablesByName) {
    for (const char* table : {"MAINLIST", "SALES", "PRIHOD", "MOVES", "VOZVRATS", "POSTAVKA"}) {
        SCOPED_TRACE(table);
        // The expected list is the catalogue's columns of the table, without ID or PHOTO* columns,
        // in position order.
        Query fields(db, "select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where "
                         "RDB$RELATION_NAME = :t and RDB$FIELD_NAME not starting with 'PHOTO' "
                         "and RDB$FIELD_NAME <> 'ID' order by RDB$FIELD_POSITION");
        fields.setParam("t", QString(table));
        QStringList columns;
        for (const Row& r : fields.fetchAll())
            columns << r[0].toText();
        EXPECT_EQ(StockTableColumns(table), columns);
    }
    // A table outside the stock tables is rejected with DbError.
    EXPECT_THROW(StockTableColumns("CLIENTS"), DbError);

    RunStockMovement(db, [](StockMovement& move) {
        // Columns are bound by name in any order; columns not given stay NULL, as NSKLAD shows
        // below.
        move.addJournalRow("MOVES", {{"PRIMECHANIE", "на полку"},
                                     {"ZCODE", "OC90"},
                                     {"ZCOUNT", Decimal(2)},
                                     {"KSKLAD", "Склад2"}});
    });
    const Row moved = Query(db, "select * from MOVES").first().value();
    EXPECT_EQ(moved["ZCODE"].toText(), "OC90");
    EXPECT_EQ(moved["ZCOUNT"].toText(), "2");
    EXPECT_EQ(moved["KSKLAD"].toText(), "Склад2");
    EXPECT_EQ(moved["PRIMECHANIE"].toText(), "на полку");
    EXPECT_TRUE(moved["NSKLAD"].isNull());

    // The unknown column ZKOD fails the second row. The first row of that run is not kept either,
    // so MOVES still holds one row.
    EXPECT_THROW(RunStockMovement(db,
                                  [](StockMovement& move) {
                                      move.addJournalRow("MOVES", {{"ZCODE", "OC90"}});
                                      move.addJournalRow("MOVES", {{"ZKOD", "OC90"}});
                                  }),
                 DbError);
    EXPECT_EQ(Query(db, "select count(*) from MOVES").first().value()[0].toInt(), 1);
}

TEST_F(StockMovementTest, PutWritesItsChangesWithTheStockAndKeepsTheRest) {
    AddGoodsRow(db, 1, "A1|Bosch|Склад1=5");
    db.execute(
        "update MAINLIST set PHOTO1 = 'jpeg', ZNAMEPHOTOS = 'Фильтры#Масляные' where ID = 1");
    RunStockMovement(db, [](StockMovement& move) {
        GoodsItem* item = move.lockRow(1);
        ASSERT_TRUE(item);
        // Put changes the stock and the named columns only; name, group text and photo blob stay
        // as they were.
        move.put(*item, Decimal(3), {{"ZPRODCENA", Decimal(20)}, {"ZPOSTAVKA", "Автодеталь"}});
    });
    const Row row = Query(db, "select * from MAINLIST").first().value();
    EXPECT_EQ(row["ZCOUNT"].toText(), "8");
    EXPECT_EQ(row["ZPRODCENA"].toText(), "20");
    EXPECT_EQ(row["ZPOSTAVKA"].toText(), "Автодеталь");
    EXPECT_EQ(row["ZNAME"].toText(), "Фильтр");
    EXPECT_EQ(row["ZNAMEPHOTOS"].toText(), "Фильтры#Масляные");
    EXPECT_EQ(row["PHOTO1"].toBlob(), QByteArray("jpeg"));
}

TEST_F(StockMovementTest, AnItemIsAddedOnlyUnderItsKey) {
    // An add without brand and warehouse is refused, and nothing is stored.
    EXPECT_THROW(RunStockMovement(db,
                                  [](StockMovement& move) {
                                      move.add({{"ZCODE", "A1"}, {"ZCOUNT", Decimal(1)}});
                                  }),
                 DbError);
    EXPECT_TRUE(Goods(db).isEmpty());
    // Added, it is the item for the rest of the movement.
    RunStockMovement(db, [](StockMovement& move) {
        const GoodsItemKey key{"A1", "Bosch", "Склад1"};
        move.lockKeys({key});
        move.lockItems({key});
        // Locking the items of a key with no row leaves item(key) null until add.
        EXPECT_FALSE(move.item(key));
        move.add(
            {{"ZCODE", "A1"}, {"ZBRAND", "Bosch"}, {"ZSKLAD", "Склад1"}, {"ZCOUNT", Decimal(1)}});
        // Lookup ignores letter case, and the added row is returned through the same pointer.
        GoodsItem* added = move.item({"a1", "BOSCH", "склад1"});
        ASSERT_TRUE(added);
        EXPECT_EQ(added->stock(), Decimal(1));
        EXPECT_EQ(move.item(key), added);
        // Asked for again by the lookup of a later line, it is the same row, not a second one.
        move.lockItems({key});
        EXPECT_EQ(move.item(key), added);
        // 1 + 2 gives the stock of 3 checked below.
        move.put(*added, Decimal(2));
    });
    EXPECT_EQ(Goods(db), QStringList({"A1|Bosch|Склад1=3"}));
}

TEST_F(StockMovementTest, ASupplierIsAddedOnce) {
    // ensureSupplier returns true when it inserts a supplier and false when the name exists,
    // ignoring case and trailing blanks.
    const auto ensure = [&](const QString& name) {
        return RunStockMovement(
            db, [&](StockMovement& move) { return move.ensureSupplier(name, "$"); });
    };
    EXPECT_TRUE(ensure("Автодеталь"));
    EXPECT_FALSE(ensure("АВТОДЕТАЛЬ "));
    EXPECT_TRUE(ensure("Автодеталь-2"));
    const std::vector<Row> rows = Query(db, "select * from POSTAVKA order by ID").fetchAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["ZPOSTAVKA"].toText(), "Автодеталь");
    // A new supplier row stores the given currency and "0" in ZNIGKA.
    EXPECT_EQ(rows[0]["ODOPLATI"].toText(), "$");
    EXPECT_EQ(rows[0]["ZNIGKA"].toText(), "0");
}

// A run that met another transaction's change is rolled back and run again; what it wrote
// before is gone, and only the run that commits counts.
TEST_F(StockMovementTest, AConflictRunsTheMovementAgain) {
    AddGoodsRow(db, 1, "A1|Bosch|Склад1=5");
    // `runs` is the number of runs expected. Update conflicts, deadlocks and lock conflicts are
    // retried up to StockMovementAttempts runs in total; a lock timeout or any other error ends
    // the movement after the first run.
    const struct {
        const char* name;
        long code;      // the failure of the first runs
        int failing;    // how many runs fail
        bool committed; // else the failure reaches the caller
        int runs;
    } cases[] = {
        {"update conflict", isc_update_conflict, 2, true, 3},
        {"deadlock", isc_deadlock, 1, true, 2},
        {"lock conflict", isc_lock_conflict, StockMovementAttempts - 1, true,
         StockMovementAttempts},
        {"always in conflict", isc_update_conflict, 100, false, StockMovementAttempts},
        {"lock timeout: it has waited already", isc_lock_timeout, 1, false, 1},
        {"another failure", isc_string_truncation, 1, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the stock to 5, since a previous case may have committed 4.
        db.execute("update MAINLIST set ZCOUNT = 5");
        int runs = 0;
        bool reached = false;
        try {
            RunStockMovement(db, [&](StockMovement& move) {
                ++runs;
                // Every run takes 1, but only a committed run leaves 4; failed runs are rolled
                // back.
                move.take(*move.lockRow(1), Decimal(1));
                if (runs <= c.failing)
                    throw DbError("конфликт", c.code);
            });
        } catch (const DbError& e) {
            reached = true;
            EXPECT_EQ(e.code(), c.code);
        }
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(reached, !c.committed);
        EXPECT_EQ(Goods(db),
                  QStringList({c.committed ? "A1|Bosch|Склад1=4" : "A1|Bosch|Склад1=5"}));
    }
}

// A statement cancelled by the engine is not retried. It surfaces as StockMovementCancelled, and
// the take is rolled back.
TEST_F(StockMovementTest, ACancelledStatementEndsTheMovementWithNothingStored) {
    AddGoodsRow(db, 1, "A1|Bosch|Склад1=5");
    int runs = 0;
    EXPECT_THROW(RunStockMovement(db,
                                  [&](StockMovement& move) {
                                      ++runs;
                                      move.take(*move.lockRow(1), Decimal(1));
                                      throw DbError("cancelled", isc_cancelled);
                                  }),
                 StockMovementCancelled);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Goods(db), QStringList({"A1|Bosch|Склад1=5"}));
}

// After the restore of an archive made before the keys existed, the first movement that needs
// one makes the table.
TEST_F(StockMovementTest, AnOlderDatabaseGetsItsKeysTable) {
    db.execute("drop table STOCK_KEYS");
    RunStockMovement(db, [](StockMovement& move) {
        move.lockKeys({{"A1", "Bosch", "Склад1"}});
        move.add({{"ZCODE", "A1"}, {"ZBRAND", "Bosch"}, {"ZSKLAD", "Склад1"}, {"ZCOUNT", 1}});
    });
    EXPECT_EQ(Goods(db), QStringList({"A1|Bosch|Склад1=1"}));
    // The table made during the movement holds one row after it.
    EXPECT_EQ(Query(db, "select count(*) from STOCK_KEYS").first().value()[0].toInt(), 1);
}

} // namespace
