/*
 * Tests the settings window opened from the main window's settings action. RunSettings asserts
 * that the action is enabled, arms a ModalDriver to work the window, and triggers the action.
 * Values are seeded with WriteConfig or WriteClient and read back with ReadConfig. Each test
 * thereby shows what the window loads, what it saves, and what it refuses to save.
 */
#include "core/windows/settings_window.h"
#include "main_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class SettingsWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Forms::Add(1, form.get());
        settings = std::make_unique<TForm80>();
        Forms::Add(80, settings.get());
        form->UpdateCommandStates();
    }
    void TearDown() override {
        settings.reset();
        MainWindowTest::TearDown();
    }
    // Opens the window from "Сервис" -> "Настройки" and works it.
    void RunSettings(const std::function<void(TForm80&)>& drive) {
        // Asserted first, since triggering a disabled QAction does nothing and the driver would
        // never run.
        ASSERT_TRUE(form->ActionSettings->isEnabled());
        ModalDriver driver([&](QWidget* shown) {
            ASSERT_EQ(shown, settings.get());
            drive(*settings);
        });
        form->ActionSettings->trigger();
    }
    std::unique_ptr<TForm80> settings;
};

TEST_F(SettingsWindowTest, ShowsTheStoredSettingsAndSavesThemWithThePanelAppliedAtOnce) {
    // ShowPanel 0 hides Panel1 once ApplyPanel runs, and Security 0 with a stored UserPassword
    // shows that a changed password is not saved while password login is off.
    for (const auto& [key, value] : {std::pair{"NetMode", "Server"},
                                     {"ShowPanel", "0"},
                                     {"WarningDolgi", "1"},
                                     {"Check1Row", "Магазин"},
                                     {"Security", "0"},
                                     {"UserPassword", "keep"},
                                     {"ReceiptPrintLanguage", "LV"},
                                     {"ShopAddress", "Iela 1"}})
        ASSERT_TRUE(WriteConfig(key, value));
    form->ApplyPanel();
    ASSERT_FALSE(form->Panel1->isVisibleTo(form.get()));
    bool accepted = false;
    RunSettings([&](TForm80& f) {
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        EXPECT_TRUE(f.RadioButtonServer->isChecked());
        EXPECT_TRUE(f.FlagBox("WarningDolgi")->isChecked());
        EXPECT_FALSE(f.FlagBox("ShowPanel")->isChecked());
        EXPECT_EQ(f.EditCheck1Row->text(), "Магазин");
        EXPECT_EQ(f.EditCennik1Row->text(), "Ценник") << "never saved: the window's own text";
        EXPECT_EQ(f.EditUserPassword->echoMode(), QLineEdit::Password);
        f.CheckBoxShowPasswords->setChecked(true);
        EXPECT_EQ(f.EditAdminConfirmation->echoMode(), QLineEdit::Normal);
        f.FlagBox("ShowPanel")->setChecked(true);
        f.EditUserPassword->setText("changed");
        EXPECT_EQ(f.ComboBoxReceiptLayout->currentText(), "Латвийский");
        EXPECT_EQ(f.EditShopAddress->text(), "Iela 1");
        EXPECT_TRUE(f.EditShopName->text().isEmpty());
        // The stored LV is shown as "Латвийский", and choosing index 0 is stored as "Русский".
        f.ComboBoxReceiptLayout->setCurrentIndex(0);
        f.EditShopName->setText("Veikals");
        f.SpeedButtonSave->click();
        accepted = f.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(accepted);
    // Panel1 shows right after saving, with no ApplyPanel call from the test.
    EXPECT_TRUE(form->Panel1->isVisibleTo(form.get()));
    EXPECT_EQ(ReadConfig("ShowPanel"), "1");
    EXPECT_EQ(ReadConfig("Cennik1Row"), "Ценник");
    EXPECT_EQ(ReadConfig("UserPassword"), "keep") << "logging in by password is off";
    EXPECT_EQ(ReadConfig("ReceiptPrintLanguage"), "Русский");
    EXPECT_EQ(ReadConfig("ShopName"), "Veikals");
    EXPECT_EQ(ReadConfig("ShopAddress"), "Iela 1");
}

// Equal admin and user passwords are refused with an error. The window stays open on the security
// page, and the Check2Row edit made at the same time is not written.
TEST_F(SettingsWindowTest, EqualPasswordsAreRefusedOnTheSecurityPage) {
    ASSERT_TRUE(WriteConfig("Check2Row", "before"));
    MessageRecorder rec;
    rec.expectError("Ошибка", "Пароли администратора и пользователя должны быть разными!");
    RunSettings([&](TForm80& f) {
        f.FlagBox("Security")->setChecked(true);
        for (QLineEdit* edit : {f.EditUserPassword, f.EditUserConfirmation, f.EditAdminPassword,
                                f.EditAdminConfirmation})
            edit->setText("same");
        f.EditCheck2Row->setText("after");
        f.SpeedButtonSave->click();
        EXPECT_TRUE(f.isVisible()) << "the window stays for the clerk to mend";
        EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheetSecurity);
        // Focus is checked only while the window is active, since an inactive window reports no
        // focus.
        EXPECT_TRUE(f.EditAdminPassword->hasFocus() || !f.isActiveWindow());
    });
    rec.verify();
    EXPECT_EQ(ReadConfig("Check2Row"), "before") << "nothing saved";
}

// In client mode the auto-archive flag is hidden, and the connection page shows the server and
// database path stored through WriteClient.
TEST_F(SettingsWindowTest, AClientWorkstationHasNoAutoArchiveAndShowsItsServer) {
    ASSERT_TRUE(WriteConfig("NetMode", "Client"));
    ASSERT_TRUE(WriteClient("IP", "192.168.0.10"));
    ASSERT_TRUE(WriteClient("BD", "/srv/shop/Korvex5.fdb"));
    RunSettings([&](TForm80& f) {
        EXPECT_TRUE(f.RadioButtonClient->isChecked());
        EXPECT_FALSE(f.FlagBox("AutoArchive")->isVisibleTo(&f));
        f.PageControl1->setCurrentWidget(f.TabSheetConnection);
        EXPECT_EQ(f.EditServerName->text(), "192.168.0.10");
        EXPECT_EQ(f.EditDatabasePath->text(), "/srv/shop/Korvex5.fdb");
        f.close();
    });
}

} // namespace
