/*
 * Drives the sale window TForm5 as a clerk would, through the main window. Sell clicks a goods row
 * in the grid and the main window's sell button, and a ModalDriver works the modal sale window
 * with keys and clicks. Each test then checks MAINLIST stock, SALES rows, the message boxes
 * recorded and the printed output. A MessageRecorder's expectations are set before the action that
 * raises the message. ClockOverride fixes the current time, so the sale date and the receipt time
 * are known. Windows are found by the numbers given to Forms::Add, and document windows appear
 * only when registered there.
 */
#include "clerk.h"
#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "platform_recorder.h"
#include "sales/sale_window.h"
#include "tests/shop/goods_line_stand_in.h"
#include "tests/windows/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// The sale window opened by the main window's "Продать" on the shop of MainWindowTest, the main
// window started and showing the goods list; the clerk clicks a goods row and "Продать", and works
// the sale window with keys and clicks.
class SaleWindowTest : public MainWindowTest {
protected:
    // The sale window is created with the main window as parent and registered as form 5 before
    // the main window is shown. The two FORMIOPLATI rows are why ComboBox2 later holds 2 entries.
    // The client row supplies card 7001 with a 10 % discount for the card tests.
    void SetUp() override {
        MainWindowTest::SetUp();
        Forms::Add(1, form.get());
        sale = std::make_unique<TForm5>(form.get());
        Forms::Add(5, sale.get());
        db.execute("insert into FORMIOPLATI (ID, FORMA) values (1, 'Наличными')");
        db.execute("insert into FORMIOPLATI (ID, FORMA) values (2, 'Долг')");
        db.execute("insert into PRODAVCI (ID, PRODAVEC) values (1, 'Петров')");
        db.execute("insert into CLIENTS (ID, CLIENT, DISKONTKA, SKIDKA) values "
                   "(1, 'Иванов', '7001', 10)");
        ShowStarted();
        form->UpdateCommandStates();
        form->GoodsListCommand();
    }
    void TearDown() override {
        sale.reset();
        MainWindowTest::TearDown();
    }

    // A click on the goods row of this ID and on "Продать"; `drive` works the sale window.
    void Sell(const char* id, const std::function<void(TForm5&)>& drive) {
        // A goods ID missing from Ids gives -1 and stops the test here instead of clicking a wrong
        // row.
        const int row = int(Ids().indexOf(id));
        ASSERT_GE(row, 0) << "no goods row " << id;
        Clerk::ClickCell(form->DBGrid1, row, 2);
        // The driver receives each modal window and expects only the sale window. A count of 1
        // proves that the button opened it exactly once. A window opened modally from inside drive
        // needs its own ModalDriver, as the document tests show.
        ModalDriver driver([&](QWidget* window) {
            ASSERT_EQ(window, sale.get());
            drive(*sale);
        });
        Clerk::Click(form->SpeedButton4);
        ASSERT_EQ(driver.count(), 1u);
    }

    QString StockOf(int id) {
        Query q(db, "select ZCOUNT from MAINLIST where ID = :id");
        q.setParam("id", id);
        return q.first().value()[0].toText();
    }
    // Ordered by ID, so row 0 is the first sale.
    std::vector<Row> Sales() { return Query(db, "select * from SALES order by ID").fetchAll(); }

    std::unique_ptr<TForm5> sale;
    ClockOverride clock{QDateTime(QDate(2026, 12, 12), QTime(10, 30, 0))};
};

