#include "core/startup/startup_steps.h"
#include "holding_program.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "startup_fixture.h"

#include <cerrno>

namespace {

// How each kind of failed connection is told, and whether a client is offered to work alone.
TEST(ConnectionFailure, IsToldSoTheClerkCanActOnIt) {
    struct Case {
        const char* name;
        std::vector<long> codes;
        const char* operation;
        int systemError;
        const char* title;
        const char* advice; // the first line; nullptr: the message of the error itself
        bool autonomous;
    };
    const Case cases[] = {
        {"SecondCopy",
         {335544344, 335545104},
         "lock",
         0,
         "База данных занята",
         "База данных уже открыта другой копией программы на этом компьютере. Работайте в ней "
         "или закройте её и запустите программу снова.",
         false},
        {"MissingFile",
         {335544344, 335544734},
         "open",
         ENOENT,
         "Проверьте настройки подключения!",
         "Файл базы данных не найден. Проверьте путь к базе данных (Path) в config.ini, а на "
         "клиентском месте — в client.ini сервера.",
         false},
        {"ServerSilent",
         {335544721},
         "",
         0,
         "Проверьте настройки подключения!",
         "Сервер базы данных не отвечает. Проверьте, что компьютер-сервер включён, программа "
         "сервера запущена и сеть работает.",
         true},
        {"LoginRefused", {335544472}, "", 0, "Проверьте настройки подключения!", nullptr, false},
        // The server restores the database from an archive: it answers, and the shop's work goes
        // on in that database shortly, not in a database of this workstation's own.
        {"ClosedForARestore",
         {335544528},
         "",
         0,
         "Проверьте настройки подключения!",
         "База данных закрыта на время восстановления из архива или обслуживания. Запустите "
         "программу снова через несколько минут.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineStatus status;
        status.text = "engine text";
        status.codes = c.codes;
        status.firstArgument = QString::fromUtf8(c.operation);
        status.systemError = c.systemError;
        const DbError e(status);
        EXPECT_EQ(ConnectionFailureTitle(e), QString::fromUtf8(c.title));
        const QString text = ConnectionFailureText("shop-pc:/shop/Korvex5.fdb", e);
        EXPECT_TRUE(text.contains("База данных: shop-pc:/shop/Korvex5.fdb")) << text.toStdString();
        if (c.advice)
            EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.advice) + "\n")) << text.toStdString();
        else
            EXPECT_TRUE(text.endsWith("\n\n" + e.message())) << text.toStdString();
        EXPECT_TRUE(text.endsWith("engine text"));
        EXPECT_EQ(OffersAutonomousMode(e), c.autonomous);
    }
}

// A second copy of the program started in the same shop folder: the first holds the database
// through its own embedded engine. The clerk learns that, not that the settings are wrong.
TEST_F(WorkFolderTest, SecondCopyOnTheSameDatabaseSaysSo) {
    config({{"NetMode", "Server"}, {"AutoconnectServer", "1"}, {"Security", "0"}});
    HoldingProgram first;
    if (!first.start(databaseFile()))
        GTEST_SKIP() << "isql-fb is not installed or did not attach";
    QStringList log;
    ModalDriver driver([&](QWidget*) { log << "window"; });
    RecordingHost host(log);
    MessageRecorder rec;
    rec.expectWarning("База данных занята");
    EXPECT_EQ(RunStartup(host, dm), StartupResult::Terminated);
    EXPECT_FALSE(dm.Connected());
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith("База данных уже открыта другой копией программы"))
        << rec.texts()[0].toStdString();
}

} // namespace
