/*
 * Tests the goods-list export command of the main window: triggering its menu action writes a
 * spreadsheet file into an export folder and hands that file's path to the desktop, which the
 * platform recorder captures instead of opening it. The fixture points the export folder at a
 * subfolder of the test's temporary directory in SetUp and clears that setting in TearDown, and it
 * fixes the clock so the exported file's name can be predicted. Each test exports through
 * exportGoods, then reads the file back with ReadXlsx and checks titles, styles, widths, cell
 * values and cell types. For a folder that cannot be written, it checks the error message and that
 * no file was left.
 */
#include "core/base/clock.h"
#include "main_window_fixture.h"
#include "message_recorder.h"
#include "platform_recorder.h"
#include "spreadsheet/sheet_export.h"
#include "tests/spreadsheet/xlsx_readback.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Only the start of the error text is fixed: the test checks that the message begins with this
// line followed by a newline, so whatever follows it may vary.
const QString Failure = "Невозможно подключиться к серверу Excel";
// One entry per side of a cell as the readback reports its borders; every title cell and every
// data cell must have all four thin.
const QStringList Thin = {"thin", "thin", "thin", "thin"};

class MainWindowSheetExportTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Each test's exports land under its own temporary directory, so exported() sees only the
        // files this test made.
        SetSheetExportFolder(dir.filePath("Документы"));
    }
    void TearDown() override {
        SetSheetExportFolder(QString());
        MainWindowTest::TearDown();
    }
    QStringList exported() const {
        // Hidden files are listed too, so a leftover hidden file from an export that failed still
        // makes the folder non-empty.
        return QDir(dir.filePath("Документы")).entryList(QDir::Files | QDir::Hidden);
    }
    // The command as the menu item runs it; the path of the file handed to the desktop.
    QString exportGoods() {
        // The menu item must be enabled before it is triggered, and after the command returns no
        // busy cursor may remain overridden, whether the export succeeded or failed.
        EXPECT_TRUE(form->ActionExportExcel->isEnabled());
        form->ActionExportExcel->trigger();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // An empty result means nothing was handed to the desktop; the unwritable-folder test
        // relies on this.
        return platform.openedDocuments().isEmpty() ? QString() : platform.openedDocuments().last();
    }

    // The file name carries the time of the export, so fixing the clock lets the expected name be
    // a constant.
    ClockOverride clock{QDateTime(QDate(2025, 3, 1), QTime(9, 30, 0))};
    PlatformRecorder platform;
};