TEST_F(SaleWindowTest, OpensOnTheCurrentRowAndSellsIt) {
    MessageRecorder messages;
    messages.expectInfo("Информация", "Товар продан");
    Sell("1", [](TForm5& w) {
        EXPECT_EQ(w.Edit1->text(), "Главный склад");
        EXPECT_EQ(w.Edit2->text(), "OC90");
        EXPECT_EQ(w.Edit3->text(), "Фильтр масляный");
        EXPECT_EQ(w.Edit4->text(), "Knecht");
        EXPECT_EQ(w.Edit5->text(), "5");
        // The quantity opens at 1, so the sum equals the price.
        EXPECT_EQ(w.Edit6->text(), "1");
        EXPECT_EQ(w.Edit7->text(), "120");
        // The tooltip carries the purchase price, as the dollar test shows. It equals the price
        // here, which is why RENT below is 0.
        EXPECT_EQ(w.Edit7->toolTip(), "120");
        EXPECT_EQ(w.Edit8->text(), "120");
        EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 12, 12));
        EXPECT_EQ(w.Edit11->text(), "0");
        EXPECT_EQ(w.Edit12->text(), "0");
        EXPECT_EQ(w.ComboBox1->currentText(), "Клиент");
        EXPECT_EQ(w.ComboBox2->currentText(), "Наличными");
        EXPECT_EQ(w.ComboBox3->currentText(), "Продавец");
        EXPECT_EQ(w.ComboBox2->count(), 2);
        // The quantity holds the cursor: the clerk types over it.
        EXPECT_EQ(Clerk::Focus(), w.Edit6);
        // Ctrl+A selects the 1, so the typed 2 replaces it: 2 x 120 = 240.
        Clerk::Key(Qt::Key_A, Qt::ControlModifier);
        Clerk::Type("2");
        EXPECT_EQ(w.Edit8->text(), "240");
        Clerk::Click(w.SpeedButton1);
        // A sale that goes through closes the window.
        EXPECT_FALSE(w.isVisible());
    });
    // 5 - 2 = 3.
    EXPECT_EQ(StockOf(1), "3");
    const std::vector<Row> rows = Sales();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["ZCOUNT"].toText(), "2");
    EXPECT_EQ(rows[0]["ZSUMA"].toText(), "240");
    // Placeholders are stored as they stand.
    EXPECT_EQ(rows[0]["CLIENT"].toText(), "Клиент");
    EXPECT_EQ(rows[0]["FORMA"].toText(), "Наличными");
    EXPECT_EQ(rows[0]["PRODAVEC"].toText(), "Продавец");
    EXPECT_EQ(rows[0]["RENT"].toText(), "0");
    // The goods list shows the new stock on the sold item.
    const std::optional<Row> current = form->CurrentGoodsRow();
    ASSERT_TRUE(current);
    EXPECT_EQ((*current)["ZCODE"].toText(), "OC90");
    EXPECT_EQ((*current)["ZCOUNT"].toText(), "3");
}

// The money of the sale window is lei: an item priced in dollars sells at the lei price the goods
// list shows (12,45 $ at 17,5 is 217,875, shown cut to 217,87), and the stored sale, its list
// price, its purchase price and its profit are all in lei.
TEST_F(SaleWindowTest, AnItemPricedInDollarsSellsAtTheLeiPriceTheListShows) {
    // Gives item 3 dollar prices, and ReopenGoods reloads the list so that it shows them
    // converted.
    db.execute("update MAINLIST set ZZAKCENA = 10, ZPRODCENA = 12.45 where ID = 3");
    form->ReopenGoods();
    const QString shown = Shown("3", "ZPRODCENA");
    EXPECT_EQ(shown, "217,87");
    EXPECT_EQ(Shown("3", "ZZAKCENA"), "175");
    MessageRecorder messages;
    messages.expectInfo("Информация", "Товар продан");
    Sell("3", [&](TForm5& w) {
        EXPECT_EQ(w.Edit7->text(), shown);
        EXPECT_EQ(w.Edit8->text(), shown);
        // 10 $ at 17,5 is 175 lei.
        EXPECT_EQ(w.Edit7->toolTip(), "175");
        Clerk::Retype(w.Edit6, "2");
        // 2 x 217,87 = 435,74: the sum is taken from the shown, cut price, not from 2 x 217,875 =
        // 435,75.
        EXPECT_EQ(w.Edit8->text(), "435,74");
        Clerk::Click(w.SpeedButton1);
    });
    EXPECT_EQ(StockOf(3), "1");
    const std::vector<Row> rows = Sales();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["ZPRODCENA"].toText(), "217,87");
    EXPECT_EQ(rows[0]["ZSUMA"].toText(), "435,74");
    EXPECT_EQ(rows[0]["ZZAKCENA"].toText(), "175");
    EXPECT_EQ(rows[0]["PCENA"].toText(), "217,87");
    EXPECT_EQ(rows[0]["ZODOPLATI"].toText(), "Лей");
    EXPECT_EQ(rows[0]["RENT"].toText(), "24"); // (435,74 - 350) / 350: 24,5 to the even 24
}

