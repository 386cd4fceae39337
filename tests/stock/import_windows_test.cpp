// The two import windows as the clerk works them: "Из Ms Excel" of the main window's menu books a
// sheet, the receipt's "Импорт накладных" fills the receipt from a supplier's invoice. Files are
// chosen in the file chooser by typing their names, buttons clicked, keys pressed.
#include "clerk.h"
#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/ui/command_combo_box.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "stock/invoice_import_window.h"
#include "stock/markup.h"
#include "stock/receipt_window.h"
#include "stock/sheet_receipt_window.h"
#include "tests/windows/main_window_fixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Builds on the main-window fixture. It adds one supplier, registers the receipt, sheet-receipt
// and invoice-import windows with Forms, and copies the fixture sheets into the folder the file
// chooser opens in. The helpers below then drive these three member windows through ModalDriver
// the way a clerk would.
class ImportWindowsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The supplier the import window is expected to preselect; its '$' is the currency the
        // receipt later takes from it.
        db.execute("insert into POSTAVKA (ID, ZPOSTAVKA, ODOPLATI) values "
                   "(gen_id(GEN_POSTAVKA_ID, 1), 'Pescom Grup SRL', '$')");
        // The tests look at these very instances after the clerk's clicks, so these instances are
        // the ones registered.
        Forms::Add(1, form.get());
        Forms::Add(2, &receipt);
        Forms::Add(8, &sheetReceipt);
        Forms::Add(95, &invoiceImport);
        ShowStarted();
        // Refreshes which menu actions are enabled; the first test asserts that "Из Ms Excel" is
        // enabled.
        form->UpdateCommandStates();
        // The fixture's goods have the identifiers 1 to 5.
        db.execute("alter sequence GEN_MAINLIST_ID restart with 100");
        // The sheets lie in the current folder, where the file chooser opens.
        for (const char* name : {"receipt_sheet.xls", "receipt_sheet.xlsx", "receipt_bad_date.xlsx",
                                 "invoice_pescom.xlsx", "invoice_pescom.xls",
                                 "invoice_no_lines.xlsx", "empty_workbook.xlsx"})
            ASSERT_TRUE(QFile::copy(QDir(KORVEX_SOURCE_DIR).filePath("tests/fixtures/") + name,
                                    dir.filePath(name)))
                << name;
    }
    void TearDown() override {
        {
            MessageRecorder lenient(MessageRecorder::Mode::Lenient);
            // The receipt may be left open with lines, as in the round refused by
            // AnInvoicePostedTwiceAsksFirst. Hiding it inside a lenient recorder keeps whatever
            // message that raises from counting against the test.
            receipt.hide();
        }
        // Resets the shared markup lists to empty so that markups used by one test do not carry
        // into the next.
        CurrentMarkupLists() = {};
        MainWindowTest::TearDown();
    }

    // In the file chooser: a click on the file in the folder's list, and Enter.
    static void ChooseFile(QWidget* chooser, const QString& title, const QString& name) {
        // Every file chooser the windows open carries this object name, and the cast below relies
        // on it being a QFileDialog.
        ASSERT_EQ(chooser->objectName(), "FileChooser");
        auto* dialog = static_cast<QFileDialog*>(chooser);
        EXPECT_EQ(dialog->windowTitle(), title);
        // Both Excel formats and "all files" are offered, in this order.
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{"Файл Excel 2003/XP (*.XLS)", "Файл Excel 2007/2010 (*.XLSX)",
                               "Все файлы(*.*)"}));
        // The chooser starts in the current folder, which is where SetUp copied the sheets.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir::current().canonicalPath());
        // The list shows .xls files first; for an .xlsx the clerk picks the second kind.
        if (name.endsWith(".xlsx"))
            Clerk::ChooseFromList(dialog->findChild<QComboBox*>("fileTypeCombo"),
                                  "Файл Excel 2007/2010 (*.XLSX)");
        // The dialog lists the folder in the background; the clerk waits for the file to show.
        QAbstractItemView* files = dialog->findChild<QAbstractItemView*>("treeView");
        // The dialog shows either its detail tree or its plain list, depending on the view mode,
        // and whichever is visible is the one clicked.
        if (!files || !files->isVisible())
            files = dialog->findChild<QAbstractItemView*>("listView");
        ASSERT_TRUE(files && files->isVisible());
        QModelIndex file;
        // Rescans the listed rows for up to 10 s until the name appears, the last matching row
        // winning. A file that never shows fails with its name.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QAbstractItemModel* model = files->model();
                for (int row = 0; row < model->rowCount(files->rootIndex()); ++row)
                    if (model->index(row, 0, files->rootIndex()).data().toString() == name)
                        file = model->index(row, 0, files->rootIndex());
                return file.isValid();
            },
            10000))
            << name.toStdString() << " is not listed";
        // Scrolled into view first, so the cell's centre lies inside the viewport and the click
        // lands on the file.
        files->scrollTo(file);
        Clerk::Click(files->viewport()->mapToGlobal(files->visualRect(file).center()));
        Clerk::Key(Qt::Key_Return);
        // Enter accepts the selection, so the chooser must be gone afterwards.
        EXPECT_FALSE(chooser->isVisible());
    }

    // "Из Ms Excel": the file chosen, the option clicked, "Приход" clicked; `more` then works the
    // window further before it is closed.
    void BookSheet(const QString& name, bool mainWarehouse,
                   const std::function<void()>& more = {}) {
        // The driver answers each modal window as it appears: the chooser gets the file, and any
        // other window must be the sheet receipt, which is then worked.
        ModalDriver driver([&](QWidget* shown) {
            if (shown->objectName() == "FileChooser") {
                ChooseFile(shown, "Выберите файл таблицы БД", name);
                return;
            }
            ASSERT_EQ(shown, &sheetReceipt);
            // SpeedButton1 opens the chooser, which the driver handles nested inside this call;
            // when the click returns, Edit1 holds the path of the chosen file.
            Clerk::Click(sheetReceipt.SpeedButton1);
            EXPECT_TRUE(sheetReceipt.Edit1->text().endsWith(name));
            // On the option's caption, where the clerk aims.
            QRadioButton* option =
                mainWarehouse ? sheetReceipt.RadioButton1 : sheetReceipt.RadioButton2;
            // The click goes 20 pixels in and halfway down rather than at the widget's centre, so
            // it hits the caption and not empty space of a wide button.
            Clerk::Click(option->mapToGlobal(QPoint(20, option->height() / 2)));
            EXPECT_TRUE(option->isChecked());
            // SpeedButton2 books the sheet; its messages go to whatever MessageRecorder the
            // calling test holds.
            Clerk::Click(sheetReceipt.SpeedButton2);
            if (more)
                more();
        });
        // Opening the window through the menu sets the driver above to work; the driver lives
        // until this call returns.
        Clerk::ChooseMenu(form->menuBar(), {"Товар", "Приход", "Из Ms Excel"});
    }

    // The first column of every row of `sql`, as text, in the statement's order.
    QStringList Column(const char* sql) {
        QStringList values;
        for (const Row& row : Query(db, sql).fetchAll())
            values << row[0].toText();
        return values;
    }
    // The goods the sheets brought, as "code/brand/warehouse=count" in the order of their IDs.
    QStringList Goods() {
        // ID > 5 skips the fixture's goods, and because SetUp restarts the sequence at 100, every
        // booked good sorts after them in booking order.
        QStringList rows;
        for (const Row& row : Query(db, "select ZCODE, ZBRAND, ZSKLAD, ZCOUNT from MAINLIST "
                                        "where ID > 5 order by ID")
                                  .fetchAll())
            rows << QString("%1/%2/%3=%4")
                        .arg(row[0].toText(), row[1].toText(), row[2].toText(), row[3].toText());
        return rows;
    }
    int Count(const char* table) {
        // The table name is pasted into the statement; the tests pass only fixed table names.
        return Query(db, QString("select count(*) from %1").arg(table)).first().value()[0].toInt();
    }

    // The receipt shown, as the main window's "Товар" leaves it.
    void OpenReceipt() {
        // Showing the receipt is not enough: it must also be the active window for the clerk's
        // clicks and keys to reach it.
        receipt.show();
        receipt.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&receipt));
    }
    // "Импорт накладных": the import window gets `drive`, the file chooser the file `name`.
    void Import(const QString& name, const std::function<void()>& drive) {
        // The chooser gets `name`, and any other window must be the import window, which `drive`
        // works.
        ModalDriver driver([&](QWidget* shown) {
            if (shown->objectName() == "FileChooser") {
                ChooseFile(shown, "Выбор файла таблицы", name);
                return;
            }
            ASSERT_EQ(shown, &invoiceImport);
            drive();
        });
        Clerk::Click(receipt.SpeedButton15);
        // Whatever `drive` did, the import window must have closed by the time the click returns.
        EXPECT_FALSE(invoiceImport.isVisible());
    }
    QStringList Codes() {
        QStringList codes;
        for (int line = 1; !receipt.Cell(line, ColCode).isEmpty(); ++line)
            codes << receipt.Cell(line, ColCode);
        return codes;
    }

    // Owned by the fixture and registered in SetUp; TearDown hides the receipt.
    TForm2 receipt;
    TForm8 sheetReceipt;
    TForm95 invoiceImport;
};

