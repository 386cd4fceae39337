#include "clerk.h"
#include "core/base/clock.h"
#include "core/base/computer_name.h"
#include "core/base/number_text.h"
#include "core/windows/form_mode.h"
#include "platform_recorder.h"
#include "sales/basket_add_window.h"
#include "sales/basket_window.h"
#include "spreadsheet/sheet_export.h"
#include "tests/shop/goods_line_stand_in.h"
#include "tests/spreadsheet/xlsx_readback.h"
#include "tests/windows/main_window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The basket and its add window on the shop of MainWindowTest, the main window started and
// showing the goods list; item 1 (OC90, 5 in stock, 120) and item 5 (SP77, 8 in stock, 40) carry
// 13-digit barcodes. The clerk adds goods and opens the basket through the menu "Товар".
class BasketWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The main window is registered as form 1, next to forms 14 and 16 registered below.
        Forms::Add(1, form.get());
        // Scan looks up only 13-digit codes, so the two items that tests scan get 13-digit
        // barcodes.
        db.execute("update MAINLIST set ZSHTRIHCODE = '4009026000017' where ID = 1");
        db.execute("update MAINLIST set ZSHTRIHCODE = '4600000000055' where ID = 5");
        // The selling tests pick payment forms by these names, and "Долг" is the one whose sale
        // rows carry the debt sum.
        db.execute("insert into FORMIOPLATI (ID, FORMA) values (1, 'Наличными')");
        db.execute("insert into FORMIOPLATI (ID, FORMA) values (2, 'Долг')");
        db.execute("insert into PRODAVCI (ID, PRODAVEC) values (1, 'Петров')");
        db.execute("insert into CLIENTS (ID, CLIENT, DISKONTKA, SKIDKA) values "
                   "(1, 'Иванов', '7001', 10)");
        // Both windows are made with the main window passed in and are registered under the
        // numbers the menu commands open.
        basket = std::make_unique<TForm14>(form.get());
        adder = std::make_unique<TForm16>(form.get());
        Forms::Add(14, basket.get());
        Forms::Add(16, adder.get());
        ShowStarted();
        // Command states are refreshed before the goods list opens, since Add clicks DBGrid1 rows
        // and then uses the menu.
        form->UpdateCommandStates();
        form->GoodsListCommand();
    }
    void TearDown() override {
        // The windows are released before the base fixture tears down the main window they were
        // made with.
        adder.reset();
        basket.reset();
        MainWindowTest::TearDown();
    }

    // A click on the goods row of this ID, "Товар" -> "Добавить в корзину", the quantity typed
    // over the proposed one and Enter.
    void Add(const char* id, const char* quantity) {
        // indexOf gives -1 for an ID not on the list, which stops the helper before it clicks a
        // wrong row.
        const int row = int(Ids().indexOf(id));
        ASSERT_GE(row, 0) << "no goods row " << id;
        Clerk::ClickCell(form->DBGrid1, row, 2);
        // The add window proposes a quantity, and Type replaces it, so "2" adds two items and not
        // the proposal plus 2.
        ModalDriver driver([&](QWidget* window) {
            ASSERT_EQ(window, adder.get());
            Clerk::Type(quantity);
            Clerk::Key(Qt::Key_Return);
        });
        Clerk::ChooseMenu(form->menuBar(), {"Товар", "Добавить в корзину"});
        // Exactly one modal window must have come up; a second or missing dialog fails here.
        ASSERT_EQ(driver.count(), 1u);
    }
    // Opens the basket through "Товар" -> "Корзина товаров"; `drive` works it.
    void Open(const std::function<void(TForm14&)>& drive = {}) {
        ModalDriver driver([&](QWidget* window) {
            ASSERT_EQ(window, basket.get());
            // With no drive the window just closes as it was, which still lets it read the stored
            // copy and write it back.
            if (drive)
                drive(*basket);
        });
        Clerk::ChooseMenu(form->menuBar(), {"Товар", "Корзина товаров"});
        ASSERT_EQ(driver.count(), 1u);
    }
    // The header a sale needs, typed and chosen by the clerk.
    static void FillHeader(TForm14& w, const QString& payment = "Наличными") {
        Clerk::Retype(w.ComboBox1, "Иванов");
        Clerk::ChooseFromList(w.ComboBox2, payment);
        Clerk::Retype(w.ComboBox3, "Петров");
    }
    // Reads only the first BasketLineCount rows, so the empty row under the last line never shows
    // up in the list.
    static QStringList Column(const TForm14& w, int column) {
        QStringList texts;
        const BasketGrid grid = w.Grid();
        for (int i = 0; i < BasketLineCount(grid); ++i)
            texts << grid[size_t(i)][size_t(column)];
        return texts;
    }
    // Rows are filtered by workstation name, so another cash desk's basket in the same table stays
    // out; ordering by ID keeps the order of adding.
    QStringList StoredCodes(const QString& workstation = ComputerName()) {
        Query q(db, "select ZCODE from KORZINA where WORKSTATION = :ws order by ID");
        q.setParam("ws", workstation);
        QStringList codes;
        for (const Row& r : q.fetchAll())
            codes << r[0].toText();
        return codes;
    }
    QStringList Panel() const {
        // The panel labels are read in the order positions, quantity, sum.
        return {form->Label1->text(), form->Label4->text(), form->Label3->text()};
    }
    void Scan(TForm14& w, const QString& code) {
        // Sets the whole code at once and calls the change handler directly, the way a scanner
        // hands over a complete code.
        w.Edit6->setText(code);
        w.Edit6Changed();
    }

    std::unique_ptr<TForm14> basket;
    std::unique_ptr<TForm16> adder;
    // The clock is fixed, so the date in the export title is known in advance.
    ClockOverride clock{QDateTime(QDate(2026, 12, 12), QTime(11, 0, 0))};
};

