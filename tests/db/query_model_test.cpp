#include "core/db/query_model.h"
#include "db_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

class QueryModelTest : public DbTest {
protected:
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
            q.execute(&tx);
        }
        tx.commit();
    }
};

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
    EXPECT_EQ(model.data(model.index(999, 1)).toString(), "C00999");
    EXPECT_EQ(model.data(model.index(5, 3)).toString(), "2");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "ZNAME");
}

TEST_F(QueryModelTest, DisplayHooksSeeTheWholeRowAndRunOncePerFill) {
    fill(10);
    QueryModel model(db);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    int opens = 0;
    Decimal rate = 2;
    model.setOnOpen([&] {
        ++opens;
        rate = 3;
    });
    model.setSql("select * from MAINLIST where ZCODE < :c order by ZCODE");
    model.setParam("c", "C00004");
    model.setDisplayHook("ZPRODCENA", [&](const Row& row, const Value& v) {
        return row["ZODOPLATI"].toText() == "$"
                   ? QString::fromStdString((v.toDecimal() * rate).toString(','))
                   : v.toText();
    });
    model.setHeaderTitle("ZNAME", "Наименование");
    model.open();
    ASSERT_EQ(model.rowCount(), 4);
    const int price = model.columnIndex("zprodcena");
    EXPECT_EQ(model.data(model.index(1, price)).toString(), "0,75"); // 0,25 $ at 3
    EXPECT_EQ(model.data(model.index(2, price)).toString(), "0,5");  // 0,5 Лей as stored
    EXPECT_EQ(model.data(model.index(1, price), Qt::UserRole).toString(), "0,25");
    EXPECT_EQ(model.headerData(model.columnIndex("ZNAME"), Qt::Horizontal).toString(),
              "Наименование");
    EXPECT_EQ(opens, 1);
    model.setParam("c", "C00002");
    model.open();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(opens, 2);
}

TEST_F(QueryModelTest, AFailingStatementLeavesAnEmptyModel) {
    QueryModel model(db);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSql("select * from NO_SUCH_TABLE");
    EXPECT_THROW(model.open(), DbError);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canFetchMore());
}

TEST_F(QueryModelTest, OpenCursorDoesNotBlockWritesOfTheSameRows) {
    fill(500);
    QueryModel model(db);
    model.setBatchSize(10);
    model.setSql("select ID, ZCOUNT from MAINLIST order by ID");
    model.open();
    ASSERT_TRUE(model.canFetchMore());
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
    void SetUp() override {
        QueryModelTest::SetUp();
        fill(100);
        model.setBatchSize(20);
        model.setSql("select ID, 100 / (ID - 51) as Q from MAINLIST order by ID");
    }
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
    ASSERT_EQ(model.rowCount(), 40);

    EXPECT_NO_THROW(model.fetchMore());
    EXPECT_EQ(model.rowCount(), 50) << "the rows before the failing one are kept";
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(model.data(model.index(49, 0)).toString(), "50");
    EXPECT_TRUE(handled.empty()) << "no message box inside the view's own call";

    ASSERT_TRUE(failed.wait(2000));
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_TRUE(handled[0].contains("divide by zero", Qt::CaseInsensitive))
        << handled[0].toStdString();
    EXPECT_EQ(failed.first().first().toString(), handled[0]);

    model.fetchMore();
    QCoreApplication::processEvents();
    EXPECT_EQ(handled.size(), 1u) << "stopped: nothing more is fetched or reported";
}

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
    EXPECT_THROW(model.fetchAll(), DbError);
    QCoreApplication::processEvents();
    EXPECT_EQ(own, 0) << "fetchAll() is called by code: it throws instead";
    model.open();
    while (model.canFetchMore())
        model.fetchMore();
    QCoreApplication::processEvents();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(handled.size(), 1u);
}

TEST_F(FetchFailureTest, CodeThatFetchesEverythingGetsTheError) {
    model.open();
    EXPECT_THROW(model.fetchAll(), DbError);
    EXPECT_EQ(model.rowCount(), 50);
    EXPECT_FALSE(model.canFetchMore());
    // A first batch that fails fails open() itself, whose caller shows the message.
    model.setBatchSize(100);
    EXPECT_THROW(model.open(), DbError);
    EXPECT_EQ(model.rowCount(), 50);
    EXPECT_FALSE(model.canFetchMore());
}

} // namespace
