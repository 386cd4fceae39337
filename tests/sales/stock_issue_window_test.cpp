/*
 * Drives the stock issue journal and its line card through a clerk's clicks and keys on a seeded
 * database, checking scans, the day list's sorts and searches, deletion, card corrections and the
 * printout. SetUp seeds the shop, builds both forms, registers them with Forms and installs the
 * printout, and TearDown undoes this in reverse. Each test calls Open first, then works through
 * the focused barcode field and reads results back from the journal's query and from the database
 * rows. Modal windows are answered inside ModalDriver callbacks, and expected message boxes are
 * declared on the recorder before the action that raises them and verified after it.
 */
#include "clerk.h"
#include "core/base/clock.h"
#include "core/db/query_model.h"
#include "directories_fixture.h"
#include "documents/stock_issue_layout.h"
#include "report/report_preview.h"
#include "sales/issue_line_card_window.h"
#include "sales/stock_issue_window.h"
#include "stock_issue_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

// The stock issue journal and its line card on the small shop of stock_issue_fixture.h, made and
// wired as app/ makes them, driven by a clerk: clicks at the widgets under the points, keys to
// the focused widget, the scanner a stream of digits and Enter into the barcode field.

const QDate IssueDay(2024, 3, 15);

class StockIssueWindowTest : public DirectoryDbTest {
protected:
    // The printout is installed after both forms exist; the last test clears it again before Open
    // to see the print command greyed out.
    void SetUp() override {
        DirectoryDbTest::SetUp();
        FillIssueShop(db);
        journal = std::make_unique<TForm83>();
        card = std::make_unique<TForm84>();
        Forms::Add(83, journal.get());
        Forms::Add(84, card.get());
        SetStockIssuePrinter(&printout);
    }
    // The printer is cleared before the forms go, and the card before the journal, so that the
    // base class tears down the database only after no form remains.
    void TearDown() override {
        SetStockIssuePrinter(nullptr);
        card.reset();
        journal.reset();
        DirectoryDbTest::TearDown();
    }

    // The journal shown and active, as the main window's command leaves it.
    void Open() {
        journal->show();
        journal->activateWindow();
        // An ASSERT in a void helper returns only from Open, so the calling test goes on after a
        // failure here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(journal.get()));
        Clerk::Settle();
    }

    // What a scanner does: the digits typed into the focused field, then Enter.
    void Scan(const QString& code) {
        Clerk::Type(code);
        Clerk::Key(Qt::Key_Return);
    }

    // A column of the listed lines, in the order shown.
    QStringList Listed(const char* column) {
        // Every row is fetched first, so fetchedRows counts the whole list and not only the rows
        // already fetched.
        journal->IBQuery1->fetchAll();
        QStringList texts;
        for (int row = 0; row < journal->IBQuery1->fetchedRows(); ++row)
            texts << journal->IBQuery1->rowAt(row)[column].toText();
        return texts;
    }

    // The field is empty and has the keys, ready for the next scan.
    void ExpectReadyForScan() {
        EXPECT_EQ(journal->Edit1->text(), "");
        EXPECT_EQ(Clerk::Focus(), journal->Edit1);
    }

    // The row of the listed line with this ID.
    int RowOf(int id) { return int(Listed("ID").indexOf(QString::number(id))); }

    // A fixed clock, so the journal's date field opens on IssueDay, as the first test asserts.
    ClockOverride clock{QDateTime(IssueDay, QTime(10, 0))};
    MessageRecorder messages;
    TForm85 printout;
    std::unique_ptr<TForm83> journal;
    std::unique_ptr<TForm84> card;
};

