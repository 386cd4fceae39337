/*
 * Drives the receipt window end to end on a tiny database, as a clerk would, through clicks and
 * keys, direct cell edits and menu choices. The fixture points the current folder and the settings
 * at the test's own folder, so the draft savedata.txt and the markup settings belong to each test.
 * It also registers the receipt window, the warehouse picker and the group chooser under their
 * form numbers. MessageRecorder scripts every message box and answer, and ModalDriver handles each
 * modal window shown. The checks then read grid cells, the draft bytes and the stored rows. Hiding
 * the window writes the draft, and TearDown relies on this order.
 */
#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_grid_model.h"
#include "core/shop/session.h"
#include "core/ui/command_combo_box.h"
#include "core/ui/forms.h"
#include "core/windows/goods_picker_window.h"
#include "core/windows/main_window.h"
#include "stock/group_chooser_window.h"
#include "stock/markup.h"
#include "stock/receipt_window.h"
#include "stock/warehouse_picker_window.h"
#include "support/clerk.h"
#include "support/db_fixture.h"
#include "support/message_recorder.h"
#include "support/modal_driver.h"
#include "support/platform_recorder.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Must match the shown text character for character, including the "\n\r" order and the run of
// spaces.
const QString NotFoundText =
    "Товар не найден! Внесите данные вручную,\n\r       после нажмите кнопку \"Сканировать\".";