TEST_F(SaleWindowTest, ADoubleClickOnSellSellsOnce) {
    MessageRecorder messages;
    messages.expectInfo("Информация", "Товар продан");
    // The first click sells and closes the window, so the stock drops by the opening quantity of 1
    // only once.
    Sell("1", [](TForm5& w) { Clerk::DoubleClick(w.SpeedButton1); });
    EXPECT_EQ(StockOf(1), "4");
    EXPECT_EQ(Sales().size(), 1u);
}

TEST_F(SaleWindowTest, PiecesSoldElsewhereSinceOpeningAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* stockNow;
        const char* quantity;
        const char* text;
        const char* stockShown;
    };
    // Each case resets the stock to 5 and reopens the list, so the window opens showing 5. The
    // stock is then changed in the database while the window is open, just before the click. Edit5
    // afterwards shows the stock as re-read.
    for (const Case c : {Case{"0", "1", "Товара нет в наличии!", "0"},
                         Case{"1", "2", "Превышено допустимое количество!", "1"}}) {
        db.execute("update MAINLIST set ZCOUNT = 5 where ID = 1");
        form->ReopenGoods();
        MessageRecorder messages;
        messages.expectWarning("Внимание!", QString::fromUtf8(c.text));
        Sell("1", [&](TForm5& w) {
            Clerk::Retype(w.Edit6, c.quantity);
            db.execute(QString("update MAINLIST set ZCOUNT = %1 where ID = 1").arg(c.stockNow));
            Clerk::Click(w.SpeedButton1);
            EXPECT_TRUE(w.isVisible()) << "the clerk stays in the window";
            EXPECT_EQ(w.Edit5->text(), c.stockShown);
        });
        // Checked inside the loop, so each case's warning is matched before the next recorder
        // replaces it.
        messages.verify();
        EXPECT_EQ(StockOf(1), c.stockNow);
        EXPECT_TRUE(Sales().empty());
    }
}

TEST_F(SaleWindowTest, RecomputesTheSumAsTheClerkTypes) {
    MessageRecorder messages;
    // 2 x 10 = 20. Typing 3 over a stock of 2 warns and puts the quantity back to 2, leaving the
    // sum at 20.
    Sell("4", [&](TForm5& w) { // BP10: stock 2, price 300
        Clerk::Retype(w.Edit7, "10");
        Clerk::Retype(w.Edit6, "2");
        EXPECT_EQ(w.Edit8->text(), "20");
        messages.expectWarning("Внимание!", "Превышено допустимое количество! Aвтокорректировка");
        Clerk::Retype(w.Edit6, "3");
        messages.verify();
        EXPECT_EQ(w.Edit6->text(), "2");
        EXPECT_EQ(w.Edit8->text(), "20");
        // Ticking with no discount puts in 5 %.
        Clerk::Click(w.CheckBox1);
        EXPECT_EQ(w.Edit11->text(), "5");
        // 5 % off 20 is 19, and clearing the discount shows 0 and brings back 20.
        EXPECT_EQ(w.Edit8->text(), "19");
        Clerk::Retype(w.Edit11, "");
        EXPECT_EQ(w.Edit11->text(), "0");
        EXPECT_EQ(w.Edit8->text(), "20");
        // "Долг" copies the sum; a later change of the quantity does not follow.
        Clerk::ChooseFromList(w.ComboBox2, "Долг");
        // Choosing "Долг" copies the sum at that moment into the debt. Dropping the quantity to 1
        // makes the sum 10 but leaves the debt at 20.
        EXPECT_EQ(w.Edit12->text(), "20");
        Clerk::Retype(w.Edit6, "1");
        EXPECT_EQ(w.Edit8->text(), "10");
        EXPECT_EQ(w.Edit12->text(), "20");
        Clerk::Click(w.CheckBox1);
    });
}

// The caret moves to the end only after the text changed: Ctrl+A keeps its selection, and the
// digit typed next replaces the quantity instead of joining it ("10" sold for "0" once).
TEST_F(SaleWindowTest, SelectingTheQuantityAndTypingReplacesIt) {
    MessageRecorder messages;
    Sell("5", [](TForm5& w) { // SP77: stock 8, price 40
        Clerk::Key(Qt::Key_A, Qt::ControlModifier);
        Clerk::Type("3");
        EXPECT_EQ(w.Edit6->text(), "3");
        // 3 x 40 = 120. Then Ctrl+A with 0 typed gives 0 and a sum of 0, and Backspace followed by
        // 2 gives 2 x 40 = 80.
        EXPECT_EQ(w.Edit8->text(), "120");
        Clerk::Key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(w.Edit6->selectedText(), "3");
        Clerk::Type("0");
        EXPECT_EQ(w.Edit6->text(), "0");
        EXPECT_EQ(w.Edit8->text(), "0");
        Clerk::Key(Qt::Key_Backspace);
        Clerk::Type("2");
        EXPECT_EQ(w.Edit6->text(), "2");
        EXPECT_EQ(w.Edit8->text(), "80");
    });
}