// Repeated scans of one part under one master merge into a single line whose count grows: three
// scans giving a sum of 37,5 mean a price of 12,5 per piece.
TEST_F(StockIssueWindowTest, AMastersCardThenThePartThreeTimesListOneLineOfThree) {
    const QStringList goods = GoodsRows(db);
    Open();
    EXPECT_EQ(journal->windowTitle(), "Расход товара");
    EXPECT_EQ(journal->DateTimePicker1->date(), IssueDay);
    EXPECT_EQ(journal->ComboBox1->currentText(), "По производителю");
    EXPECT_EQ(journal->Label1->text(), "Не указан");
    ExpectReadyForScan();

    Scan("2000001");
    EXPECT_EQ(journal->Label1->text(), "Петров");
    ExpectReadyForScan();
    for (int i = 0; i < 3; ++i) {
        Scan("4009026");
        ExpectReadyForScan();
    }
    EXPECT_EQ(Listed("ZCODE"), QStringList{"OC90"});
    EXPECT_EQ(Listed("ZCOUNT"), QStringList{"3"});
    EXPECT_EQ(Listed("ZSUMMA"), QStringList{"37,5"});
    EXPECT_EQ(Listed("MASTER"), QStringList{"Петров"});
    EXPECT_EQ(journal->CurrentLine().value()["ZCODE"].toText(), "OC90") << "the scanned line";
    // Issuing only adds issue lines and leaves the goods rows exactly as they were.
    EXPECT_EQ(GoodsRows(db), goods) << "issuing changes no goods row";

    // Another master's card: his own line of the same part.
    Scan("abc12");
    EXPECT_EQ(journal->Label1->text(), "Иванов");
    Scan("4009026");
    // A second master's scan of the same part starts a line of its own, so there are two lines
    // rather than one line of four.
    EXPECT_EQ(IssueLines(db).size(), 2u);
}

// Each refusal shows its message box and then clears the field and puts the focus back in it, as
// after a good scan.
TEST_F(StockIssueWindowTest, ARefusedScanShowsItsMessageAndLeavesTheFieldReady) {
    Open();
    // With no master scanned yet, a part's code is refused before any lookup.
    messages.expectError("Ошибка", "Укажите продавца!");
    Scan("4009026");
    messages.verify();
    ExpectReadyForScan();

    Scan("2000001");
    messages.expectWarning("Внимание!", "Штрих-код товара не найден!");
    Scan("0000000");
    messages.verify();
    ExpectReadyForScan();

    // Another workstation holds the master's entry longer than a scan waits.
    Database other;
    other.connect(dbPath);
    Transaction holding(other);
    // The other connection's update stays uncommitted, so the master's row stays locked while the
    // scan tries to write.
    Query(other, "update PRODAVCI set ADRESS = 'занят' where ID = 1").execute(&holding);
    // With a lock timeout of 1, the scan gives up on the held row instead of waiting for the other
    // transaction.
    dm.IBDatabase1.setStockLockTimeout(1);
    messages.expectError("Ошибка внесения расхода");
    Scan("4009026");
    messages.verify();
    ExpectReadyForScan();
    // The failed write leaves no issue line, and the master chosen before the failure stays shown.
    EXPECT_TRUE(IssueLines(db).empty());
    EXPECT_EQ(journal->Label1->text(), "Петров");
}

TEST_F(StockIssueWindowTest, ACardThatIsAlsoAPartIsTakenAsTheCardAndItsMasterShown) {
    Open();
    Scan("2000001");
    // A code that matches both a master's card and a part is taken as the card: the master changes
    // and no line is written.
    Scan("7777"); // Сидоров's card and the brake pads' barcode
    EXPECT_EQ(journal->Label1->text(), "Сидоров");
    EXPECT_TRUE(IssueLines(db).empty());
    Scan("5901234");
    EXPECT_EQ(Listed("MASTER"), QStringList{"Сидоров"});
}

TEST_F(StockIssueWindowTest, TheMasterStaysForTheRunWhenTheJournalIsClosed) {
    Open();
    Scan("2000001");
    // Escape only hides the journal; the master chosen before stays for the next opening.
    Clerk::Key(Qt::Key_Escape);
    EXPECT_FALSE(journal->isVisible());
    Open();
    EXPECT_EQ(journal->Label1->text(), "Петров");
    Scan("5901234");
    EXPECT_EQ(Listed("MASTER"), QStringList{"Петров"});
}

TEST_F(StockIssueWindowTest, PointingAtTheScannerOrClickingScanReadiesTheField) {
    Open();
    Clerk::Click(journal->Edit2);
    EXPECT_EQ(Clerk::Focus(), journal->Edit2);
    // SpeedButton1 moves the focus from the search field back to the empty barcode field.
    Clerk::Click(journal->SpeedButton1);
    ExpectReadyForScan();
    Clerk::Click(journal->Edit2);
    // The point is mapped into the journal's own coordinates, because QTest moves the mouse
    // relative to the window; hovering over GroupBox2 alone is enough to bring the focus back to
    // the barcode field.
    QTest::mouseMove(journal->windowHandle(),
                     journal->GroupBox2->mapTo(journal.get(), QPoint(4, 4)));
    Clerk::Settle();
    EXPECT_EQ(Clerk::Focus(), journal->Edit1);
}

