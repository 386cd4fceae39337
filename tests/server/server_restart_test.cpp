#include "core/db/query.h"
#include "db_fixture.h"
#include "loopback_server.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Stops and starts the run's server (scripts/fb_server.sh); false when that failed.
bool Server(const char* command) {
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start("bash", {QStringLiteral(KORVEX_SOURCE_DIR "/scripts/fb_server.sh"), command});
    if (!script.waitForFinished(60000)) {
        script.kill();
        return false;
    }
    if (script.exitCode() != 0)
        ADD_FAILURE() << "fb_server.sh " << command << ": " << script.readAll().toStdString();
    return script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

// The server of a shop stops (switched off, restarted by its administrator) while a workstation
// is attached. The command that meets the loss says so in Russian; commands while it is down say
// that no server answers; once it is back the next command attaches again, without restarting
// the program.
//
// It stops the server every other server test uses, so it runs only from its own CTest entry
// (server_restart, run alone), which sets KORVEX_SERVER_RESTART.
TEST(ServerRestart, CommandsFailWhileTheServerIsDownAndWorkAgainOnceItIsBack) {
    if (qEnvironmentVariable("KORVEX_SERVER_RESTART") != "1")
        GTEST_SKIP() << "stops the shared server: run by the CTest entry server_restart";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = ServerPrefix() + CopyTemplateDatabase(dir.path());
    Database db;
    db.connect(target);
    db.execute("insert into SKLADS (ID, SKLAD) values (1, 'Главный склад')");
    Query count(db, "select count(*) as N from SKLADS");
    ASSERT_EQ(count.first().value()["N"].toInt(), 1);

    ASSERT_TRUE(Server("stop"));
    struct Restart {
        ~Restart() { Server("start"); } // the other tests of the run need it, whatever happens
    } restart;

    try {
        count.first();
        ADD_FAILURE() << "read over a stopped server";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith("Потеряна связь с сервером базы данных."))
            << e.message().toStdString();
    }
    try {
        db.execute("insert into SKLADS (ID, SKLAD) values (2, 'Витрина')");
        ADD_FAILURE() << "wrote with no server";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isNetworkFailure()) << e.message().toStdString();
        EXPECT_FALSE(e.isConnectionLost()) << "no connection was made, none was lost";
    }

    ASSERT_TRUE(Server("start"));
    const auto row = count.first();
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["N"].toInt(), 1) << "the write while the server was down stored nothing";
    db.execute("insert into SKLADS (ID, SKLAD) values (2, 'Витрина')");
    EXPECT_EQ(count.first().value()["N"].toInt(), 2);
    EXPECT_FALSE(db.usedEmbeddedFallback());
}

} // namespace
