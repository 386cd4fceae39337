/*
 * Tests QueryModel, a Qt item model that runs one statement and fetches its rows in batches as a
 * view asks, against the database DbTest provides. Fixtures fill MAINLIST with numbered goods in
 * one transaction, and QAbstractItemModelTester watches most models for breaches of the item-model
 * contract. The tests cover batching, display hooks, header titles and an on-open callback. They
 * also cover failures, which are thrown from open and fetchAll but reported through fetchFailed
 * and a handler once control is back in the event loop when fetchMore fails. The last group covers
 * an ID-list mode, where a marker in the statement is replaced by chunks of a list and rows appear
 * in the list's order.
 */
#include "core/db/query_model.h"
#include "db_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <functional>
#include <memory>
#include <vector>

namespace {

class QueryModelTest : public DbTest {
protected:
    // Inserts `rows` goods inside one transaction that commits at the end. Good i has code C plus
    // five digits, ZCOUNT i % 3, price i / 4, and currency "$" for odd i. For example, i = 5 gives
    // C00005, count 2, price 1.25 and "$".
    void fill(int rows) {
        Transaction tx(db);
        Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZCOUNT, ZPRODCENA, ZODOPLATI) values "
                    "(gen_id(GEN_MAINLIST_ID, 1), :c, :n, :q, :p, :v)");
        for (int i = 0; i < rows; ++i) {
            q.setParams({{"c", QString("C%1").arg(i, 5, 10, QChar('0'))},
                         {"n", QString("Деталь %1").arg(i)},
                         {"q", i % 3},
                         {"p", Decimal(i) / Decimal(4)},
                         {"v", i % 2 ? "$" : "Лей"}});
            // Each execution joins tx, so nothing is visible to other attachments until the commit
            // below.
            q.execute(&tx);
        }
        tx.commit();
    }
};

// With a batch size of 100, open reads one batch, fetchMore one more, and fetchAll the rest.
TEST_F(QueryModelTest, FetchesInBatchesAsTheViewAsks) {
    fill(1000);
    QueryModel model(db);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setBatchSize(100);
    model.setSql("select ID, ZCODE, ZNAME, ZCOUNT from MAINLIST order by ZCODE");
    model.open();
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_TRUE(model.canFetchMore());
    model.fetchMore();
    EXPECT_EQ(model.rowCount(), 200);
    model.fetchAll();
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_FALSE(model.canFetchMore());
    // Codes are zero-padded, so ordering by ZCODE keeps insertion order and row 999 holds C00999.
    EXPECT_EQ(model.data(model.index(999, 1)).toString(), "C00999");
    // Row 5 is C00005, whose ZCOUNT is 5 % 3 = 2.
    EXPECT_EQ(model.data(model.index(5, 3)).toString(), "2");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "ZNAME");
}

TEST_F(QueryModelTest, DisplayHooksSeeTheWholeRowAndRunOncePerFill) {
    fill(10);
    QueryModel model(db);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    int opens = 0;
    Decimal rate = 2;
    // The callback sets rate to 3. The expected 0,75 below shows that the hook ran with that rate
    // and not the initial 2.
    model.setOnOpen([&] {
        ++opens;
        rate = 3;
    });
    model.setSql("select * from MAINLIST where ZCODE < :c order by ZCODE");
    model.setParam("c", "C00004");
    // The hook gets the whole row, so it can read the currency while formatting the price. Dollar
    // prices are multiplied by rate and printed with a comma.
    model.setDisplayHook("ZPRODCENA", [&](const Row& row, const Value& v) {
        return row["ZODOPLATI"].toText() == "$"
                   ? QString::fromStdString((v.toDecimal() * rate).toString(','))
                   : v.toText();
    });
    model.setHeaderTitle("ZNAME", "Наименование");
    model.open();
    ASSERT_EQ(model.rowCount(), 4);
    // A lower-case name finds the column, so columnIndex ignores case.
    const int price = model.columnIndex("zprodcena");
    EXPECT_EQ(model.data(model.index(1, price)).toString(), "0,75"); // 0,25 $ at 3
    EXPECT_EQ(model.data(model.index(2, price)).toString(), "0,5");  // 0,5 Лей as stored
    // Qt::UserRole returns the stored value untouched by the hook.
    EXPECT_EQ(model.data(model.index(1, price), Qt::UserRole).toString(), "0,25");
    EXPECT_EQ(model.headerData(model.columnIndex("ZNAME"), Qt::Horizontal).toString(),
              "Наименование");
    EXPECT_EQ(opens, 1);
    // A new parameter followed by open refetches and runs the callback again; codes below C00002
    // leave two rows.
    model.setParam("c", "C00002");
    model.open();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(opens, 2);
}

