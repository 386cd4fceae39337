#include "core/base/clock.h"
#include "core/startup/database_check.h"
#include "core/startup/login_window.h"
#include "core/startup/splash_window.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "startup_fixture.h"

#include <QFile>
#include <QPushButton>
#include <cerrno>

// A database file the engine cannot read: a copy cut short, a file that is no database. The
// start ends with one message that names the file and says where the good copies are, and no
// archive copy is made of it in this run, at start or at exit.

namespace {

enum class Damage {
    CutToHalf,     // attaches; the first reads meet pages past the end
    CutToTwoPages, // the attachment itself reads past the end
    Empty,
    SettingsText, // something else saved under the database's name
    ZeroedHeader, // the right length, but no database header
};

enum class Way {
    Automatic,       // a server workstation that connects at once
    Login,           // the same through the login window
    ClientsServer,   // a client whose server's file is the damaged one
    AutonomousLocal, // a client that cannot reach its server and goes on with the local file
};

struct DamageCase {
    const char* name;
    Damage damage;
    Way way = Way::Automatic;
    const char* log = "access:Доступ администратора";
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

const DamageCase DamageCases[] = {
    {"CutToHalf", Damage::CutToHalf},
    {"CutToTwoPages", Damage::CutToTwoPages},
    {"Empty", Damage::Empty},
    {"SettingsText", Damage::SettingsText},
    {"ZeroedHeader", Damage::ZeroedHeader},
    // No passwords stored: the empty text is the user's.
    {"CutToHalfThroughLogin", Damage::CutToHalf, Way::Login, "login|access:Доступ пользователя"},
    {"CutToTwoPagesThroughLogin", Damage::CutToTwoPages, Way::Login, "login"},
    {"ClientsServerCutToTwoPages", Damage::CutToTwoPages, Way::ClientsServer},
    {"AutonomousCutToHalf", Damage::CutToHalf, Way::AutonomousLocal},
    {"AutonomousZeroedHeader", Damage::ZeroedHeader, Way::AutonomousLocal},
};

const QByteArray GoodArchive = "the good copy made this morning";

class UnreadableDatabase : public WorkFolderTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    void damage(Damage how) {
        QFile file(databaseFile());
        const qint64 size = file.size();
        switch (how) {
        case Damage::CutToHalf:
            ASSERT_TRUE(file.resize(size / 2));
            break;
        case Damage::CutToTwoPages:
            ASSERT_TRUE(file.resize(2 * 8192));
            break;
        case Damage::Empty:
            ASSERT_TRUE(file.resize(0));
            break;
        case Damage::SettingsText:
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("[Main]\r\nNetMode=Server\r\n");
            break;
        case Damage::ZeroedHeader:
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.write(QByteArray(8192, '\0'));
            break;
        }
    }