// A paste passes the numeric rule as typing does, whether by the context menu or by Ctrl+V, and
// the sum follows it.
TEST_F(SaleWindowTest, APastedQuantityFollowsTheNumericRule) {
    MessageRecorder messages;
    messages.expectInfo("Информация", "Товар продан");
    Sell("5", [](TForm5& w) { // SP77: stock 8, price 40
        // "3 шт" is not a number, so both pastes leave the quantity at its opening 1.
        QApplication::clipboard()->setText("3 шт");
        Clerk::Key(Qt::Key_A, Qt::ControlModifier);
        Clerk::ContextMenu(w.Edit6, {"Paste"});
        EXPECT_EQ(w.Edit6->text(), "1");
        Clerk::Key(Qt::Key_A, Qt::ControlModifier);
        Clerk::Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.Edit6->text(), "1");
        EXPECT_EQ(w.Edit8->text(), "40");
        QApplication::clipboard()->setText("2.5");
        Clerk::Key(Qt::Key_A, Qt::ControlModifier);
        Clerk::ContextMenu(w.Edit6, {"Paste"});
        // A pasted point becomes a comma, and 2,5 x 40 = 100.
        EXPECT_EQ(w.Edit6->text(), "2,5");
        EXPECT_EQ(w.Edit8->text(), "100");
        Clerk::Click(w.SpeedButton1);
    });
    const std::vector<Row> rows = Sales();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["ZCOUNT"].toText(), "2,5");
    EXPECT_EQ(rows[0]["ZSUMA"].toText(), "100");
    // 8 - 2,5 = 5,5.
    EXPECT_EQ(StockOf(5), "5,5");
}

TEST_F(SaleWindowTest, ClientAndCardFillTheDiscount) {
    MessageRecorder messages;
    Sell("5", [&](TForm5& w) {
        // Choosing the client fills card 7001 and discount 10 but leaves the sum at 40.
        Clerk::ChooseFromList(w.ComboBox1, "Иванов");
        EXPECT_EQ(w.Edit10->text(), "7001");
        EXPECT_EQ(w.Edit11->text(), "10");
        EXPECT_EQ(w.Edit8->text(), "40") << "choosing a client does not recompute";

        Clerk::Retype(w.ComboBox1, "Клиент");
        w.Edit11->setText("0");
        // Return on an unknown card number raises the error. SpeedButton4 on a known number sets
        // both the client and the discount.
        messages.expectError("Ошибка", "Номер не найден!");
        Clerk::Retype(w.Edit10, "9999");
        Clerk::Key(Qt::Key_Return);
        messages.verify();
        Clerk::Retype(w.Edit10, "7001");
        Clerk::Click(w.SpeedButton4);
        EXPECT_EQ(w.ComboBox1->currentText(), "Иванов");
        EXPECT_EQ(w.Edit11->text(), "10");
        messages.expectError("Ошибка", "Укажите номер дисконтной карты!");
        Clerk::Retype(w.Edit10, "");
        Clerk::Key(Qt::Key_Return);
    });
}

TEST_F(SaleWindowTest, ADiscountAbove100PercentIsRefused) {
    MessageRecorder messages;
    messages.expectWarning("Внимание!", "Скидка не может быть больше 100%!");
    Sell("5", [](TForm5& w) {
        Clerk::Click(w.CheckBox1);
        // The box is ticked first so that the discount field is in use. 150 is refused at sale
        // time, focus goes back to the discount field, and the stock of 8 stays.
        Clerk::Retype(w.Edit11, "150");
        Clerk::Click(w.SpeedButton1);
        EXPECT_EQ(Clerk::Focus(), w.Edit11);
    });
    EXPECT_EQ(StockOf(5), "8");
    EXPECT_TRUE(Sales().empty());
}