// The receipt window on a tiny shop: two warehouses, one supplier paying in "$", one oil filter
// in stock (12,5 pieces) with a barcode and a group, two categories, two cars. The current
// folder (where savedata.txt lies) and the settings are the test's own; markup: 20 % fixed,
// prices cut to two decimals.
class ReceiptWindowTest : public DbTest {
protected:
    // The markup settings (mode 1, 20 %, no rounding) are written before the window exists.
    // Expectations such as a purchase price of 10 giving a sale price of 12 depend on them.
    void SetUp() override {
        DbTest::SetUp();
        previousFolder = QDir::currentPath();
        // The draft is looked up in the current folder, so it is switched to the test's folder and
        // restored in TearDown.
        QDir::setCurrent(dir.path());
        SetSettingsFolder(dir.path());
        ASSERT_TRUE(WriteConfig("AutonacenkaMode", "1"));
        ASSERT_TRUE(WriteConfig("Autonacenka", "20"));
        ASSERT_TRUE(WriteConfig("RoundPrice", "0"));
        db.execute("insert into SKLADS (ID, SKLAD) values (1, 'Главный')");
        db.execute("insert into SKLADS (ID, SKLAD) values (2, 'Второй')");
        db.execute("insert into POSTAVKA (ID, ZPOSTAVKA, ODOPLATI) values (1, 'Автодеталь', '$')");
        // The only item in stock: code A1, 12.5 on hand, purchase price 10, sale price 15, group
        // text "Фильтры#Масляные" in ZNAMEPHOTOS.
        db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZANALOGI, ZAUTO, ZCOUNT, "
                   "ZZAKCENA, ZPRODCENA, ZPRIMECHANIE, ZSHTRIHCODE, ZSKLAD, ZNAMEPHOTOS) values "
                   "(gen_id(GEN_MAINLIST_ID, 1), 'A1', 'Фильтр', 'Bosch', 'W712', 'П1', 12.5, 10, "
                   "15, 'прим', '4800001', "
                   "'Главный', 'Фильтры#Масляные')");
        db.execute("insert into MAINCATEGORY (ID, MAINCTG) values (1, 'Фильтры')");
        db.execute("insert into MAINCATEGORY (ID, MAINCTG) values (2, 'Воздушные')");
        db.execute("insert into AUTOLIST (ID, AUTONAMES) values (1, 'BMW X5')");
        db.execute("insert into AUTOLIST (ID, AUTONAMES) values (2, 'Audi A4')");
        // Connected only after the rows are inserted, and before any form is built.
        dm.Connect(dbPath);
        Forms::Clear();
        Forms::SetDataModule(&dm);
        form = std::make_unique<TForm2>();
        form82 = std::make_unique<TForm82>();
        form86 = std::make_unique<TForm86>();
        // The window reaches the picker (82) and the chooser (86) through these registry numbers.
        Forms::Add(2, form.get());
        Forms::Add(82, form82.get());
        Forms::Add(86, form86.get());
    }
    void TearDown() override {
        {
            // Hiding the window writes the draft and may show messages, so a lenient recorder
            // keeps stray boxes from failing the test.
            MessageRecorder lenient(MessageRecorder::Mode::Lenient);
            form->hide();
        }
        // The registry is emptied before the forms are destroyed, so it never holds pointers to
        // deleted windows.
        Forms::Clear();
        Forms::SetDataModule(nullptr);
        form86.reset();
        form82.reset();
        form.reset();
        dm.Disconnect();
        // The markup lists are shared global state and would leak into the next test.
        CurrentMarkupLists() = {};
        SetSettingsFolder(QString());
        QDir::setCurrent(previousFolder);
        DbTest::TearDown();
    }

    // The window shown and active, as the main window's "Товар" leaves it.
    void Open() {
        form->show();
        // Settle processes the pending events, so the window has finished its opening work before
        // the test acts.
        Clerk::Settle();
    }
    QString draftPath() const { return dir.filePath("savedata.txt"); }
    void WriteDraft(const QByteArray& bytes) {
        QFile f(draftPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray DraftBytes() {
        QFile f(draftPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A click on the line's code cell, the code typed and Enter.
    void LookUp(int line, const QString& code) {
        // Lines are counted from 1 and grid rows from 0, hence line - 1. The same shift applies to
        // every ClickCell below.
        Clerk::ClickCell(form->StringGrid1, line - 1, ColCode);
        Clerk::Type(code);
        Clerk::Key(Qt::Key_Return);
    }
    // The scanner types into the barcode field and ends with Enter.
    void Scan(const QString& barcode) {
        Clerk::Click(form->Edit2);
        Clerk::Type(barcode);
        Clerk::Key(Qt::Key_Return);
    }
    // A cell edited by the clerk: the grid's own cell changes, as the cell editor commits it.
    void Type(int line, int column, const QString& text) {
        // Sets the item text directly, bypassing the keys and the cell editor. The grid item must
        // already exist.
        form->StringGrid1->item(line - 1, column)->setText(text);
    }
    void TypeLine(int line, const QString& code, const QString& name, const QString& quantity,
                  const QString& price) {
        Type(line, ColCode, code);
        Type(line, ColName, name);
        Type(line, ColBrand, "NGK");
        Type(line, ColQuantity, quantity);
        Type(line, ColPurchasePrice, price);
    }
    void FillHeader() {
        form->Edit1->setText("НК-1");
        form->ComboBox2->setEditText("Автодеталь");
    }
    QString Stored(const QString& sql) {
        const std::optional<Row> row = Query(db, sql).first();
        return row ? (*row)[0].toText() : QString("<none>");
    }

    QString previousFolder;
    TDataModule11 dm;
    std::unique_ptr<TForm2> form;
    std::unique_ptr<TForm82> form82;
    std::unique_ptr<TForm86> form86;
};

TEST_F(ReceiptWindowTest, OpensEmptyWithTheListsAndTodaysDate) {
    // The clock is pinned, so the date picker's default can be compared with a fixed date.
    ClockOverride clock(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    Open();
    EXPECT_EQ(form->windowTitle(), "Приход товара");
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->StringGrid1->rowCount(), 999);
    EXPECT_EQ(form->StringGrid1->columnCount(), 15);
    EXPECT_EQ(form->CellText(0, ColGroup), "Группа/Подгруппа");
    EXPECT_TRUE(form->StringGrid1->isColumnHidden(ColFiles));
    EXPECT_TRUE(form->StringGrid1->isColumnHidden(ColOnHand));
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2026, 5, 4));
    EXPECT_EQ(form->ComboBox2->currentText(), "");
    EXPECT_EQ(form->ComboBox2->count(), 1);
    EXPECT_EQ(form->ComboBox5->currentText(), "Долг");
    EXPECT_EQ(form->ComboBox3->currentText(), "Лей");
    // Warehouses are listed in SKLAD order, so the second inserted warehouse comes first and
    // becomes the default.
    EXPECT_EQ(form->ComboBox6->currentText(), "Второй"); // ordered by SKLAD
    EXPECT_TRUE(form->CheckBox13->isChecked());
    EXPECT_FALSE(form->CheckBox20->isChecked());
    EXPECT_TRUE(form->Action10Tags->isEnabled());
    EXPECT_TRUE(form->Action40Tags->isEnabled());
    EXPECT_FALSE(form->SpeedButton15->isEnabled());
    // Opening alone writes no draft.
    EXPECT_FALSE(QFile::exists(draftPath()));
}

TEST_F(ReceiptWindowTest, ACodeFillsItsLineAndAnUnknownCodeAsksForTheName) {
    Open();
    // A lowercase code finds A1. The quantity defaults to 1, so the line sum is 1 × 10 = 10, and
    // the cursor lands on the quantity.
    LookUp(1, "a1");
    const ReceiptLine line = form->Line(1);
    EXPECT_EQ(line[ColCode], "A1");
    EXPECT_EQ(line[ColName], "Фильтр");
    EXPECT_EQ(line[ColBrand], "Bosch");
    EXPECT_EQ(line[ColInfo], "W712");
    EXPECT_EQ(line[ColShelf], "П1");
    EXPECT_EQ(line[ColQuantity], "1");
    EXPECT_EQ(line[ColPurchasePrice], "10");
    EXPECT_EQ(line[ColSalePrice], "15");
    EXPECT_EQ(line[ColLineSum], "10");
    EXPECT_EQ(line[ColNote], "прим");
    EXPECT_EQ(line[ColBarcode], "4800001");
    EXPECT_EQ(line[ColWarehouse], "Главный");
    EXPECT_EQ(line[ColOnHand], "12,5");
    EXPECT_EQ(line[ColGroup], "Фильтры#Масляные");
    EXPECT_EQ(form->CurrentLine(), 1);
    EXPECT_EQ(form->CurrentColumn(), ColQuantity);

    // An unknown code keeps the code cell, leaves the name empty and opens the names list over the
    // name cell.
    LookUp(2, "ZZ9");
    EXPECT_EQ(form->Cell(2, ColCode), "ZZ9");
    EXPECT_EQ(form->Cell(2, ColName), "");
    EXPECT_EQ(form->CurrentColumn(), ColName);
    EXPECT_TRUE(form->ComboBox4->isVisible()); // the names list over the cell
}

TEST_F(ReceiptWindowTest, TheSameBarcodeScannedTwiceGivesOneLineOfTwo) {
    Open();
    Scan("4800001");
    Scan("4800001");
    EXPECT_EQ(form->Cell(1, ColCode), "A1");
    EXPECT_EQ(form->Cell(1, ColQuantity), "2");
    EXPECT_EQ(form->Cell(2, ColCode), "");
    EXPECT_EQ(form->Edit2->text(), "");
    EXPECT_EQ(form->Label10->text(), "Штрих-код введен вручную");
}

TEST_F(ReceiptWindowTest, AnUnknownBarcodeLeavesAnEmptyLineHoldingIt) {
    Open();
    LookUp(1, "A1");
    MessageRecorder rec;
    // The recorder expects the error first and then the information box, in this order.
    rec.expectError("Ошибка", "Код товара не найден!");
    rec.expectInfo("Поиск в БД", NotFoundText);
    Scan("999777");
    rec.verify();
    EXPECT_EQ(form->Cell(2, ColCode), "");
    // The unread barcode is kept in the hidden on-hand column of the next free line, and that line
    // becomes current.
    EXPECT_EQ(form->Cell(2, ColOnHand), "999777");
    EXPECT_EQ(form->CurrentLine(), 2);
    EXPECT_EQ(form->Edit2->text(), "");
}

// The quantity is read as a number, so a line of 2,5 takes the scan.
TEST_F(ReceiptWindowTest, AScanOntoAQuantityThatIsNotWhole) {
    Open();
    Scan("4800001");
    // 2,5 + 1 = 3,5, and the sum becomes 3,5 × purchase price 10 = 35.
    Type(1, ColQuantity, "2,5");
    Scan("4800001");
    EXPECT_EQ(form->Cell(1, ColQuantity), "3,5");
    EXPECT_EQ(form->Cell(1, ColLineSum), "35");
    EXPECT_EQ(form->Cell(2, ColCode), "");
}

TEST_F(ReceiptWindowTest, WithMarkupOnEnterReplacesAHandTypedSalePrice) {
    Open();
    // With markup on, Enter in the sale-price cell recomputes the price from the purchase price:
    // 10 × 1,2 = 12. The sum stays quantity × purchase price, 2 × 10 = 20.
    form->CheckBox20->setChecked(true);
    TypeLine(1, "N1", "Свеча", "2", "10");
    Type(1, ColSalePrice, "99");
    Clerk::ClickCell(form->StringGrid1, 0, ColSalePrice);
    Clerk::Key(Qt::Key_Return);
    EXPECT_EQ(form->Cell(1, ColSalePrice), "12");
    EXPECT_EQ(form->Cell(1, ColLineSum), "20");
    EXPECT_EQ(form->CurrentColumn(), ColLineSum);

    // Without the markup the typed price stays.
    form->CheckBox20->setChecked(false);
    Type(1, ColSalePrice, "99");
    Clerk::ClickCell(form->StringGrid1, 0, ColSalePrice);
    Clerk::Key(Qt::Key_Return);
    EXPECT_EQ(form->Cell(1, ColSalePrice), "99");
}

TEST_F(ReceiptWindowTest, DeletingALineMovesTheLinesBelowUp) {
    Open();
    TypeLine(1, "L1", "Один", "1", "1");
    TypeLine(2, "L2", "Два", "1", "1");
    TypeLine(3, "L3", "Три", "1", "1");
    const struct {
        bool yes;
        QStringList codes;
    } cases[] = {{false, {"L1", "L2", "L3"}}, {true, {"L1", "L3", ""}}};
    for (const auto& c : cases) {
        form->SelectCell(2, ColCode);
        MessageRecorder rec;
        rec.answer("Удаление", "Удалить выбранный товар?", c.yes, MessageRecorder::Default::No);
        form->SpeedButton1Click();
        rec.verify();
        EXPECT_EQ(QStringList({form->Cell(1, 0), form->Cell(2, 0), form->Cell(3, 0)}), c.codes);
        EXPECT_EQ(form->StringGrid1->rowCount(), 999);
    }
}

// '|' separates the fields of a draft line. A '|' typed into the note therefore splits it on
// reload, and the rest lands in the hidden files column.
TEST_F(ReceiptWindowTest, TheDraftComesBackAndAPipeTypedIntoACellSplitsIt) {
    Open();
    FillHeader();
    form->DateTimePicker1->setDate(QDate(2026, 3, 9));
    // Index 1 of the payment list is "Оплачено", as the draft header checks.
    form->ComboBox5->setCurrentIndex(1);
    LookUp(1, "A1");
    TypeLine(2, "N1", "Свеча", "4", "2,5");
    Type(2, ColNote, "левый|правый");
    // Hiding writes the draft. Its first five CRLF lines are the invoice number, the date as
    // dd.MM.yyyy, the supplier, the payment and the currency.
    form->hide();
    const QString text = QString::fromUtf8(DraftBytes());
    EXPECT_TRUE(text.startsWith("НК-1\r\n09.03.2026\r\nАвтодеталь\r\nОплачено\r\nЛей\r\n"))
        << text.toStdString();

    Open();
    EXPECT_EQ(form->Edit1->text(), "НК-1");
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2026, 3, 9));
    EXPECT_EQ(form->ComboBox2->currentText(), "Автодеталь");
    EXPECT_EQ(form->ComboBox5->currentText(), "Оплачено");
    EXPECT_EQ(form->Cell(1, ColCode), "A1");
    // The on-hand value of a looked-up line is restored from the draft.
    EXPECT_EQ(form->Cell(1, ColOnHand), "12,5");
    EXPECT_EQ(form->Cell(2, ColQuantity), "4");
    EXPECT_EQ(form->Cell(2, ColNote), "левый");
    EXPECT_EQ(form->Cell(2, ColFiles), "правый");
    EXPECT_EQ(form->Cell(3, ColCode), "");
}