    ClockOverride clock{QDateTime(QDate(2025, 6, 2), QTime(9, 0))};
};

TEST_P(UnreadableDatabase, EndsTheStartWithOneMessageAndIsNeverArchived) {
    const DamageCase& c = GetParam();
    // A first start: the group conversion, which copies the file first, is still to come.
    config({{"NetMode", c.way == Way::Automatic || c.way == Way::Login ? "Server" : "Client"},
            {"AutoconnectServer", c.way == Way::Login ? "0" : "1"},
            {"Security", "0"},
            {"AutoArchive", "1"}});
    if (c.way == Way::ClientsServer) {
        ASSERT_TRUE(WriteClient("Path", databaseFile()));
    }
    if (c.way == Way::AutonomousLocal) {
        ASSERT_TRUE(WriteClient("Path", "localhost/1:" + databaseFile()));
    }
    ASSERT_TRUE(QDir(folder).mkdir("Archive"));
    {
        QFile archive(ArchiveFileName(Today()));
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
        archive.write(GoodArchive);
    }
    damage(c.damage);

    MessageRecorder rec;
    if (c.way == Way::AutonomousLocal)
        rec.answer("Сетевое соединение", "Нет связи с сервером. Включить автономный режим?", true);
    rec.expectError("Ошибка базы данных");
    QStringList log;
    ModalDriver driver([&](QWidget* form) {
        if (auto* login = qobject_cast<TForm29*>(form)) {
            log << "login";
            login->Button1->click();
            return;
        }
        log << form->metaObject()->className();
    });
    RecordingHost host(log);

    EXPECT_EQ(RunStartup(host, dm), StartupResult::Terminated);

    rec.verify();
    ASSERT_EQ(rec.messages().size(), c.way == Way::AutonomousLocal ? 2u : 1u);
    const QString text = rec.messages().back().text;
    const QString expected = "Не удаётся прочитать базу данных " +
                             QDir::toNativeSeparators(databaseFile()) +
                             ". Файл повреждён или это не база данных программы. Восстановите её "
                             "из архива (папка Archive).\n\n";
    EXPECT_TRUE(text.startsWith(expected)) << text.toStdString();
    EXPECT_GT(text.size(), expected.size()) << "the engine's own text below";
    EXPECT_EQ(log.join('|'), c.log);
    EXPECT_FALSE(dm.Connected());
    EXPECT_FALSE(Session::Connected());
    EXPECT_TRUE(DatabaseUnreadable());
    EXPECT_EQ(ReadConfig("ChangeBD"), "");
    EXPECT_EQ(ReadConfig("NetMode"),
              c.way == Way::Automatic || c.way == Way::Login ? "Server" : "Client");

    // The exit of this run makes no copy either, not even when the session ends unattended.
    config({{"NetMode", "Server"}});
    EXPECT_TRUE(RunShutdown(dm, ShutdownKind::SessionEnd));
    QFile archive(ArchiveFileName(Today()));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    EXPECT_EQ(archive.readAll(), GoodArchive);
    EXPECT_EQ(QDir("Archive").entryList(QDir::Files | QDir::Hidden),
              QStringList({"02.06.2025.zip"}));
    EXPECT_THROW(ArchiveDatabase(dm), ArchiveError);
}

INSTANTIATE_TEST_SUITE_P(Startup, UnreadableDatabase, ::testing::ValuesIn(DamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged page may lie anywhere, so a later step of the start-up that meets one ends the start
// the same way, instead of an engine message per step over an empty window.
TEST_F(WorkFolderTest, LaterStepThatCannotReadEndsTheStart) {
    automaticStart();
    QStringList log;
    ModalDriver driver([&](QWidget*) { log << "splash"; });
    RecordingHost host(log);
    EngineStatus cut;
    cut.text = "I/O error during \"read\" operation for file \"Korvex5.fdb\"\n"
               "-File size is less than expected";
    cut.codes = {335544344};
    cut.firstArgument = "read";
    host.refreshError = DbError(cut);
    MessageRecorder rec;
    rec.expectError("Ошибка базы данных");
    EXPECT_EQ(RunStartup(host, dm), StartupResult::Terminated);
    EXPECT_EQ(log.join('|'), "access:Доступ администратора|splash|layout|refresh");
    EXPECT_FALSE(dm.Connected());
    EXPECT_TRUE(DatabaseUnreadable());
}

// What counts as a file that cannot be read, and what is some other failure with its own message.
TEST(IsUnreadableDatabase, TellsADamagedFileFromOtherFailures) {
    struct Case {
        const char* text;
        long code;
        bool unreadable;
        const char* operation = ""; // of an I/O error
        int systemError = 0;
    };
    const Case cases[] = {
        {"file /shop/Korvex5.fdb is not a valid database", 335544323, true},
        {"database file appears corrupt ()", 335544335, true},
        {"unsupported on-disk structure for file /shop/Korvex5.fdb; found 11.2, support 12.0",
         335544379, true},
        {"page 150 is of wrong type (expected data, found index B-tree)", 335544405, true},
        {"Missing crypt plugin, but page appears encrypted", 335545043, true},
        {"I/O error during \"read\" operation for file \"/shop/Korvex5.fdb\"\n"
         "-File size is less than expected",
         335544344, true, "read"},
        // Missing, or held by another engine: the file is not what is wrong.
        {"I/O error during \"open\" operation for file \"/shop/Korvex5.fdb\"\n"
         "-Error while trying to open file\n-No such file or directory",
         335544344, false, "open", ENOENT},
        {"Unable to complete network request to host \"shop-pc\".", 335544721, false},
        {"Your user name and password are not defined.", 335544472, false},
        {"lock conflict on no wait transaction", 335544345, false},
        {"Table unknown\n-KORZINA", 335544569, false},
        {"Нет соединения с базой данных", 0, false},
    };
    for (const Case& c : cases) {
        EngineStatus status;
        status.text = QString::fromUtf8(c.text);
        if (c.code != 0)
            status.codes = {c.code};
        status.firstArgument = QString::fromUtf8(c.operation);
        status.systemError = c.systemError;
        EXPECT_EQ(IsUnreadableDatabase(DbError(status)), c.unreadable) << c.text;
    }
}

TEST(UnreadableDatabaseText, NamesTheFileOfTheConnection) {
    const DbError e("file is not a valid database", 335544323);
    const QString tail = ". Файл повреждён или это не база данных программы. Восстановите её из "
                         "архива (папка Archive).\n\nfile is not a valid database";
    EXPECT_EQ(UnreadableDatabaseText("localhost:/shop/Korvex5.fdb", e),
              "Не удаётся прочитать базу данных " + QDir::toNativeSeparators("/shop/Korvex5.fdb") +
                  tail);
    EXPECT_EQ(UnreadableDatabaseText("localhost/3051:/shop/Korvex5.fdb", e),
              "Не удаётся прочитать базу данных " + QDir::toNativeSeparators("/shop/Korvex5.fdb") +
                  tail);
    // Another computer's file is named as the connection reaches it.
    EXPECT_EQ(UnreadableDatabaseText("shop-pc:/shop/Korvex5.fdb", e),
              "Не удаётся прочитать базу данных shop-pc:/shop/Korvex5.fdb" + tail);
}

} // namespace