TEST_F(BasketWindowTest, AddingFillsALineStoresItAndSetsThePanel) {
    MessageRecorder messages;
    // Two OC90 at 120 make 240 and three SP77 at 40 make 120. The panel then shows 2 positions, 5
    // pieces and 360.
    Add("1", "2");
    Add("5", "3");
    EXPECT_EQ(Column(*basket, BasketCode), QStringList({"OC90", "SP77"}));
    EXPECT_EQ(Column(*basket, BasketQuantity), QStringList({"2", "3"}));
    EXPECT_EQ(Column(*basket, BasketSum), QStringList({"240", "120"}));
    EXPECT_EQ(Column(*basket, BasketId), QStringList({"1", "5"}));
    // Adding writes the stored copy straight away, without the basket being opened.
    EXPECT_EQ(StoredCodes(), QStringList({"OC90", "SP77"}));
    EXPECT_EQ(Panel(), QStringList({"Позиций: 2 шт.", "Количество: 5 шт.", "На сумму: 360 Лей"}));
}

TEST_F(BasketWindowTest, AnItemAlreadyInTheBasketIsAddedOnlyOnYes) {
    MessageRecorder messages;
    Add("1", "1");
    const QString question = "Запчасть уже есть в корзине.Добавить указанное количество?";
    messages.answer("Внимание!", question, true, MessageRecorder::Default::No);
    // On yes the new quantity is added to the existing line, 1 + 2 = 3, and no second line is
    // made.
    Add("1", "2");
    EXPECT_EQ(Column(*basket, BasketQuantity), QStringList({"3"}));
    messages.answer("Внимание!", question, false, MessageRecorder::Default::No);
    Add("1", "1");
    // On no the line keeps 3, and the sum stays 3 × 120 = 360.
    EXPECT_EQ(Column(*basket, BasketQuantity), QStringList({"3"}));
    EXPECT_EQ(Column(*basket, BasketSum), QStringList({"360"}));
    EXPECT_EQ(StoredCodes(), QStringList({"OC90"}));
}