TEST_F(SaleWindowTest, AutomaticPrintingWritesTheTillReceipt) {
    // These settings turn on printing at sale time and give the two header lines of the receipt.
    ASSERT_TRUE(WriteConfig("AutoprintChek", "1"));
    ASSERT_TRUE(WriteConfig("Check1Row", "Автозапчасти"));
    ASSERT_TRUE(WriteConfig("Check2Row", "ул. Мира 1"));
    PlatformRecorder platform;
    MessageRecorder messages;
    messages.expectInfo("Информация", "Товар продан");
    Sell("4", [](TForm5& w) {
        Clerk::Retype(w.Edit7, "10");
        Clerk::Retype(w.Edit6, "2");
        Clerk::Click(w.CheckBox1);
        EXPECT_EQ(w.Edit11->text(), "5");
        Clerk::Click(w.SpeedButton1);
        // The printed values are written back into the window.
        EXPECT_EQ(w.Edit7->text(), "9,5");
        EXPECT_EQ(w.Edit8->text(), "19");
    });
    // The receipt goes to check.prn in the test directory, and that file is what gets printed.
    ASSERT_EQ(platform.printedFiles(), QStringList{QDir(dir.path()).filePath("check.prn")});
    const QStringList lines = SplitTextLines(platform.printedTexts()[0]);
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], "Автозапчасти");
    EXPECT_EQ(lines[1], "ул. Мира 1");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[6], "12.12.2026 10:30:00");
    EXPECT_EQ(lines[9], "Колодки тормозные");
    EXPECT_EQ(lines[10], "Bosch BP10");
    EXPECT_EQ(lines[11], "2шт. - 9,5 Лей");
    EXPECT_EQ(lines[13], "ИТОГ: 19 Лей");
    EXPECT_EQ(lines[14], "Наличными: 19 Лей");
    // The stored row has the sum as it was sold.
    EXPECT_EQ(Sales()[0]["ZSUMA"].toText(), "19");
}

TEST_F(SaleWindowTest, AMissingPrinterLosesNoSale) {
    ASSERT_TRUE(WriteConfig("AutoprintChek", "1"));
    PlatformRecorder platform;
    // A failed print adds an error after the success message, but the sale stays stored, the stock
    // goes 8 - 1 = 7, and the file is still written.
    platform.printResult = false;
    MessageRecorder messages;
    messages.expectInfo("Информация", "Товар продан");
    messages.expectError("Ошибка печати чека");
    Sell("5", [](TForm5& w) { Clerk::Click(w.SpeedButton1); });
    EXPECT_EQ(Sales().size(), 1u);
    EXPECT_EQ(StockOf(5), "7");
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("check.prn")));
}

TEST_F(SaleWindowTest, OrderAddsThenIncreasesTheClientsOrder) {
    MessageRecorder messages;
    Sell("5", [&](TForm5& w) {
        Clerk::Retype(w.ComboBox1, "Иванов");
        Clerk::Retype(w.Edit9, "3");
        messages.expectInfo("Информация", "Свеча зажигания SP77 добавлен в заказы");
        // The first click adds a ZAKAZ row for 3, with SUMA 40 x 3 = 120.
        Clerk::Click(w.SpeedButton5);
        messages.verify();
        Clerk::Retype(w.Edit9, "2");
        messages.expectInfo("Информация", "Свеча зажигания SP77 и клиент найден в заказах.\n\r"
                                          "Указанное количество добавлено");
        // The same client and item add 2 to the order's quantity, making it 5. SUMA is not
        // recomputed and stays 120.
        Clerk::Click(w.SpeedButton5);
    });
    const std::vector<Row> orders = Query(db, "select * from ZAKAZ").fetchAll();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]["ZAMCOUNT"].toText(), "5");
    EXPECT_EQ(orders[0]["SUMA"].toText(), "120"); // as first written: 40 x 3
    EXPECT_EQ(orders[0]["ZAMOVNIK"].toText(), "Иванов");
    // ZCOUNT holds the item's stock of 8 and is not lowered, since an order sells nothing.
    EXPECT_EQ(orders[0]["ZCOUNT"].toText(), "8");
    EXPECT_TRUE(Sales().empty()) << "an order sells nothing";
}