TEST_F(ReceiptWindowTest, AWindows1251DraftOfAnOlderCopyIsRead) {
    // "НК-7", "Автодеталь", "Оплачено", "Лей" and a line "A1|Фильтр|..." in Windows-1251.
    QByteArray bytes("\xcd\xca-7\r\n02.02.2026\r\n\xc0\xe2\xf2\xee\xe4\xe5\xf2\xe0\xeb\xfc\r\n"
                     "\xce\xef\xeb\xe0\xf7\xe5\xed\xee\r\n\xcb\xe5\xe9\r\nComboBox1\r\n1\r\n0\r\n0"
                     "\r\n0\r\nA1|\xd4\xe8\xeb\xfc\xf2\xf0|Bosch|||3|");
    // Nine more '|' pad the line out to the window's full field count.
    bytes += QByteArray(9, '|') + "\r\n";
    WriteDraft(bytes);
    Open();
    EXPECT_EQ(form->Edit1->text(), "НК-7");
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2026, 2, 2));
    EXPECT_EQ(form->ComboBox2->currentText(), "Автодеталь");
    EXPECT_EQ(form->ComboBox5->currentText(), "Оплачено");
    EXPECT_EQ(form->ComboBox3->currentText(), "Лей");
    // Set by one of the header flag lines that follow the currency.
    EXPECT_TRUE(form->CheckBox20->isChecked());
    EXPECT_EQ(form->Cell(1, ColName), "Фильтр");
    EXPECT_EQ(form->Cell(1, ColQuantity), "3");
    // The next save writes it as UTF-8.
    form->hide();
    EXPECT_TRUE(QString::fromUtf8(DraftBytes()).startsWith("НК-7\r\n"));
}