// --- The list: days, sorts, searches ---------------------------------------------------------

class StockIssueListWindowTest : public StockIssueWindowTest {
protected:
    // Five lines over three days: IDs 1 and 5 fall on the days before and after IssueDay, and IDs
    // 2 to 4 on IssueDay itself.
    void SetUp() override {
        StockIssueWindowTest::SetUp();
        const QDate d1 = IssueDay.addDays(-1), d3 = IssueDay.addDays(1);
        AddIssueLine(db, {1, d1, "Петров", "Фильтр масляный", "Knecht", "OC90"});
        AddIssueLine(db,
                     {2, IssueDay, "Петров", "Свеча зажигания", "NGK", "SP77", "1", "40", "40"});
        // The quantity is written with a decimal comma; 2,5 pieces at 4 make the sum of 10.
        AddIssueLine(db,
                     {3, IssueDay, "Сидоров", "Фильтр воздушный", "Mann", "C27", "2,5", "4", "10"});
        // This master's name begins with another master's name, so a master search for the shorter
        // name finds this line too.
        AddIssueLine(db, {4, IssueDay, "Петрова Анна", "Амортизатор", "Kayaba", "K33"});
        AddIssueLine(db, {5, d3, "Сидоров", "Фильтр масляный", "Bosch", "OC90X"});
    }

    void ChooseSort(const char* sort) { Clerk::ChooseFromList(journal->ComboBox1, sort); }
    // A click on the day of the date field, whose arrow keys then step the day.
    void ClickDay() {
        QDateEdit* date = journal->DateTimePicker1;
        Clerk::Click(date->mapToGlobal(QPoint(8, date->height() / 2)));
    }

    // The IDs listed, sorted, after checking that the rows come in the order of `column`.
    QStringList ListedIds(const char* column) {
        // The order is checked on the shown rows, then the IDs are sorted, so the result compares
        // the same set whatever the sort.
        const QStringList keys = Listed(column);
        for (int i = 1; i < keys.size(); ++i) {
            // Dates are compared as dates, because day-first text sorts the first of a month
            // before the last day of the month before.
            if (QString(column) == "RDATA")
                EXPECT_LE(QDate::fromString(keys[i - 1], "dd.MM.yyyy"),
                          QDate::fromString(keys[i], "dd.MM.yyyy"));
            else
                EXPECT_LE(keys[i - 1], keys[i]) << column;
        }
        QStringList ids = Listed("ID");
        ids.sort();
        return ids;
    }
};

struct Sort {
    const char* name;
    const char* column;
};
// Each entry pairs an item of the sort list with the column whose order it should produce.
const Sort Sorts[] = {{"По дате", "RDATA"},
                      {"По мастеру", "MASTER"},
                      {"По наименованию", "ZNAMES"},
                      {"По производителю", "ZBRAND"}};

TEST_F(StockIssueListWindowTest, TheDayListFollowsTheDateAndTheSort) {
    Open();
    // The journal opens sorted by maker, listing only IssueDay's three lines.
    EXPECT_EQ(ListedIds("ZBRAND"), (QStringList{"2", "3", "4"}));
    EXPECT_EQ(Listed("ZBRAND"), (QStringList{"Kayaba", "Mann", "NGK"}));
    for (const Sort& sort : Sorts) {
        SCOPED_TRACE(sort.name);
        ChooseSort(sort.name);
        EXPECT_EQ(ListedIds(sort.column), (QStringList{"2", "3", "4"}));
    }
    // The day goes back one with the arrow key in the date field.
    ClickDay();
    // The Down arrow in the date field steps back one day, and the list follows at once to that
    // day's single line.
    Clerk::Key(Qt::Key_Down);
    EXPECT_EQ(journal->DateTimePicker1->date(), IssueDay.addDays(-1));
    EXPECT_EQ(Listed("ID"), QStringList{"1"});
}

