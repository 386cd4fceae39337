#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/database_archive.h"
#include "core/shop/database_restore.h"
#include "loopback_server.h"
#include "startup/startup_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

// Restore on a server workstation whose database the Firebird server on loopback serves: refused
// while another workstation is attached through the server, done once it has gone.

namespace {

class RestoreOverServer : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        ASSERT_TRUE(WriteConfig("NetMode", "Server"));
        exec("insert into MAINLIST (ID, ZCODE) values (1, 'ARCHIVED')");
        ArchiveDatabase(dm);
        exec("insert into MAINLIST (ID, ZCODE) values (2, 'LATER')");
        dm.Connect(ServerPrefix() + databaseFile());
        ASSERT_FALSE(dm.IBDatabase1.usedEmbeddedFallback());
    }
    QStringList codes(Database& db) {
        QStringList list;
        for (const Row& r : Query(db, "select ZCODE from MAINLIST order by ID").fetchAll())
            list << r["ZCODE"].toText();
        return list;
    }
    ClockOverride clock{QDateTime(QDate(2025, 11, 28), QTime(19, 0))};
};

TEST_F(RestoreOverServer, RefusedWhileAnotherWorkstationIsAttached) {
    Database other;
    other.connect(ServerPrefix() + databaseFile());
    EXPECT_THROW(RestoreDatabase(dm, "28.11.2025"), ArchiveError);
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(codes(other), QStringList({"ARCHIVED", "LATER"}));
    EXPECT_EQ(codes(dm.IBDatabase1), QStringList({"ARCHIVED", "LATER"}));

    other.disconnect();
    RestoreDatabase(dm, "28.11.2025");
    EXPECT_EQ(dm.DatabaseName(), ServerPrefix() + databaseFile());
    EXPECT_EQ(codes(dm.IBDatabase1), QStringList({"ARCHIVED"}));
}

// A second workstation starts its work while the server workstation restores an archive: the
// server refuses it until the restored database is in place, so that it cannot go on working in
// the file put aside. Every row it writes is in the database in place afterwards, none in the
// kept copy; the restored file keeps the mode, owner and group the server opened the old one by.
TEST_F(RestoreOverServer, AWorkstationAttachingDuringTheUnpackIsKeptOutAndLosesNothing) {
    const QString file = databaseFile();
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    }
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::WriteGroup));
    const QFileInfo before(file);

    // The second workstation tries to attach from the moment the unpack starts, until it gets in
    // (bounded), then writes one row.
    std::atomic<bool> unpacking{false};
    std::atomic<int> refusedAsShutDown{0};
    std::atomic<bool> wrote{false};
    std::thread second([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!unpacking && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Database other;
        while (std::chrono::steady_clock::now() < deadline) {
            try {
                other.connect(ServerPrefix() + file);
            } catch (const DbError& e) {
                if (e.isShutDown())
                    ++refusedAsShutDown;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            other.execute("insert into MAINLIST (ID, ZCODE) values (3, 'SECOND')");
            wrote = true;
            return;
        }
    });
    std::vector<DbError> refusedDuringUnpack;
    const QString kept = RestoreDatabase(dm, "28.11.2025", [&](qint64, qint64) {
        if (unpacking.exchange(true))
            return;
        // The second workstation's tries while the file is being replaced.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Database third;
        try {
            third.connect(ServerPrefix() + file);
            ADD_FAILURE() << "attached while the file is replaced";
        } catch (const DbError& e) {
            refusedDuringUnpack.push_back(e);
        }
    });
    second.join();
    ASSERT_EQ(refusedDuringUnpack.size(), 1u);
    EXPECT_TRUE(refusedDuringUnpack[0].isShutDown())
        << refusedDuringUnpack[0].message().toStdString();
    EXPECT_GT(refusedAsShutDown.load(), 0);
    ASSERT_TRUE(wrote);

    EXPECT_EQ(codes(dm.IBDatabase1), QStringList({"ARCHIVED", "SECOND"}));
    Database old;
    old.connect(ServerPrefix() + kept);
    EXPECT_EQ(codes(old), QStringList({"ARCHIVED", "LATER"}))
        << "nothing written into the kept file";

    const QFileInfo after(file);
    EXPECT_EQ(after.permissions(), before.permissions());
    EXPECT_EQ(after.ownerId(), before.ownerId());
    EXPECT_EQ(after.groupId(), before.groupId());
}

} // namespace