TEST_F(BasketWindowTest, AQuantityAboveTheStockIsCorrectedAndNothingAdded) {
    MessageRecorder messages;
    messages.expectWarning("Внимание!", "Превышено допустимое количество! Aвтокорректировка");
    // Item 4 has 2 in stock, so typing 3 is over the limit.
    Clerk::ClickCell(form->DBGrid1, int(Ids().indexOf("4")), 2); // 2 in stock
    ModalDriver driver([&](QWidget*) {
        Clerk::Type("3");
        Clerk::Key(Qt::Key_Return);
        // The warning corrects the field to the stock of 2, and that Enter adds nothing to the
        // basket.
        EXPECT_EQ(adder->Edit1->text(), "2");
    });
    Clerk::ChooseMenu(form->menuBar(), {"Товар", "Добавить в корзину"});
    EXPECT_EQ(BasketLineCount(basket->Grid()), 0);
    EXPECT_TRUE(StoredCodes().isEmpty());
}

TEST_F(BasketWindowTest, ScanningSumsOrAddsLinesAndIgnoresShortCodes) {
    struct Case {
        bool autoSum;
        QStringList codes;
        QStringList quantities;
    };
    // With auto-sum on, two scans of one code give a single line of 2; with it off, each scan
    // makes its own line of 1.
    for (const Case& c : {Case{true, {"OC90"}, {"2"}}, Case{false, {"OC90", "OC90"}, {"1", "1"}}}) {
        MessageRecorder messages;
        // Each case starts from an emptied basket, so the lines of the first case don't carry into
        // the second.
        basket->ClearBasket();
        Open([&](TForm14& w) {
            w.CheckBox1->setChecked(c.autoSum);
            Scan(w, "4009026000017");
            Scan(w, "4009026000017");
            // A found code clears the scan field, ready for the next scan.
            EXPECT_TRUE(w.Edit6->text().isEmpty());
            Scan(w, "400902600001"); // 12 digits: no lookup
            EXPECT_EQ(w.Edit6->text(), "400902600001");
            EXPECT_EQ(Column(w, BasketCode), c.codes);
            EXPECT_EQ(Column(w, BasketQuantity), c.quantities);
        });
        EXPECT_EQ(StoredCodes(), c.codes) << "the stored copy follows the scans";
    }
    Database none;
    BasketGrid grid = EmptyBasketGrid();
    // A code containing letters is ignored before any lookup, so even an empty Database works
    // here.
    EXPECT_EQ(ScanBasketBarcode(none, grid, "40090260000AB", true), BasketScan::Ignored);
}

TEST_F(BasketWindowTest, AnUnknownBarcodeLeavesALineToTypeIn) {
    MessageRecorder messages;
    messages.expectError("Ошибка", "Код товара не найден!");
    messages.expectInfo("Информация", "Штрихкод введен вручную");
    // The three messages come in this order: code not found, barcode taken as typed by hand, then
    // the request to fill the line in by hand.
    messages.expectError("Поиск в БД", "Товар не найден! Внесите данные вручную,\n\r       после "
                                       "нажмите кнопку \"Сканировать\".");
    Open([&](TForm14& w) {
        Scan(w, "1111111111111");
        // The unknown barcode waits in the first row, yet the row doesn't count as a line until
        // the clerk fills it in.
        EXPECT_EQ(w.Grid()[0][BasketBarcode], "1111111111111");
        EXPECT_EQ(BasketLineCount(w.Grid()), 0);
        EXPECT_EQ(w.StringGrid1->currentRow(), 0);
    });
}

TEST_F(BasketWindowTest, ADiscountAppliedTwiceDoesNotCompound) {
    // SP77 is priced at 200 here, so 10% off gives a round 180.
    db.execute("update MAINLIST set ZPRODCENA = 200 where ID = 5");
    MessageRecorder messages;
    Add("5", "2");
    Open([&](TForm14& w) {
        w.Edit3->setText("10");
        for (int i = 0; i < 2; ++i) {
            messages.answer("Скидка", "Применить скидку 10% на все товары?", true,
                            MessageRecorder::Default::No);
            // The discount is worked out from the line's price before any discount. A second 10%
            // therefore still gives 180, where compounding would give 162, and the sum stays 2 ×
            // 180 = 360.
            w.SpeedButton10Click();
            EXPECT_EQ(Column(w, BasketPrice), QStringList({"180"}));
            EXPECT_EQ(Column(w, BasketSum), QStringList({"360"}));
        }
        messages.expectWarning("Внимание!", "Скидка не может быть больше 100%!");
        // Anything over 100% is refused with a warning, and the price stays at 180.
        w.Edit3->setText("101");
        w.SpeedButton10Click();
        EXPECT_EQ(Column(w, BasketPrice), QStringList({"180"}));
    });
}

