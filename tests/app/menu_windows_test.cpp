// The program's windows reached as the clerk reaches them: menus opened by a click on their
// title, windows worked with clicks and keys, closed with Esc.
#include "clerk.h"
#include "core/base/month_period.h"
#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/shop/goods_grid_model.h"
#include "documents/invoice_window.h"
#include "documents/sales_receipt_window.h"
#include "documents/waybill_window.h"
#include "program_fixture.h"
#include "sales/basket_add_window.h"
#include "sales/basket_window.h"
#include "sales/debts_window.h"
#include "sales/orders_window.h"
#include "sales/quick_order_window.h"
#include "sales/sale_window.h"
#include "sales/sales_journal_window.h"
#include "stock/incoming_invoice_window.h"
#include "stock/incoming_invoices_window.h"
#include "stock/moves_journal_window.h"
#include "stock/receipt_window.h"
#include "stock/warehouses_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Fixture for the menu tests: the whole program from ProgramTest, with the goods list open in the
// main window, whose grid DBGrid1 the tests and the helpers below click and read.
class MenuWindowsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Runs after the base SetUp has shown and activated the main window, so every test begins
        // with this command's goods in DBGrid1.
        Main().GoodsListCommand();
    }
    // The month and year of the last row of `table`, as the month lists show them.
    std::pair<QString, QString> LastMonthOf(const char* table) {
        // Takes the latest ZDATE of the table, so a month list set to that month and year shows at
        // least one row; a last row in March 2025 gives MonthNames().at(2) and "2025".
        const QDate last =
            Query(db, QString("select max(ZDATE) from %1").arg(table)).first().value()[0].toDate();
        return {MonthNames().at(last.month() - 1), QString::number(last.year())};
    }
    // The first row of the goods list with stock.
    int RowWithStock() {
        auto* model = static_cast<GoodsGridModel*>(Main().DBGrid1->model());
        // Fetches every batch first, so the search below also sees rows the model has not loaded
        // yet.
        while (model->canFetchMore({}))
            model->fetchMore({});
        const int column = model->columnOf("ZCOUNT");
        // Reads the stock as a number from Qt::UserRole rather than from the shown text, and
        // returns the first row whose ZCOUNT is above zero.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, column).data(Qt::UserRole).toDouble() > 0)
                return row;
        // Records the failure without ending the test; row 0 is returned so the caller can still
        // go on.
        ADD_FAILURE() << "no goods with stock";
        return 0;
    }
};

// "Товар" and "Склад" lie first on the menu bar, where an invisible window once took the clicks.
TEST_F(MenuWindowsTest, TheFirstMenusOfTheBarOpenTheirWindows) {
    // Window 2 opens modeless from the menu, so its checks run here after the click, not in a
    // driver.
    auto* receipt = Forms::As<TForm2>(2);
    Clerk::ChooseMenu(Main().menuBar(), {"Товар", "Приход", "Вручную"});
    EXPECT_TRUE(receipt->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), receipt);
    // Focus on Edit1 shows the click on the title reached the menu and the window took the
    // keyboard.
    EXPECT_EQ(Clerk::Focus(), receipt->Edit1);
    Clerk::Key(Qt::Key_Escape);
    EXPECT_FALSE(receipt->isVisible());

    // Window 41 is shown modal, so its checks and its Esc run inside the driver while the menu
    // command waits; count() then tells how many times the callback ran.
    ModalDriver driver([](QWidget* shown) {
        EXPECT_EQ(shown, Forms::Get(41));
        Clerk::Key(Qt::Key_Escape);
        EXPECT_FALSE(shown->isVisible());
    });
    Clerk::ChooseMenu(Main().menuBar(), {"Склад", "Список складов"});
    EXPECT_EQ(driver.count(), 1u);
}