// An unreadable draft is reported and moved aside; the receipt starts empty, and its next save
// does not touch the file that was kept.
TEST_F(ReceiptWindowTest, AnUnreadableDraftIsKeptAside) {
    // These bytes cannot be read as a draft. The test later checks that they are kept unchanged.
    const QByteArray binary("\xff\xd8\xff\xe0\0\x10JFIF\0", 11);
    WriteDraft(binary);
    {
        MessageRecorder rec;
        rec.expectWarning("Внимание!");
        Open();
        rec.verify();
        ASSERT_EQ(rec.messages().size(), 1u);
        // The warning names the file the draft was moved to.
        EXPECT_TRUE(rec.messages()[0].text.contains("savedata.bad.txt"));
    }
    EXPECT_EQ(form->Cell(1, ColCode), "");
    EXPECT_FALSE(QFile::exists(draftPath()));
    TypeLine(1, "N1", "Свеча", "1", "1");
    form->hide();
    QFile kept(dir.filePath("savedata.bad.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The kept file still holds the original bytes after the new draft is saved.
    EXPECT_EQ(kept.readAll(), binary);
    EXPECT_TRUE(DraftBytes().contains("N1|"));
}

TEST_F(ReceiptWindowTest, TheLastLineWarns) {
    Open();
    {
        MessageRecorder rec;
        Clerk::ClickCell(form->StringGrid1, 997, ColBarcode);
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(form->CurrentLine(), 999);
        EXPECT_EQ(form->CurrentColumn(), ColCode);
    }
    {
        MessageRecorder rec;
        rec.expectWarning("Внимание!", "Заполнена последняя строка таблицы!");
        Clerk::ClickCell(form->StringGrid1, 998, ColBarcode);
        Clerk::Key(Qt::Key_Return);
        rec.verify();
        EXPECT_EQ(form->CurrentLine(), 999);
        EXPECT_EQ(form->CurrentColumn(), ColCode);
    }
    {
        MessageRecorder rec;
        rec.expectWarning("Предупреждение",
                          "Заполнена последняя строка! Выполните сохранение накладной");
        // The warehouse list on the last line writes its text and then warns with the other
        // caption.
        Clerk::ClickCell(form->StringGrid1, 998, ColWarehouse);
        ASSERT_TRUE(form->ComboBox4->isVisible());
        Clerk::Type("Главный");
        Clerk::Key(Qt::Key_Return);
        rec.verify();
        EXPECT_EQ(form->Cell(999, ColWarehouse), "Главный");
        EXPECT_EQ(form->CurrentLine(), 999);
        EXPECT_EQ(form->CurrentColumn(), ColWarehouse);
    }
}

TEST_F(ReceiptWindowTest, InCellListsWriteTheirTextAndANamePicksItsGroup) {
    db.execute("insert into DOVNAMES (ID, ZNAMES) values (1, 'Фильтр')");
    db.execute("insert into BRAND (ID, ZBRAND) values (1, 'Bosch')");
    Open();
    LookUp(1, "N5"); // unknown: on to the name, in its list
    ASSERT_TRUE(form->ComboBox4->isVisible());
    EXPECT_EQ(form->CurrentColumn(), ColName);
    ASSERT_EQ(form->ComboBox4->count(), 1);
    // Picking a name from the list fills the group at once from the stored item of that name,
    // before Enter is pressed.
    Clerk::ChooseFromList(form->ComboBox4, "Фильтр");
    EXPECT_EQ(form->Cell(1, ColGroup), "Фильтры#Масляные");
    Clerk::Key(Qt::Key_Return);
    EXPECT_EQ(form->Cell(1, ColName), "Фильтр");
    EXPECT_EQ(form->CurrentColumn(), ColBrand);
    ASSERT_TRUE(form->ComboBox4->isVisible());
    EXPECT_EQ(form->ComboBox4->itemText(0), "Bosch");
    // Typed into the brand list; nothing writes it until the list is left.
    Clerk::Type("Mann");
    // Leaving the list for another cell writes it.
    Clerk::ClickCell(form->StringGrid1, 0, ColNote);
    EXPECT_FALSE(form->ComboBox4->isVisible());
    EXPECT_EQ(form->Cell(1, ColBrand), "Mann");
    EXPECT_EQ(form->Cell(1, ColInfo), "");
    EXPECT_EQ(form->CurrentColumn(), ColNote);
}

// Enter in a cell's list writes the list's text into that cell and moves one column on, whether
// the text was typed, completed from the list, or taken from the opened list; nothing lands in
// the next cells.
TEST_F(ReceiptWindowTest, EnterInACellsListMovesOneColumnOn) {
    db.execute("insert into DOVNAMES (ID, ZNAMES) values (1, 'Фильтр')");
    db.execute("insert into BRAND (ID, ZBRAND) values (1, 'Bosch')");
    db.execute("insert into BRAND (ID, ZBRAND) values (2, 'Mann')");
    struct Case {
        const char* how;
        std::function<void(TForm2&)> enterBrand;
        const char* brand;
    };
    // Each case uses its own line and the unknown code N<line>, so every line starts at the name
    // list.
    const Case cases[] = {
        {"typed, not in the list",
         [](TForm2&) {
             Clerk::Type("Febi");
             Clerk::Key(Qt::Key_Return);
         },
         "Febi"},
        {"typed, as listed",
         [](TForm2&) {
             Clerk::Type("Mann");
             Clerk::Key(Qt::Key_Return);
         },
         "Mann"},
        {"taken from the opened list",
         [](TForm2& w) {
             Clerk::ChooseFromList(w.ComboBox4, "Bosch");
             Clerk::Key(Qt::Key_Return);
         },
         "Bosch"},
    };
    Open();
    int line = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ++line;
        LookUp(line, "N" + QString::number(line));
        Clerk::Type("Фильтр");
        Clerk::Key(Qt::Key_Return);
        ASSERT_EQ(form->CurrentColumn(), ColBrand);
        ASSERT_TRUE(form->ComboBox4->isVisible());
        c.enterBrand(*form);
        EXPECT_EQ(form->Cell(line, ColName), "Фильтр");
        EXPECT_EQ(form->Cell(line, ColBrand), c.brand);
        // Enter must not spill the brand into info or shelf.
        EXPECT_EQ(form->Cell(line, ColInfo), "");
        EXPECT_EQ(form->Cell(line, ColShelf), "");
        EXPECT_EQ(form->CurrentLine(), line);
        EXPECT_EQ(form->CurrentColumn(), ColInfo);
        // The next cells take what is typed next.
        Clerk::Type("W712");
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(form->Cell(line, ColInfo), "W712");
        EXPECT_EQ(form->Cell(line, ColBrand), c.brand);
        EXPECT_EQ(form->CurrentColumn(), ColShelf);
    }
}

TEST_F(ReceiptWindowTest, ChoosingASupplierTakesItsCurrency) {
    Open();
    form->ComboBox2->setCurrentIndex(0);
    // Choosing the supplier replaces the currency list with that supplier's single currency.
    form->ComboBox2Click();
    EXPECT_EQ(form->ComboBox3->count(), 1);
    EXPECT_EQ(form->ComboBox3->currentText(), "$");
    form->ComboBox3->setEditText("Euro");
    // Header() reads the currency from the combo's edit text, not from the list.
    EXPECT_EQ(form->Header().currency, "Euro");
}

// The warehouse picker writes column 12 and the stock on hand of that warehouse into 13.
TEST_F(ReceiptWindowTest, TheWarehousePickerWritesTheWarehouseAndItsStock) {
    Open();
    const struct {
        const char* warehouse;
        const char* onHand;
    } cases[] = {{"Второй", ""}, {"Главный", "12,5"}};
    for (const auto& c : cases) {
        LookUp(1, "A1");
        form->SelectCell(1, ColWarehouse);
        ASSERT_TRUE(form->BitBtn3->isVisible());
        QStringList listed;
        // ModalDriver runs this when the picker is shown modally. The double click both chooses
        // the warehouse and closes the picker.
        ModalDriver driver([&](QWidget* shown) {
            auto* picker = qobject_cast<TForm82*>(shown);
            ASSERT_NE(picker, nullptr);
            for (int i = 0; i < picker->ListView1->topLevelItemCount(); ++i)
                listed << picker->ListView1->topLevelItem(i)->text(0);
            const auto found = picker->ListView1->findItems(c.warehouse, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            picker->ListView1->setCurrentItem(found[0]);
            picker->ListView1DblClick();
        });
        form->BitBtn3Click();
        // The picker lists the warehouses in name order.
        EXPECT_EQ(listed, QStringList({"Второй", "Главный"}));
        EXPECT_EQ(form->Cell(1, ColWarehouse), c.warehouse);
        EXPECT_EQ(form->Cell(1, ColOnHand), c.onHand);
        // The picker button disappears once the choice is written.
        EXPECT_FALSE(form->BitBtn3->isVisible());
    }
}

TEST_F(ReceiptWindowTest, TheGroupChooserSplitsAndJoinsAtTheHash) {
    Open();
    LookUp(1, "A1");
    form->SelectCell(1, ColGroup);
    QString group, subgroup, name;
    // The chooser opens in receipt-line mode with the line's name and its group text split at the
    // first '#'. The subgroup chosen there is joined back with '#'.
    ModalDriver driver([&](QWidget* shown) {
        auto* chooser = qobject_cast<TForm86*>(shown);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->FormModeValue(), TForm86::ModeReceiptLine);
        name = chooser->Edit1->text();
        group = chooser->ComboBox1->currentText();
        subgroup = chooser->ComboBox2->currentText();
        chooser->ComboBox2->setCurrentIndex(chooser->ComboBox2->findText("Воздушные"));
        chooser->SpeedButton1->click();
    });
    form->StringGrid1DblClick();
    EXPECT_EQ(name, "Фильтр");
    EXPECT_EQ(group, "Фильтры");
    EXPECT_EQ(subgroup, "Масляные");
    EXPECT_EQ(form->Cell(1, ColGroup), "Фильтры#Воздушные");
}

TEST_F(ReceiptWindowTest, TheCarCheckListOfColumnFour) {
    // A draft with the car list switched on makes the shelf column a check list of cars.
    ReceiptDraft draft;
    draft.invoiceNumber = "1";
    draft.date = "01.01.2026";
    draft.carList = true;
    ReceiptLine line;
    line[ColCode] = "N1";
    line[ColShelf] = "BMW X5";
    draft.lines = {line};
    ASSERT_TRUE(SaveReceiptDraft(draftPath(), draft));
    Open();
    ASSERT_TRUE(form->CarListActive());
    form->SelectCell(1, ColShelf);
    ASSERT_TRUE(form->CheckListBox1->isVisible());
    // Both AUTOLIST rows appear sorted by name. The car already named in the cell comes up
    // checked.
    ASSERT_EQ(form->CheckListBox1->count(), 2);
    EXPECT_EQ(form->CheckListBox1->item(0)->text(), "Audi A4");
    EXPECT_EQ(form->CheckListBox1->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form->CheckListBox1->item(1)->checkState(), Qt::Checked);
    form->CheckListBox1->item(0)->setCheckState(Qt::Checked);
    // A double click writes the checked names, in list order and joined by commas, and moves the
    // cursor to the quantity.
    form->CheckListBox1DblClick();
    EXPECT_EQ(form->Cell(1, ColShelf), "Audi A4,BMW X5");
    EXPECT_EQ(form->CurrentColumn(), ColQuantity);
    // Closing the list writes nothing.
    form->SelectCell(1, ColShelf);
    form->CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
    // Closing the list discards the unchecking.
    form->CheckListBox1Close();
    EXPECT_EQ(form->Cell(1, ColShelf), "Audi A4,BMW X5");
    form->hide();
    // The eighth header line of the saved draft is still "1" while the car list is on.
    EXPECT_EQ(QString::fromUtf8(DraftBytes()).split("\r\n").value(7), "1");
}

TEST_F(ReceiptWindowTest, TheCalculator) {
    Open();
    PlatformRecorder platform;
    // PlatformRecorder counts calculator launches instead of starting a program.
    form->SpeedButton10Click();
    EXPECT_EQ(platform.calculatorCount(), 1);
    // A failed launch must show the error box. The strict recorder checks it when it is destroyed.
    platform.calculatorResult = false;
    MessageRecorder rec;
    rec.expectError("Ошибка", "Калькулятор не найден!");
    form->SpeedButton10Click();
}

TEST_F(ReceiptWindowTest, PostingStoresTheReceiptClosesAndDeletesTheDraft) {
    Open();
    FillHeader();
    LookUp(1, "A1");
    TypeLine(2, "N1", "Свеча", "3", "5");
    // Selecting another cell writes the draft, which the ASSERT below relies on.
    form->SelectCell(2, ColCode);
    ASSERT_TRUE(QFile::exists(draftPath()));
    MessageRecorder rec;
    rec.answer("Сохранение", "Сохранить приходную накладную?", true, MessageRecorder::Default::No);
    // The question is answered yes and the information box must follow. Posting hides the window
    // and deletes the draft.
    rec.expectInfo("Информация", "Приход выполнен");
    form->SpeedButton12Click();
    rec.verify();
    EXPECT_TRUE(form->Posted());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFile::exists(draftPath()));
    // "Приход на склад:" is ticked: both lines go into "Второй", where A1 is a new item; the A1
    // of "Главный" keeps its stock and its warehouse.
    EXPECT_EQ(Stored("select ZSKLAD from MAINLIST where ID = 1"), "Главный");
    EXPECT_EQ(Stored("select ZCOUNT from MAINLIST where ID = 1"), "12,5");
    EXPECT_EQ(Stored("select ZCOUNT from MAINLIST where ZCODE = 'A1' and ZSKLAD = 'Второй'"), "1");
    EXPECT_EQ(Stored("select ZSKLAD from MAINLIST where ZCODE = 'N1'"), "Второй");
    // One PRIHOD row per posted line.
    EXPECT_EQ(Stored("select count(*) from PRIHOD"), "2");
}

