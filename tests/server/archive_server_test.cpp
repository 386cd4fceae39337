#include "core/base/archive.h"
#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/database_archive.h"
#include "core/shop/session.h"
#include "core/startup/startup.h"
#include "db_fixture.h"
#include "loopback_server.h"
#include "message_recorder.h"
#include "startup/startup_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The archive copy of a server workstation whose database another workstation is writing through
// the Firebird server on loopback (scripts/fb_server.sh): the copy is taken under the engine's
// backup mode while both stay connected, and it unpacks into a database that opens with every
// row committed when the copy began.

namespace {

class ArchiveOverServer : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        path = databaseFile();
        ASSERT_TRUE(WriteConfig("NetMode", "Server"));
        ASSERT_TRUE(WriteConfig("AutoArchive", "1"));

        dm.Connect(ServerPrefix() + path);
        ASSERT_FALSE(dm.IBDatabase1.usedEmbeddedFallback());
        Session::SetConnected(true);
        other.connect(ServerPrefix() + path);
        insert(other, 1, "BEFORE-1");
        insert(other, 2, "BEFORE-2");
    }
    void TearDown() override {
        other.disconnect();
        WorkFolderTest::TearDown();
    }

    static void insert(Database& db, int id, const QString& code, Transaction* tx = nullptr) {
        Query q(db, "insert into MAINLIST (ID, ZCODE) values (:Name_param1, :Name_param2)");
        q.setParams({{"Name_param1", id}, {"Name_param2", code}});
        q.execute(tx);
    }
    static QStringList codes(Database& db) {
        QStringList list;
        for (const Row& r : Query(db, "select ZCODE from MAINLIST order by ID").fetchAll())
            list << r["ZCODE"].toText();
        return list;
    }
    // The copy as a restore would put it back: unpacked and opened on its own.
    QStringList codesInArchive() {
        UnpackFile(ArchiveFileName(Today()), folder + "/copy.fdb");
        Database copy;
        copy.connect(folder + "/copy.fdb");
        return codes(copy);
    }
    void expectReleased() {
        EXPECT_FALSE(QFile::exists(path + ".delta"));
        EXPECT_EQ(
            Query(other, "select MON$BACKUP_STATE from MON$DATABASE").first().value()[0].toInt(),
            0);
    }

    ClockOverride clock{QDateTime(QDate(2025, 11, 28), QTime(19, 0))};
    QString path;
    Database other;
};

TEST_F(ArchiveOverServer, ExitCopyNamesTheOtherWorkstationAndHoldsWhatItCommitted) {
    // Work of the other workstation not committed yet when the server workstation leaves.
    Transaction open(other);
    insert(other, 3, "UNCOMMITTED", &open);

    MessageRecorder rec;
    rec.answer("Выход", "Завершить работу с программой?", true);
    rec.expectWarning("Внимание!", "К базе данных подключены другие рабочие места (1).\n"
                                   "Копия будет согласованной, но то, что они запишут после "
                                   "начала копирования, в неё не попадёт.");
    EXPECT_TRUE(RunShutdown(dm));
    EXPECT_FALSE(dm.Connected());

    EXPECT_EQ(codesInArchive(), QStringList({"BEFORE-1", "BEFORE-2"}));
    // The other workstation never noticed: its transaction goes on and commits.
    open.commit();
    EXPECT_EQ(codes(other), QStringList({"BEFORE-1", "BEFORE-2", "UNCOMMITTED"}));
    expectReleased();
}

TEST_F(ArchiveOverServer, CopyOfAFileBeingWrittenIsTheDatabaseAsCommittedWhenItBegan) {
    ArchiveOptions options;
    int told = 0;
    options.othersAttached = [&](int count) { told = count; };
    int written = 0;
    options.copyProgress = [&](qint64, qint64) {
        // Each piece of the copy meets a new committed row and a page changed in place.
        ++written;
        insert(other, 100 + written, QStringLiteral("DURING-%1").arg(written));
        other.execute("update MAINLIST set ZCOUNT = coalesce(ZCOUNT, 0) + 1 where ID = 1");
    };
    ArchiveDatabase(dm, options);
    EXPECT_EQ(told, 1);
    ASSERT_GT(written, 1);
    EXPECT_TRUE(dm.Connected());

    EXPECT_EQ(codesInArchive(), QStringList({"BEFORE-1", "BEFORE-2"}));
    Database copy;
    copy.connect(folder + "/copy.fdb");
    EXPECT_TRUE(
        Query(copy, "select ZCOUNT from MAINLIST where ID = 1").first().value()["ZCOUNT"].isNull());
    copy.disconnect();

    // Nothing the other workstation wrote meanwhile is lost.
    EXPECT_EQ(codes(other).size(), 2 + written);
    EXPECT_EQ(
        Query(other, "select ZCOUNT from MAINLIST where ID = 1").first().value()["ZCOUNT"].toInt(),
        written);
    expectReleased();
}

} // namespace
