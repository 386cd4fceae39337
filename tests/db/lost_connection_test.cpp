#include "core/db/query.h"
#include "core/db/query_model.h"
#include "db_fixture.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <functional>

namespace {

// An attachment ended by an administrator ("delete from MON$ATTACHMENTS") fails as a lost
// connection, like a server that stopped: the engine reports it at the attachment's next call.
class LostConnectionTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Transaction tx(db);
        Query ins(db, "insert into SKLADS (ID, SKLAD) values (:k, 'Склад')");
        for (int i = 0; i < 30; ++i) {
            ins.setParam("k", i);
            ins.execute(&tx);
        }
        tx.commit();
    }
    qint64 count() {
        return Query(db, "select count(*) as N from SKLADS").first().value()["N"].toInt();
    }
    void expectLost(const std::function<void()>& command) {
        try {
            command();
            FAIL() << "the command ran over an ended attachment";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith("Потеряна связь с сервером базы данных. Команда не "
                                               "выполнена; при следующей команде программа "
                                               "подключится заново.\n") ||
                        e.message().startsWith("Связь с базой данных была потеряна"))
                << e.message().toStdString();
        }
    }
};

TEST_F(LostConnectionTest, TheFailedCommandSaysSoAndTheNextOneConnectsAgain) {
    Query read(db, "select count(*) as N from SKLADS");
    EXPECT_EQ(read.first().value()["N"].toInt(), 30);
    EndOtherAttachments(dbPath);

    expectLost([&] { read.first(); });
    EXPECT_TRUE(db.isLost());
    EXPECT_TRUE(db.isConnected()) << "still meant to be connected";

    // The statement prepared on the old attachment is prepared anew on the new one.
    EXPECT_EQ(read.first().value()["N"].toInt(), 30);
    EXPECT_FALSE(db.isLost());
    db.execute("delete from SKLADS where ID < 10");
    EXPECT_EQ(count(), 20);
}

TEST_F(LostConnectionTest, AWriteFailsWithoutWritingAndTheNextWriteWorks) {
    EndOtherAttachments(dbPath);
    expectLost([&] { db.execute("delete from SKLADS"); });
    EXPECT_EQ(count(), 30);
    db.execute("delete from SKLADS where ID >= 20");
    EXPECT_EQ(count(), 20);
}

// What was begun on the old attachment stays dead after the reconnect: a transaction there may
// have lost its writes, so nothing may quietly go on in it on the new attachment.
TEST_F(LostConnectionTest, TransactionsAndCursorsOfTheLostAttachmentAreRefused) {
    Transaction tx(db);
    Query del(db, "delete from SKLADS where ID < 5");
    del.execute(&tx);
    Query cursor(db, "select ID from SKLADS order by ID");
    cursor.open();
    ASSERT_TRUE(cursor.next());

    EndOtherAttachments(dbPath);
    expectLost([&] { cursor.next(); });
    EXPECT_EQ(count(), 30) << "the next command connects again; the delete was not committed";

    EXPECT_TRUE(tx.isGone());
    expectLost([&] { del.execute(&tx); });
    expectLost([&] { tx.commit(); });
    EXPECT_FALSE(tx.isActive());
    EXPECT_FALSE(cursor.next()) << "closed";
    EXPECT_EQ(count(), 30);
}

TEST_F(LostConnectionTest, AGridKeepsItsRowsAndReportsTheLoss) {
    QueryModel model(db);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy failed(&model, &QueryModel::fetchFailed);
    std::vector<DbError> handled;
    model.setFetchFailureHandler([&](const DbError& e) { handled.push_back(e); });
    model.setBatchSize(10);
    model.setSql("select ID from SKLADS order by ID");
    model.open();
    ASSERT_EQ(model.rowCount(), 10);

    EndOtherAttachments(dbPath);
    EXPECT_NO_THROW(model.fetchMore());
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_FALSE(model.canFetchMore());
    ASSERT_TRUE(failed.wait(2000));
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_TRUE(handled[0].isConnectionLost());
    EXPECT_EQ(failed.first().first().toString(), handled[0].message());

    model.open();
    model.fetchAll();
    EXPECT_EQ(model.rowCount(), 30);
}

TEST_F(LostConnectionTest, AReconnectThatFailsIsTriedAgainAtTheNextCommand) {
    EndOtherAttachments(dbPath);
    const QString moved = dbPath + ".away";
    ASSERT_TRUE(QFile::rename(dbPath, moved));
    expectLost([&] { count(); });
    try {
        count();
        // The embedded engine purges an ended attachment on a thread of its own; until it has,
        // it still holds the renamed file under its old name and lets the reconnect attach.
        // server.ServerRestart covers a reconnect that fails without this race.
        ASSERT_TRUE(QFile::rename(moved, dbPath));
        GTEST_SKIP() << "the engine still held the file when the reconnect came";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isFileMissing()) << e.message().toStdString();
    }
    EXPECT_TRUE(db.isLost());
    ASSERT_TRUE(QFile::rename(moved, dbPath));
    EXPECT_EQ(count(), 30);
}

} // namespace
