/*
 * These tests drive RunStartup through a fixture whose RecordingHost writes each main-window call
 * into a shared log, while a ModalDriver adds every modally shown window to the same list. Each
 * test can then check the whole sequence as one joined string. Config keys written before the run
 * choose the path: the first start runs the one-time steps, later starts with the keys already at
 * "1" skip them, and errors in later steps are shown while the run still ends Ready. A separate
 * test shows the real splash outside the driver.
 */
#include "core/base/clock.h"
#include "core/shop/database_archive.h"
#include "core/startup/login_window.h"
#include "core/startup/progress_window.h"
#include "core/startup/splash_window.h"
#include "core/ui/forms.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "startup_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

// The whole start-up sequence on a workstation's first start, and what it does when a later step
// meets a database error.

namespace {

class StartupRun : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        // Server mode with autoconnect and security off needs no login window, and every logged
        // run here begins with the administrator access entry.
        config({{"NetMode", "Server"}, {"AutoconnectServer", "1"}, {"Security", "0"}});
    }
    void TearDown() override {
        // Removes the registration of window 87 so that a progress window registered by one test
        // cannot outlive it.
        Forms::Remove(87);
        WorkFolderTest::TearDown();
    }
    // Windows shown modally go into the same log as the main window's calls.
    ModalDriver driver{[this](QWidget* form) {
        // The splash is logged as "splash" and any other form by its class name, so the expected
        // strings stay short.
        log << (qobject_cast<TFormSplash*>(form) ? "splash" : form->metaObject()->className());
    }};
    QStringList log;
    // Declared after log, so log already exists when host takes its reference to it.
    RecordingHost host{log};
};