// Searches ignore letter case; with the date box checked they keep only the shown day's lines, so
// the code search for OC90 on IssueDay finds nothing and reports it.
TEST_F(StockIssueListWindowTest, SearchesInEachModeWithAndWithoutTheDateInEachSort) {
    const struct {
        int mode; // 1 master, 2 name, 3 code
        const char* text;
        bool withDate;
        QStringList ids;
    } cases[] = {
        {1, "Петров", false, {"1", "2", "4"}},
        {1, "петров", true, {"2", "4"}},
        {2, "фильтр", false, {"1", "3", "5"}},
        {2, "ФИЛЬТР", true, {"3"}},
        {3, "oc90", false, {"1", "5"}},
        {3, "SP", true, {"2"}},
        {3, "OC90", true, {}},
    };
    Open();
    for (const auto& c : cases) {
        QRadioButton* mode = c.mode == 1   ? journal->RadioButton1
                             : c.mode == 2 ? journal->RadioButton2
                                           : journal->RadioButton3;
        for (const Sort& sort : Sorts) {
            SCOPED_TRACE(sort.name);
            SCOPED_TRACE(c.text);
            ChooseSort(sort.name);
            Clerk::Click(mode);
            // A click toggles the box, so it is clicked only when its state differs from the one
            // the case wants.
            if (journal->CheckBox1->isChecked() != c.withDate)
                Clerk::Click(journal->CheckBox1);
            Clerk::Retype(journal->Edit2, c.text);
            // The expectation is declared before Enter, because the information box is raised
            // during the search.
            if (c.ids.isEmpty())
                messages.expectInfo("Информация", "Ничего не найдено");
            Clerk::Key(Qt::Key_Return);
            messages.verify();
            EXPECT_EQ(ListedIds(sort.column), c.ids);
        }
    }
    // The search button does the same; an empty text searches nothing.
    ChooseSort("По дате");
    Clerk::Click(journal->RadioButton1);
    if (journal->CheckBox1->isChecked())
        Clerk::Click(journal->CheckBox1);
    Clerk::Retype(journal->Edit2, "Сидоров");
    Clerk::Click(journal->SpeedButton2);
    EXPECT_EQ(ListedIds("RDATA"), (QStringList{"3", "5"}));
    // An empty search text changes nothing, so the list of the previous search stays.
    Clerk::Retype(journal->Edit2, "");
    Clerk::Click(journal->SpeedButton2);
    EXPECT_EQ(ListedIds("RDATA"), (QStringList{"3", "5"}));
}

TEST_F(StockIssueListWindowTest, DeletingALineAsksFirstAndNeedsAChosenLine) {
    Open();
    const int row = RowOf(2);
    ASSERT_GE(row, 0);
    Clerk::ClickCell(journal->ListView1, row, journal->IBQuery1->columnIndex("ZNAMES"));
    // Answering No keeps the line both in the list and in the database.
    messages.answer("Удаление", "Удалить свеча зажигания NGK SP77?", false,
                    MessageRecorder::Default::No);
    Clerk::Click(journal->SpeedButton3);
    messages.verify();
    EXPECT_GE(RowOf(2), 0);

    Clerk::ClickCell(journal->ListView1, RowOf(2), journal->IBQuery1->columnIndex("ZNAMES"));
    // After Yes the chosen line goes from the list, leaving two of the day's lines, and from the
    // database, leaving four of the five.
    messages.answer("Удаление", "Удалить свеча зажигания NGK SP77?", true);
    Clerk::Click(journal->SpeedButton3);
    messages.verify();
    EXPECT_LT(RowOf(2), 0);
    EXPECT_EQ(Listed("ID").size(), 2);
    EXPECT_EQ(IssueLines(db).size(), 4u);

    // A day without lines has none to choose.
    ClickDay();
    // Two steps up from IssueDay reach a day with no lines, since the next line falls on the day
    // after IssueDay.
    Clerk::Key(Qt::Key_Up);
    Clerk::Key(Qt::Key_Up);
    EXPECT_TRUE(Listed("ID").isEmpty());
    // Both deleting and opening the card need a chosen line, and each refuses with the same error
    // on an empty list.
    for (QToolButton* command : {journal->SpeedButton3, journal->SpeedButton4}) {
        messages.expectError("Ошибка", "Выберите товар из списка!");
        Clerk::Click(command);
        messages.verify();
    }
}

