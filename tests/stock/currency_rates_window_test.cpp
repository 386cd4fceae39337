/*
 * Tests the currency rates window opened by the main window's SpeedButton12, and the start-up step
 * that loads the markup lists. The fixture registers a TForm96 in Forms under 96, refreshes the
 * main window's command states, and removes the window again before destroying it. In each window
 * test, the button is clicked and a ModalDriver callback checks and edits the window while it is
 * shown modally. The test then reads back the stored rates and the goods grid.
 */
#include "core/db/transaction.h"
#include "core/shop/currency_rate.h"
#include "stock/currency_rates_window.h"
#include "stock/markup_window.h"
#include "windows/main_window_fixture.h"

#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The rates window opened by the main window's "Курс" on the small shop (two "$" rows at 17,5).
class CurrencyRatesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form96 = std::make_unique<TForm96>();
        Forms::Add(96, form96.get());
        // Refreshed only after the window is registered; the first test expects SpeedButton12 to
        // be enabled.
        form->UpdateCommandStates();
    }
    void TearDown() override {
        // Unregistered before the reset, so Forms never keeps a pointer to a destroyed window.
        Forms::Remove(96);
        form96.reset();
        MainWindowTest::TearDown();
    }

    // The price column of the goods grid for one goods row.
    QString ShownPrice(const QString& id) {
        const int row = int(Ids().indexOf(id));
        EXPECT_GE(row, 0) << id.toStdString();
        auto* model = form->DBGrid1->model();
        // A missing id gives -1, which the EXPECT reports; the row is clamped to 0 so the model is
        // never asked for row -1.
        return model->index(row < 0 ? 0 : row, 8).data().toString();
    }

    std::unique_ptr<TForm96> form96;
};

TEST_F(CurrencyRatesTest, ShowsTheRatesAndSavingRepaintsTheGoodsList) {
    ChooseWarehouse("Все склады");
    form->ComboBox1->setEditText("масл");
    form->ComboBox1Change();
    // Row 2 shows 175 at the rate 17,5, which is a base of 10. After the rate 20,55 it must show
    // 10 × 20,55 = 205,5, while row 1 keeps 120 under both rates.
    ASSERT_EQ(ShownPrice("2"), "175");
    ASSERT_EQ(ShownPrice("1"), "120");
    SelectId("3");

    ASSERT_TRUE(form->SpeedButton12->isEnabled());
    ModalDriver driver([&](QWidget* shown) {
        ASSERT_EQ(shown, form96.get());
        EXPECT_EQ(form96->windowTitle(), "Курс валют");
        EXPECT_EQ(form96->Edit1->text(), "17,5");
        EXPECT_EQ(form96->Edit2->text(), "19");
        EXPECT_EQ(form96->SpeedButton1->text(), "Сохранить ");
        EXPECT_EQ(form96->SpeedButton1->toolTip(), "Сохранить курс валют");
        form96->Edit1->clear();
        // Typing goes through the field's input filter: the point becomes a comma and the letter
        // is dropped.
        QTest::keyClicks(form96->Edit1, "20.a55");
        EXPECT_EQ(form96->Edit1->text(), "20,55");
        form96->Edit2->setText("21,3");
        form96->SpeedButton1->click();
    });
    form->SpeedButton12->click();
    ASSERT_EQ(driver.count(), 1u);
    EXPECT_EQ(driver.results().front(), QDialog::Accepted);

    const CurrencyRates rates = ReadCurrencyRates(db);
    EXPECT_EQ(rates.dollar, *Decimal::parse("20,55"));
    EXPECT_EQ(rates.euro, *Decimal::parse("21,3"));
    EXPECT_EQ(ShownPrice("2"), "205,5") << "the open list follows the new rate at once";
    EXPECT_EQ(ShownPrice("1"), "120");
    EXPECT_EQ(form->CurrentGoodsRow().value()["ID"].toText(), "3") << "still on the same row";
}

// Another workstation holds the rates row: the database's text under the caption, the window
// closes anyway and the stored rates stay.
TEST_F(CurrencyRatesTest, AFailedSaveShowsTheDatabaseText) {
    Transaction other(db);
    Query hold(db, "update KURS set DOLLAR = DOLLAR where ID = 1");
    // The uncommitted update in a second transaction holds the KURS row, so the window's save
    // fails. The rollback after the window closes releases the row.
    hold.execute(&other);
    ModalDriver driver([&](QWidget*) {
        MessageRecorder messages;
        messages.expectError("Ошибка сохранения курса валют");
        form96->Edit1->setText("30");
        form96->SpeedButton1->click();
        messages.verify();
    });
    form->SpeedButton12->click();
    other.rollback();
    EXPECT_EQ(driver.results().front(), QDialog::Accepted);
    EXPECT_EQ(ReadCurrencyRates(db).dollar, *Decimal::parse("17,5"));
}

// The start-up's markup step fills the markup window with the stored lists.
TEST_F(CurrencyRatesTest, TheStartUpLoadsTheMarkupLists) {
    db.execute("insert into NACINKAZAKCENA (ID, ZAKCENA, NACINKA) values (1, 1000, 5)");
    db.execute("insert into NACINKAZAKCENA (ID, ZAKCENA, NACINKA) values (2, 500, 10)");
    ASSERT_TRUE(WriteConfig("AutonacenkaMode", "4"));
    ASSERT_TRUE(WriteConfig("RoundPrice", "0"));
    TForm20 form20;
    Forms::Add(20, &form20);
    GetStartupHooks().loadMarkup = [&form20] { form20.LoadMarkup(); };
    ShowStarted();
    GetStartupHooks().loadMarkup = nullptr;
    EXPECT_EQ(form20.ListView3->topLevelItemCount(), 2);
    // With ZAKCENA rows 1000→5 and 500→10, a price of 600 takes the 10 row: 600 + 10% = 660, where
    // 5% would give 630.
    EXPECT_EQ(MarkupPrice("600", "", ""), "660");
    Forms::Remove(20);
    // Both lines undo global state, so later tests start without this window or these lists.
    CurrentMarkupLists() = {};
}

} // namespace