TEST_F(ReceiptWindowTest, RefusalsBeforeTheQuestion) {
    Open();
    const struct {
        const char* invoice;
        const char* supplier;
        const char* quantity;
        const char* text;
    } cases[] = {
        {"", "Автодеталь", "1", "Укажите номер накладной!"},
        {"1", "", "1", "Укажите поставщика!"},
        {"1", "Автодеталь", "0", "Строка 1: укажите количество!"},
    };
    // Each case fails one check, in the order invoice, supplier, quantity. The error comes before
    // the confirmation question, which the strict recorder would otherwise reject.
    for (const auto& c : cases) {
        form->Edit1->setText(c.invoice);
        form->ComboBox2->setEditText(c.supplier);
        TypeLine(1, "N1", "Свеча", c.quantity, "5");
        MessageRecorder rec;
        rec.expectError("Ошибка", QString(c.text));
        form->SpeedButton12Click();
        rec.verify();
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->Posted());
    }
    // No refused attempt stored anything.
    EXPECT_EQ(Stored("select count(*) from PRIHOD"), "0");
}

// A refused line: the message of the failed step names it; nothing is stored; the window, the
// grid and the draft stay, and the clerk can post again after correcting it.
TEST_F(ReceiptWindowTest, AFailedPostingKeepsEverything) {
    Open();
    FillHeader();
    LookUp(1, "A1");
    TypeLine(2, QString(250, 'X'), "Свеча", "3", "5");
    // Moving the selection writes the draft. The snapshot is compared after the failed posting.
    form->SelectCell(3, ColCode);
    const QByteArray draft = DraftBytes();
    ASSERT_FALSE(draft.isEmpty());
    {
        MessageRecorder rec;
        rec.answer("Сохранение", "Сохранить приходную накладную?", true);
        rec.expectError("Ошибка добавления данных");
        form->SpeedButton12Click();
        rec.verify();
        // The question and the error, in that order.
        ASSERT_EQ(rec.messages().size(), 2u);
        EXPECT_TRUE(rec.messages()[1].text.startsWith("Ошибка добавления данных, строка 2:"))
            << rec.messages()[1].text.toStdString();
    }
    EXPECT_FALSE(form->Posted());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->SpeedButton12->isEnabled());
    EXPECT_EQ(DraftBytes(), draft);
    EXPECT_EQ(form->Cell(2, ColName), "Свеча");
    EXPECT_EQ(Stored("select ZCOUNT from MAINLIST where ID = 1"), "12,5");
    EXPECT_EQ(Stored("select count(*) from PRIHOD"), "0");

    // After the code is shortened the same window posts both lines.
    Type(2, ColCode, "N2");
    MessageRecorder rec;
    rec.answer("Сохранение", "Сохранить приходную накладную?", true);
    rec.expectInfo("Информация", "Приход выполнен");
    form->SpeedButton12Click();
    rec.verify();
    EXPECT_EQ(Stored("select count(*) from PRIHOD"), "2");
}