// --- The line card ---------------------------------------------------------------------------

TEST_F(StockIssueListWindowTest, TheCardCorrectsTheLineAndRefusesWhatIsMissing) {
    Open();
    const int row = RowOf(3);
    ASSERT_GE(row, 0);
    int shown = 0;
    // The callback runs while the card is shown modally; it checks the chosen line's values, edits
    // them and closes the card.
    ModalDriver driver([&](QWidget* form) {
        ASSERT_EQ(form, card.get());
        ++shown;
        EXPECT_EQ(card->windowTitle(), "Редактирование товара");
        EXPECT_EQ(card->DateTimePicker1->date(), IssueDay);
        EXPECT_EQ(card->ComboBox1->currentText(), "Сидоров");
        EXPECT_EQ(card->Edit1->text(), "Фильтр воздушный");
        EXPECT_EQ(card->Edit6->text(), "2,5");
        EXPECT_EQ(card->Edit8->text(), "4");
        EXPECT_EQ(card->ComboBox2->currentText(), "Главный склад");
        EXPECT_EQ(Clerk::Focus(), card->Edit6);

        // The quantity typed: the sum follows; a full stop becomes a comma.
        Clerk::Retype(card->Edit6, "3.5");
        EXPECT_EQ(card->Edit6->text(), "3,5");
        EXPECT_EQ(card->Edit9->text(), "14");
        Clerk::Retype(card->Edit8, "4,2");
        EXPECT_EQ(card->Edit9->text(), "14,7");
        // The up-down counts whole pieces from the quantity's whole part.
        Clerk::Click(card->UpDown1->mapToGlobal(QPoint(card->UpDown1->width() / 2, 3)));
        EXPECT_EQ(card->Edit6->text(), "4");
        EXPECT_EQ(card->Edit9->text(), "16,8");
        // Enter moves on to the next field, its text chosen as Tab leaves it.
        Clerk::Click(card->Edit1);
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(Clerk::Focus(), card->Edit2);
        EXPECT_EQ(card->Edit2->selectedText(), "Mann");

        // An empty master is refused and the card stays open, with the focus on the master box or
        // on its editor.
        Clerk::Retype(card->ComboBox1->lineEdit(), "");
        messages.expectError("Ошибка", "Укажите мастера!");
        Clerk::Click(card->SpeedButton1);
        messages.verify();
        EXPECT_TRUE(card->isVisible()) << "the card stays open";
        EXPECT_TRUE(Clerk::Focus() == card->ComboBox1 ||
                    card->ComboBox1->isAncestorOf(Clerk::Focus()));

        Clerk::ChooseFromList(card->ComboBox1, "Петров");
        Clerk::Retype(card->Edit6, "");
        messages.expectError("Ошибка", "Укажите количество товара!");
        Clerk::Click(card->SpeedButton1);
        messages.verify();

        // With the master, quantity and warehouse given, SpeedButton1 saves the line and closes
        // the card.
        Clerk::Retype(card->Edit6, "2");
        Clerk::ChooseFromList(card->ComboBox2, "Склад №2");
        Clerk::Retype(card->Edit12, "замена");
        Clerk::Click(card->SpeedButton1);
        EXPECT_FALSE(card->isVisible());
    });
    Clerk::Click(journal->Edit1);
    // Half a code typed before the card opens is cleared when the card closes.
    Clerk::Type("12"); // half a code, left when the card opens
    Clerk::DoubleClickCell(journal->ListView1, row, journal->IBQuery1->columnIndex("ZNAMES"));
    EXPECT_EQ(shown, 1);
    ExpectReadyForScan();

    const std::vector<Row> lines = IssueLines(db);
    // The third stored row is checked to be ID 3; its sum is 2 times 4,2, that is 8,4.
    const Row& line = lines.at(2);
    EXPECT_EQ(line["ID"].toInt(), 3);
    EXPECT_EQ(line["MASTER"].toText(), "Петров");
    EXPECT_EQ(line["ZCOUNT"].toText(), "2");
    EXPECT_EQ(line["PRODCENA"].toText(), "4,2");
    EXPECT_EQ(line["ZSUMMA"].toText(), "8,4");
    EXPECT_EQ(line["ZSKLAD"].toText(), "Склад №2");
    EXPECT_EQ(line["PRIMECHANIE"].toText(), "замена");
    EXPECT_EQ(journal->CurrentLine().value()["ID"].toInt(), 3) << "the corrected line stays chosen";
    EXPECT_EQ(journal->CurrentLine().value()["ZCOUNT"].toText(), "2");
}

