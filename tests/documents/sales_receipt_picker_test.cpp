/*
 * Tests the goods picker window as the sales receipt window opens it, from its search button or a
 * grid double-click. SetUp adds two goods, one in stock and one with a zero count, and registers a
 * picker as window 17; TearDown unregisters it before freeing it. Choose fetches every picker row
 * and double-clicks the row with the given ID. Each choice is made inside a ModalDriver callback
 * while the picker is modal, and the receipt's row and total label are checked afterwards.
 */
#include "core/base/number_text.h"
#include "core/db/query_model.h"
#include "core/shop/goods_grid_model.h"
#include "core/shop/goods_picker.h"
#include "core/windows/goods_picker_window.h"
#include "sales_receipt_window_fixture.h"

#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// The goods search of the receipt is the real goods picker, writing into the receipt's current
// line through the goods-line interface.
class SalesReceiptPickerTest : public SalesReceiptWindowTest {
protected:
    void SetUp() override {
        SalesReceiptWindowTest::SetUp();
        AddGoods(1, "OC90", "Фильтр масляный", "5", "120,5");
        // A zero count, so choosing this item must be refused.
        AddGoods(2, "W712", "Фильтр воздушный", "0", "10");
        picker = std::make_unique<TForm17>();
        Forms::Add(17, picker.get());
    }
    void TearDown() override {
        Forms::Remove(17);
        picker.reset();
        SalesReceiptWindowTest::TearDown();
    }

    void AddGoods(int id, const char* code, const char* name, const char* count,
                  const char* price) {
        // Price fills both ZZAKCENA and ZPRODCENA, and the currency is lei; ParseNumberText turns
        // the comma text into a number.
        Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZCOUNT, ZZAKCENA, ZPRODCENA, "
                    "ZODOPLATI, ZSKLAD) values (:Id, :Code, :Name, 'Mann', :Count, :Price, :Price, "
                    "'Лей', 'Главный склад')");
        q.setParams({{"Id", id},
                     {"Code", code},
                     {"Name", name},
                     {"Count", ParseNumberText(count)},
                     {"Price", ParseNumberText(price)}});
        q.execute();
    }

    // Double-clicks the picker's row of this goods ID.
    static void Choose(TForm17& shown, int id) {
        // All rows are fetched first so that an ID beyond the first fetched batch is still found.
        while (shown.IBQuery3->canFetchMore())
            shown.IBQuery3->fetchMore();
        for (int row = 0; row < shown.IBQuery3->fetchedRows(); ++row)
            if (shown.IBQuery3->rowAt(row)["ID"].toText() == QString::number(id)) {
                // Selects column 0 of the matching row and calls the double-click handler
                // directly, without a mouse event.
                shown.DBGrid1->setCurrentIndex(shown.GoodsColumns->index(row, 0));
                shown.DBGrid1DblClick();
                return;
            }
        // Not fatal: the test goes on and shows the receipt's state.
        ADD_FAILURE() << "no goods row " << id;
    }

    std::unique_ptr<TForm17> picker;
};

TEST_F(SalesReceiptPickerTest, ChosenGoodsFillTheCurrentLine) {
    form->show();
    TypeLine(1, "Свеча", "SP77", "2", "40");
    form->StringGrid1->setCurrentCell(1, TForm62::CountColumn);
    ModalDriver driver([&](QWidget* shown) {
        auto* search = qobject_cast<TForm17*>(shown);
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->FormModeValue(), PickerMode::SalesReceipt);
        {
            // Scoped, so the refusal of the zero-stock goods is the only message expected; the
            // picker must stay open after it.
            MessageRecorder messages;
            messages.expectError("Ошибка", "Товара нет, выбор запрещен!");
            Choose(*search, 2);
        }
        EXPECT_TRUE(search->isVisible());
        Choose(*search, 1);
    });
    form->SpeedButton1->click();
    ASSERT_EQ(driver.count(), 1u);
    EXPECT_EQ(driver.results()[0], QDialog::Accepted);
    EXPECT_EQ(Row(2), QStringList({"Фильтр масляный", "OC90", "шт.", "1", "120,5", "120,5", ""}));
    EXPECT_EQ(form->Label1->text(), "Общая сумма: 200,5 Лей");

    // A double click on the grid opens the same search.
    ModalDriver again;
    emit form->StringGrid1->cellDoubleClicked(0, 0);
    ASSERT_EQ(again.count(), 1u);
    EXPECT_EQ(again.shown()[0].data(), picker.get());
    form->hide();
}

// The goods search of the receipt sells an item priced in dollars at the lei price of the goods
// list (12,45 $ at 17,5: 217,875, cut to 217,87), chosen by a double click on its row.
TEST_F(SalesReceiptPickerTest, AnItemPricedInDollarsComesInAtItsLeiPrice) {
    AddGoods(3, "K1342", "Фильтр салона", "4", "12,45");
    // ZODOPLATI holds the currency; '$' makes this item dollar-priced.
    db.execute("update MAINLIST set ZODOPLATI = '$' where ID = 3");
    db.execute("execute procedure PROCKURS(-1, 17.5, 19)");
    form->show();
    ModalDriver driver([&](QWidget* shown) {
        auto* search = qobject_cast<TForm17*>(shown);
        ASSERT_NE(search, nullptr);
        search->show();
        // Typing "K13" filters the list to the single matching row.
        QTest::keyClicks(search->Edit2, "K13");
        ASSERT_EQ(search->IBQuery3->fetchedRows(), 1);
        QTableView* grid = search->DBGrid1;
        // A single click on column 1 selects the row before the double click, as a user would.
        const QRect cell = grid->visualRect(search->GoodsColumns->index(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    });
    form->SpeedButton1->click();
    ASSERT_EQ(driver.count(), 1u);
    EXPECT_EQ(driver.results()[0], QDialog::Accepted);
    EXPECT_EQ(Row(1), QStringList({"Фильтр салона", "K1342", "шт.", "1", "217,87", "217,87", ""}));
    EXPECT_EQ(form->Label1->text(), "Общая сумма: 217,87 Лей");
    form->hide();
}

} // namespace
