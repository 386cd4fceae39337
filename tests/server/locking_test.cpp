#include "core/db/query.h"
#include "core/db/query_model.h"
#include "db_fixture.h"

namespace {

// Two workstations on one database through the Firebird server on loopback that the test run
// starts (scripts/fb_server.sh).
QString ServerPrefix() {
    const QString port = qEnvironmentVariable("KORVEX_FB_PORT", "3051");
    return "localhost/" + port + ":";
}

class TwoWorkstations : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = CopyTemplateDatabase(dir.path());
        first.connect(ServerPrefix() + path);
        second.connect(ServerPrefix() + path);
        ASSERT_FALSE(first.usedEmbeddedFallback());
        QStringList params;
        for (int i = 1; i <= 22; ++i)
            params << QString(":Name_param%1").arg(i);
        Query ins(first, "execute procedure PROCMAINLIST(-1," + params.join(',') + ")");
        ins.setParams({{"Name_param1", "0986452041"},
                       {"Name_param2", "Фильтр масляный"},
                       {"Name_param5", "Bosch"},
                       {"Name_param7", QDate(2026, 12, 1)},
                       {"Name_param8", 1}});
        ins.execute();
        id = Query(first, "select ID from MAINLIST").first().value()["ID"].toInt();
    }
    void TearDown() override {
        first.disconnect();
        second.disconnect();
    }

    QTemporaryDir dir;
    Database first;
    Database second;
    qint64 id = 0;
};

TEST_F(TwoWorkstations, WriteToARowTheOtherHoldsFailsAtOnceWithTheDatabaseMessage) {
    Transaction holding(first);
    Query sell(first, "update MAINLIST set ZCOUNT = 0 where ID = :id");
    sell.setParam("id", id);
    sell.execute(&holding);

    // Without "no wait" this would block until the first workstation ends its transaction,
    // which it does only after the assertion.
    Query other(second, "update MAINLIST set ZCOUNT = 5 where ID = :id");
    other.setParam("id", id);
    try {
        other.execute();
        FAIL() << "the second workstation overwrote an uncommitted change";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.code() << " " << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("lock conflict", Qt::CaseInsensitive) ||
                    e.message().contains("update conflicts", Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    holding.commit();
    EXPECT_EQ(Query(second, "select ZCOUNT from MAINLIST").first().value()["ZCOUNT"].toInt(), 0);
}

TEST_F(TwoWorkstations, OpenGridCursorDoesNotBlockTheOtherWorkstationsWrites) {
    QueryModel grid(first);
    grid.setBatchSize(1);
    grid.setSql("select * from MAINLIST");
    grid.open();
    ASSERT_EQ(grid.rowCount(), 1);

    Query other(second, "update MAINLIST set ZCOUNT = 7 where ID = :id");
    other.setParam("id", id);
    EXPECT_NO_THROW(other.execute());
    EXPECT_EQ(other.rowsAffected(), 1);
}

TEST_F(TwoWorkstations, StockTransactionWaitsForTheLockThenGivesUp) {
    Transaction holding(first);
    Query sell(first, "update MAINLIST set ZCOUNT = 0 where ID = :id");
    sell.setParam("id", id);
    sell.execute(&holding);

    second.setStockLockTimeout(1);
    Transaction stock(second, TxKind::Stock);
    Query lock(second, "select ZCOUNT from MAINLIST where ID = :id with lock");
    lock.setParam("id", id);
    try {
        lock.first(&stock);
        FAIL() << "the locked row was read for update";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.code() << " " << e.message().toStdString();
    }
}

TEST_F(TwoWorkstations, StockTransactionSeesTheOtherWorkstationsCommittedStock) {
    {
        Transaction tx(first);
        Query sell(first, "update MAINLIST set ZCOUNT = ZCOUNT - 1 where ID = :id");
        sell.setParam("id", id);
        sell.execute(&tx);
        tx.commit();
    }
    Transaction stock(second, TxKind::Stock);
    Query lock(second, "select ZCOUNT from MAINLIST where ID = :id with lock");
    lock.setParam("id", id);
    auto row = lock.first(&stock);
    ASSERT_TRUE(row);
    EXPECT_TRUE((*row)["ZCOUNT"].toDecimal().isZero());
}

} // namespace
