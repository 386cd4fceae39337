// The engine's own lock-out of a database file, as the restore of an archive holds it.
#include "core/db/database_shutdown.h"
#include "core/db/query.h"
#include "db_fixture.h"

#include <QFile>

namespace {

using DatabaseShutdownTest = DbTest;

// Counts the goods through a new attachment: the file is online.
int CountThrough(const QString& file) {
    // A separate Database attaches through its own connection, so the count reflects whether the
    // file admits a new attachment. A refusal comes out as the DbError thrown by connect.
    Database probe;
    probe.connect(file);
    return Query(probe, "select count(*) from MAINLIST").first().value()[0].toInt();
}

TEST_F(DatabaseShutdownTest, RefusedWhileAnyoneIsAttachedWhoGoesOnWorking) {
    try {
        // The fixture's connection is still attached, so the shutdown is refused.
        DatabaseShutdown shutdown(QString(), dbPath, "SYSDBA", "tallowbox");
        FAIL() << "shut down under an attachment";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isInUse()) << e.message().toStdString();
    }
    // The refusal disturbed nobody: the fixture's connection still writes, and a new attachment
    // still counts the row.
    db.execute("insert into MAINLIST (ID, ZCODE) values (1, 'OC90')");
    EXPECT_EQ(CountThrough(dbPath), 1);
}

TEST_F(DatabaseShutdownTest, KeepsEveryoneOutUntilTheFileIsOnlineAgainWhereverItLies) {
    db.execute("insert into MAINLIST (ID, ZCODE) values (1, 'OC90')");
    // The fixture's own attachment must go first, or the shutdown would be refused as in the test
    // above.
    db.disconnect();
    const QString moved = dbPath + ".bak";
    {
        DatabaseShutdown shutdown(QString(), dbPath, "SYSDBA", "tallowbox");
        EXPECT_TRUE(shutdown.holds());
        try {
            CountThrough(dbPath);
            ADD_FAILURE() << "attached to a database shut down";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isShutDown()) << e.message().toStdString();
        }
        ASSERT_TRUE(QFile::rename(dbPath, moved));
        // The file was renamed while held; moved() gives the shutdown the new path, so leaving
        // this scope brings that file online.
        shutdown.moved(moved);
    }
    EXPECT_EQ(CountThrough(moved), 1) << "brought online under its new name";

    DatabaseShutdown again(QString(), moved, "SYSDBA", "tallowbox");
    // end() brings the file online before the object goes, and a second end() on a file already
    // online throws nothing.
    again.end();
    EXPECT_FALSE(again.holds()) << "an attachment gets in";
    EXPECT_EQ(CountThrough(moved), 1);
    EXPECT_NO_THROW(again.end()) << "a file already online counts as done";
}

} // namespace