// An item priced in dollars comes into the basket at the lei price the goods list shows, by the
// add window and by the scanner alike; the discount comes off that price, and the basket sells
// at it.
TEST_F(BasketWindowTest, AnItemPricedInDollarsTakesTheLeiPriceTheListShows) {
    db.execute("update MAINLIST set ZZAKCENA = 10, ZPRODCENA = 12.45, "
               "ZSHTRIHCODE = '4000000000037' where ID = 3");
    // Reopening the goods list makes it show the new dollar price at the exchange rate.
    form->ReopenGoods();
    const QString shown = Shown("3", "ZPRODCENA");
    // At a rate of 17,5, 12,45 $ gives 217,875, which is shown as 217,87.
    EXPECT_EQ(shown, "217,87"); // 12,45 $ at 17,5
    MessageRecorder messages;
    Add("3", "2");
    EXPECT_EQ(Column(*basket, BasketPrice), QStringList{shown});
    // The purchase price goes through the same rate: 10 × 17,5 = 175.
    EXPECT_EQ(Column(*basket, BasketPurchase), QStringList{"175"});
    // Two at the shown price: 2 × 217,87 = 435,74.
    EXPECT_EQ(Column(*basket, BasketSum), QStringList{"435,74"});
    EXPECT_EQ(Panel()[2], "На сумму: 435,74 Лей");

    basket->ClearBasket();
    Open([&](TForm14& w) {
        Scan(w, "4000000000037");
        EXPECT_EQ(Column(w, BasketPrice), QStringList{shown});
        EXPECT_EQ(Column(w, BasketPurchase), QStringList{"175"});
        w.Edit3->setText("10");
        messages.answer("Скидка", "Применить скидку 10% на все товары?", true,
                        MessageRecorder::Default::No);
        w.SpeedButton10Click();
        // 10% off 217,87 comes to 196,083, which is kept as 196,08.
        EXPECT_EQ(Column(w, BasketPrice), QStringList{"196,08"}); // 217,87 - 21,787
        messages.expectInfo("Информация", "Продажа товаров выполнена");
        w.ComboBox1->setEditText("Иванов");
        // Index 0 is the first payment form, "Наличными".
        w.ComboBox2->setCurrentIndex(0);
        w.ComboBox3->setEditText("Петров");
        w.SpeedButton1->click();
    });
    const std::vector<Row> sales = Query(db, "select * from SALES").fetchAll();
    ASSERT_EQ(sales.size(), 1u);
    // The sale stores the discounted lei price and the lei purchase price, not the dollar figures.
    EXPECT_EQ(sales[0]["ZPRODCENA"].toText(), "196,08");
    EXPECT_EQ(sales[0]["ZSUMA"].toText(), "196,08");
    EXPECT_EQ(sales[0]["ZZAKCENA"].toText(), "175");
}

TEST_F(BasketWindowTest, ADeletedLineStaysDeletedAfterReopening) {
    MessageRecorder messages;
    Add("1", "1");
    Add("5", "1");
    Open([&](TForm14& w) {
        // The first row holds OC90, which is the line this step deletes.
        w.StringGrid1->setCurrentCell(0, 0);
        messages.answer("Удаление", "Удалить выбранную позицию?", true,
                        MessageRecorder::Default::No);
        w.SpeedButton3Click();
        EXPECT_EQ(Column(w, BasketCode), QStringList({"SP77"}));
    });
    // The deletion reaches the main window's panel as soon as the basket closes.
    EXPECT_EQ(Panel()[0], "Позиций: 1 шт.");
    Open([&](TForm14& w) { EXPECT_EQ(Column(w, BasketCode), QStringList({"SP77"})); });
    EXPECT_EQ(StoredCodes(), QStringList({"SP77"}));
}

