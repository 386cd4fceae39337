/*
 * Checks the stock view window reached from the main window's stock button: the choices it opens
 * with, how its view button swaps the main window's goods list for the rows of a mode and
 * warehouse, how export writes a styled spreadsheet and reports a failure, and how delete confirms
 * and then removes only zero-stock rows. The fixture adds two warehouses, registers the main form
 * and the stock window, and sends exports to a folder inside the test directory. RunStockView
 * drives the modal window through the main window's button.
 */
#include "core/base/clock.h"
#include "core/windows/stock_view_window.h"
#include "main_window_fixture.h"
#include "platform_recorder.h"
#include "spreadsheet/sheet_export.h"
#include "tests/spreadsheet/xlsx_readback.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QToolButton>

namespace {

class StockViewWindowTest : public MainWindowTest {
protected:
    // Command states are refreshed only after the stock window is registered; RunStockView asserts
    // that SpeedButton10 is enabled.
    void SetUp() override {
        MainWindowTest::SetUp();
        db.execute("insert into SKLADS (ID, SKLAD) values (1, 'Главный склад')");
        db.execute("insert into SKLADS (ID, SKLAD) values (2, 'Склад №2')");
        Forms::Add(1, form.get());
        stock = std::make_unique<TForm31>();
        Forms::Add(31, stock.get());
        form->UpdateCommandStates();
        SetSheetExportFolder(dir.filePath("Документы"));
    }
    void TearDown() override {
        // Clears the export folder so no later test writes into this test's directory, and
        // destroys the stock window before the base fixture tears down.
        SetSheetExportFolder(QString());
        stock.reset();
        MainWindowTest::TearDown();
    }

    // Opens the stock view with the main window's "Остатки" button, sets it up and presses one
    // of its buttons.
    void RunStockView(const QString& mode, const QString& warehouse,
                      QToolButton* TForm31::*button) {
        ASSERT_TRUE(form->SpeedButton10->isEnabled());
        // The callback runs when a window is shown modally. It fills both combo boxes and presses
        // the chosen button, and the count checked below proves the window was shown exactly once.
        ModalDriver driver([&](QWidget* shown) {
            ASSERT_EQ(shown, stock.get());
            stock->ComboBox1->setCurrentText(mode);
            stock->ComboBox2->setCurrentText(warehouse);
            (stock.get()->*button)->click();
        });
        form->SpeedButton10->click();
        ASSERT_EQ(driver.count(), 1u);
        // Pressing the button must also close the window.
        EXPECT_FALSE(stock->isVisible());
    }