// --- "Приход товара с таблицы Ms Excel" ---------------------------------------------------------

TEST_F(ImportWindowsTest, TheMenuBooksTheChosenSheetAndRefreshesTheMainWindow) {
    // The action must be usable as soon as the main window has started.
    ASSERT_TRUE(form->ActionReceiptExcel->isEnabled());
    for (const char* name : {"receipt_sheet.xls", "receipt_sheet.xlsx"}) {
        SCOPED_TRACE(name);
        // Each format starts from the same empty PRIHOD and fixture-only goods, so both formats
        // must yield the same rows.
        db.execute("delete from PRIHOD");
        db.execute("delete from MAINLIST where ID > 5");
        MessageRecorder messages;
        messages.expectInfo("Информация", "Приход товара успешно завершен");
        BookSheet(name, false);
        messages.verify();
        EXPECT_FALSE(sheetReceipt.isVisible());
        EXPECT_EQ(sheetReceipt.ProgressBar1->value(), 100);
        EXPECT_EQ(sheetReceipt.Label1->text(), "№п/п: 7");
        EXPECT_EQ(sheetReceipt.Label2->text(), "Код товара: X-9");
        // Seven lines are booked and six new goods appear. Codes keep their leading zeros (00123),
        // and fractional counts come back with a comma, as in 2,5.
        EXPECT_EQ(Goods(),
                  (QStringList{"00123/Mann/Склад1=3", "4711/NGK/Склад1=2,5", "a1/BOSCH/склад1=4",
                               "A1/Febi/Склад1=1", "A1/Bosch/Склад2=2", "X-9/Castrol/Склад2=4"}));
        // Every line is booked with the same payment form.
        EXPECT_EQ(Column("select FORMA from PRIHOD group by FORMA"), QStringList{"Оплачено"});
        EXPECT_EQ(Count("PRIHOD"), 7);
        // The main window's goods names are read again; its goods list waits for a search.
        EXPECT_GE(form->ComboBox1->findText("Масло моторное 5w-30"), 0);
    }
}