TEST_F(BasketWindowTest, TheBasketComesBackAfterARestartAndEachWorkstationKeepsItsOwn) {
    // The other workstation's row sits in the same table and has to come through both the save and
    // the restart untouched.
    db.execute("insert into KORZINA (ID, ZCODE, ZNAMES, ZCOUNT, WORKSTATION) values "
               "(gen_id(GEN_KORZINA_ID, 1), 'ZZ1', 'Чужое', 1, 'ДРУГАЯ-КАССА')");
    MessageRecorder messages;
    Add("1", "2");
    Open([&](TForm14&) {}); // the stored copy read into the window
    // What the clerk typed last goes with the basket, though Esc closes it with the cursor still
    // in the field.
    Open([&](TForm14& w) {
        Clerk::Retype(w.ComboBox1, "Иванов");
        Clerk::Retype(w.Edit2, "к вечеру");
        // Esc leaves the cursor in the note field, yet the typed note still has to be saved with
        // the basket.
        Clerk::Key(Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });

    // The program ends and starts again: a new window on the same database.
    adder.reset();
    // A fresh window with no main window behind it reads the stored basket.
    basket = std::make_unique<TForm14>();
    Forms::Add(14, basket.get());
    EXPECT_EQ(SummariseBasketGrid(BasketGridOf(basket->CurrentLines())).lines, 1)
        << "the shutdown saves the stored basket even when the window was never opened";
    // Replacing the window shuts down the one above, which was never opened. That shutdown must
    // keep the stored line for the next window.
    basket = std::make_unique<TForm14>();
    Forms::Add(14, basket.get());
    Open([&](TForm14& w) {
        EXPECT_EQ(Column(w, BasketCode), QStringList({"OC90"}));
        EXPECT_EQ(Column(w, BasketQuantity), QStringList({"2"}));
        EXPECT_EQ(w.ComboBox1->currentText(), "Иванов");
        EXPECT_EQ(w.Edit2->text(), "к вечеру");
    });
    EXPECT_EQ(StoredCodes("ДРУГАЯ-КАССА"), QStringList({"ZZ1"}));
}

TEST_F(BasketWindowTest, SellingTheBasketStoresEveryLineAndEmptiesIt) {
    // With receipt autoprint on, the sale sends exactly one text to the printer.
    ASSERT_TRUE(WriteConfig("AutoprintChek", "1"));
    PlatformRecorder platform;
    MessageRecorder messages;
    Add("1", "2");
    Add("5", "1");
    messages.expectInfo("Информация", "Продажа товаров выполнена");
    Open([&](TForm14& w) {
        FillHeader(w, "Долг");
        // Choosing "Долг" fills the debt field with the basket total, 240 + 40 = 280.
        EXPECT_EQ(w.Edit1->text(), "280");
        Clerk::Click(w.SpeedButton1);
        EXPECT_FALSE(w.isVisible());
    });
    const std::vector<Row> sales = Query(db, "select * from SALES order by ID").fetchAll();
    ASSERT_EQ(sales.size(), 2u);
    EXPECT_EQ(sales[0]["ZCODE"].toText(), "OC90");
    // Each sale row carries the whole basket's debt, not its own line sum.
    EXPECT_EQ(sales[0]["DOLG"].toText(), "280");
    EXPECT_EQ(sales[1]["DOLG"].toText(), "280");
    // Item 1 had 5 in stock and 2 were sold, which leaves 3.
    EXPECT_EQ(Query(db, "select ZCOUNT from MAINLIST where ID = 1").first().value()[0].toText(),
              "3");
    EXPECT_TRUE(StoredCodes().isEmpty());
    EXPECT_EQ(BasketLineCount(basket->Grid()), 0);
    EXPECT_EQ(Panel(), QStringList({"Позиций: 0 шт.", "Количество: 0 шт.", "На сумму: 0 Лей"}));
    ASSERT_EQ(platform.printedTexts().size(), 1);
    const QStringList lines = SplitTextLines(platform.printedTexts()[0]);
    // The first nine printed lines are the receipt head; from there each item takes a name, brand
    // and code, and quantity with sum, followed by a blank line.
    EXPECT_EQ(lines.mid(9), QStringList({"Фильтр масляный", "Knecht OC90", "2шт. - 240 Лей", " ",
                                         "Свеча зажигания", "NGK SP77", "1шт. - 40 Лей", " ",
                                         "ИТОГ: 280 Лей", "Наличными: 280 Лей"}));
}

TEST_F(BasketWindowTest, ALineOverStockStopsTheSaleAndKeepsTheBasket) {
    MessageRecorder messages;
    Add("5", "1");
    Add("4", "2");
    // The stock of BP10 drops to 1 after it went into the basket, so the 2 in the basket are 1 too
    // many.
    db.execute("update MAINLIST set ZCOUNT = 1 where ID = 4"); // sold elsewhere meanwhile
    messages.expectError("Ошибка", "Превышено количество колодки тормозные BP10 на 1 шт!");
    Open([&](TForm14& w) {
        FillHeader(w);
        Clerk::Click(w.SpeedButton1);
        // The window stays open with the cursor on row 1, the BP10 line, and no line of the basket
        // is sold.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.StringGrid1->currentRow(), 1);
    });
    EXPECT_TRUE(Query(db, "select * from SALES").fetchAll().empty());
    EXPECT_EQ(StoredCodes(), QStringList({"SP77", "BP10"}));
    EXPECT_EQ(BasketLineCount(basket->Grid()), 2);
}

TEST_F(BasketWindowTest, TheHeaderMustNameThePaymentFormClientAndSeller) {
    MessageRecorder messages;
    Add("5", "1");
    Open([&](TForm14& w) {
        // The header is checked as payment form first, then client, then seller; each click stops
        // at the first field missing.
        messages.expectWarning("Внимание!", "Укажите форму оплаты!");
        Clerk::Click(w.SpeedButton1);
        messages.verify();
        // After the payment form warning the cursor goes to that combo box.
        EXPECT_EQ(Clerk::Focus(), w.ComboBox2);
        Clerk::ChooseFromList(w.ComboBox2, "Наличными");
        messages.expectWarning("Внимание!", "Укажите клиента!");
        Clerk::Click(w.SpeedButton1);
        messages.verify();
        Clerk::Retype(w.ComboBox1, "Иванов");
        messages.expectWarning("Внимание!", "Укажите продавца!");
        Clerk::Click(w.SpeedButton1);
    });
    EXPECT_TRUE(Query(db, "select * from SALES").fetchAll().empty());
}

TEST_F(BasketWindowTest, ClearingEmptiesTheBasketOnYesOnly) {
    MessageRecorder messages;
    Add("5", "1");
    Open([&](TForm14& w) {
        messages.answer("Очистка корзины", "Очистить корзину покупок?", false,
                        MessageRecorder::Default::No);
        // Answering no leaves the line in place.
        w.SpeedButton4Click();
        EXPECT_EQ(BasketLineCount(w.Grid()), 1);
        messages.answer("Очистка корзины", "Очистить корзину покупок?", true,
                        MessageRecorder::Default::No);
        w.SpeedButton4Click();
        EXPECT_EQ(BasketLineCount(w.Grid()), 0);
    });
    EXPECT_TRUE(StoredCodes().isEmpty());
    EXPECT_EQ(Panel()[0], "Позиций: 0 шт.");
}

TEST_F(BasketWindowTest, TotalAndExport) {
    // The export goes into the test's temporary folder and is then handed to the platform to open.
    SetSheetExportFolder(dir.path());
    PlatformRecorder platform;
    MessageRecorder messages;
    Add("1", "2");
    Add("5", "1");
    // 240 + 40 gives the total that the total button announces.
    messages.expectInfo("Информация", "Общая сумма товара в корзине: 280 Лей");
    Open([&](TForm14& w) {
        w.SpeedButton5Click();
        w.ComboBox1->setEditText("Иванов");
        w.SpeedButton6Click();
    });
    // The folder is reset, so later tests don't write into this temporary directory.
    SetSheetExportFolder(QString());
    ASSERT_EQ(platform.openedDocuments().size(), 1);
    const XlsxSheet sheet = ReadXlsx(platform.openedDocuments()[0]);
    EXPECT_EQ(sheet.sheets(), QStringList{"Список покупок"});
    EXPECT_EQ(sheet.cell("B1").value.toString(), "Список покупок Иванов за 12.12.2026");
    EXPECT_EQ(sheet.cell("A2").value.toString(), "Код товара");
    EXPECT_EQ(sheet.cell("G2").value.toString(), "Прод.сумма");
    EXPECT_EQ(sheet.cell("A3").value.toString(), "OC90");
    EXPECT_EQ(sheet.cell("D3").value.toDouble(), 2);
    EXPECT_EQ(sheet.cell("G4").value.toDouble(), 40);
    // Row 1 holds the title, row 2 the column heads and rows 3 and 4 the two lines, with nothing
    // below them.
    EXPECT_EQ(sheet.maxRow(), 4);
}

} // namespace