// open throws, and the model is left with no rows and nothing more to fetch.
TEST_F(QueryModelTest, AFailingStatementLeavesAnEmptyModel) {
    QueryModel model(db);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSql("select * from NO_SUCH_TABLE");
    EXPECT_THROW(model.open(), DbError);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canFetchMore());
}

// A batch size of 10 leaves most of the 500 rows unread with the cursor still open. A second
// connection then updates every row without blocking or failing, and the remaining rows still come
// back.
TEST_F(QueryModelTest, OpenCursorDoesNotBlockWritesOfTheSameRows) {
    fill(500);
    QueryModel model(db);
    model.setBatchSize(10);
    model.setSql("select ID, ZCOUNT from MAINLIST order by ID");
    model.open();
    ASSERT_TRUE(model.canFetchMore());
    // A separate Database, so the update runs in another attachment.
    Database other;
    other.connect(dbPath);
    Query up(other, "update MAINLIST set ZCOUNT = 99");
    EXPECT_NO_THROW(up.execute());
    EXPECT_EQ(up.rowsAffected(), 500);
    model.fetchAll();
    EXPECT_EQ(model.rowCount(), 500);
}

// A row the engine cannot compute (a division by zero at ID 51) fails the batch that meets it.
// The view that asked must not see an exception: Qt would end the program.
class FetchFailureTest : public QueryModelTest {
protected:
    // 100 rows in batches of 20: the first two batches are clean, and the third stops after ten
    // rows when ID 51 fails the division.
    void SetUp() override {
        QueryModelTest::SetUp();
        fill(100);
        model.setBatchSize(20);
        model.setSql("select ID, 100 / (ID - 51) as Q from MAINLIST order by ID");
    }
    // Clears the process-wide default handler so a test that set one does not leak it into the
    // next.
    void TearDown() override {
        QueryModel::setDefaultFetchFailureHandler({});
        QueryModelTest::TearDown();
    }
    QueryModel model{db};
};

TEST_F(FetchFailureTest, KeepsTheRowsStopsAndReportsOnceBackInTheEventLoop) {
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy failed(&model, &QueryModel::fetchFailed);
    std::vector<QString> handled;
    model.setFetchFailureHandler([&](const DbError& e) { handled.push_back(e.message()); });
    model.open();
    model.fetchMore();
    // Two clean batches give 40 rows.
    ASSERT_EQ(model.rowCount(), 40);

    // The failing batch must not throw into the view's call. It keeps the rows read before the
    // failure and ends the fetching.
    EXPECT_NO_THROW(model.fetchMore());
    EXPECT_EQ(model.rowCount(), 50) << "the rows before the failing one are kept";
    EXPECT_FALSE(model.canFetchMore());
    // Row 49 holds ID 50, the last row that can be computed.
    EXPECT_EQ(model.data(model.index(49, 0)).toString(), "50");
    EXPECT_TRUE(handled.empty()) << "no message box inside the view's own call";

    // QSignalSpy::wait runs the event loop for up to 2000 ms, which is where the deferred report
    // is delivered.
    ASSERT_TRUE(failed.wait(2000));
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_TRUE(handled[0].contains("divide by zero", Qt::CaseInsensitive))
        << handled[0].toStdString();
    // The signal's first argument carries the same message the handler received.
    EXPECT_EQ(failed.first().first().toString(), handled[0]);

    // After the stop, fetchMore does nothing even once pending events are processed.
    model.fetchMore();
    QCoreApplication::processEvents();
    EXPECT_EQ(handled.size(), 1u) << "stopped: nothing more is fetched or reported";
}

