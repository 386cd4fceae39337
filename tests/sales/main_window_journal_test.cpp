/*
 * Registers the window TForm10 under number 10 and stores two sales, one dated 12 and one 11
 * December 2026, with the clock held at 9:00 on 12 December. The button SpeedButton6 and the first
 * item of MenuJournals are each run in turn. Each must show that window modally exactly once, and
 * while it is open dm.IBQuery6 must hold only OC90, the sale dated today.
 */
#include "core/base/clock.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "sales/sales_journal_window.h"
#include "windows/main_window_fixture.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

// The main window's "Журнал" button and "Документы" → "Журнал" → "продаж товара" come alive once
// the sales journal is registered, as app/ registers it, and open it on today's sales.
class MainWindowJournalTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        journal = std::make_unique<TForm10>();
        Forms::Add(10, journal.get());
        form->UpdateCommandStates();
        db.execute("insert into SALES (ID, ZDATE, ZCODE, ZCOUNT) values (1, '2026-12-12', "
                   "'OC90', 1)");
        db.execute("insert into SALES (ID, ZDATE, ZCODE, ZCOUNT) values (2, '2026-12-11', "
                   "'W712', 1)");
    }
    void TearDown() override {
        Forms::Remove(10);
        journal.reset();
        MainWindowTest::TearDown();
    }

    // Fixes today at 12 December 2026, so the W712 sale dated the 11th must stay out of the
    // journal.
    ClockOverride clock{QDateTime(QDate(2026, 12, 12), QTime(9, 0))};
    std::unique_ptr<TForm10> journal;
};

TEST_F(MainWindowJournalTest, TheButtonAndTheMenuItemOpenTheJournal) {
    // QList::value gives nullptr for an empty menu, so the ASSERT stops the test instead of
    // dereferencing nothing.
    QAction* item = form->MenuJournals->actions().value(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "продаж товара");
    const std::function<void()> commands[] = {[&] { form->SpeedButton6->click(); },
                                              [&] { item->trigger(); }};
    for (const auto& command : commands) {
        EXPECT_TRUE(form->SpeedButton6->isEnabled());
        EXPECT_TRUE(item->isEnabled());
        MessageRecorder messages;
        QStringList codes;
        ModalDriver driver([&](QWidget* window) {
            ASSERT_EQ(window, journal.get());
            // Fetches every row first, so fetchedRows counts the whole result before the codes are
            // read.
            dm.IBQuery6->fetchAll();
            for (int row = 0; row < dm.IBQuery6->fetchedRows(); ++row)
                codes << dm.IBQuery6->rowAt(row)["ZCODE"].toText();
        });
        command();
        EXPECT_EQ(driver.count(), 1u);
        // Checked per command, so the button and the menu item must each filter by today.
        EXPECT_EQ(codes, QStringList{"OC90"}) << "today's sales";
    }
}

} // namespace