TEST_F(StartupRun, FirstStartRunsEveryStepInOrder) {
    // Fixes today at 5 March 2024, which gives the archive name 05.03.2024.zip and the ZDATE
    // checked below.
    const ClockOverride clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    exec("insert into SKLADS (ID, SKLAD) values (1, 'Главный склад')");
    // ZCOUNT 0 triggers the zero-stock warning expected below; 'x.jpg' is what the group
    // conversion rewrites to "Общая#Общая".
    exec("insert into MAINLIST (ID, ZCODE, ZCOUNT, ZNAMEPHOTOS) values (1, 'A1', 0, 'x.jpg')");
    // MaxWindow produces the "maximise" entry; WarningOstatok turns on the zero-stock check.
    config({{"MaxWindow", "1"}, {"WarningOstatok", "1"}});
    // The hook puts "markup" in the log, which places that step between the warehouse list and the
    // maximise call.
    GetStartupHooks().loadMarkup = [this] { log << "markup"; };
    TForm87 progress;
    // Registered as window 87 so the group conversion shows its progress here, where its label and
    // visibility can be read afterwards.
    Forms::Add(87, &progress);

    MessageRecorder rec;
    rec.expectWarning("Внимание!", "Обнаружены нулевые остатки!");
    EXPECT_EQ(RunStartup(host, dm), StartupResult::Ready);

    EXPECT_EQ(log.join('|'), "access:Доступ администратора|splash|layout|refresh|warehouses:"
                             "Главный склад|markup|maximise|nophoto|basket|focus");
    EXPECT_EQ(Session::AccessLevel(), 1);
    // No busy cursor is left over once the start has finished.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(dm.DatabaseName(), "localhost:" + databaseFile());
    // Each one-time step marks its key "1", which is what lets the next test's start skip them
    // all.
    for (const char* key : {"ChangeBD", "sprv", "korzina", "TRASHOD", "LGROUPS2"})
        EXPECT_EQ(ReadConfig(key), "1") << key;
    // One space each (which reads back as empty text, like any value's surrounding spaces).
    QFile ini("config.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    // Rkv1 to Rkv6 are each written as "=", a single space, then CRLF.
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Rkv%1= \r\n").arg(i).toUtf8())) << i;

    // The group conversion ran, after a copy of the database, in the window registered for it.
    EXPECT_TRUE(QFile::exists("Archive/05.03.2024.zip"));
    EXPECT_EQ(progress.Label1->text(), "Выполнено: 100%");
    EXPECT_FALSE(progress.isVisible());
    const auto goods = select("select ZNAMEPHOTOS, ZDATE from MAINLIST");
    ASSERT_EQ(goods.size(), 1u);
    EXPECT_EQ(goods[0]["ZNAMEPHOTOS"].toText(), "Общая#Общая");
    EXPECT_EQ(goods[0]["ZDATE"].toDate(), QDate(2024, 3, 5));
    // The upgrade scripts found their tables in place; the seed row came anyway.
    EXPECT_EQ(select("select * from SPRV").size(), 1u);
}

// All keys are already set and Rkv3 holds a value, so there is no archive copy, no conversion, no
// seed row, and Rkv3 is left as stored.
TEST_F(StartupRun, NothingIsRepeatedOnTheNextStart) {
    config({{"ChangeBD", "1"},
            {"sprv", "1"},
            {"korzina", "1"},
            {"TRASHOD", "1"},
            {"LGROUPS2", "1"},
            {"Rkv3", "ООО Ромашка"}});
    exec("insert into MAINLIST (ID, ZCODE, ZNAMEPHOTOS) values (1, 'A1', 'x.jpg')");
    MessageRecorder rec;
    EXPECT_EQ(RunStartup(host, dm), StartupResult::Ready);
    EXPECT_FALSE(QDir("Archive").exists());
    EXPECT_EQ(select("select ZNAMEPHOTOS from MAINLIST")[0]["ZNAMEPHOTOS"].toText(), "x.jpg");
    EXPECT_TRUE(select("select * from SPRV").empty());
    EXPECT_EQ(ReadConfig("Rkv3"), "ООО Ромашка");
}

TEST_F(StartupRun, LaterStepErrorsAreShownAndTheStartGoesOn) {
    config(
        {{"ChangeBD", "1"}, {"sprv", "1"}, {"korzina", "1"}, {"TRASHOD", "1"}, {"LGROUPS2", "1"}});
    // The two expected errors come in order from the refresh step and the markup hook. Neither
    // stops the run: the log keeps "refresh", shows no "markup" because the hook throws before
    // logging, and goes on to the last steps.
    host.failRefresh = true;
    GetStartupHooks().loadMarkup = [] { throw DbError("Нет таблицы наценок"); };
    MessageRecorder rec;
    rec.expectError("Ошибка запуска", "Таблица недоступна");
    rec.expectError("Ошибка запуска", "Нет таблицы наценок");
    EXPECT_EQ(RunStartup(host, dm), StartupResult::Ready);
    EXPECT_EQ(log.join('|'), "access:Доступ администратора|splash|layout|refresh|warehouses:|"
                             "nophoto|basket|focus");
}

// A database made before stock operations held keys gets their table at start-up.
TEST_F(StartupRun, AnOlderDatabaseGetsTheStockKeys) {
    config(
        {{"ChangeBD", "1"}, {"sprv", "1"}, {"korzina", "1"}, {"TRASHOD", "1"}, {"LGROUPS2", "1"}});
    // Dropping the table stands in for an older database; the start must create it again, and
    // empty.
    exec("drop table STOCK_KEYS");
    MessageRecorder rec;
    EXPECT_EQ(RunStartup(host, dm), StartupResult::Ready);
    EXPECT_TRUE(select("select * from STOCK_KEYS").empty());
}

TEST_F(StartupRun, UsesTheLoginWindowTheProgramMade) {
    config({{"AutoconnectServer", "0"},
            {"ChangeBD", "1"},
            {"sprv", "1"},
            {"korzina", "1"},
            {"TRASHOD", "1"},
            {"LGROUPS2", "1"}});
    // With AutoconnectServer 0 the start shows a login window. This test checks that the one it
    // shows is the instance registered as 29, which the driver confirms by clicking Button1.
    TForm29 login(dm);
    Forms::Add(29, &login);
    QWidget* shown = nullptr;
    ModalDriver loginDriver([&](QWidget* form) {
        if (auto* f = qobject_cast<TForm29*>(form)) {
            shown = f;
            f->Button1->click();
        }
    });
    MessageRecorder rec;
    EXPECT_EQ(RunStartup(host, dm), StartupResult::Ready);
    // The registration goes before the local login window is destroyed.
    Forms::Remove(29);
    EXPECT_EQ(shown, &login);
}

// The real showing, not the driver's: the splash ends its own modal showing.
TEST(Splash, ClosesItselfAfterHalfASecond) {
    // Saves the installed handler and clears it so ShowModal runs a real modal loop; the handler
    // is put back right after.
    const ModalHandler previous = InstalledModalHandler();
    SetModalHandler({});
    TFormSplash splash;
    bool shownModally = false;
    // A zero-delay timer fires inside the modal loop, so it sees the splash while it is being
    // shown.
    QTimer::singleShot(0, &splash, [&] {
        shownModally = QApplication::activeModalWidget() == &splash && splash.isVisible();
    });
    ShowModal(&splash);
    SetModalHandler(previous);
    EXPECT_TRUE(shownModally);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1->isActive());
    EXPECT_FALSE(splash.Image1->pixmap().isNull());
}

} // namespace
