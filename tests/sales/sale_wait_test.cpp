// A sale that waits for the database (here for a goods row another workstation holds) keeps the
// window alive: after a second the clerk gets "Отмена", which stops the statement in the engine;
// nothing is stored and the sale window stays open for another try.
#include "core/base/clock.h"
#include "sales/sale_window.h"
#include "tests/windows/main_window_fixture.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QToolButton>

namespace {

class SaleWaitTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Forms::Add(1, form.get());
        sale = std::make_unique<TForm5>();
        Forms::Add(5, sale.get());
        form->UpdateCommandStates();
        form->GoodsListCommand();
    }
    void TearDown() override {
        sale.reset();
        MainWindowTest::TearDown();
    }

    QString StockOf(int id) {
        Query q(db, "select ZCOUNT from MAINLIST where ID = :id");
        q.setParam("id", id);
        return q.first().value()[0].toText();
    }

    std::unique_ptr<TForm5> sale;
    ClockOverride clock{QDateTime(QDate(2026, 12, 12), QTime(10, 30, 0))};
};

TEST_F(SaleWaitTest, TheClerkCancelsASaleThatWaitsAndNothingIsStored) {
    Database other;
    other.connect(dbPath);
    Transaction holding(other);
    Query hold(other, "update MAINLIST set ZPRIMECHANIE = 'правка' where ID = 1");
    hold.execute(&holding);
    dm.IBDatabase1.setStockLockTimeout(60);

    MessageRecorder messages;
    messages.expectInfo("Информация", "Отменено: ничего не записано.");
    QElapsedTimer clock;
    bool waited = false;
    bool stillOpen = false;
    SelectId("1");
    ModalDriver driver([&](QWidget* window) {
        if (window == sale.get()) {
            clock.start();
            QTest::mouseClick(sale->SpeedButton1, Qt::LeftButton);
            stillOpen = sale->isVisible();
            return;
        }
        // The wait: the sale has found the row held and waits for it.
        ASSERT_EQ(window->objectName(), "CancellableWait");
        EXPECT_EQ(window->windowTitle(), "Продажа");
        EXPECT_GE(clock.elapsed(), 900);
        waited = true;
        QTest::mouseClick(window->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    });
    form->SpeedButton4->click();
    EXPECT_TRUE(waited);
    EXPECT_TRUE(stillOpen) << "the sale window stays for another try";
    EXPECT_LT(clock.elapsed(), 10000) << "stopped by the cancel, not by the lock timeout";
    holding.rollback();
    EXPECT_EQ(StockOf(1), "5");
    EXPECT_EQ(Query(db, "select count(*) from SALES").first().value()[0].toInt(), 0);
}

} // namespace