namespace {

// An order window that takes its mode, standing in for the quick order window.
class OrderStandIn : public QDialog, public FormMode {
public:
    // Records the mode the basket passes to the order window, for the test to check.
    void SetFormMode(int m) override { mode = m; }
    int mode = 0;
};

TEST_F(BasketWindowTest, EnterWalksTheHeaderAndOrderingNeedsALine) {
    MessageRecorder messages;
    Add("5", "1");
    Open([&](TForm14& w) {
        // With no window registered as form 25 yet, the order button starts disabled.
        EXPECT_FALSE(w.SpeedButton8->isEnabled());
        Clerk::Click(w.ComboBox1);
        // The order Enter moves the cursor through the header fields and into the grid.
        const QList<QWidget*> expected{w.ComboBox2, w.ComboBox3, w.DateTimePicker1, w.Edit1,
                                       w.Edit2,     w.Edit3,     w.StringGrid1};
        for (QWidget* next : expected) {
            Clerk::Key(Qt::Key_Return);
            // The cursor may land on a child of the expected widget, such as the editor inside a
            // combo box, so an ancestor match counts too.
            EXPECT_TRUE(next == Clerk::Focus() || next->isAncestorOf(Clerk::Focus()))
                << next->metaObject()->className();
        }
    });
    OrderStandIn orders;
    Forms::Add(25, &orders);
    Open([&](TForm14& w) {
        EXPECT_TRUE(w.SpeedButton8->isEnabled());
        // Row 1 lies below the only line, so no goods are selected for ordering.
        Clerk::ClickCell(w.StringGrid1, 1, 0); // below the last line
        messages.expectError("Ошибка", "Выберите товар для заказа!");
        Clerk::Click(w.SpeedButton8);
        messages.verify();
        Clerk::ClickCell(w.StringGrid1, 0, 0);
        // A driver without a callback only records the modal windows shown and leaves them to
        // close by themselves.
        ModalDriver driver;
        Clerk::Click(w.SpeedButton8);
        ASSERT_EQ(driver.count(), 1u);
        EXPECT_EQ(driver.shown()[0], &orders);
        EXPECT_EQ(orders.mode, 3);
    });
}

} // namespace