// A model without a handler of its own reports to the default one. Three fetchMore calls, the
// third failing, give one report and 50 rows.
TEST_F(FetchFailureTest, TheDefaultHandlerHearsOfModelsWithoutTheirOwn) {
    std::vector<QString> handled;
    QueryModel::setDefaultFetchFailureHandler(
        [&](const DbError& e) { handled.push_back(e.message()); });
    model.open();
    model.fetchMore();
    model.fetchMore();
    model.fetchMore();
    QCoreApplication::processEvents();
    EXPECT_EQ(handled.size(), 1u);
    EXPECT_EQ(model.rowCount(), 50);

    // Its own handler takes precedence.
    int own = 0;
    model.setFetchFailureHandler([&](const DbError&) { ++own; });
    model.open();
    // fetchAll throws to its caller instead of reporting, so own stays 0 even after events are
    // processed.
    EXPECT_THROW(model.fetchAll(), DbError);
    QCoreApplication::processEvents();
    EXPECT_EQ(own, 0) << "fetchAll() is called by code: it throws instead";
    model.open();
    // Fetching batch by batch, as a view does, reaches the failure through fetchMore. That reports
    // to the model's own handler and not to the default one.
    while (model.canFetchMore())
        model.fetchMore();
    QCoreApplication::processEvents();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(handled.size(), 1u);
}

TEST_F(FetchFailureTest, CodeThatFetchesEverythingGetsTheError) {
    model.open();
    // The error reaches the caller, and the 50 rows read before ID 51 stay.
    EXPECT_THROW(model.fetchAll(), DbError);
    EXPECT_EQ(model.rowCount(), 50);
    EXPECT_FALSE(model.canFetchMore());
    // A first batch that fails fails open() itself, whose caller shows the message.
    model.setBatchSize(100);
    // The 50 rows before ID 51 within that first batch are kept, and nothing more can be fetched.
    EXPECT_THROW(model.open(), DbError);
    EXPECT_EQ(model.rowCount(), 50);
    EXPECT_FALSE(model.canFetchMore());
}

// Rows of an ID list known in advance: twenty goods C00000..C00019 (ZCOUNT = i % 3), batches
// of three. Positions below index that list; Missing stands for an ID no row ever had.
constexpr int Missing = -1;

// position p in `ids` is good C0000p with ZCOUNT p % 3, so each case can say which positions pass
// a condition.
class IdListTest : public QueryModelTest {
protected:
    void SetUp() override {
        QueryModelTest::SetUp();
        fill(20);
        for (const Row& r : Query(db, "select ID from MAINLIST order by ZCODE").fetchAll())
            ids.push_back(r["ID"].toInt());
        model.setBatchSize(3);
    }
    // Maps positions to IDs. Each Missing becomes an ID 1000 or more past the last real one,
    // offset by its place in the list so two Missing entries never repeat; {5, Missing} gives
    // ids[5] and ids.back() + 1001.
    std::shared_ptr<const std::vector<qint64>> listOf(const std::vector<int>& positions) const {
        auto list = std::make_shared<std::vector<qint64>>();
        for (const int p : positions)
            list->push_back(p == Missing ? ids.back() + 1000 + qint64(list->size())
                                         : ids[size_t(p)]);
        return list;
    }
    // Positions of the goods fetched so far, read back from their codes.
    std::vector<int> shown() const {
        std::vector<int> out;
        const int code = model.columnIndex("ZCODE");
        // Reads only rows already fetched, through rowAt, and turns a code such as C00012 back
        // into 12 by dropping the letter.
        for (int r = 0; r < model.fetchedRows(); ++r)
            out.push_back(model.rowAt(r)[code].toText().mid(1).toInt());
        return out;
    }
    std::vector<qint64> ids;
    QueryModel model{db};
};