// The receipt opened from the sale window, which is modal, is modal itself over it: it takes the
// clerk's clicks and keys, and the sale window behind takes none of them.
TEST_F(MenuWindowsTest, AReceiptOpenedFromTheSaleWindowTakesTheClerksTyping) {
    auto* sale = Forms::As<TForm5>(5);
    auto* receipt = Forms::As<TForm62>(62);
    // The close question is answered in advance, so Esc on the receipt closes it without a save
    // and without stopping the test.
    MessageRecorder messages;
    messages.answer("Внимание!", "Закрыть без сохранения чека?", true);
    // A row with stock, so the sale window opened by SpeedButton4 has goods to pass to the
    // receipt.
    Clerk::ClickCell(Main().DBGrid1, RowWithStock(), 2);
    // The callback runs twice: first for the sale window, then, while ChooseMenu on it is still
    // waiting, for the receipt opened over it.
    ModalDriver driver([&](QWidget* shown) {
        if (shown == sale) {
            Clerk::ChooseMenu(sale->SpeedButton2, sale->PopupMenu1, {"Товарный чек"});
            // Runs only after the receipt has closed: text typed into the receipt must not have
            // landed in the sale window's Edit13.
            EXPECT_TRUE(sale->Edit13->text().isEmpty()) << "typing went to the sale window";
            EXPECT_EQ(QApplication::activeModalWidget(), sale);
            Clerk::Key(Qt::Key_Escape);
            return;
        }
        ASSERT_EQ(shown, receipt);
        EXPECT_EQ(QApplication::activeModalWidget(), receipt);
        // The first line of goods is at row 1 of CellText, with the sale's code and a count of 1.
        EXPECT_EQ(receipt->CellText(1, TForm62::CodeColumn), sale->Edit2->text());
        EXPECT_EQ(receipt->CellText(1, TForm62::CountColumn), "1");
        Clerk::Click(receipt->Edit2);
        Clerk::Type("Петров");
        // Tab must move from the buyer field Edit2 to Edit3, which the two checks below prove.
        Clerk::Key(Qt::Key_Tab);
        Clerk::Type("ул. Мира 1");
        EXPECT_EQ(receipt->Edit2->text(), "Петров");
        EXPECT_EQ(receipt->Edit3->text(), "ул. Мира 1");
        Clerk::Key(Qt::Key_Escape);
        EXPECT_FALSE(receipt->isVisible());
    });
    Clerk::Click(Main().SpeedButton4);
    // Two windows passed the driver: the sale window and the receipt.
    EXPECT_EQ(driver.count(), 2u);
}

// The same from the basket: every line in the receipt, which takes the typing.
TEST_F(MenuWindowsTest, AReceiptOpenedFromTheBasketTakesTheClerksTyping) {
    auto* basket = Forms::As<TForm14>(14);
    auto* receipt = Forms::As<TForm62>(62);
    Clerk::ClickCell(Main().DBGrid1, RowWithStock(), 2);
    {
        // Scoped so this driver, which only presses Return on the add window, is gone before the
        // basket's driver starts.
        ModalDriver add([](QWidget*) { Clerk::Key(Qt::Key_Return); });
        Clerk::ChooseMenu(Main().menuBar(), {"Товар", "Добавить в корзину"});
    }
    MessageRecorder messages;
    messages.answer("Внимание!", "Закрыть без сохранения чека?", true);
    ModalDriver driver([&](QWidget* shown) {
        if (shown == basket) {
            // Exactly the one line added above, so the receipt's first row must carry that line's
            // code.
            ASSERT_EQ(BasketLineCount(basket->Grid()), 1);
            Clerk::ChooseMenu(basket->SpeedButton2, basket->PopupMenu1, {"Товарный чек"});
            Clerk::Key(Qt::Key_Escape);
            return;
        }
        ASSERT_EQ(shown, receipt);
        EXPECT_EQ(receipt->CellText(1, TForm62::CodeColumn), basket->Grid()[0][BasketCode]);
        Clerk::Click(receipt->Edit2);
        Clerk::Type("Петров");
        EXPECT_EQ(receipt->Edit2->text(), "Петров");
        Clerk::Key(Qt::Key_Escape);
    });
    Clerk::ChooseMenu(Main().menuBar(), {"Товар", "Корзина товаров"});
    EXPECT_EQ(driver.count(), 2u);
}