// "Документ" -> "Товарный чек" opens the document modal over the sale window (which is modal
// itself), with the sold line written in.
TEST_F(SaleWindowTest, DocumentItemsComeAliveWithTheirWindows) {
    MessageRecorder messages;
    Sell("5", [](TForm5& w) {
        // With no document window registered, all three document actions stay disabled.
        EXPECT_FALSE(w.ActionReceipt->isEnabled());
        EXPECT_FALSE(w.ActionInvoice->isEnabled());
        EXPECT_FALSE(w.ActionWaybill->isEnabled());
    });
    DocumentStandIn receipt;
    // Registering a window as form 62 enables only the receipt action in the next sale window.
    Forms::Add(62, &receipt);
    Sell("5", [&](TForm5& w) {
        EXPECT_TRUE(w.ActionReceipt->isEnabled());
        EXPECT_FALSE(w.ActionInvoice->isEnabled());
        Clerk::Retype(w.Edit6, "2");
        // A driver of its own catches the document opened over the modal sale window and checks
        // that the document is the active modal widget.
        ModalDriver documents([&](QWidget* shown) {
            EXPECT_EQ(shown, &receipt);
            EXPECT_EQ(QApplication::activeModalWidget(), &receipt);
        });
        Clerk::ChooseMenu(w.SpeedButton2, w.PopupMenu1, {"Товарный чек"});
        EXPECT_EQ(documents.count(), 1u);
    });
    // The sold line: quantity 2 at 40 gives 80.
    EXPECT_EQ(receipt.grid[1].mid(0, 6),
              QStringList({"Свеча зажигания", "SP77", "шт.", "2", "40", "80"}));
    EXPECT_EQ(receipt.total, "Общая сумма: 80 Лей");
    EXPECT_TRUE(Sales().empty());
}

// "Счет" and "Накладная" take the sold line and the discount its sum was computed with; the
// receipt takes no discount.
TEST_F(SaleWindowTest, InvoiceAndWaybillTakeTheDiscount) {
    struct Case {
        const char* item;
        int form;
        const char* discount;
    };
    MessageRecorder messages;
    for (const Case& c :
         {Case{"Счет", 54, "5"}, Case{"Накладная", 56, "5"}, Case{"Товарный чек", 62, ""}}) {
        DocumentStandIn document;
        Forms::Add(c.form, &document);
        Sell("5", [&](TForm5& w) {
            Clerk::Retype(w.Edit6, "2");
            // The box is ticked only if it is clear, since a click would otherwise clear it.
            if (!w.CheckBox1->isChecked())
                Clerk::Click(w.CheckBox1);
            Clerk::Retype(w.Edit11, "5");
            ModalDriver documents([](QWidget*) {});
            Clerk::ChooseMenu(w.SpeedButton2, w.PopupMenu1, {c.item});
            EXPECT_EQ(documents.count(), 1u) << c.item;
        });
        // 2 x 40 = 80 less 5 % is 76 for all three documents. Only the receipt gets an empty
        // discount, and the total's spacing differs by form.
        EXPECT_EQ(document.grid[1].mid(0, 6),
                  QStringList({"Свеча зажигания", "SP77", "шт.", "2", "40", "76"}))
            << c.item;
        EXPECT_EQ(document.discount, c.discount) << c.item;
        EXPECT_EQ(document.total, c.form == 62 ? "Общая сумма: 76 Лей" : "Общая сумма:76 Лей");
        Forms::Remove(c.form);
    }
    EXPECT_TRUE(Sales().empty());
}

TEST_F(SaleWindowTest, TypingTheQuantityRecomputesTheSum) {
    MessageRecorder messages;
    Sell("5", [](TForm5& w) {
        Clerk::Key(Qt::Key_A, Qt::ControlModifier);
        Clerk::Type("3.");
        // A typed point shows as a comma, and a typed letter is dropped, so "5a" adds only the 5:
        // 3,5 x 40 = 140.
        EXPECT_EQ(w.Edit6->text(), "3,");
        EXPECT_EQ(w.Edit8->text(), "120");
        Clerk::Type("5a");
        EXPECT_EQ(w.Edit6->text(), "3,5");
        EXPECT_EQ(w.Edit8->text(), "140");
    });
}

TEST_F(SaleWindowTest, AMissingCalculatorIsSaid) {
    PlatformRecorder platform;
    // With the calculator reported missing, one click on SpeedButton3 makes one attempt and raises
    // the error.
    platform.calculatorResult = false;
    MessageRecorder messages;
    messages.expectError("Ошибка", "Калькулятор не найден!");
    Sell("5", [](TForm5& w) { Clerk::Click(w.SpeedButton3); });
    EXPECT_EQ(platform.calculatorCount(), 1);
}

} // namespace