// One ordering case: the list as positions, the rest of the WHERE and its parameters, the goods
// deleted after the list was built, and the rows expected after open and in the end.
struct IdListCase {
    const char* name;
    std::vector<int> list;
    const char* condition; // the rest of the WHERE
    Params params;
    std::vector<int> deleted; // goods deleted after the list was made
    int firstBatch;           // rows of the first chunk that has any
    std::vector<int> expected;
};

// Lets gtest print a case by its name.
void PrintTo(const IdListCase& c, std::ostream* os) {
    *os << c.name;
}

class IdListOrderTest : public IdListTest, public ::testing::WithParamInterface<IdListCase> {};

TEST_P(IdListOrderTest, ShowsTheRowsInTheOrderOfTheListBatchByBatch) {
    const IdListCase& c = GetParam();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto list = listOf(c.list);
    for (const int p : c.deleted)
        db.execute(QString("delete from MAINLIST where ID = %1").arg(ids[size_t(p)]));
    // The case's condition is parenthesised, so an OR inside it cannot escape the ID filter.
    const QString sql = QString("select ID, ZCODE, ZCOUNT from MAINLIST where ID in (%1) and (%2)")
                            .arg(QueryModel::IdListMarker, c.condition);
    model.setSql(sql);
    model.setIdList(list);
    for (const auto& [name, value] : c.params)
        model.setParam(name, value);
    model.open();
    EXPECT_TRUE(model.isOpen());
    // sql() gives back the statement as set, marker included.
    EXPECT_EQ(model.sql(), sql);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "ZCODE");
    // open passes over leading chunks with no matching rows and stops at the first chunk that has
    // any.
    EXPECT_EQ(model.rowCount(), c.firstBatch);
    // Each batch is one chunk of the list, or the end of it.
    while (model.canFetchMore()) {
        const int before = model.rowCount();
        model.fetchMore();
        // A batch adds at most one chunk of three rows, and a batch that adds nothing must end the
        // fetching.
        EXPECT_LE(model.rowCount() - before, 3);
        EXPECT_TRUE(model.rowCount() > before || !model.canFetchMore());
        EXPECT_TRUE(model.isOpen());
    }
    EXPECT_EQ(shown(), c.expected);
    EXPECT_TRUE(model.isOpen());
}