TEST_F(StockIssueListWindowTest, ACardOfALineWithoutWarehouseAsksForOne) {
    // An empty warehouse shows as no choice in the card, and the card refuses to save until one is
    // chosen.
    db.execute("update TRASHOD set ZSKLAD = '' where ID = 2");
    Open();
    ModalDriver driver([&](QWidget*) {
        EXPECT_EQ(card->ComboBox2->currentIndex(), -1);
        messages.expectError("Ошибка", "Укажите склад!");
        Clerk::Click(card->SpeedButton1);
        messages.verify();
        // Escape closes the card without saving, so the stored warehouse stays empty.
        Clerk::Key(Qt::Key_Escape);
    });
    Clerk::ClickCell(journal->ListView1, RowOf(2), journal->IBQuery1->columnIndex("ZNAMES"));
    Clerk::Click(journal->SpeedButton4);
    EXPECT_EQ(driver.count(), 1u);
    EXPECT_EQ(IssueLines(db).at(1)["ZSKLAD"].toText(), "");
}

// --- The printout ----------------------------------------------------------------------------

TEST_F(StockIssueWindowTest, TheDayListPrintsWithItsTotalAndSavesAsPdf) {
    // Two lines fall on IssueDay with a total of 10 plus 2,5; the third is on the day before and
    // stays out of the printout.
    AddIssueLine(db, {1, IssueDay, "Петров", "Фильтр масляный", "Knecht", "OC90", "1", "10", "10"});
    AddIssueLine(db, {2, IssueDay, "Сидоров", "Свеча зажигания", "NGK", "SP77", "0,5", "5", "2,5"});
    AddIssueLine(db, {3, IssueDay.addDays(-1), "Сидоров", "Свеча", "NGK", "SP78", "1", "99", "99"});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The chooser gives a name without an extension; the saved file gets .pdf added, as the check
    // below expects.
    SetPdfPathChooser([&](QWidget*) { return dir.filePath("расход"); });
    Open();
    ModalDriver driver([&](QWidget* form) {
        auto* preview = qobject_cast<ReportPreview*>(form);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->report().setup.orientation, QPageLayout::Landscape);
        QToolBar* bar = preview->findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        Clerk::Click(bar->widgetForAction(preview->SaveToPdfAction));
        Clerk::Key(Qt::Key_Escape);
    });
    Clerk::Click(journal->SpeedButton5);
    SetPdfPathChooser({});
    ASSERT_EQ(driver.count(), 1u);
    ExpectReadyForScan();

    const QString pdf = dir.filePath("расход.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // Reading the text back needs pdftotext; without it the test stops after seeing that the file
    // exists.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess reader;
    reader.start(QStandardPaths::findExecutable("pdftotext"),
                 {"-layout", "-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(30000));
    // Splitting on any whitespace makes the check independent of the column spacing that -layout
    // produces.
    const QStringList words = QString::fromUtf8(reader.readAllStandardOutput())
                                  .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // The day's two lines by maker, Knecht before NGK, and their total.
    const QStringList expected = {
        "Список", "товаров",    "Дата",   "Мастер",     "Товар",    "Прод.цена", "Кол.",
        "Сумма",  "15.03.2024", "Петров", "Фильтр",     "масляный", "Knecht",    "OC90",
        "10,00",  "1",          "10,00",  "15.03.2024", "Сидоров",  "Свеча",     "зажигания",
        "NGK",    "SP77",       "5,00",   "0,5",        "2,50",     "Всего:",    "12,50"};
    // Prices and sums print with two decimals, quantities as stored, in maker order, followed by
    // the day's total.
    EXPECT_EQ(words, expected);
}

TEST_F(StockIssueWindowTest, WithoutAPrintoutThePrintCommandIsGreyedOut) {
    // The printer was installed in SetUp; clearing it before Open leaves the print command
    // disabled.
    SetStockIssuePrinter(nullptr);
    Open();
    EXPECT_FALSE(journal->SpeedButton5->isEnabled());
}

} // namespace