TEST_F(ImportWindowsTest, TheMainWarehouseOptionReceivesEverythingThere) {
    MessageRecorder messages;
    messages.expectInfo("Информация", "Приход товара успешно завершен");
    // With the main-warehouse option all new goods go to "ГЛАВНЫЙ СКЛАД", while PRIHOD keeps each
    // line's warehouse as the sheet spells it, case included.
    BookSheet("receipt_sheet.xlsx", true);
    EXPECT_EQ(Column("select distinct ZSKLAD from MAINLIST where ID > 5"),
              QStringList{"ГЛАВНЫЙ СКЛАД"});
    EXPECT_EQ(Column("select distinct SKLAD from PRIHOD order by 1"),
              (QStringList{"Склад1", "Склад2", "склад1"}));
}

TEST_F(ImportWindowsTest, ABadRowIsNamedAndNothingIsWritten) {
    MessageRecorder messages;
    messages.expectError("Ошибка");
    // The error appears while the window is still open, so `more` finds it visible with an empty
    // progress bar, and Esc closes it without booking.
    BookSheet("receipt_bad_date.xlsx", false, [&] {
        // The window stays for the corrected sheet.
        EXPECT_TRUE(sheetReceipt.isVisible());
        EXPECT_EQ(sheetReceipt.ProgressBar1->value(), 0);
        Clerk::Key(Qt::Key_Escape);
    });
    messages.verify();
    // A single message that says nothing was written and names the row, column and value. The
    // counts below confirm that no lines and no goods were added.
    ASSERT_EQ(messages.messages().size(), 1u);
    const QString text = messages.messages()[0].text;
    EXPECT_TRUE(text.contains("ничего не записано")) << text.toStdString();
    EXPECT_TRUE(text.contains("Строка 5, столбец G: дата «31.02.2024» не по форме ДД.ММ.ГГГГ"))
        << text.toStdString();
    EXPECT_EQ(Count("PRIHOD"), 0);
    // 5 is the fixture's goods, so no good was created.
    EXPECT_EQ(Count("MAINLIST"), 5);
}

