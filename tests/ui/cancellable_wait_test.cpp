// A long statement waited for on a connection of its own: the window keeps painting, the
// "Отмена" window comes only when the wait is long, and the clerk's cancel stops the statement
// in the engine at once.
#include "core/db/query.h"
#include "core/shop/background_ids.h"
#include "core/ui/cancellable_wait.h"
#include "db_fixture.h"
#include "loopback_proxy.h"
#include "modal_driver.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>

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

// A server that takes the connection and never answers (one that hangs): the clerk's "Отмена"
// gives the window back at once, not after the connect timeout, and the search is dropped; the
// window does not wait for the attach either when it lets the search go.
TEST_F(CancellableWaitTest, TheClerkStopsASearchWhoseServerNeverAnswers) {
    LoopbackProxy silent;
    auto run =
        std::make_unique<BackgroundIds>(QString("127.0.0.1/%1:%2").arg(silent.port()).arg(dbPath),
                                        "SYSDBA", "tallowbox", "select ID from MAINLIST", Params{});
    for (int i = 0; i < 500 && silent.accepted() == 0; ++i)
        QThread::msleep(10);
    ASSERT_EQ(silent.accepted(), 1) << "the search is attaching";
    ModalDriver driver(
        [](QWidget* form) { form->findChild<QPushButton*>("CancelButton")->click(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(WaitCancellable(
        nullptr, "Поиск", "Идет поиск товара...", [&] { return run->finished(); },
        [&] { run->cancel(); }, 100));
    EXPECT_LT(clock.elapsed(), 3000) << "the connect timeout is 15 s";
    EXPECT_EQ(driver.count(), 1u);
    EXPECT_TRUE(run->failure());
    EXPECT_FALSE(run->ids());
    clock.restart();
    run.reset();
    EXPECT_LT(clock.elapsed(), 2000);
    // The server goes away: the attach fails and the search's thread ends by itself.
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