// "Счет" and "Накладная" of the sale window and of the basket open the invoice and the waybill
// modal over their opener, with every line in its own row and the total, and take the typing.
TEST_F(MenuWindowsTest, InvoiceAndWaybillTakeTheLinesOfTheSaleAndTheBasket) {
    struct Case {
        const char* item;
        int form;
        const char* closeQuestion;
    };
    auto* sale = Forms::As<TForm5>(5);
    auto* basket = Forms::As<TForm14>(14);
    const int row = RowWithStock();
    Clerk::ClickCell(Main().DBGrid1, row, 2);
    {
        ModalDriver add([](QWidget*) { Clerk::Key(Qt::Key_Return); });
        Clerk::ChooseMenu(Main().menuBar(), {"Товар", "Добавить в корзину"});
    }
    // Both documents run the same steps; only the menu item, the window number and the close
    // question differ.
    for (const Case& c : {Case{"Счет", 54, "Закрыть без сохранения счета?"},
                          Case{"Накладная", 56, "Закрыть без сохранения накладной?"}}) {
        // Windows 54 and 56 are both expected to be a DocumentWindow, so one set of column
        // constants serves both.
        auto* document = dynamic_cast<DocumentWindow*>(Forms::Get(c.form));
        ASSERT_NE(document, nullptr);
        // Each document closes twice per case, once opened from the sale window and once from the
        // basket, so the question is answered twice; Lenient lets other messages pass.
        MessageRecorder messages(MessageRecorder::Mode::Lenient);
        messages.answer("Внимание!", c.closeQuestion, true);
        messages.answer("Внимание!", c.closeQuestion, true);
        const auto typeInto = [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), document);
            // Types a name into an empty row; the check reads it back at CellText row 6, one above
            // the clicked row number.
            Clerk::ClickCell(document->StringGrid1, 5, DocumentWindow::NameColumn);
            Clerk::Type("Доставка");
            Clerk::Key(Qt::Key_Return);
            EXPECT_EQ(document->CellText(6, DocumentWindow::NameColumn), "Доставка");
            Clerk::Key(Qt::Key_Escape);
            EXPECT_FALSE(document->isVisible());
        };
        ModalDriver fromSale([&](QWidget* shown) {
            if (shown == sale) {
                Clerk::ChooseMenu(sale->SpeedButton2, sale->PopupMenu1, {c.item});
                Clerk::Key(Qt::Key_Escape);
                return;
            }
            ASSERT_EQ(shown, document);
            EXPECT_EQ(document->CellText(1, DocumentWindow::CodeColumn), sale->Edit2->text());
            EXPECT_EQ(document->CellText(1, DocumentWindow::CountColumn), "1");
            // The total label is built as "Общая сумма:", the sale window's Edit8 text and " Лей".
            EXPECT_EQ(document->Label1->text(), "Общая сумма:" + sale->Edit8->text() + " Лей");
            typeInto();
        });
        Clerk::Click(Main().SpeedButton4);
        EXPECT_EQ(fromSale.count(), 2u) << c.item;

        ModalDriver fromBasket([&](QWidget* shown) {
            if (shown == basket) {
                Clerk::ChooseMenu(basket->SpeedButton2, basket->PopupMenu1, {c.item});
                Clerk::Key(Qt::Key_Escape);
                return;
            }
            ASSERT_EQ(shown, document);
            const BasketGrid grid = basket->Grid();
            const int count = BasketLineCount(grid);
            ASSERT_GE(count, 1);
            // The row after the last line must be empty, so the document holds no line beyond the
            // basket's.
            EXPECT_EQ(document->CellText(count + 1, DocumentWindow::NameColumn), "");
            for (int line = 1; line <= count; ++line)
                EXPECT_EQ(document->CellText(line, DocumentWindow::CodeColumn),
                          grid[size_t(line - 1)][BasketCode]);
            // The basket's total, computed from its grid and formatted with AmountToText, as the
            // label must show it.
            EXPECT_EQ(document->Label1->text(),
                      "Общая сумма:" + AmountToText(BasketDocumentTotal(grid)) + " Лей");
            typeInto();
        });
        Clerk::ChooseMenu(Main().menuBar(), {"Товар", "Корзина товаров"});
        EXPECT_EQ(fromBasket.count(), 2u) << c.item;
    }
}

