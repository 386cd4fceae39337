// A long statement waited for on a connection of its own: the window keeps painting, the
// "Отмена" window comes only when the wait is long, and the clerk's cancel stops the statement
// in the engine at once.
#include "core/db/query.h"
#include "core/shop/background_ids.h"
#include "core/ui/cancellable_wait.h"
#include "db_fixture.h"
#include "modal_driver.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

namespace {

// Counts far past what a test may take: only a cancel ends it in time.
const char* const LongStatement =
    "execute block returns (ID bigint) as declare i bigint = 0; begin while (i < 4000000000) do "
    "i = i + 1; ID = i; suspend; end";

class CancellableWaitTest : public DbTest {
protected:
    std::unique_ptr<BackgroundIds> Run(const QString& sql) {
        return std::make_unique<BackgroundIds>(dbPath, "SYSDBA", "tallowbox", sql, Params{});
    }
};

TEST_F(CancellableWaitTest, AQuickStatementShowsNoWindow) {
    auto run = Run("select ID from MAINLIST union all select 7 from RDB$DATABASE");
    ModalDriver driver;
    EXPECT_TRUE(WaitCancellable(
        nullptr, "Поиск", "Идет поиск товара...", [&] { return run->finished(); },
        [&] { run->cancel(); }));
    EXPECT_EQ(driver.count(), 0u);
    ASSERT_FALSE(run->failure());
    EXPECT_EQ(*run->ids(), std::vector<qint64>{7});
}

TEST_F(CancellableWaitTest, TheClerkStopsALongStatementAndTheEngineEndsIt) {
    struct Case {
        const char* how;
        std::function<void(QDialog*)> stop;
    } cases[] = {
        {"the button", [](QDialog* w) { w->findChild<QPushButton*>("CancelButton")->click(); }},
        {"Escape", [](QDialog* w) { QTest::keyClick(w, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto run = Run(LongStatement);
        ModalDriver driver([&](QWidget* form) {
            auto* window = qobject_cast<QDialog*>(form);
            ASSERT_TRUE(window);
            EXPECT_EQ(window->objectName(), "CancellableWait");
            EXPECT_EQ(window->windowTitle(), "Поиск");
            c.stop(window);
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(WaitCancellable(
            nullptr, "Поиск", "Идет поиск товара...", [&] { return run->finished(); },
            [&] { run->cancel(); }, 100));
        EXPECT_LT(clock.elapsed(), 10000) << "ended by the cancel, not by counting";
        EXPECT_EQ(driver.count(), 1u);
        EXPECT_TRUE(run->finished());
        ASSERT_TRUE(run->failure());
        EXPECT_FALSE(run->ids());
    }
    // The window's own connection is untouched.
    Query q(db, "select count(*) from MAINLIST");
    EXPECT_TRUE(q.first().has_value());
}

TEST_F(CancellableWaitTest, TheWindowClosesByItselfWhenTheWorkEnds) {
    QElapsedTimer work;
    work.start();
    bool cancelled = false;
    ModalDriver driver([&](QWidget* form) {
        // The clerk only watches.
        while (form->isVisible())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    });
    EXPECT_TRUE(WaitCancellable(
        nullptr, "Поиск", "Идет поиск товара...", [&] { return work.elapsed() > 400; },
        [&] { cancelled = true; }, 100));
    EXPECT_EQ(driver.count(), 1u);
    EXPECT_FALSE(cancelled);
}

} // namespace
