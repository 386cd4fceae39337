/*
 * Drives the TForm29 login window through ModalDriver: show() opens it modally, runs a callback
 * while it is up and returns the dialog result. Config values set beforehand decide whether a
 * password is asked and which password gives which access level. The tests then check Session's
 * access level and connected flag, dm's connection and the messages caught by MessageRecorder.
 */
#include "core/startup/login_window.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "startup_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class LoginWindow : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        // A successful login is expected to connect under exactly this localhost: name.
        ASSERT_TRUE(WriteConfig("Path", "localhost:" + databaseFile()));
    }
    // Shows the window as the start-up does and lets `drive` work it.
    int show(const std::function<void(TForm29&)>& drive) {
        // The callback runs while the modal window is shown; the cast makes sure that window is
        // the login form before drive gets it.
        ModalDriver driver([&](QWidget* form) {
            auto* login = qobject_cast<TForm29*>(form);
            ASSERT_NE(login, nullptr);
            drive(*login);
        });
        return ShowModal(&form);
    }

    TForm29 form{dm};
};

// The picture is compiled in and must be registered before the window is made; the password
// never shows on screen; the access field only reports.
TEST_F(LoginWindow, PictureShowsPasswordIsMaskedAccessIsReadOnly) {
    EXPECT_FALSE(form.Image1->pixmap().isNull());
    EXPECT_EQ(form.Edit1->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form.Edit2->isReadOnly());
}

TEST_F(LoginWindow, SecuritySwitchesThePasswordInput) {
    config({{"Security", "0"}});
    // With Security 0 the password field is disabled; with Security 1 it is enabled and holds the
    // focus.
    show([](TForm29& f) { EXPECT_FALSE(f.Edit1->isEnabled()); });
    config({{"Security", "1"}});
    show([](TForm29& f) {
        EXPECT_TRUE(f.Edit1->isEnabled());
        EXPECT_EQ(f.focusWidget(), f.Edit1);
    });
}

TEST_F(LoginWindow, WrongPasswordStaysWithFocusInTheInput) {
    config({{"Security", "1"}, {"AdminPassword", "a1"}, {"UserPassword", "u1"}});
    MessageRecorder rec;
    rec.expectError("Ошибка", "Неправильный пароль!");
    const int result = show([](TForm29& f) {
        f.Edit1->setText("zz");
        // Focus is moved to the button first, so the check below shows that the window puts it
        // back into the password field after the error.
        f.Button1->setFocus();
        f.Button1->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.focusWidget(), f.Edit1);
        EXPECT_EQ(f.Edit2->text(), "");
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(Session::Connected());
    EXPECT_FALSE(dm.Connected());
    EXPECT_EQ(Session::AccessLevel(), 0);
}

struct PasswordCase {
    const char* name;
    const char* security;
    const char* admin; // nullptr: not stored
    const char* user;
    const char* typed;
    int level;
    const char* field;
};

// Prints a parameter in gtest output by its case name.
void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << c.name;
}

class LoginPasswords : public LoginWindow, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(LoginPasswords, SetTheAccessLevelAndConnect) {
    const PasswordCase& c = GetParam();
    config({{"Security", c.security}});
    // A nullptr leaves the key out of the config instead of storing it.
    if (c.admin)
        config({{"AdminPassword", c.admin}});
    if (c.user)
        config({{"UserPassword", c.user}});
    MessageRecorder rec;
    const int result = show([&](TForm29& f) {
        f.Edit1->setText(QString::fromUtf8(c.typed));
        f.Button1->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Session::AccessLevel(), c.level);
    EXPECT_EQ(form.Edit2->text(), QString::fromUtf8(c.field));
    EXPECT_TRUE(Session::Connected());
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(dm.DatabaseName(), "localhost:" + databaseFile());
}

// Level 1 is the administrator and 2 the user. Equal passwords give the user. Without security,
// the case where a1 and u1 are stored and nothing is typed keeps level 0 yet still connects.
const PasswordCase PasswordCases[] = {
    {"Administrator", "1", "a1", "u1", "a1", 1, "администратора"},
    {"User", "1", "a1", "u1", "u1", 2, "пользователя"},
    {"EqualPasswordsGiveTheUser", "1", "same", "same", "same", 2, "пользователя"},
    {"NoSecurityEmptyAdminPassword", "0", "", "u1", "", 1, "администратора"},
    {"NoSecurityMatchingNothingKeepsLevelZero", "0", "a1", "u1", "", 0, ""},
    {"NoSecurityNothingStoredGivesTheUser", "0", nullptr, nullptr, "", 2, "пользователя"},
};

INSTANTIATE_TEST_SUITE_P(Login, LoginPasswords, ::testing::ValuesIn(PasswordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginWindow, EnterInThePasswordPressesLogin) {
    config({{"Security", "1"}, {"AdminPassword", "a1"}, {"UserPassword", "u1"}});
    MessageRecorder rec;
    const int result = show([](TForm29& f) {
        QTest::keyClicks(f.Edit1, "a1");
        // Return in the password field acts like the login button.
        QTest::keyClick(f.Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Session::AccessLevel(), 1);
    EXPECT_TRUE(Session::Connected());
}

TEST_F(LoginWindow, ConnectionFailureKeepsTheWindowForAnotherTry) {
    config({{"Security", "0"}});
    // The localhost/1: form of the path makes the first attempt fail.
    ASSERT_TRUE(WriteConfig("Path", "localhost/1:" + databaseFile()));
    MessageRecorder rec;
    rec.expectError("Ошибка подключения");
    const int result = show([&](TForm29& f) {
        f.Button1->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(Session::Connected());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // verify checks that the expected error was shown before the path is corrected.
        rec.verify();

        // A plain path lets a second click in the same window connect.
        ASSERT_TRUE(WriteConfig("Path", databaseFile()));
        f.Button1->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The error shown carries the database's own text, which must not be empty.
    EXPECT_FALSE(rec.messages().front().text.isEmpty()) << "the database's own message";
    EXPECT_TRUE(Session::Connected());
    EXPECT_EQ(dm.DatabaseName(), databaseFile());
}

TEST_F(LoginWindow, ClosedWithoutConnectingLeavesTheFlagOff) {
    config({{"Security", "0"}});
    // Closing the window counts as a rejection and leaves nothing connected.
    const int result = show([](TForm29& f) { f.close(); });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(Session::Connected());
    EXPECT_FALSE(dm.Connected());
}

} // namespace