// The list windows whose columns were laid out anew, each opened from its menu and worked once.
TEST_F(MenuWindowsTest, TheListWindowsOpenFromTheirMenusAndShowTheirRows) {
    // Each case gives the menu path, the number of the window it opens and the work done in it
    // before Esc.
    struct Case {
        QStringList menu;
        int form;
        std::function<void(QWidget*)> work;
    };
    // The list windows filter by month, so each is set to the month of its table's latest row to
    // have rows to work on.
    const auto [receiptMonth, receiptYear] = LastMonthOf("PRIHOD");
    const auto [saleMonth, saleYear] = LastMonthOf("SALES");
    const Case cases[] = {
        {{"Документы", "Прих.накладные"},
         9,
         [&](QWidget* window) {
             auto* list = static_cast<TForm9*>(window);
             // Year first, then month, as the clerk sets them; ASSERT_GT then proves the filter
             // found rows.
             Clerk::Retype(list->UpDown1, receiptYear);
             Clerk::ChooseFromList(list->ComboBox1, receiptMonth);
             ASSERT_GT(list->DBGrid1->model()->rowCount(), 0);
             // A double click opens the invoice; Esc closes it again.
             ModalDriver invoice([](QWidget* shown) {
                 EXPECT_EQ(shown, Forms::Get(23));
                 Clerk::Key(Qt::Key_Escape);
             });
             Clerk::DoubleClickCell(list->DBGrid1, 0, 1);
             EXPECT_EQ(invoice.count(), 1u);
         }},
        {{"Документы", "Журнал", "продаж товара"},
         10,
         [&](QWidget* window) {
             auto* journal = static_cast<TForm10*>(window);
             Clerk::Retype(journal->UpDown1, saleYear);
             Clerk::ChooseFromList(journal->ComboBox1, saleMonth);
             ASSERT_GT(journal->DBGrid1->model()->rowCount(), 0);
             Clerk::ClickCell(journal->DBGrid1, 0, 1);
             EXPECT_EQ(journal->DBGrid1->currentIndex().row(), 0);
         }},
        {{"Документы", "Журнал", "перемещений/возвратов"},
         15,
         [](QWidget* window) {
             auto* journal = static_cast<TForm15*>(window);
             QTabBar* tabs = journal->PageControl1->tabBar();
             // A real click on the centre of the second tab, not setCurrentIndex, so the tab bar
             // must take the click.
             Clerk::Click(tabs->mapToGlobal(tabs->tabRect(1).center()));
             EXPECT_EQ(journal->PageControl1->currentIndex(), 1);
         }},
        {{"Документы", "Долги"},
         22,
         [](QWidget* window) {
             auto* debts = static_cast<TForm22*>(window);
             QTabBar* tabs = debts->PageControl1->tabBar();
             Clerk::Click(tabs->mapToGlobal(tabs->tabRect(1).center()));
             EXPECT_EQ(debts->PageControl1->currentIndex(), 1);
         }},
        {{"Склад", "Список складов"},
         41,
         [](QWidget* window) {
             auto* warehouses = static_cast<TForm41*>(window);
             // CurrentEntry must follow the clicked item; it is dereferenced here, so the
             // assertion above must hold first.
             ASSERT_GT(warehouses->ListView1->topLevelItemCount(), 0);
             Clerk::ClickCell(warehouses->ListView1, 0, 0);
             EXPECT_EQ(warehouses->CurrentEntry()->name,
                       warehouses->ListView1->topLevelItem(0)->text(0));
         }},
    };
    // Lenient for the whole loop, since opening these lists may show messages the test does not
    // name.
    MessageRecorder messages(MessageRecorder::Mode::Lenient);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu.join(" -> ").toStdString());
        ModalDriver driver([&](QWidget* shown) {
            // Other modal windows are passed over, which is why the count below is at least one,
            // not exactly one.
            if (shown != Forms::Get(c.form))
                return;
            c.work(shown);
            Clerk::Key(Qt::Key_Escape);
            EXPECT_FALSE(shown->isVisible());
        });
        Clerk::ChooseMenu(Main().menuBar(), c.menu);
        EXPECT_GE(driver.count(), 1u);
    }
}

// An order taken from the goods list's context menu, found in the orders list.
TEST_F(MenuWindowsTest, AnOrderFromTheGoodsListShowsInTheOrdersList) {
    // The order window 25 opens from the goods list's context menu; the orders list 12 opens from
    // the menu bar.
    auto* quick = Forms::As<TForm25>(25);
    auto* orders = Forms::As<TForm12>(12);
    const int row = RowWithStock();
    Clerk::ClickCell(Main().DBGrid1, row, 2);
    // The code of the clicked row, which the order window must take over and the orders list must
    // show.
    const QString code = Main().CurrentGoodsRow().value()["ZCODE"].toText();
    MessageRecorder messages(MessageRecorder::Mode::Lenient);
    {
        ModalDriver driver([&](QWidget* shown) {
            ASSERT_EQ(shown, quick);
            EXPECT_EQ(quick->Edit2->text(), code);
            // Count 2, Return to move on, then the customer name that the orders list is later
            // filtered by.
            Clerk::Type("2");
            Clerk::Key(Qt::Key_Return);
            Clerk::Type("Заказчик из теста");
            Clerk::Click(quick->SpeedButton1);
            EXPECT_FALSE(quick->isVisible());
        });
        // The menu is opened on the same cell the clerk clicked, so the order is for that row's
        // goods.
        Clerk::ContextMenuCell(Main().DBGrid1, row, 2, {"Товар", "Заказать"});
        EXPECT_EQ(driver.count(), 1u);
    }
    ModalDriver driver([&](QWidget* shown) {
        ASSERT_EQ(shown, orders);
        // Filtering by a name only this test uses leaves exactly the one new order.
        Clerk::Retype(orders->Edit1, "Заказчик из теста");
        Clerk::Key(Qt::Key_Return);
        ASSERT_EQ(orders->DBGrid1->model()->rowCount(), 1);
        EXPECT_EQ(orders->CurrentRow().value()["ZCODE"].toText(), code);
        // The ordered count must be the 2 typed into the order window.
        EXPECT_EQ(orders->CurrentRow().value()["ZAMCOUNT"].toText(), "2");
        Clerk::Key(Qt::Key_Escape);
        EXPECT_FALSE(orders->isVisible());
    });
    Clerk::ChooseMenu(Main().menuBar(), {"Товар", "Заказы"});
    EXPECT_EQ(driver.count(), 1u);
}

} // namespace
