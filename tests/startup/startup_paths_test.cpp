#include "core/base/computer_name.h"
#include "core/startup/login_window.h"
#include "core/startup/splash_window.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "startup_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <vector>

// Which window appears, which messages, which database is opened and what the settings files
// hold afterwards, for each way a workstation can be set up to start.

namespace {

enum class Login { NotShown, Enter, Close, FailThenClose };
enum class Msg { AutonomousYes, AutonomousNo, ConnectionWarning, LoginFailed };

// Each case names only what differs from a server workstation that connects at once.
struct PathCase {
    const char* name;
    const char* netMode = "Server";   // nullptr: key absent
    const char* autoconnect = "1";    // AutoconnectServer; nullptr: absent
    const char* security = "0";       // nullptr: absent
    const char* clientPath = nullptr; // Path of client.ini before the start; nullptr: absent
    const char* configPath = nullptr; // Path of config.ini before the start; nullptr: absent
    bool noDatabase = false;          // no Korvex5.fdb in the current directory
    bool passwords = true;            // AdminPassword "a", UserPassword "u"; else none stored
    Login login = Login::NotShown;
    std::vector<Msg> messages = {};
    const char* messageFragment = nullptr; // a text the last message must contain
    bool ready = true;
    const char* connection = "localhost:{D}/Korvex5.fdb"; // DatabaseName() when ready
    const char* pathAfter = "localhost:{D}/Korvex5.fdb";  // Path of config.ini afterwards
    const char* netModeAfter = "Server";
    bool publishes = true; // client.ini written for the clients of this server
    const char* log = "access:Доступ администратора|{READY}";
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const ReadyTail =
    "splash|layout|refresh|warehouses:Главный склад,Склад 2|nophoto|basket|focus";
const char* const Unreachable = "localhost/1:{D}/Korvex5.fdb"; // port 1 refuses at once
// The database of another shop's folder, left in Path by an earlier start.
const char* const OtherShop = "{D}/other/Korvex5.fdb";

const std::vector<PathCase> Cases = {
    {.name = "ServerConnectsAtOnce"},
    {.name = "ServerLoginWithoutPassword",
     .autoconnect = "0",
     .login = Login::Enter,
     .log = "login|access:Доступ администратора|{READY}"},
    {.name = "ServerLoginNoStoredPasswordsGivesUser",
     .autoconnect = "0",
     .passwords = false,
     .login = Login::Enter,
     .log = "login|access:Доступ пользователя|splash|layout|refresh|warehouses:Главный "
            "склад,Склад 2|nocard|nophoto|basket|focus"},
    {.name = "ServerLoginWithPassword",
     .security = "1",
     .login = Login::Enter,
     .log = "login|access:Доступ администратора|{READY}"},
    {.name = "OddAutoconnectWithSecurityShowsLogin",
     .autoconnect = "x",
     .security = "1",
     .login = Login::Enter,
     .log = "login|access:Доступ администратора|{READY}"},
    {.name = "LoginClosedEndsTheProgram",
     .autoconnect = "0",
     .login = Login::Close,
     .ready = false,
     .log = "login"},
    {.name = "LoginFailureKeepsTheWindowUntilClosed",
     .netMode = "Client",
     .autoconnect = "0",
     .clientPath = Unreachable,
     .login = Login::FailThenClose,
     .messages = {Msg::LoginFailed},
     .ready = false,
     .pathAfter = Unreachable,
     .netModeAfter = "Client",
     .publishes = false,
     .log = "login"},
    {.name = "ClientReachesItsServer",
     .netMode = "Client",
     .clientPath = "{D}/Korvex5.fdb",
     .connection = "{D}/Korvex5.fdb",
     .pathAfter = "{D}/Korvex5.fdb",
     .netModeAfter = "Client",
     .publishes = false},
    {.name = "ClientUnreachableGoesAutonomous",
     .netMode = "Client",
     .clientPath = Unreachable,
     .messages = {Msg::AutonomousYes},
     .pathAfter = Unreachable,
     .publishes = false},
    {.name = "ClientUnreachableRefused",
     .netMode = "Client",
     .clientPath = Unreachable,
     .messages = {Msg::AutonomousNo},
     .ready = false,
     .pathAfter = Unreachable,
     .netModeAfter = "Client",
     .publishes = false,
     .log = "access:Доступ администратора"},
    // A path that names no file is no network failure: working alone would not help, so the
    // clerk is told what to check instead of being offered the autonomous mode.
    {.name = "ClientWithoutPublishedPath",
     .netMode = "Client",
     .configPath = "old",
     .messages = {Msg::ConnectionWarning},
     .ready = false,
     .pathAfter = "",
     .netModeAfter = "Client",
     .publishes = false,
     .log = "access:Доступ администратора"},
    // Still a client: a server without a database of its own would fail the same way at every
    // start and never look for its server again.
    {.name = "ClientAutonomousWithoutLocalFile",
     .netMode = "Client",
     .clientPath = Unreachable,
     .noDatabase = true,
     .messages = {Msg::AutonomousYes, Msg::ConnectionWarning},
     .ready = false,
     .pathAfter = Unreachable,
     .netModeAfter = "Client",
     .publishes = false,
     .log = "access:Доступ администратора"},
    {.name = "ServerWithoutFile",
     .noDatabase = true,
     .messages = {Msg::ConnectionWarning},
     .ready = false,
     .log = "access:Доступ администратора"},
    // Settings that name no start case end the start before anything is written.
    {.name = "NoStartSettingsNamesBoth",
     .autoconnect = nullptr,
     .security = nullptr,
     .messages = {Msg::ConnectionWarning},
     .messageFragment = "AutoconnectServer = \"\" (допустимые значения: \"0\" или \"1\")\n"
                        "Security = \"\" (допустимые значения: \"0\" или \"1\")\n",
     .ready = false,
     .pathAfter = "",
     .publishes = false,
     .log = ""},
    {.name = "AutoconnectWithoutSecurityNamesSecurity",
     .security = "2",
     .messages = {Msg::ConnectionWarning},
     .messageFragment = "config.ini:\nSecurity = \"2\" (допустимые значения: \"0\" или \"1\")\n"
                        "Исправьте",
     .ready = false,
     .pathAfter = "",
     .publishes = false,
     .log = ""},
    // The role decides which database opens. Any NetMode but "Server" and "Client" would open
    // whatever Path was left from before (here another shop's database) without a word, so it is
    // refused like the other start settings, before anything is written or opened.
    {.name = "NetModeAbsent",
     .netMode = nullptr,
     .configPath = OtherShop,
     .messages = {Msg::ConnectionWarning},
     .messageFragment = "NetMode = \"\"",
     .ready = false,
     .pathAfter = OtherShop,
     .netModeAfter = "",
     .publishes = false,
     .log = ""},
    {.name = "NetModeEmpty",
     .netMode = "",
     .configPath = OtherShop,
     .messages = {Msg::ConnectionWarning},
     .messageFragment = "NetMode = \"\"",
     .ready = false,
     .pathAfter = OtherShop,
     .netModeAfter = "",
     .publishes = false,
     .log = ""},
    {.name = "NetModeLowerCase",
     .netMode = "server",
     .configPath = OtherShop,
     .messages = {Msg::ConnectionWarning},
     .messageFragment = "config.ini:\nNetMode = \"server\" (допустимые значения: \"Server\" или "
                        "\"Client\")\nИсправьте",
     .ready = false,
     .pathAfter = OtherShop,
     .netModeAfter = "server",
     .publishes = false,
     .log = ""},
    {.name = "NetModeInRussian",
     .netMode = "Сервер",
     .configPath = OtherShop,
     .messages = {Msg::ConnectionWarning},
     .messageFragment = "NetMode = \"Сервер\"",
     .ready = false,
     .pathAfter = OtherShop,
     .netModeAfter = "Сервер",
     .publishes = false,
     .log = ""},
    {.name = "NetModeClientLowerCase",
     .netMode = "client",
     .clientPath = "{D}/Korvex5.fdb",
     .configPath = OtherShop,
     .messages = {Msg::ConnectionWarning},
     .messageFragment = "NetMode = \"client\"",
     .ready = false,
     .pathAfter = OtherShop,
     .netModeAfter = "client",
     .publishes = false,
     .log = ""},
    // Named together with the other wrong key, so one correction is enough.
    {.name = "NetModeAndSecurity",
     .netMode = "Srv",
     .security = "x",
     .configPath = OtherShop,
     .messages = {Msg::ConnectionWarning},
     .messageFragment = "NetMode = \"Srv\" (допустимые значения: \"Server\" или "
                        "\"Client\")\nSecurity = \"x\" (допустимые значения: \"0\" или \"1\")\n",
     .ready = false,
     .pathAfter = OtherShop,
     .netModeAfter = "Srv",
     .publishes = false,
     .log = ""},
};

class StartupPaths : public WorkFolderTest, public ::testing::WithParamInterface<PathCase> {
protected:
    QString fill(const char* pattern) const {
        QString s = QString::fromUtf8(pattern);
        s.replace("{READY}", QString::fromUtf8(ReadyTail));
        s.replace("{D}", folder);
        s.replace("{PC}", ComputerName());
        return s;
    }
};

TEST_P(StartupPaths, ConnectsAsSetUp) {
    const PathCase& c = GetParam();
    exec("insert into SKLADS (ID, SKLAD) values (1, 'Главный склад')");
    exec("insert into SKLADS (ID, SKLAD) values (2, 'Склад 2')");
    if (c.noDatabase) {
        ASSERT_TRUE(QFile::remove(databaseFile()));
    }
    if (c.configPath == OtherShop) {
        ASSERT_TRUE(QDir(folder).mkdir("other"));
        CopyTemplateDatabase(folder + "/other");
    }
    // The one-time upgrades have their own tests.
    config(
        {{"ChangeBD", "1"}, {"sprv", "1"}, {"korzina", "1"}, {"TRASHOD", "1"}, {"LGROUPS2", "1"}});
    if (c.netMode)
        config({{"NetMode", c.netMode}});
    if (c.autoconnect)
        config({{"AutoconnectServer", c.autoconnect}});
    if (c.security)
        config({{"Security", c.security}});
    if (c.passwords)
        config({{"AdminPassword", "a"}, {"UserPassword", "u"}});
    if (c.configPath) {
        ASSERT_TRUE(WriteConfig("Path", fill(c.configPath)));
    }
    if (c.clientPath) {
        ASSERT_TRUE(WriteClient("Path", fill(c.clientPath)));
    }

    MessageRecorder rec;
    for (Msg m : c.messages) {
        switch (m) {
        case Msg::AutonomousYes:
        case Msg::AutonomousNo:
            rec.answer("Сетевое соединение", "Нет связи с сервером. Включить автономный режим?",
                       m == Msg::AutonomousYes, MessageRecorder::Default::No);
            break;
        case Msg::ConnectionWarning:
            rec.expectWarning("Проверьте настройки подключения!");
            break;
        case Msg::LoginFailed:
            rec.expectError("Ошибка подключения");
            break;
        }
    }

    QStringList log;
    ModalDriver driver([&](QWidget* form) {
        if (auto* login = qobject_cast<TForm29*>(form)) {
            log << "login";
            if (c.login == Login::Enter) {
                if (login->Edit1->isEnabled())
                    login->Edit1->setText("a");
                login->Button1->click();
            } else if (c.login == Login::FailThenClose) {
                login->Button1->click();
                EXPECT_TRUE(login->isVisible()) << "the login window stays for another try";
                login->close();
            } else {
                EXPECT_NE(c.login, Login::NotShown);
                login->close();
            }
            return;
        }
        if (auto* splash = qobject_cast<TFormSplash*>(form)) {
            log << "splash";
            EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
            EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_TRUE(splash->Timer1->isActive());
            EXPECT_EQ(splash->Timer1->interval(), 500);
            return;
        }
        ADD_FAILURE() << "unexpected window " << form->metaObject()->className();
    });
    RecordingHost host(log);

    const StartupResult result = RunStartup(host, dm);

    EXPECT_EQ(result, c.ready ? StartupResult::Ready : StartupResult::Terminated);
    EXPECT_EQ(log.join('|'), fill(c.log));
    EXPECT_EQ(Session::Connected(), c.ready);
    EXPECT_EQ(dm.Connected(), c.ready);
    if (c.ready) {
        EXPECT_EQ(dm.DatabaseName(), fill(c.connection));
    }
    rec.verify();
    if (c.messageFragment) {
        ASSERT_FALSE(rec.messages().empty());
        EXPECT_TRUE(rec.messages().back().text.contains(QString::fromUtf8(c.messageFragment)))
            << rec.messages().back().text.toStdString();
    }

    EXPECT_EQ(ReadConfig("Path"), fill(c.pathAfter));
    EXPECT_EQ(ReadConfig("NetMode"), QString::fromUtf8(c.netModeAfter));
    if (c.publishes) {
        EXPECT_EQ(ReadClient("Path"), fill("{PC}:{D}/Korvex5.fdb"));
        EXPECT_EQ(ReadClient("IP"), ComputerName());
        EXPECT_EQ(ReadClient("BD"), fill("{D}/Korvex5.fdb"));
    } else {
        EXPECT_EQ(ReadClient("Path"), c.clientPath ? fill(c.clientPath) : QString());
        EXPECT_EQ(ReadClient("IP"), QString());
        EXPECT_EQ(ReadClient("BD"), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Startup, StartupPaths, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