// A second press while the receipt posts (a click waiting behind the first one, delivered while
// a message box runs its loop) or after it has been posted starts nothing.
class ReentrantRecorder : public MessageRecorder {
public:
    std::function<void()> onInfo;
    // Lets a test act while a message box is showing. Here it presses the post button again inside
    // the information box, as a queued click would.
    void show(MessageIcon icon, const QString& title, const QString& text) override {
        MessageRecorder::show(icon, title, text);
        if (icon == MessageIcon::Information && onInfo)
            onInfo();
    }
};

TEST_F(ReceiptWindowTest, AReceiptIsNeverPostedTwice) {
    Open();
    FillHeader();
    LookUp(1, "A1");
    form->SelectCell(2, ColCode);
    {
        ReentrantRecorder rec;
        // The press made from inside the "Приход выполнен" box must start no second posting.
        rec.onInfo = [this] { form->SpeedButton12Click(); };
        rec.answer("Сохранение", "Сохранить приходную накладную?", true);
        rec.expectInfo("Информация", "Приход выполнен");
        form->SpeedButton12Click();
        rec.verify();
        // Only the question and the information box are recorded; the nested press showed nothing.
        EXPECT_EQ(rec.messages().size(), 2u);
    }
    {
        MessageRecorder rec; // strict: no question, no message
        // Both the slot call and a real click after posting must stay silent, and the strict
        // recorder fails on any box.
        form->SpeedButton12Click();
        form->SpeedButton12->click();
    }
    // A single posting: one new A1 row with count 1 and one PRIHOD row.
    EXPECT_EQ(Stored("select ZCOUNT from MAINLIST where ZCODE = 'A1' and ZSKLAD = 'Второй'"), "1");
    EXPECT_EQ(Stored("select count(*) from PRIHOD"), "1");
}