    // Fixed clock: the date in the export title below is checked against it.
    ClockOverride clock{QDateTime(QDate(2025, 3, 1), QTime(9, 30, 0))};
    PlatformRecorder platform;
    std::unique_ptr<TForm31> stock;
};

TEST_F(StockViewWindowTest, StartsWithNamesWarehousesAndTheRange) {
    // Set before showing, to prove that show resets the range to 0 and 1.
    stock->Edit1->setValue(7);
    stock->show();
    EXPECT_EQ(stock->windowTitle(), "Просмотр остатков");
    EXPECT_EQ(stock->ComboBox1->currentText(), "Нулевой остаток");
    EXPECT_EQ(stock->ComboBox1->count(), 4);
    EXPECT_EQ(stock->ComboBox2->currentText(), "Главный склад");
    EXPECT_EQ(stock->ComboBox2->count(), 2);
    EXPECT_EQ(stock->ComboBox3->currentText(), "Колодки тормозные");
    EXPECT_EQ(stock->ComboBox3->count(), 3);
    EXPECT_EQ(stock->Edit1->text(), "0");
    EXPECT_EQ(stock->Edit2->text(), "1");
    EXPECT_FALSE(stock->CheckBox1->isChecked());
    // Picking the third name and running the change handler ticks CheckBox1, which Selection then
    // reports as group.
    stock->ComboBox3->setCurrentIndex(2);
    stock->ComboBox3Change();
    EXPECT_TRUE(stock->CheckBox1->isChecked());
    const StockSelection s = stock->Selection();
    EXPECT_EQ(s.name, "Фильтр масляный");
    EXPECT_TRUE(s.group);
    EXPECT_EQ(s.warehouse, "Главный склад");
    stock->hide();
}

TEST_F(StockViewWindowTest, ViewReplacesTheMainWindowsGoodsList) {
    RunStockView("Больше 0", "Главный склад", &TForm31::SpeedButton1);
    EXPECT_EQ(Ids(), QStringList({"1", "5"}));
    RunStockView("Нулевой остаток", "Главный склад", &TForm31::SpeedButton1);
    EXPECT_EQ(Ids(), QStringList({"2"}));
    // The limit of OC90 in the main warehouse is broken (5 below 6).
    db.execute("insert into LIMITS (ID, ZCODE, SKLAD, MINLIMIT) values (1, 'OC90', "
               "'Главный склад', 6)");
    // Only once the limit row exists does item 1 show as a broken limit.
    RunStockView("Нарушенные лимиты", "Главный склад", &TForm31::SpeedButton1);
    EXPECT_EQ(Ids(), QStringList({"1"}));
}

TEST_F(StockViewWindowTest, ExportWritesTheSelectionUnderItsTitle) {
    // Item 6 is kept only in Склад №2, so the export for that warehouse holds three rows with the
    // new item first.
    AddGoods(6, "000123", "Амортизатор", "", "E1", "Sachs", "1,5", "99,99", "Лей", "", "Склад №2",
             "0400638", {});
    MessageRecorder messages;
    RunStockView("Больше 0", "Склад №2", &TForm31::SpeedButton2);
    EXPECT_EQ(Ids(), QStringList({"6", "4", "3"}));
    ASSERT_EQ(platform.openedDocuments().size(), 1);
    const XlsxSheet sheet = ReadXlsx(platform.openedDocuments()[0]);
    EXPECT_EQ(sheet.sheets(), QStringList{"Список остатков"});
    EXPECT_EQ(sheet.cell("B1").value.toString(), "Список остатков на 01.03.2025г.");
    const QStringList titles = {"Код товара",    "Наименование", "Аналоги",       "Автомобиль",
                                "Производитель", "Поставщик",    "Дата поставки", "Количество",
                                "Зак.цена",      "Прод.цена",    "Сумма",         "Ед.оплаты",
                                "Примечание",    "Фото",         "Имена файлов",  "№ прих.накл.",
                                "Склад",         "Штрих-код"};
    // All 18 columns: header row 2 is filled cyan and has borders, and the first data row is left
    // aligned.
    for (int c = 0; c < 18; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(sheet.cell(ColumnLetter(c) + "2").value.toString(), titles[c]);
        EXPECT_EQ(sheet.cell(ColumnLetter(c) + "2").fillColour, "FF00FFFF");
        EXPECT_FALSE(sheet.cell(ColumnLetter(c) + "2").borders.isEmpty());
        EXPECT_EQ(sheet.cell(ColumnLetter(c) + "3").align, "left");
    }
    // A title row, a header row and three goods rows.
    EXPECT_EQ(sheet.maxRow(), 5);
    EXPECT_EQ(sheet.cell("A5").value, QJsonValue("W712"));
    // The code stays a text cell ("s") so its leading zeros survive, while the quantity text "1,5"
    // becomes the number 1.5.
    EXPECT_EQ(sheet.cell("A3").value, QJsonValue("000123"));
    EXPECT_EQ(sheet.cell("A3").type, "s");
    EXPECT_EQ(sheet.cell("H3").value, QJsonValue(1.5));
    EXPECT_EQ(sheet.cell("J3").value, QJsonValue(99.99));
    EXPECT_EQ(sheet.cell("Q3").value, QJsonValue("Склад №2"));
    EXPECT_EQ(sheet.cell("R3").value, QJsonValue("0400638"));
}

TEST_F(StockViewWindowTest, ExportThatCannotBeWrittenSaysSoInTheWindowsOwnWords) {
    // A plain file at the export folder's path makes the export fail.
    QFile blocker(dir.filePath("Документы"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    MessageRecorder messages;
    messages.expectError("Ошибка");
    RunStockView("Больше 0", "Главный склад", &TForm31::SpeedButton2);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith("Невозможно поключиться к серверу Excel\n"))
        << messages.messages()[0].text.toStdString();
    EXPECT_TRUE(platform.openedDocuments().isEmpty());
}

TEST_F(StockViewWindowTest, DeleteAsksWithTheCountAndTakesExactlyTheZeroStockRows) {
    // Adds a zero-count item in the second warehouse, so the list for all warehouses holds two
    // zero-stock rows.
    AddGoods(6, "KL01", "Колодки тормозные", "", "C2", "TRW", "0", "250", "Лей", "", "Склад №2", "",
             {});
    RunStockView("Больше 0", "Главный склад", &TForm31::SpeedButton1);
    ChooseWarehouse("Все склады");
    form->GoodsListCommand();
    ASSERT_EQ(Ids().size(), 6);

    const QString question = "Удалить товар с нулевым остатком (позиций: 2)?";
    stock->show();
    {
        MessageRecorder messages;
        messages.answer("Удаление", question, false, MessageRecorder::Default::No);
        // Declining the question must leave all six rows in place.
        stock->SpeedButton3->click();
    }
    EXPECT_EQ(Ids().size(), 6);
    {
        MessageRecorder messages;
        messages.answer("Удаление", question, true, MessageRecorder::Default::No);
        messages.expectInfo("Информация", "Товар с нулевым остатком удален");
        // Accepting deletes the two zero-stock rows and reports it.
        stock->SpeedButton3->click();
    }
    QStringList left = Ids();
    left.sort();
    EXPECT_EQ(left, QStringList({"1", "3", "4", "5"}));
    // Counts the table itself, so the rows must be gone from the database and not only from the
    // list.
    Query count(db, "select count(*) from MAINLIST");
    EXPECT_EQ(count.first().value()[0].toInt(), 4);
    {
        MessageRecorder messages;
        messages.expectInfo("Информация", "Товара с нулевым остатком нет");
        // A third press finds nothing to delete and says so without asking.
        stock->SpeedButton3->click();
    }
    stock->hide();
}

} // namespace
