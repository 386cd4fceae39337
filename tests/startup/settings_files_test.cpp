#include "core/startup/splash_window.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "startup_fixture.h"

#include <QFile>
#include <QProcess>

// config.ini and client.ini themselves: a settings file that is missing, cannot be read, or
// cannot take what the start-up must write ends the start with a message naming the file, and no
// database is opened that the settings do not name.

namespace {

const char* const Title = "Ошибка настроек";

class SettingsFiles : public WorkFolderTest {
protected:
    QString native(const QString& path) const { return QDir::toNativeSeparators(path); }

    ModalDriver driver{[this](QWidget* form) {
        log << (qobject_cast<TFormSplash*>(form) ? "splash" : form->metaObject()->className());
    }};
    QStringList log;
    RecordingHost host{log};
};

// Read as empty, a lost config.ini would start a workstation that has no role, and the start-up
// used to fill the Rkv keys into a new file of its own.
TEST_F(SettingsFiles, MissingOrUnreadableConfigEndsTheStart) {
    struct Case {
        const char* name;
        bool folderInItsPlace;
        QString text;
    };
    const Case cases[] = {
        {"Missing", false,
         "Не найден файл настроек config.ini в папке " + native(folder) +
             ".\nБез него программа не знает, какую базу данных открыть.\n"
             "Верните файл на место и запустите программу снова."},
        {"Folder", true,
         "Не удаётся прочитать файл настроек config.ini в папке " + native(folder) +
             ".\nПроверьте, что это файл и что он доступен для чтения, и запустите программу "
             "снова."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folderInItsPlace) {
            ASSERT_TRUE(QDir(folder).mkdir("config.ini"));
        }
        MessageRecorder rec;
        rec.expectError(Title, c.text);
        EXPECT_EQ(RunStartup(host, dm), StartupResult::Terminated);
        rec.verify();
        EXPECT_TRUE(log.isEmpty()) << log.join('|').toStdString();
        EXPECT_FALSE(dm.Connected());
        EXPECT_EQ(QFileInfo(folder + "/config.ini").isDir(), c.folderInItsPlace);
        EXPECT_FALSE(QFileInfo::exists(folder + "/client.ini"));
    }
}

// Makes a file unchangeable for the length of a scope. Tests run as root, whom file permissions
// do not stop, so it is the immutable attribute of the Linux file systems (chattr +i); where it
// cannot be set, the test is skipped.
class Immutable {
public:
    explicit Immutable(const QString& file) : file_(file) {
        set_ = QProcess::execute("chattr", {"+i", file_}) == 0;
        if (set_) {
            QFile probe(file_);
            works_ = !probe.open(QIODevice::Append);
        }
    }
    ~Immutable() {
        if (set_)
            QProcess::execute("chattr", {"-i", file_});
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool works() const { return works_; }

private:
    QString file_;
    bool set_ = false;
    bool works_ = false;
};

struct UnwritableCase {
    const char* name;
    const char* netMode = "Server";
    const char* configPath = "{OTHER}"; // Path in config.ini before the start
    const char* clientPath = nullptr;   // Path in client.ini before the start; nullptr: absent
    bool rkvFilled = true;
    const char* unwritable = "config.ini";
    bool autonomous = false; // the server cannot be reached and the clerk answers "Да"
    bool ready = false;
    const char* log = "";
};

void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.name;
}

const UnwritableCase UnwritableCases[] = {
    // Path of an earlier folder would open another shop's database.
    {.name = "ServerPathOfAnotherFolder"},
    // Nothing needs writing: the file may stay as it is.
    {.name = "ServerPathAlreadyRight",
     .configPath = "localhost:{D}/Korvex5.fdb",
     .ready = true,
     .log = "access:Доступ администратора|splash|layout|refresh|warehouses:|nophoto|basket|focus"},
    {.name = "EmptyRkv", .configPath = "localhost:{D}/Korvex5.fdb", .rkvFilled = false},
    // The server published a new path; the old one would open the former server's database.
    {.name = "ClientNewServerPath", .netMode = "Client", .clientPath = "{D}/Korvex5.fdb"},
    // Clients would go on opening the database the server had before.
    {.name = "ServerCannotPublish",
     .configPath = "localhost:{D}/Korvex5.fdb",
     .clientPath = "shop-pc:/old/Korvex5.fdb",
     .unwritable = "client.ini"},
    // Working alone without saying so would ask the same question at every start.
    {.name = "AutonomousSwitchNotSaved",
     .netMode = "Client",
     .configPath = "localhost/1:{D}/Korvex5.fdb",
     .clientPath = "localhost/1:{D}/Korvex5.fdb",
     .autonomous = true,
     .log = "access:Доступ администратора"},
};

class UnwritableSettings : public SettingsFiles,
                           public ::testing::WithParamInterface<UnwritableCase> {
protected:
    QString fill(const char* pattern) const {
        QString s = QString::fromUtf8(pattern);
        s.replace("{OTHER}", folder + "/other/Korvex5.fdb");
        s.replace("{D}", folder);
        return s;
    }
};

TEST_P(UnwritableSettings, EndTheStartWithoutOpeningADatabaseTheSettingsDoNotName) {
    const UnwritableCase& c = GetParam();
    ASSERT_TRUE(QDir(folder).mkdir("other"));
    CopyTemplateDatabase(folder + "/other");
    automaticStart(c.netMode);
    ASSERT_TRUE(WriteConfig("Path", fill(c.configPath)));
    if (c.rkvFilled) {
        for (int i = 1; i <= 6; ++i)
            ASSERT_TRUE(WriteConfig(QStringLiteral("Rkv%1").arg(i), "x"));
    }
    if (c.clientPath) {
        ASSERT_TRUE(WriteClient("Path", fill(c.clientPath)));
    }
    const QString unwritable = folder + "/" + c.unwritable;
    if (!QFile::exists(unwritable)) {
        QFile make(unwritable);
        ASSERT_TRUE(make.open(QIODevice::WriteOnly));
    }
    QFile file(unwritable);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    const Immutable lock(unwritable);
    if (!lock.works())
        GTEST_SKIP() << "no immutable files here (chattr +i)";

    MessageRecorder rec;
    if (c.autonomous)
        rec.answer("Сетевое соединение", "Нет связи с сервером. Включить автономный режим?", true);
    if (!c.ready)
        rec.expectError(Title, "Не удаётся записать файл настроек " + QString(c.unwritable) +
                                   " в папке " + native(folder) +
                                   ".\nБез записи настроек программа открыла бы не ту базу "
                                   "данных.\nРазрешите запись в этот файл и запустите программу "
                                   "снова.");

    EXPECT_EQ(RunStartup(host, dm), c.ready ? StartupResult::Ready : StartupResult::Terminated);

    rec.verify();
    EXPECT_EQ(log.join('|'), c.log);
    EXPECT_EQ(dm.Connected(), c.ready);
    EXPECT_EQ(Session::Connected(), c.ready);
    if (c.ready) {
        EXPECT_EQ(dm.DatabaseName(), "localhost:" + databaseFile());
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

INSTANTIATE_TEST_SUITE_P(Startup, UnwritableSettings, ::testing::ValuesIn(UnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