// The goods picker in receipt mode writes the item into the current line, with its picture and
// the markup of the receipt.
TEST_F(ReceiptWindowTest, TheGoodsPickerFillsTheCurrentLine) {
    // A small picture is stored as a JPEG blob on A1, so the picker can hand it over.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    Query photo(db, "update MAINLIST set PHOTO1 = :p where ZCODE = 'A1'");
    photo.setParam("p", Value::blob(jpeg));
    photo.execute();
    TForm17 picker;
    Forms::Add(17, &picker);
    Open();
    form->CheckBox20->setChecked(true);
    TypeLine(1, "N1", "Свеча", "1", "1");
    form->SelectCell(2, ColCode);
    ModalDriver driver([&](QWidget* shown) {
        ASSERT_EQ(shown, &picker);
        // Mode 1 is the receipt mode the window opens the picker in.
        EXPECT_EQ(picker.FormModeValue(), 1);
        picker.DBGrid1->setCurrentIndex(picker.GoodsColumns->index(0, 1));
        picker.DBGrid1DblClick();
    });
    form->StringGrid1DblClick();
    EXPECT_EQ(driver.count(), 1u);
    EXPECT_EQ(form->Cell(1, ColCode), "N1");
    EXPECT_EQ(form->Cell(2, ColCode), "A1");
    EXPECT_EQ(form->Cell(2, ColQuantity), "1");
    // The sale price is recomputed with the receipt's markup instead of the stored 15.
    EXPECT_EQ(form->Cell(2, ColSalePrice), "12"); // 10 and 20 %
    EXPECT_EQ(form->Cell(2, ColLineSum), "10");
    EXPECT_EQ(form->Cell(2, ColOnHand), "12,5");
    // The first picture slot of the line receives the blob and the second stays empty.
    EXPECT_EQ(form->Picture(0), jpeg);
    EXPECT_TRUE(form->Picture(1).isEmpty());
    form->hide();
    EXPECT_TRUE(DraftBytes().contains("A1|"));
}

// Keys as the clerk presses them: the code and Enter in the grid's cell editor, a quantity with
// "." and a letter, Enter again; Enter along the header fields into the grid.
TEST_F(ReceiptWindowTest, KeysPressedInTheHeaderAndTheGrid) {
    Open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Keys go to whichever widget has focus, as a real keyboard would send them. Text is typed one
    // character at a time.
    auto press = [](int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); };
    auto type = [](const QString& text) {
        for (const QChar ch : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    };

    form->Edit1->setFocus();
    type("NK-9");
    const std::vector<QWidget*> order = {form->DateTimePicker1, form->ComboBox2, form->ComboBox5,
                                         form->ComboBox3, form->StringGrid1};
    for (QWidget* next : order) {
        press(Qt::Key_Return);
        QWidget* focus = QApplication::focusWidget();
        // An editable combo's inner line edit takes the focus, so a child of the expected widget
        // is accepted.
        EXPECT_TRUE(focus == next || next->isAncestorOf(focus))
            << next->objectName().toStdString() << " "
            << (focus ? focus->objectName().toStdString() : "none");
    }
    EXPECT_EQ(form->Edit1->text(), "NK-9");

    form->SelectCell(1, ColCode);
    type("a1");
    press(Qt::Key_Return);
    EXPECT_EQ(form->Cell(1, ColName), "Фильтр");
    EXPECT_EQ(form->CurrentColumn(), ColQuantity);
    // The letter is dropped and the dot becomes a decimal comma: 2,5. The sum is 2,5 × 10 = 25.
    type("x2.5");
    press(Qt::Key_Return);
    EXPECT_EQ(form->Cell(1, ColQuantity), "2,5");
    EXPECT_EQ(form->Cell(1, ColLineSum), "25");
    EXPECT_EQ(form->CurrentColumn(), ColPurchasePrice);
    // Enter in a cell also writes the draft line with its '|'-separated fields.
    EXPECT_TRUE(DraftBytes().contains("A1|Фильтр|Bosch|W712|П1|2,5|10|"));
}

