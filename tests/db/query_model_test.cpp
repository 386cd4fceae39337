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

} // namespace