// In FilteredOutByTheRestOfTheWhere, the first chunk 7, 2, 19 keeps only 2, because 7 % 3 and 19 %
// 3 are 1. Its firstBatch is therefore 1. In ChunksWithoutRowsAreSkipped, the chunks 1, 4, 7 and
// 10, 13, 16 yield nothing, then 5, 0, 19 yields two rows.
const IdListCase IdListCases[] = {
    {"Descending",
     {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
     "1 = 1",
     {},
     {},
     3,
     {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
    {"Shuffled",
     {7, 2, 19, 0, 11, 5, 16, 3, 9, 14, 1, 18, 6, 12, 4, 17, 10, 8, 13, 15},
     "1 = 1",
     {},
     {},
     3,
     {7, 2, 19, 0, 11, 5, 16, 3, 9, 14, 1, 18, 6, 12, 4, 17, 10, 8, 13, 15}},
    {"PartOfTheGoods", {12, 3, 8}, "1 = 1", {}, {}, 3, {12, 3, 8}},
    {"FilteredOutByTheRestOfTheWhere",
     {7, 2, 19, 0, 11, 5, 16, 3, 9, 14, 1, 18, 6, 12, 4, 17, 10, 8, 13, 15},
     "ZCOUNT <> 1",
     {},
     {},
     1,
     {2, 0, 11, 5, 3, 9, 14, 18, 6, 12, 17, 8, 15}},
    {"DeletedAndUnknownIds",
     {5, Missing, 3, 9, 1, Missing, 0, 2, 4},
     "1 = 1",
     {},
     {3, 2},
     1,
     {5, 9, 1, 0, 4}},
    {"ChunksWithoutRowsAreSkipped",
     {1, 4, 7, 10, 13, 16, 5, 0, 19, Missing, Missing, Missing, 2},
     "ZCOUNT <> 1",
     {},
     {},
     2,
     {5, 0, 2}},
    {"ChunksOfDeletedGoodsAreSkipped",
     {3, 4, 5, 6, 7, 8, 19, 18},
     "1 = 1",
     {},
     {3, 4, 5, 6, 7, 8},
     2,
     {19, 18}},
    {"NothingMatches", {1, 4, 7, 10, 13}, "ZCOUNT <> 1", {}, {}, 0, {}},
    {"EmptyList", {}, "1 = 1", {}, {}, 0, {}},
    {"NamedParameter",
     {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
     "ZCODE < :Name_param1 or ZCODE containing :Name_param2",
     {{"Name_param1", "C00004"}, {"Name_param2", "0015"}},
     {},
     1,
     {15, 3, 2, 1, 0}},
};

// Instances are named after their cases so a failure names the case.
INSTANTIATE_TEST_SUITE_P(IdList, IdListOrderTest, ::testing::ValuesIn(IdListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The chunks 1, 4, 7 and 10, 13, 16 all have ZCOUNT 1 and are skipped, and 19, 0, 3 yields 0 and
// 3. fetchAll then reads every chunk to the end of the list.
TEST_F(IdListTest, FetchAllReadsTheWholeList) {
    model.setSql("select * from MAINLIST where ID in (" + QueryModel::IdListMarker +
                 ") and ZCOUNT <> 1");
    model.setIdList(listOf({1, 4, 7, 10, 13, 16, 19, 0, 3, 6, 9, 12, 15, 18, 2, 5}));
    model.open();
    EXPECT_EQ(shown(), (std::vector<int>{0, 3})) << "two chunks without rows before the first";
    model.fetchAll();
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(shown(), (std::vector<int>{0, 3, 6, 9, 12, 15, 18, 2, 5}));
}

// A list that grows as it is read: it is asked for more only as the fill reaches its end, parts
// without rows are gone through, the view sees the rows in the list's order, and idList() gives
// the whole list (a sort needs it) without the rows shown changing.
TEST_F(IdListTest, AGrowingListIsAskedForMoreOnlyAsTheFillReachesItsEnd) {
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const std::vector<std::vector<int>> parts = {{}, {1, 4}, {7}, {0, 10}, {13, 3}, {6, 9}, {12}};
    auto list = std::make_shared<std::vector<qint64>>();
    size_t asked = 0;
    model.setSql("select * from MAINLIST where ID in (" + QueryModel::IdListMarker +
                 ") and ZCOUNT <> 1");
    model.setIdList(list);
    // Appends the next part and returns whether more parts remain, counting the calls in asked.
    model.setIdListGrowth([&] {
        const auto part = listOf(parts[asked]);
        list->insert(list->end(), part->begin(), part->end());
        return ++asked < parts.size();
    });
    model.open();
    // open asks until a full second chunk exists. After the fifth part the list holds 1, 4, 7, 0,
    // 10, 13, 3, and the chunk 0, 10, 13 yields row 0 alone.
    EXPECT_EQ(shown(), (std::vector<int>{0})) << "parts without rows gone through";
    EXPECT_EQ(asked, 5u) << "no further than the first batch needs";
    EXPECT_TRUE(model.canFetchMore());
    // idList() draws every remaining part before returning, so asked reaches parts.size() and the
    // ten IDs are all there.
    EXPECT_EQ(model.idList()->size(), 10u) << "the whole list";
    EXPECT_EQ(asked, parts.size());
    EXPECT_EQ(shown(), (std::vector<int>{0}));
    model.fetchAll();
    // The remaining chunks are 3, 6, 9 and then 12, all with ZCOUNT 0.
    EXPECT_EQ(shown(), (std::vector<int>{0, 3, 6, 9, 12}));
    EXPECT_FALSE(model.canFetchMore());
}

// Firebird 3 takes at most 1 500 values in an IN list; a long list goes in chunks of 1 000.
TEST_F(IdListTest, AChunkNeverExceedsAThousandIds) {
    // Adds 1480 goods to the fixture's 20, giving 1500 IDs, listed in descending order.
    fill(1480);
    auto list = std::make_shared<std::vector<qint64>>();
    for (const Row& r : Query(db, "select ID from MAINLIST order by ID desc").fetchAll())
        list->push_back(r["ID"].toInt());
    ASSERT_EQ(list->size(), 1500u);
    // A batch size above the chunk size shows that the chunk, not the batch, limits the first read
    // to 1000 rows.
    model.setBatchSize(5000);
    model.setSql("select ID from MAINLIST where ID in (" + QueryModel::IdListMarker + ")");
    model.setIdList(list);
    model.open();
    ASSERT_EQ(model.rowCount(), 1000);
    EXPECT_TRUE(model.canFetchMore());
    model.fetchMore();
    ASSERT_EQ(model.rowCount(), 1500);
    EXPECT_FALSE(model.canFetchMore());
    // Every row follows the list's descending order across both chunks.
    for (int r = 0; r < 1500; ++r)
        ASSERT_EQ(model.rowAt(r)["ID"].toInt(), (*list)[size_t(r)]) << r;
}

TEST_F(IdListTest, ANewStatementOrANullListReturnsToTheStatementsOwnRows) {
    const QString listed =
        "select ID, ZCODE from MAINLIST where ID in (" + QueryModel::IdListMarker + ")";
    model.setSql(listed);
    model.setIdList(listOf({4, 2}));
    model.open();
    EXPECT_EQ(shown(), (std::vector<int>{4, 2}));

    // Clearing the list and setting a plain statement returns to that statement's own rows.
    model.setIdList(nullptr);
    model.setSql("select ID, ZCODE from MAINLIST order by ZCODE desc");
    model.open();
    model.fetchAll();
    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_EQ(shown().front(), 19);

    // The list belongs to the statement it was set for.
    model.setSql(listed);
    model.setIdList(listOf({7}));
    // setSql after setIdList drops the list, so this statement reads every good with ZCOUNT 0:
    // positions 0, 3, …, 18.
    model.setSql("select ID, ZCODE from MAINLIST where ZCOUNT = 0 order by ZCODE");
    EXPECT_FALSE(model.idList());
    model.open();
    model.fetchAll();
    EXPECT_EQ(shown(), (std::vector<int>{0, 3, 6, 9, 12, 15, 18}));

    model.setSql(listed);
    model.setIdList(listOf({7, 1}));
    model.open();
    EXPECT_EQ(shown(), (std::vector<int>{7, 1}));
    model.setIdList(nullptr);
    // The marker statement without a list makes open throw and leaves the model empty.
    EXPECT_THROW(model.open(), DbError) << "the marker waits for a list";
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canFetchMore());
}

TEST_F(IdListTest, AStatementThatCannotTakeTheListFailsOpen) {
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString statements[] = {
        "select ID, ZCODE from MAINLIST",                                            // no marker
        "select ZCODE from MAINLIST where ID in (" + QueryModel::IdListMarker + ")", // no ID
        "select ID from MAINLIST where ID in (" + QueryModel::IdListMarker +
            ") and ZCOUNT / 0 = 1", // its first chunk fails
    };
    // Each statement gets a fresh list, and each open must throw and leave the model empty; the
    // third fails on ZCOUNT / 0 in its first chunk.
    for (const QString& sql : statements) {
        model.setSql(sql);
        model.setIdList(listOf({0, 1, 2, 3, 4, 5}));
        EXPECT_THROW(model.open(), DbError) << sql.toStdString();
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_FALSE(model.canFetchMore());
    }
}

// A chunk after the first fails while the view scrolls: reported, not thrown, as in the
// statement's own mode.
struct IdListFailureCase {
    const char* name;
    const char* expression; // the third column; :bad is the ID of the eleventh goods
    bool endAttachments;    // an administrator ends the attachment after two batches
    bool failsAgain;        // the same list opened again meets the same failure
};

void PrintTo(const IdListFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class IdListFailureTest : public IdListTest,
                          public ::testing::WithParamInterface<IdListFailureCase> {
protected:
    void TearDown() override {
        // Clears the process-wide default handler so it does not reach the next test.
        QueryModel::setDefaultFetchFailureHandler({});
        IdListTest::TearDown();
    }
};

// In batches of three over twenty IDs, open and two fetchMore calls read nine rows. The fourth
// chunk, 9, 10, 11, then fails, either on position 10 or on the ended attachment.
TEST_P(IdListFailureTest, KeepsTheEarlierChunksStopsAndReports) {
    const IdListFailureCase& c = GetParam();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy failed(&model, &QueryModel::fetchFailed);
    std::vector<DbError> handled;
    model.setFetchFailureHandler([&](const DbError& e) { handled.push_back(e); });
    model.setSql(QString("select ID, ZCODE, %1 as Q from MAINLIST where ID in (%2)")
                     .arg(c.expression, QueryModel::IdListMarker));
    // :bad is the ID of position 10, so the division by zero falls in the fourth chunk.
    model.setParam("bad", ids[10]);
    model.setIdList(listOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    model.open();
    model.fetchMore();
    model.fetchMore();
    ASSERT_EQ(model.rowCount(), 9);
    // Ends the attachment the model reads through, so the next chunk fails with a lost connection
    // instead of an error in a row.
    if (c.endAttachments)
        EndOtherAttachments(dbPath);

    // None of the failed chunk's rows are kept, not even the computable position 9.
    EXPECT_NO_THROW(model.fetchMore());
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}))
        << "no row of the failed chunk, whose order is unknown";
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_TRUE(handled.empty()) << "no message box inside the view's own call";
    ASSERT_TRUE(failed.wait(2000));
    ASSERT_EQ(handled.size(), 1u);
    // isConnectionLost tells the two cases apart: true only where the attachment was ended.
    EXPECT_EQ(handled[0].isConnectionLost(), c.endAttachments)
        << handled[0].message().toStdString();
    EXPECT_EQ(failed.first().first().toString(), handled[0].message());
    model.fetchMore();
    QCoreApplication::processEvents();
    EXPECT_EQ(handled.size(), 1u) << "stopped: nothing more is fetched or reported";

    // Reopening with the same list either meets the same division and throws from fetchAll with
    // nine rows, or reads all twenty once the attachment works again.
    model.open();
    if (c.failsAgain) {
        EXPECT_THROW(model.fetchAll(), DbError) << "code that fetches everything gets the error";
        EXPECT_EQ(model.rowCount(), 9);
    } else {
        model.fetchAll();
        EXPECT_EQ(model.rowCount(), 20);
    }
    EXPECT_FALSE(model.canFetchMore());
    QCoreApplication::processEvents();
    // Errors thrown from fetchAll are not also passed to the handler, so the count stays at the
    // single earlier report.
    EXPECT_EQ(handled.size(), 1u);
}

const IdListFailureCase IdListFailureCases[] = {
    {"ARowTheEngineCannotCompute", "100 / (ID - cast(:bad as bigint))", false, true},
    {"TheAttachmentEnded", "ZCOUNT", true, false},
};

// Instances are named after their cases so a failure names the case.
INSTANTIATE_TEST_SUITE_P(IdList, IdListFailureTest, ::testing::ValuesIn(IdListFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