namespace {

TEST_F(BasketWindowTest, AnEditedCellRecomputesTheLineAndReachesTheStoredBasket) {
    MessageRecorder messages;
    Add("5", "1");
    Open([&](TForm14& w) {
        // Editing a cell recomputes the line: 3 × 40 = 120.
        w.StringGrid1->item(0, BasketQuantity)->setText("3");
        EXPECT_EQ(w.StringGrid1->item(0, BasketSum)->text(), "120");
        w.StringGrid1->item(0, BasketPrice)->setText("35,5");
        // 3 × 35,5 = 106,5, and the new quantity, price and sum all go into the stored copy and
        // onto the panel.
        EXPECT_EQ(w.StringGrid1->item(0, BasketSum)->text(), "106,5");
    });
    Query q(db, "select ZCOUNT, PRODCENA, PRODSUMMA from KORZINA");
    const Row stored = *q.first();
    EXPECT_EQ(stored[0].toText(), "3");
    EXPECT_EQ(stored[1].toText(), "35,5");
    EXPECT_EQ(stored[2].toText(), "106,5");
    EXPECT_EQ(Panel()[2], "На сумму: 106,5 Лей");
}

TEST_F(BasketWindowTest, AMissingCalculatorIsSaid) {
    PlatformRecorder platform;
    // The platform reports that no calculator could be started, and the basket shows an error.
    platform.calculatorResult = false;
    MessageRecorder messages;
    messages.expectError("Ошибка", "Калькулятор не найден!");
    Open([](TForm14& w) { w.SpeedButton7->click(); });
    EXPECT_EQ(platform.calculatorCount(), 1);
}

} // namespace