TEST_F(ImportWindowsTest, TheSameSheetTwiceIsBookedAgainOnlyWhenTheClerkSaysSo) {
    // The question lists every invoice of the sheet already posted, each with its number and date.
    const QString question = "Накладные № НК-1 от 01.02.2024, № НК-2 от 03.02.2024 уже проведены. "
                             "Провести еще раз?";
    {
        MessageRecorder messages;
        messages.expectInfo("Информация", "Приход товара успешно завершен");
        // The first booking asks nothing.
        BookSheet("receipt_sheet.xls", false);
    }
    {
        MessageRecorder messages;
        // Answered "Нет" with "Нет" preselected; nothing is booked, the window stays open and Esc
        // closes it.
        messages.answer("Внимание!", question, false, MessageRecorder::Default::No);
        BookSheet("receipt_sheet.xlsx", false, [] { Clerk::Key(Qt::Key_Escape); });
        messages.verify();
    }
    // The refusal left only the first booking's 7 lines.
    EXPECT_EQ(Count("PRIHOD"), 7);
    MessageRecorder messages;
    // This time "Да": the same 7 lines are booked again, giving 14.
    messages.answer("Внимание!", question, true, MessageRecorder::Default::No);
    messages.expectInfo("Информация", "Приход товара успешно завершен");
    BookSheet("receipt_sheet.xlsx", false);
    EXPECT_EQ(Count("PRIHOD"), 14);
    // Code 00123 received 3 from each booking: 3 + 3 = 6.
    EXPECT_EQ(Column("select ZCOUNT from MAINLIST where ZCODE = '00123'"), QStringList{"6"});
}