// After a posting the main window's goods names are read again, its goods list stays empty until
// the next search, and its group tree is rebuilt.
TEST_F(ReceiptWindowTest, APostingRefreshesTheMainWindow) {
    Session::Reset();
    TForm1 main;
    Forms::Add(1, &main);
    // The main window's goods query is opened so the test can see the posting close it.
    dm.IBQuery1->setSql("select * from MAINLIST");
    dm.IBQuery1->open();
    Open();
    FillHeader();
    TypeLine(1, "N1", "свеча", "3", "5");
    // The group text is split at '#', and its first part must show up as a top-level group in the
    // main tree.
    form->SetCell(1, ColGroup, "Зажигание#Свечи");
    MessageRecorder rec;
    rec.answer("Сохранение", "Сохранить приходную накладную?", true);
    rec.expectInfo("Информация", "Приход выполнен");
    form->SpeedButton12Click();
    rec.verify();
    EXPECT_FALSE(dm.IBQuery1->isOpen());
    QStringList names;
    for (int i = 0; i < main.ComboBox1->count(); ++i)
        names << main.ComboBox1->itemText(i);
    // The names list holds the new name capitalised, even though it was typed in lower case.
    EXPECT_EQ(names, QStringList({"Свеча", "Фильтр"}));
    QStringList groups;
    for (int i = 0; i < main.TreeView1->topLevelItemCount(); ++i)
        groups << main.TreeView1->topLevelItem(i)->text(0);
    EXPECT_TRUE(groups.contains("Зажигание")) << groups.join(",").toStdString();
    Forms::Remove(1);
}

// The main window's "Товар" button shows the receipt modally, its menu item "Вручную" leaves the
// main window usable.
TEST_F(ReceiptWindowTest, TheMainWindowOpensTheReceipt) {
    Session::Reset();
    TForm1 main;
    Forms::Add(1, &main);
    main.UpdateCommandStates();
    EXPECT_TRUE(main.SpeedButton2->isEnabled());
    EXPECT_TRUE(main.ActionReceiptManual->isEnabled());
    {
        ModalDriver driver([&](QWidget* shown) {
            EXPECT_EQ(shown, form.get());
            EXPECT_EQ(form->CurrentLine(), 1);
        });
        main.SpeedButton2->click();
        EXPECT_EQ(driver.count(), 1u);
    }
    EXPECT_FALSE(form->isVisible());
    {
        // An empty driver: no modal window may be shown.
        ModalDriver driver;
        main.ActionReceiptManual->trigger();
        EXPECT_EQ(driver.count(), 0u);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->isModal());
    }
    Forms::Remove(1);
}

TEST_F(ReceiptWindowTest, MaxPrihodOpensTheWindowMaximised) {
    ASSERT_TRUE(WriteConfig("MaxPrihod", "1"));
    Open();
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
}

// When no free name is left to move an unreadable draft to, it stays where it is and this
// opening of the window never writes over it.
TEST_F(ReceiptWindowTest, AnUnreadableDraftThatCannotBeMovedIsNeverOverwritten) {
    // Takes every kept-aside name: n == 1 gives savedata.bad.txt, the rest savedata.bad2.txt up to
    // savedata.bad999.txt.
    for (int n = 1; n < 1000; ++n) {
        QFile taken(
            dir.filePath(QString("savedata.bad%1.txt").arg(n > 1 ? QString::number(n) : "")));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    const QByteArray binary("\x01\x02\x03", 3);
    WriteDraft(binary);
    {
        MessageRecorder rec;
        rec.expectWarning("Внимание!");
        Open();
        rec.verify();
        ASSERT_EQ(rec.messages().size(), 1u);
        // The warning says the draft will not be overwritten.
        EXPECT_TRUE(rec.messages()[0].text.contains("не будет перезаписан"));
    }
    TypeLine(1, "N1", "Свеча", "1", "1");
    form->hide();
    // Even after a line is typed and the window is hidden, the draft still holds the original
    // bytes.
    EXPECT_EQ(DraftBytes(), binary);
}

// The tag sheets as the receipt's "Печать ценников" menu hands its lines to them.
class TagPrinterStandIn : public PriceTagPrinter {
public:
    // Records each sheet request instead of showing a preview.
    void PreviewTags(const std::vector<PriceTag>& tags, TagSheet sheet, QWidget*) override {
        printed.push_back({tags, sheet});
    }
    std::vector<std::pair<std::vector<PriceTag>, TagSheet>> printed;
};

// One tag per present line, its sale price in lei: a receipt in dollars is converted at the
// stored rate, since the tags say "Лей".
TEST_F(ReceiptWindowTest, PriceTagsOfThePresentLinesInLei) {
    db.execute("execute procedure PROCKURS(-1, 17.5, 19)");
    TagPrinterStandIn printer;
    SetPriceTagPrinter(&printer);
    Open();
    LookUp(1, "A1");
    TypeLine(2, "N1", "Свеча", "3", "5");
    Type(2, ColSalePrice, "2,5");
    // The receipt is switched to dollars. The tag prices below show a conversion factor of 17,5.
    form->ComboBox3->setEditText("$");
    // Two menu choices give two requests, recorded in the order chosen.
    Clerk::ChooseMenu(form->SpeedButton13, form->SpeedButton13->menu(), {"40 ценников"});
    Clerk::ChooseMenu(form->SpeedButton13, form->SpeedButton13->menu(), {"10 ценников"});
    SetPriceTagPrinter(nullptr);
    ASSERT_EQ(printer.printed.size(), 2u);
    EXPECT_EQ(printer.printed[0].second, TagSheet::Forty);
    EXPECT_EQ(printer.printed[1].second, TagSheet::Ten);
    const std::vector<PriceTag>& tags = printer.printed[0].first;
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(QStringList({tags[0].name, tags[0].brand, tags[0].code, tags[0].shelf, tags[0].price,
                           tags[0].barcode}),
              QStringList({"Фильтр", "Bosch", "A1", "П1", "262,5", "4800001"}));
    EXPECT_EQ(QStringList({tags[1].name, tags[1].code, tags[1].price}),
              QStringList({"Свеча", "N1", "43,75"}));
}

} // namespace
