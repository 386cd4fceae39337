/*
 * Attaches two workstations to one copy of the template database through the server. The fixture
 * inserts a single stock row. Each test holds a change to that row on one attachment and checks
 * how the other attachment reacts. An ordinary write fails at once with a lock conflict, and an
 * open grid cursor blocks nothing. A locked read in a Stock transaction waits up to
 * setStockLockTimeout seconds, then either gives up with a lock conflict or reads the value the
 * holder committed.
 */
#include "core/db/query.h"
#include "core/db/query_model.h"
#include "db_fixture.h"
#include "loopback_server.h"

#include <QElapsedTimer>
#include <future>
#include <thread>

namespace {

// Two workstations on one database through the Firebird server on loopback that the test run
// starts (scripts/fb_server.sh).

class TwoWorkstations : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = CopyTemplateDatabase(dir.path());
        first.connect(ServerPrefix() + path);
        second.connect(ServerPrefix() + path);
        // Confirms the attachment went through the server rather than opening the file directly;
        // without the server there would be no second workstation to conflict with.
        ASSERT_FALSE(first.usedEmbeddedFallback());
        QStringList params;
        // PROCMAINLIST takes 22 named parameters after the leading -1; only five of them are given
        // values below.
        for (int i = 1; i <= 22; ++i)
            params << QString(":Name_param%1").arg(i);
        Query ins(first, "execute procedure PROCMAINLIST(-1," + params.join(',') + ")");
        ins.setParams({{"Name_param1", "0986452041"},
                       {"Name_param2", "Фильтр масляный"},
                       {"Name_param5", "Bosch"},
                       {"Name_param7", QDate(2026, 12, 1)},
                       {"Name_param8", 1}});
        ins.execute();
        // The grid test expects exactly one row, so the ID of the row the procedure inserted is
        // read back without a filter.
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
    // The update runs in an explicit transaction that stays open, so the first workstation holds
    // the row until the commit below.
    sell.execute(&holding);

    // Without "no wait" this would block until the first workstation ends its transaction,
    // which it does only after the assertion.
    Query other(second, "update MAINLIST set ZCOUNT = 5 where ID = :id");
    other.setParam("id", id);
    try {
        other.execute();
        FAIL() << "the second workstation overwrote an uncommitted change";
    } catch (const DbError& e) {
        // The second workstation must get a lock conflict, with either of the engine's two
        // wordings.
        EXPECT_TRUE(e.isLockConflict()) << e.code() << " " << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("lock conflict", Qt::CaseInsensitive) ||
                    e.message().contains("update conflicts", Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    holding.commit();
    // After the holder commits, its 0 stands; the second workstation's 5 was never applied.
    EXPECT_EQ(Query(second, "select ZCOUNT from MAINLIST").first().value()["ZCOUNT"].toInt(), 0);
}

TEST_F(TwoWorkstations, OpenGridCursorDoesNotBlockTheOtherWorkstationsWrites) {
    QueryModel grid(first);
    // With a batch of one row, the grid's cursor on the first attachment stays open while the
    // second attachment writes.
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

    // The engine counts the timeout in whole seconds on a coarse clock: a wait of 1 s may end
    // after 0.7 s, one of 2 s after more than 1 s.
    second.setStockLockTimeout(2);
    // The Stock kind of transaction waits for a locked row instead of failing at once.
    Transaction stock(second, TxKind::Stock);
    Query lock(second, "select ZCOUNT from MAINLIST where ID = :id with lock");
    lock.setParam("id", id);
    QElapsedTimer waited;
    waited.start();
    try {
        lock.first(&stock);
        FAIL() << "the locked row was read for update";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.code() << " " << e.message().toStdString();
    }
    // A "no wait" transaction would have failed at once.
    EXPECT_GE(waited.elapsed(), 1000) << "gave up without waiting for the lock";
}

// The other workstation's sale ends while this one waits: the stock operation goes on with the
// stock that sale left, instead of failing.
TEST_F(TwoWorkstations, StockTransactionGetsTheRowWhenTheOtherWorkstationCommits) {
    // The promise tells the main thread when the other thread's update holds the row. A failure
    // before that point is passed through the promise; a failure after it goes to otherFailure,
    // which is checked after the join.
    std::promise<void> locked;
    std::future<void> isLocked = locked.get_future();
    std::exception_ptr otherFailure;
    // Each Database is used from the thread that made it.
    std::thread other([&, path = first.connectionString()] {
        bool signalled = false;
        try {
            Database third;
            third.connect(path);
            Transaction holding(third);
            Query sell(third, "update MAINLIST set ZCOUNT = 0 where ID = :id");
            sell.setParam("id", id);
            sell.execute(&holding);
            locked.set_value();
            signalled = true;
            // The row stays held for 500 ms; the main thread's locked read must wait that long,
            // and the check below allows 400 ms for timer slack.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            holding.commit();
        } catch (...) {
            if (signalled)
                otherFailure = std::current_exception();
            else
                locked.set_exception(std::current_exception());
        }
    });
    // Joins the thread if an ASSERT returns early, since destroying a joinable std::thread calls
    // std::terminate.
    struct Join {
        std::thread& t;
        ~Join() {
            if (t.joinable())
                t.join();
        }
    } join{other};
    ASSERT_EQ(isLocked.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    ASSERT_NO_THROW(isLocked.get());

    // Five seconds is well over the 500 ms hold, so the wait ends with the commit, not the
    // timeout.
    second.setStockLockTimeout(5);
    Transaction stock(second, TxKind::Stock);
    Query lock(second, "select ZCOUNT from MAINLIST where ID = :id with lock");
    lock.setParam("id", id);
    QElapsedTimer waited;
    waited.start();
    std::optional<Row> row;
    EXPECT_NO_THROW(row = lock.first(&stock));
    const qint64 elapsed = waited.elapsed();
    // The join comes before otherFailure is read, so the thread's write to it is complete.
    other.join();
    ASSERT_FALSE(otherFailure);
    ASSERT_TRUE(row);
    // Zero is the value the other workstation committed; an earlier value would mean the read did
    // not wait for the commit.
    EXPECT_TRUE((*row)["ZCOUNT"].toDecimal().isZero()) << "read the stock before the other sale";
    EXPECT_GE(elapsed, 400) << "the row was not locked while it was read";
    stock.commit();
}

// The change is committed before the stock transaction starts. The locked read must see the
// decremented count, which the test expects to be zero.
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