// A file that is no spreadsheet, a damaged one and an empty workbook: a clear message, nothing
// written, the window open for another file.
TEST_F(ImportWindowsTest, FilesThatCannotBeReadAreToldAndNothingIsWritten) {
    // A text file under an .xls name, and the first half of a real .xlsx, give the reader content
    // that is not a readable workbook.
    QFile text(dir.filePath("renamed_text.xls"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Код товара;Наименование\n00123;Фильтр\n");
    text.close();
    QFile whole(dir.filePath("receipt_sheet.xlsx"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile damaged(dir.filePath("damaged.xlsx"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Half the bytes: a workbook of 10 000 bytes, for example, leaves a 5 000-byte file.
    damaged.write(whole.read(whole.size() / 2));
    damaged.close();

    const struct {
        const char* file;
        const char* words; // what the message must say
    } cases[] = {
        {"renamed_text.xls", "не является таблицей"},
        {"damaged.xlsx", "поврежден"},
        {"empty_workbook.xlsx", "пуст"},
    };
    // Each case gets its own recorder and exactly one error whose text contains the case's words;
    // the window must still be open when `more` runs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        MessageRecorder messages;
        messages.expectError("Ошибка");
        BookSheet(c.file, false, [&] {
            EXPECT_TRUE(sheetReceipt.isVisible());
            Clerk::Key(Qt::Key_Escape);
        });
        messages.verify();
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_TRUE(messages.messages()[0].text.contains(QString::fromUtf8(c.words)))
            << messages.messages()[0].text.toStdString();
    }
    // None of the three files wrote anything.
    EXPECT_EQ(Count("PRIHOD"), 0);
    EXPECT_EQ(Count("MAINLIST"), 5);
}

// Without a file "Приход" asks for one and opens the file chooser; Enter chooses, moves on to
// "Приход" and books; Esc closes.
TEST_F(ImportWindowsTest, TheKeyboardChoosesAFileAndBooksIt) {
    MessageRecorder messages;
    // First the error from "Приход" clicked with no file, later the success.
    messages.expectError("Ошибка", "Выберите файл таблицы!");
    messages.expectInfo("Информация", "Приход товара успешно завершен");
    // Counts the chooser's openings; the first one is cancelled.
    int choosers = 0;
    ModalDriver driver([&](QWidget* shown) {
        if (shown->objectName() == "FileChooser") {
            // The first time the clerk cancels.
            if (++choosers == 1) {
                Clerk::Key(Qt::Key_Escape);
                return;
            }
            ChooseFile(shown, "Выберите файл таблицы БД", "receipt_sheet.xlsx");
            return;
        }
        ASSERT_EQ(shown, &sheetReceipt);
        EXPECT_EQ(Clerk::Focus(), sheetReceipt.Edit1);
        // With Edit1 empty, "Приход" shows the error and opens the chooser, which the driver
        // cancels, leaving Edit1 empty and focused.
        Clerk::Click(sheetReceipt.SpeedButton2);
        EXPECT_EQ(choosers, 1);
        EXPECT_TRUE(sheetReceipt.Edit1->text().isEmpty());
        EXPECT_EQ(Clerk::Focus(), sheetReceipt.Edit1);
        // Enter in the empty Edit1 opens the chooser again; this time a file is chosen and focus
        // moves on to "Приход".
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(choosers, 2);
        EXPECT_EQ(Clerk::Focus(), sheetReceipt.SpeedButton2);
        // Enter on the focused "Приход" books the sheet.
        Clerk::Key(Qt::Key_Return);
    });
    Clerk::ChooseMenu(form->menuBar(), {"Товар", "Приход", "Из Ms Excel"});
    messages.verify();
    EXPECT_EQ(Count("PRIHOD"), 7);
}

// --- "Импорт накладных" -------------------------------------------------------------------------

TEST_F(ImportWindowsTest, TheInvoiceFillsTheReceiptWhichPostsIt) {
    // Both formats of the same invoice must fill the receipt alike. PRIHOD is emptied after each
    // posting so that the second round is not asked about as a repeat.
    for (const char* name : {"invoice_pescom.xls", "invoice_pescom.xlsx"}) {
        SCOPED_TRACE(name);
        OpenReceipt();
        ASSERT_TRUE(receipt.SpeedButton15->isEnabled());
        Import(name, [&] {
            EXPECT_EQ(invoiceImport.windowTitle(), "Импорт накладных");
            // Preselected: the supplier added in SetUp.
            EXPECT_EQ(invoiceImport.ComboBox1->currentText(), "Pescom Grup SRL");
            // Here the file comes in through SpeedButton1, in the other tests by a click in Edit1;
            // either way the driver picks it, and SpeedButton2 imports.
            Clerk::Click(invoiceImport.SpeedButton1);
            Clerk::Click(invoiceImport.SpeedButton2);
        });
        EXPECT_EQ(receipt.Edit1->text(), "123");
        EXPECT_EQ(receipt.ComboBox2->currentText(), "Pescom Grup SRL");
        // The currency box holds only the supplier's currency.
        EXPECT_EQ(receipt.ComboBox3->count(), 1);
        EXPECT_EQ(receipt.ComboBox3->currentText(), "$");
        // Codes arrive as the invoice writes them, words and spaces included, in the invoice's
        // order.
        EXPECT_EQ(Codes(), (QStringList{"AF-100", "Ремень ген", "Лампа H7 1", "55123"}));
        EXPECT_EQ(receipt.Cell(1, ColName), "Фильтр воздушный");
        EXPECT_EQ(receipt.Cell(1, ColQuantity), "2");
        EXPECT_EQ(receipt.Cell(1, ColPurchasePrice), "100,5");
        // Without markup the sale price equals the purchase price, and the line sum is quantity
        // times price: 2 × 100,5 = 201.
        EXPECT_EQ(receipt.Cell(1, ColSalePrice), "100,5");
        EXPECT_EQ(receipt.Cell(1, ColLineSum), "201");
        EXPECT_EQ(receipt.Cell(1, ColBarcode), "4006633000011");
        // Fractional quantities keep their comma.
        EXPECT_EQ(receipt.Cell(4, ColQuantity), "1,5");

        // The receipt's own posting books the lines.
        MessageRecorder messages;
        messages.answer("Сохранение", "Сохранить приходную накладную?", true);
        messages.expectInfo("Информация", "Приход выполнен");
        Clerk::Click(receipt.SpeedButton12);
        messages.verify();
        EXPECT_FALSE(receipt.isVisible());
        db.execute("delete from PRIHOD");
    }
    // Each round posted 2 units of AF-100: 2 + 2 = 4.
    EXPECT_EQ(Column("select ZCOUNT from MAINLIST where ZCODE = 'AF-100'"), QStringList{"4"});
}

TEST_F(ImportWindowsTest, WithTheReceiptsMarkupOnTheSalePricesAreTheImportMarkups) {
    // The settings are written before the receipt opens. CheckBox20 must be checked before the
    // import for the sale prices to be marked up.
    ASSERT_TRUE(WriteConfig("AutonacenkaMode", "1"));
    ASSERT_TRUE(WriteConfig("Autonacenka", "10"));
    ASSERT_TRUE(WriteConfig("RoundPrice", "0"));
    ASSERT_TRUE(WriteConfig("RoundCel", "1"));
    OpenReceipt();
    Clerk::Click(receipt.CheckBox20);
    ASSERT_TRUE(receipt.CheckBox20->isChecked());
    Import("invoice_pescom.xlsx", [&] {
        // The click in Edit1 opens the chooser, and the driver picks the file before SpeedButton2
        // imports.
        Clerk::Click(invoiceImport.Edit1);
        Clerk::Click(invoiceImport.SpeedButton2);
    });
    // 10 %, whole units by the 40-kopeck rule: 100,5 -> 110,55 -> 111.
    EXPECT_EQ(receipt.Cell(1, ColSalePrice), "111");
    EXPECT_EQ(receipt.Cell(2, ColSalePrice), "275");
    EXPECT_EQ(receipt.Cell(3, ColSalePrice), "17");
}

// A supplier typed that is not a known layout: the receipt is emptied and takes the supplier and
// its currency (none: not in the directory), no lines.
TEST_F(ImportWindowsTest, AnotherSupplierEmptiesTheReceiptAndImportsNothing) {
    OpenReceipt();
    // A line already in the receipt, so the import asks before replacing it.
    receipt.SetCell(1, ColCode, "OLD");
    MessageRecorder messages;
    messages.answer("Внимание!", "Строки прихода будут заменены строками накладной. Продолжить?",
                    true, MessageRecorder::Default::No);
    Import("invoice_pescom.xlsx", [&] {
        Clerk::Click(invoiceImport.Edit1);
        // Replaces the preselected supplier with one that has no known layout.
        Clerk::Retype(invoiceImport.ComboBox1, "ООО Другой");
        Clerk::Click(invoiceImport.SpeedButton2);
    });
    messages.verify();
    EXPECT_TRUE(Codes().isEmpty());
    EXPECT_EQ(receipt.ComboBox2->currentText(), "ООО Другой");
    // A single empty entry, because the supplier has no currency in the directory.
    EXPECT_EQ(receipt.ComboBox3->count(), 1);
    EXPECT_EQ(receipt.ComboBox3->currentText(), "");
    // The invoice number is cleared along with the lines.
    EXPECT_TRUE(receipt.Edit1->text().isEmpty());
}

TEST_F(ImportWindowsTest, AnInvoiceWithoutLineOneFillsNothing) {
    OpenReceipt();
    Import("invoice_no_lines.xlsx", [&] {
        Clerk::Click(invoiceImport.Edit1);
        Clerk::Click(invoiceImport.SpeedButton2);
    });
    EXPECT_TRUE(Codes().isEmpty());
    // The invoice's number still reaches Edit1 even though no lines do.
    EXPECT_EQ(receipt.Edit1->text(), "77");
}

// Lines the clerk typed are replaced only on "Да"; a file that cannot be read leaves them.
TEST_F(ImportWindowsTest, TheReceiptsLinesStayUnlessTheClerkAgreesAndTheFileIsRead) {
    OpenReceipt();
    // A typed line and number that must survive both a refusal and an unreadable file.
    receipt.SetCell(1, ColCode, "OLD");
    receipt.Edit1->setText("НК-7");
    {
        MessageRecorder messages;
        messages.answer("Внимание!",
                        "Строки прихода будут заменены строками накладной. Продолжить?", false,
                        MessageRecorder::Default::No);
        Import("invoice_pescom.xlsx", [&] {
            Clerk::Click(invoiceImport.Edit1);
            Clerk::Click(invoiceImport.SpeedButton2);
            // After "Нет" the import window stays open; Esc closes it without importing.
            EXPECT_TRUE(invoiceImport.isVisible());
            Clerk::Key(Qt::Key_Escape);
        });
    }
    EXPECT_EQ(Codes(), QStringList{"OLD"});
    MessageRecorder messages;
    messages.answer("Внимание!", "Строки прихода будут заменены строками накладной. Продолжить?",
                    true);
    // Agreeing is not enough: the empty workbook gives an error, and both the line and the number
    // stay.
    messages.expectError("Ошибка");
    Import("empty_workbook.xlsx", [&] {
        Clerk::Click(invoiceImport.Edit1);
        Clerk::Click(invoiceImport.SpeedButton2);
        Clerk::Key(Qt::Key_Escape);
    });
    messages.verify();
    EXPECT_EQ(Codes(), QStringList{"OLD"});
    EXPECT_EQ(receipt.Edit1->text(), "НК-7");
}

// Without a file: "Выберите приходную накладную!". Enter opens the chooser, moves through the
// supplier to "Импорт" and imports.
TEST_F(ImportWindowsTest, TheImportsKeyboard) {
    OpenReceipt();
    MessageRecorder messages;
    messages.expectWarning("Внимание!", "Выберите приходную накладную!");
    // Cleared so that the first click on "Импорт" finds no file.
    invoiceImport.Edit1->clear();
    Import("invoice_pescom.xlsx", [&] {
        // With no file, the warning appears and the window stays open.
        Clerk::Click(invoiceImport.SpeedButton2);
        EXPECT_TRUE(invoiceImport.isVisible());
        // The click in Edit1 opens the chooser; once the file is chosen, focus moves to the
        // supplier box.
        Clerk::Click(invoiceImport.Edit1);
        EXPECT_EQ(Clerk::Focus(), invoiceImport.ComboBox1);
        // Enter on the supplier moves focus to "Импорт", and Enter there imports.
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(Clerk::Focus(), invoiceImport.SpeedButton2);
        Clerk::Key(Qt::Key_Return);
    });
    messages.verify();
    // All four invoice lines.
    EXPECT_EQ(Codes().size(), 4);
}

// An invoice posted once and imported again: its posting asks first, "Нет" preselected.
TEST_F(ImportWindowsTest, AnInvoicePostedTwiceAsksFirst) {
    // The fixed clock supplies the date that the repeat question names.
    ClockOverride clock{QDateTime(QDate(2026, 12, 12), QTime(10, 30, 0))};
    const QString question = "Накладная № 123 от 12.12.2026 уже проведена. Провести еще раз?";
    // Posted the first time without a question, once more on "Да", not on "Нет".
    for (const int round : {1, 2, 3}) {
        SCOPED_TRACE(round);
        OpenReceipt();
        Import("invoice_pescom.xlsx", [&] {
            Clerk::Click(invoiceImport.Edit1);
            Clerk::Click(invoiceImport.SpeedButton2);
        });
        MessageRecorder messages;
        messages.answer("Сохранение", "Сохранить приходную накладную?", true);
        if (round > 1)
            messages.answer("Внимание!", question, round == 2, MessageRecorder::Default::No);
        if (round < 3)
            messages.expectInfo("Информация", "Приход выполнен");
        Clerk::Click(receipt.SpeedButton12);
        messages.verify();
        // Only the refused posting leaves the receipt open.
        EXPECT_EQ(receipt.isVisible(), round == 3);
    }
    // Two postings of four lines each: 8.
    EXPECT_EQ(Count("PRIHOD"), 8);
    // AF-100 gets 2 per posting, and only two postings went through: 4.
    EXPECT_EQ(Column("select ZCOUNT from MAINLIST where ZCODE = 'AF-100'"), QStringList{"4"});
}

} // namespace