TEST_F(MainWindowSheetExportTest, EveryGoodsRowOfEveryWarehouseGoesIntoTheSheet) {
    // A code and a barcode of digits with leading zeros, and a stored sum.
    AddGoods(6, "000123", "Амортизатор", "", "E1", "Sachs", "1,5", "99,99", "Лей", "", "Склад №2",
             "0400638", {});
    // Fields that AddGoods does not take are set directly, so every column of row 2 has a value to
    // check.
    db.execute("update MAINLIST set ZSUMA = 149.98, ZPOSTAVKA = 'Автодеталь', ZNUMNKL = '0042', "
               "ZPRIMECHANIE = 'под заказ' where ID = 6");
    ChooseWarehouse("Главный склад"); // the warehouse on screen does not narrow the export
    MessageRecorder messages;
    const QString path = exportGoods();
    // Exactly one file is made, named from the sheet title and the fixed clock's time.
    ASSERT_EQ(exported(), QStringList{"Список товара 2025-03-01 09-30-00.xlsx"});
    ASSERT_EQ(QFileInfo(path).fileName(), exported()[0]);

    const XlsxSheet sheet = ReadXlsx(path);
    EXPECT_EQ(sheet.sheets(), QStringList{"Список товара"});
    // Seven rows: the title row and six goods rows, namely the row added here and the five already
    // in the database, as the list of names below shows.
    EXPECT_EQ(sheet.maxRow(), 7);
    EXPECT_EQ(sheet.maxColumn(), 18);
    const QStringList titles = {"Код товара",    "Наименование", "Аналоги",       "Автомобиль",
                                "Производитель", "Поставщик",    "Дата поставки", "Количество",
                                "Зак.цена",      "Прод.цена",    "Зак.сумма",     "Валюта",
                                "Примечание",    "Фото",         "Имена файлов",  "№ прих.накл.",
                                "Склад",         "Штрихкод"};
    // Widths are compared within 1 because the widths read back need not be whole numbers.
    const int widths[] = {25, 30, 30, 35, 35, 48, 14, 13, 10, 10, 10, 10, 13, 20, 20, 20, 20, 12};
    for (int c = 0; c < 18; ++c) {
        const QString column = ColumnLetter(c);
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(sheet.cell(column + "1").value.toString(), titles[c]);
        EXPECT_EQ(sheet.cell(column + "1").fillColour, "FF00FFFF");
        EXPECT_EQ(sheet.cell(column + "1").size, 11);
        EXPECT_EQ(sheet.cell(column + "1").align, "center");
        EXPECT_NEAR(sheet.width(column), widths[c], 1);
        // Borders cover the title row and every data row alike.
        for (int row = 1; row <= 7; ++row)
            EXPECT_EQ(sheet.cell(column + QString::number(row)).borders, Thin) << row;
        for (int row = 2; row <= 7; ++row)
            EXPECT_EQ(sheet.cell(column + QString::number(row)).align, "left") << row;
    }

    // Ordered by name: the shock absorber, the brake pads, the spark plug, three oil filters.
    QStringList names;
    for (int row = 2; row <= 7; ++row)
        names << sheet.cell("B" + QString::number(row)).value.toString();
    EXPECT_EQ(names, QStringList({"Амортизатор", "Колодки тормозные", "Свеча зажигания",
                                  "Фильтр масляный", "Фильтр масляный", "Фильтр масляный"}));

    struct Expected {
        const char* ref;
        QJsonValue value;
    };
    const Expected row2[] = {
        {"A2", QString("000123")},
        {"D2", QString("E1")},
        {"E2", QString("Sachs")},
        {"F2", QString("Автодеталь")},
        {"G2", QString("01.03.2025")},
        {"H2", 1.5},
        {"I2", 99.99},
        {"J2", 99.99},
        {"K2", 149.98},
        {"L2", QString("Лей")},
        {"M2", QString("под заказ")},
        {"P2", QString("0042")},
        {"Q2", QString("Склад №2")},
        {"R2", QString("0400638")},
    };
    for (const Expected& e : row2) {
        SCOPED_TRACE(e.ref);
        EXPECT_EQ(sheet.cell(e.ref).value, e.value);
        // Numbers are stored as numeric cells and everything else as strings, so the code, the
        // barcode and the document number keep their leading zeros.
        EXPECT_EQ(sheet.cell(e.ref).type, e.value.isDouble() ? "n" : "s");
    }
    // Prices stay as stored: the dollar price is not converted at the rate.
    QStringList currencies;
    // Rows 5 to 7 hold the three oil filters. Their order among themselves is not fixed by the
    // name ordering, so their currencies are compared sorted.
    for (int row = 5; row <= 7; ++row)
        currencies << sheet.cell("L" + QString::number(row)).value.toString();
    currencies.sort();
    EXPECT_EQ(currencies, QStringList({"$", "$", "Лей"}));
    for (int row = 5; row <= 7; ++row) {
        const double price = sheet.cell("J" + QString::number(row)).value.toDouble();
        // Each filter's sale price is one of its two stored values, whatever its currency.
        EXPECT_TRUE(price == 10 || price == 120) << price;
    }
    EXPECT_EQ(sheet.raw["orientation"].toString(), "landscape");
    // The page setup is read from the raw sheet properties.
    EXPECT_EQ(sheet.raw["paperSize"].toInt(), 9);
    EXPECT_EQ(sheet.raw["activeCell"].toString(), "A1");
}

TEST_F(MainWindowSheetExportTest, AnEmptyGoodsListGivesTheTitleRowWithBorders) {
    // With no goods at all, the sheet still gets its bordered title row.
    db.execute("delete from MAINLIST");
    MessageRecorder messages;
    const XlsxSheet sheet = ReadXlsx(exportGoods());
    EXPECT_EQ(sheet.maxRow(), 1);
    EXPECT_EQ(sheet.cell("A1").value.toString(), "Код товара");
    EXPECT_EQ(sheet.cell("R1").value.toString(), "Штрихкод");
    EXPECT_EQ(sheet.cell("A1").borders, Thin);
    EXPECT_EQ(sheet.cell("R1").borders, Thin);
    EXPECT_EQ(sheet.raw["paperSize"].toInt(), 9);
}

TEST_F(MainWindowSheetExportTest, AFolderThatCannotBeWrittenShowsTheMessageAndLeavesNoFile) {
    // A plain file named "blocked" stands where the export folder's parent would have to be, so
    // the folder cannot be made and the export cannot write.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetSheetExportFolder(dir.filePath("blocked/Документы"));
    MessageRecorder messages;
    // Only the title is fixed here; the beginning of the message text is checked below.
    messages.expectError("Ошибка");
    EXPECT_TRUE(exportGoods().isEmpty());
    messages.verify();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(Failure + "\n"))
        << messages.messages()[0].text.toStdString();
    EXPECT_TRUE(platform.openedDocuments().isEmpty());
    // A failed export leaves no partial file behind.
    EXPECT_TRUE(exported().isEmpty());
}

} // namespace
