/*
 * These tests cover WorkstationSettings, the set of config.ini keys for one workstation.
 * CheckWorkstationSettings checks the password fields and names the input to send the clerk to,
 * SaveWorkstationSettings writes every key, and ReadWorkstationSettings reads them back. The
 * fixture points the settings folder at a temporary folder, and valid() builds settings that pass
 * the check, which tests then change one field at a time. The tests show that a save is all or
 * nothing: a line that cannot be stored, or a commit hook returning false, leaves config.ini byte
 * for byte as before with no temporary file left.
 */
#include "core/base/settings.h"
#include "core/base/workstation_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class WorkstationSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetSettingsFolder(dir.path());
    }
    void TearDown() override {
        // Clears the hook that the interrupted-save test installs, so later saves in the same run
        // are not stopped by it.
        SetIniCommitHook({});
        SetSettingsFolder(QString());
    }
    QByteArray fileBytes() const {
        // Empty when config.ini cannot be opened, the same as an empty file.
        QFile f(ConfigFileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every flag is false except Security, so the password rules apply. The user and admin
    // passwords differ and each equals its confirmation, which CheckWorkstationSettings accepts.
    static WorkstationSettings valid() {
        WorkstationSettings s;
        s.netMode = "Server";
        for (auto& flag : s.flags)
            flag = false;
        s.flag("Security") = true;
        s.userPassword = s.userConfirmation = "user1";
        s.adminPassword = s.adminConfirmation = "admin1";
        return s;
    }
    QTemporaryDir dir;
};

// One row of the password table: message is the expected text and input is the field the clerk is
// sent to.
struct PasswordCase {
    const char* name;
    const char* user;
    const char* userConfirmation;
    const char* admin;
    const char* adminConfirmation;
    // The "good" row's input is never compared.
    const char* message; // nullptr: accepted
    PasswordInput input;
};

// The first rule that fails is reported. With all four fields empty the user password is named,
// and a user mismatch is reported even though the admin fields are fine.
TEST_F(WorkstationSettingsTest, PasswordsAreCheckedInTheOrderTheClerkIsAsked) {
    const PasswordCase cases[] = {
        {"all empty", "", "", "", "", "Введите пароль пользователя!", PasswordInput::User},
        {"user unconfirmed", "u", "", "a", "a", "Подтвердите пароль пользователя!",
         PasswordInput::UserConfirmation},
        {"admin empty", "u", "u", "", "a", "Введите пароль администратора!", PasswordInput::Admin},
        {"admin unconfirmed", "u", "u", "a", "", "Подтвердите пароль администратора!",
         PasswordInput::AdminConfirmation},
        {"user mismatch", "u", "x", "a", "a", "Пароли пользователя не совпадают!",
         PasswordInput::UserConfirmation},
        {"admin mismatch", "u", "u", "a", "x", "Пароли администратора не совпадают!",
         PasswordInput::AdminConfirmation},
        {"equal", "same", "same", "same", "same",
         "Пароли администратора и пользователя должны быть разными!", PasswordInput::Admin},
        {"good", "u", "u", "a", "a", nullptr, PasswordInput::User},
    };
    for (const PasswordCase& c : cases) {
        WorkstationSettings s = valid();
        s.userPassword = c.user;
        s.userConfirmation = c.userConfirmation;
        s.adminPassword = c.admin;
        s.adminConfirmation = c.adminConfirmation;
        // problem converts to false when the settings are accepted; otherwise it carries message
        // and input.
        const auto problem = CheckWorkstationSettings(s);
        if (!c.message) {
            EXPECT_FALSE(problem) << c.name;
            continue;
        }
        // ASSERT ends the whole test here, since the lines after it would dereference an empty
        // result.
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(problem->message.toStdString(), c.message) << c.name;
        EXPECT_EQ(problem->input, c.input) << c.name;
    }
    // Without logging in by password nothing about the passwords matters.
    WorkstationSettings off = valid();
    off.flag("Security") = false;
    off.userPassword = off.adminPassword = "same";
    off.userConfirmation.clear();
    // With Security off, equal passwords and an empty confirmation are still accepted.
    EXPECT_FALSE(CheckWorkstationSettings(off));
}

TEST_F(WorkstationSettingsTest, UntickedSecurityKeepsTheStoredPasswords) {
    ASSERT_TRUE(WriteConfig("UserPassword", "old-user"));
    ASSERT_TRUE(WriteConfig("AdminPassword", "old-admin"));
    WorkstationSettings s = valid();
    s.flag("Security") = false;
    s.userPassword = s.userConfirmation = "new-user";
    // With Security off the save leaves both stored passwords alone even though new ones were
    // typed, and writes Security as "0".
    ASSERT_TRUE(SaveWorkstationSettings(s));
    EXPECT_EQ(ReadConfig("UserPassword"), "old-user");
    EXPECT_EQ(ReadConfig("AdminPassword"), "old-admin");
    EXPECT_EQ(ReadConfig("Security"), "0");

    s.flag("Security") = true;
    ASSERT_TRUE(SaveWorkstationSettings(s));
    EXPECT_EQ(ReadConfig("UserPassword"), "new-user");
    // Once Security is on, both passwords are written from the settings: the admin one is "admin1"
    // from valid().
    EXPECT_EQ(ReadConfig("AdminPassword"), "admin1");
}

TEST_F(WorkstationSettingsTest, AValueOtherThanZeroOrOneIsWrittenBackAsOneOfThem) {
    ASSERT_TRUE(WriteConfig("ShowPanel", "yes"));
    ASSERT_TRUE(WriteConfig("GraphNull", "1"));
    ASSERT_TRUE(WriteConfig("MaxWindow", "0"));
    WorkstationSettings s = ReadWorkstationSettings();
    // A stored "yes" reads as no value at all, the same as the missing AutoArchive key; only "1"
    // and "0" give a flag.
    EXPECT_FALSE(s.flag("ShowPanel").has_value());
    EXPECT_EQ(s.flag("GraphNull"), true);
    EXPECT_EQ(s.flag("MaxWindow"), false);
    EXPECT_FALSE(s.flag("AutoArchive").has_value()) << "missing key";
    ASSERT_TRUE(SaveWorkstationSettings(s));
    // A flag without a value is saved as "0", so the file afterwards holds only 0 or 1.
    EXPECT_EQ(ReadConfig("ShowPanel"), "0");
    EXPECT_EQ(ReadConfig("GraphNull"), "1");
    EXPECT_EQ(ReadConfig("AutoArchive"), "0");
}

TEST_F(WorkstationSettingsTest, EveryKeyIsWrittenAndReadBack) {
    WorkstationSettings s = valid();
    s.netMode = "Client";
    s.flag("AutoprintChek") = true;
    s.flag("ShowAnalogi") = true;
    s.check1Row = "Магазин автозапчастей";
    s.check2Row = "ул. Примерная, 1";
    s.check3Row = "Спасибо за покупку!";
    s.cennik1Row = "Ценник";
    s.latvianReceipt = true;
    s.shopName = "Veikals";
    s.shopAddress = "Iela 1";
    s.shopRegNumber = "40000000000";
    s.shopPhone = "+371 00000000";
    s.shopPicture = "logo.png";
    ASSERT_TRUE(SaveWorkstationSettings(s));
    const WorkstationSettings back = ReadWorkstationSettings();
    EXPECT_EQ(back.netMode, "Client");
    EXPECT_EQ(back.flags, s.flags);
    EXPECT_EQ(back.userPassword, "user1");
    // The confirmation fields come back holding the stored password.
    EXPECT_EQ(back.adminConfirmation, "admin1");
    EXPECT_EQ(back.check1Row, s.check1Row);
    EXPECT_EQ(back.check2Row, s.check2Row);
    EXPECT_EQ(back.check3Row, s.check3Row);
    EXPECT_EQ(back.cennik1Row, s.cennik1Row);
    EXPECT_TRUE(back.latvianReceipt);
    // latvianReceipt is stored as the text in ReceiptPrintLanguage, not as 0 or 1.
    EXPECT_EQ(ReadConfig("ReceiptPrintLanguage"), "Латвийский") << "the value the printout reads";
    EXPECT_EQ(back.shopName, s.shopName);
    EXPECT_EQ(back.shopAddress, s.shopAddress);
    EXPECT_EQ(back.shopRegNumber, s.shopRegNumber);
    EXPECT_EQ(back.shopPhone, s.shopPhone);
    EXPECT_EQ(back.shopPicture, s.shopPicture);
}

TEST_F(WorkstationSettingsTest, TheReceiptLayoutIsReadAsThePrintoutReadsIt) {
    const struct {
        const char* stored;
        bool latvian;
    } cases[] = {{"Латвийский", true}, {"латвийский", true}, {"LV", true},      {" lv ", true},
                 {"Русский", false},   {"", false},          {"Latvian", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteConfig("ReceiptPrintLanguage", QString::fromUtf8(c.stored)));
        EXPECT_EQ(ReadWorkstationSettings().latvianReceipt, c.latvian) << c.stored;
    }
}

// A crash after the new text is written but before it replaces config.ini: the workstation keeps
// its old settings, every byte of them.
TEST_F(WorkstationSettingsTest, ASaveInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    // Three keys on disk, so the test has a non-trivial file whose bytes must survive.
    ASSERT_TRUE(WriteConfig("NetMode", "Server"));
    ASSERT_TRUE(WriteConfig("Security", "1"));
    ASSERT_TRUE(WriteConfig("UserPassword", "u"));
    const QByteArray before = fileBytes();
    bool reached = false;
    // The hook runs at the commit step; returning false stops the save there, as a crash between
    // writing and replacing would.
    SetIniCommitHook([&reached] {
        reached = true;
        return false;
    });
    WorkstationSettings s = valid();
    s.netMode = "Client";
    EXPECT_FALSE(SaveWorkstationSettings(s));
    EXPECT_TRUE(reached);
    EXPECT_EQ(fileBytes(), before);
    // Hidden files are listed too, so a leftover temporary file of any name would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"config.ini"}))
        << "no temporary file left behind";
}

TEST_F(WorkstationSettingsTest, ALineThatCannotBeStoredWritesNothingAtAll) {
    ASSERT_TRUE(WriteConfig("NetMode", "Server"));
    const QByteArray before = fileBytes();
    WorkstationSettings s = valid();
    s.netMode = "Client";
    // The line break makes check2Row a line that cannot be stored.
    s.check2Row = "two\nlines";
    EXPECT_FALSE(SaveWorkstationSettings(s));
    // The netMode change, which alone could be written, is not on disk either.
    EXPECT_EQ(fileBytes(), before);
}

} // namespace