namespace {

// "Выписать документ" → "Товарный чек": the document window shown with every basket line in its
// own row, columns as the documents take them, and the total of the line sums.
TEST_F(BasketWindowTest, ADocumentTakesEveryLineInItsOwnRow) {
    MessageRecorder messages;
    Add("1", "2");
    Add("5", "3");
    // The receipt action is enabled only once a window is registered as form 62.
    Open([](TForm14& w) { EXPECT_FALSE(w.ActionReceipt->isEnabled()); });
    DocumentStandIn receipt;
    Forms::Add(62, &receipt);
    Open([&](TForm14& w) {
        EXPECT_TRUE(w.ActionReceipt->isEnabled());
        // No window is registered for the waybill, so its action stays disabled.
        EXPECT_FALSE(w.ActionWaybill->isEnabled());
        ModalDriver documents([&](QWidget* shown) {
            EXPECT_EQ(shown, &receipt);
            // The document window has to be the active modal window while it is shown.
            EXPECT_EQ(QApplication::activeModalWidget(), &receipt);
        });
        Clerk::ChooseMenu(w.SpeedButton2, w.PopupMenu1, {"Товарный чек"});
        EXPECT_EQ(documents.count(), 1u);
    });
    // Row 0 of the document grid is left to its heading, and the lines start at row 1 as name,
    // code, unit, quantity, price, sum.
    EXPECT_EQ(receipt.grid[1].mid(0, 6),
              QStringList({"Фильтр масляный", "OC90", "шт.", "2", "120", "240"}));
    EXPECT_EQ(receipt.grid[2].mid(0, 6),
              QStringList({"Свеча зажигания", "SP77", "шт.", "3", "40", "120"}));
    // The row after the last line stays empty.
    EXPECT_EQ(receipt.grid[3][0], "");
    EXPECT_EQ(receipt.total, "Общая сумма: 360 Лей");
    EXPECT_EQ(StoredCodes(), QStringList({"OC90", "SP77"})) << "the basket stays as it was";
}

// The basket sold with the cursor still in a header field: the field finishes its editing as the
// window goes, and nothing may write the sold lines back into the stored basket, where they would
// come back on reopening (or after a restart) to be sold twice.
TEST_F(BasketWindowTest, ASoldBasketStaysEmptyWhicheverFieldHeldTheCursor) {
    struct Case {
        const char* field;
        std::function<QWidget*(TForm14&)> widget;
        const char* text;
    };
    const Case cases[] = {
        {"client", [](TForm14& w) -> QWidget* { return w.ComboBox1; }, "Иванов"},
        {"seller", [](TForm14& w) -> QWidget* { return w.ComboBox3; }, "Петров"},
        {"note", [](TForm14& w) -> QWidget* { return w.Edit2; }, "к вечеру"},
        {"debt", [](TForm14& w) -> QWidget* { return w.Edit1; }, "0"},
    };
    for (const Case& c : cases) {
        // Each case leaves the cursor in a different header field when the sell button is clicked.
        SCOPED_TRACE(c.field);
        MessageRecorder messages;
        Add("5", "1");
        messages.expectInfo("Информация", "Продажа товаров выполнена");
        Open([&](TForm14& w) {
            FillHeader(w);
            Clerk::Retype(c.widget(w), c.text);
            Clerk::Click(w.SpeedButton1);
            EXPECT_FALSE(w.isVisible());
        });
        // Lets the pending events run, among them the field finishing its editing after the window
        // has closed.
        Clerk::Settle();
        EXPECT_TRUE(StoredCodes().isEmpty());
        Open([&](TForm14& w) { EXPECT_EQ(BasketLineCount(w.Grid()), 0); });
        EXPECT_TRUE(StoredCodes().isEmpty());
    }
    // Each of the four cases sold one line, which makes four sale rows.
    EXPECT_EQ(Query(db, "select count(*) from SALES").first().value()[0].toText(), "4");
}

} // namespace
