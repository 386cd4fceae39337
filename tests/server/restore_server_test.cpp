#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/database_archive.h"
#include "core/shop/database_restore.h"
#include "loopback_server.h"
#include "startup/startup_fixture.h"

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

} // namespace
