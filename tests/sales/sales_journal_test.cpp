/*
 * Drives the sales journal window against a test database, with the clock pinned to 10:00 on the
 * day the class comment names. AddSale writes SALES rows, and Shown reads back whatever the grid's
 * QueryModel dm.IBQuery6 holds. ChooseMonth and Search set widgets, then fire the signal or button
 * the window reacts to. Each test therefore sets its data and widgets before clicking.
 * MessageRecorder expectations must be queued before the action that raises the info or error box,
 * and are checked with verify.
 */
#include "core/base/clock.h"
#include "core/db/query_model.h"
#include "directories_fixture.h"
#include "platform_recorder.h"
#include "sales/sales_journal.h"
#include "sales/sales_journal_window.h"
#include "spreadsheet/sheet_export.h"
#include "tests/spreadsheet/xlsx_readback.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <memory>

namespace {

// The sales journal on 15 March 2024 (a leap year).
class SalesJournalTest : public DirectoryDbTest {
protected:
    // The base SetUp runs first, so the journal window is built only after the database fixture is
    // ready.
    void SetUp() override {
        DirectoryDbTest::SetUp();
        journal = std::make_unique<TForm10>();
        Forms::Add(10, journal.get());
    }
    void TearDown() override {
        // The window is destroyed before the base TearDown, so it never outlives the database
        // fixture it was built on.
        journal.reset();
        DirectoryDbTest::TearDown();
    }

    // Amounts are given as the journal shows them, with a comma decimal mark, and bound as Decimal
    // values. Name, brand, currency, seller, warehouse and RENT are fixed, and PCENA repeats the
    // sale price. Payment form and client default to cash and one fixed client.
    void AddSale(int id, const QDate& date, const char* code, const char* count,
                 const char* purchase, const char* price, const char* sum,
                 const char* form = "Наличными", const char* client = "Иванов") {
        Query q(db, "insert into SALES (ID, ZDATE, ZNAMES, ZCODE, ZBRAND, ZCOUNT, ZZAKCENA, "
                    "ZPRODCENA, ZSUMA, ZODOPLATI, CLIENT, FORMA, PRODAVEC, SKLAD, DOLG, PCENA, "
                    "RENT, PRIMECHANIE) values (:id, :date, 'Фильтр', :code, 'Knecht', :count, "
                    ":purchase, :price, :sum, 'Лей', :client, :form, 'Петров', 'Главный склад', "
                    "0, :price, '20', '')");
        q.setParams({{"id", id},
                     {"date", date},
                     {"code", code},
                     {"count", *Decimal::parse(count)},
                     {"purchase", *Decimal::parse(purchase)},
                     {"price", *Decimal::parse(price)},
                     {"sum", *Decimal::parse(sum)},
                     {"form", form},
                     {"client", client}});
        q.execute();
    }
    // fetchAll comes first so fetchedRows covers every row, not only the first fetched batch.
    // Values keep the model's row order, so the expected lists in the tests also check the sort.
    QStringList Shown(const char* column = "ID") {
        QueryModel& model = *dm.IBQuery6;
        model.fetchAll();
        QStringList values;
        for (int row = 0; row < model.fetchedRows(); ++row)
            values << model.rowAt(row)[column].toText();
        return values;
    }
    void ChooseMonth(int month, int year) {
        {
            // The year is set with the spin box's signals blocked, so only the month's activated
            // signal below triggers a reload, once and with both values already in place.
            const QSignalBlocker block(journal->UpDown1);
            journal->UpDown1->setValue(year);
        }
        journal->ComboBox1->setCurrentIndex(month - 1);
        // setCurrentIndex does not emit QComboBox::activated, which fires only on user
        // interaction, so the test emits it by hand.
        emit journal->ComboBox1->activated(month - 1);
    }
    void Search(const char* text, SalesSearchMode mode, bool partial) {
        // The search runs only when SpeedButton7 is clicked. Mode is the combo index taken from
        // the SalesSearchMode value, so the enum order must match the combo's items.
        journal->Edit1->setText(text);
        journal->ComboBox2->setCurrentIndex(int(mode));
        journal->CheckBox1->setChecked(partial);
        journal->SpeedButton7->click();
    }

    ClockOverride clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
    MessageRecorder messages;
    std::unique_ptr<TForm10> journal;
};

TEST_F(SalesJournalTest, OpensOnTodaysSales) {
    AddSale(1, QDate(2024, 3, 14), "OC90", "1", "80", "100", "100");
    AddSale(2, QDate(2024, 3, 15), "W712", "2", "80", "100", "200");
    journal->show();
    // The tester checks the model's consistency for as long as it lives, which is through the
    // refetch at the end of this test.
    QAbstractItemModelTester tester(dm.IBQuery6);
    EXPECT_EQ(journal->windowTitle(), "Журнал продаж");
    EXPECT_EQ(journal->DateTimePicker1->date(), QDate(2024, 3, 15));
    EXPECT_EQ(journal->DateTimePicker2->date(), QDate(2024, 3, 15));
    EXPECT_EQ(journal->ComboBox1->currentText(), "Март");
    EXPECT_EQ(journal->UpDown1->value(), 2024);
    // Only sale 2 falls on the pinned day, because both pickers open on today.
    EXPECT_EQ(Shown(), QStringList{"2"});
    EXPECT_EQ(journal->ComboBox2->currentText(), "По коду");
    EXPECT_TRUE(journal->CheckBox1->isChecked());
    EXPECT_FALSE(journal->SpeedButton6->isEnabled()) << "no order window in this program";

    // The purchase price column starts hidden and is shown by CheckBox2. The ID column stays
    // hidden throughout.
    const int purchase = dm.IBQuery6->columnIndex("ZZAKCENA");
    EXPECT_TRUE(journal->DBGrid1->isColumnHidden(purchase));
    journal->CheckBox2->click();
    EXPECT_FALSE(journal->DBGrid1->isColumnHidden(purchase));
    EXPECT_EQ(dm.IBQuery6->headerData(purchase, Qt::Horizontal).toString(), "Зак.цена");
    EXPECT_TRUE(journal->DBGrid1->isColumnHidden(dm.IBQuery6->columnIndex("ID")));

    // Moving the start date back takes effect only on the SpeedButton1 click, which reloads the
    // rows; sale 1 then joins.
    journal->DateTimePicker1->setDate(QDate(2024, 3, 1));
    journal->SpeedButton1->click();
    EXPECT_EQ(Shown(), (QStringList{"1", "2"}));
}

TEST_F(SalesJournalTest, TheMonthRunsToItsLastDayLeapFebruaryIncluded) {
    struct Case {
        int month;
        int year;
        QStringList ids;
    };
    AddSale(1, QDate(2024, 1, 31), "A", "1", "1", "1", "1");
    AddSale(2, QDate(2024, 2, 1), "A", "1", "1", "1", "1");
    AddSale(3, QDate(2024, 2, 29), "A", "1", "1", "1", "1");
    AddSale(4, QDate(2024, 3, 1), "A", "1", "1", "1", "1");
    AddSale(5, QDate(2023, 2, 28), "A", "1", "1", "1", "1");
    AddSale(6, QDate(2023, 3, 1), "A", "1", "1", "1", "1");
    AddSale(7, QDate(2024, 12, 31), "A", "1", "1", "1", "1");
    journal->show();
    // February 2024 takes both the 1st and the 29th but not 1 March. February 2023 stops at the
    // 28th, so sale 6 stays out. December runs to the 31st.
    for (const Case& c : {Case{2, 2024, {"2", "3"}}, Case{2, 2023, {"5"}}, Case{3, 2024, {"4"}},
                          Case{12, 2024, {"7"}}, Case{1, 2024, {"1"}}}) {
        SCOPED_TRACE(c.month);
        SCOPED_TRACE(c.year);
        ChooseMonth(c.month, c.year);
        EXPECT_EQ(Shown(), c.ids);
    }
}

TEST_F(SalesJournalTest, PaidNetProfitLeavesOutEverySaleOnCredit) {
    // profit per row: (price - purchase) x count
    AddSale(1, QDate(2024, 3, 15), "A", "2", "80", "100", "150");            // 40
    AddSale(2, QDate(2024, 3, 15), "B", "1", "10", "25,5", "25,5", "Долг");  // 15,5
    AddSale(3, QDate(2024, 3, 15), "C", "1,5", "10", "20", "30", "ДОЛГ");    // 15
    AddSale(4, QDate(2024, 3, 15), "D", "1", "10", "11", "11", "долг");      // 1
    AddSale(5, QDate(2024, 3, 15), "E", "3", "4,35", "5", "15", "Оплачено"); // 1,95
    journal->show();
    // Worked sum: 40 + 15,5 + 15 + 1 + 1,95 = 73,45 over all rows. Leaving out the three credit
    // forms, whatever their letter case, gives 40 + 1,95 = 41,95. The sales total adds the stored
    // sums (150 + 25,5 + 30 + 11 + 15 = 231,5), not price × count: row 1 would give 200.
    messages.expectInfo("Информация", "Общая чистая прибыль: 73,45 Лей");
    journal->NetProfitCommand(false);
    messages.expectInfo("Информация", "Общая чистая прибыль: 41,95 Лей");
    journal->NetProfitCommand(true);
    messages.expectInfo("Информация", "Общая сумма продаж: 231,5 Лей");
    journal->SpeedButton2->click();
    messages.verify();

    QueryModel& model = *dm.IBQuery6;
    model.fetchAll();
    std::vector<Row> rows;
    for (int r = 0; r < model.fetchedRows(); ++r)
        rows.push_back(model.rowAt(r));
    // The free function NetProfit, given the loaded rows, must agree with the paid-only figure the
    // window reports.
    EXPECT_EQ(NetProfit(rows, true), *Decimal::parse("41.95"));
}

TEST_F(SalesJournalTest, SearchesMatchWholeOrPartOfTheText) {
    AddSale(1, QDate(2024, 1, 5), "OC90", "1", "1", "1", "1", "Наличными", "Иванов");
    AddSale(2, QDate(2024, 2, 5), "oc90-1", "1", "1", "1", "1", "Наличными", "Иванова");
    AddSale(3, QDate(2024, 3, 5), "XOC90", "1", "1", "1", "1", "Наличными", "Петров");
    AddSale(4, QDate(2023, 3, 5), "W712", "1", "1", "1", "1", "Наличными", "иванов");
    journal->show();
    struct Case {
        const char* text;
        SalesSearchMode mode;
        bool partial;
        QStringList ids;
    };
    // Whole-text code search ignores case but needs the full code. Partial search matches
    // anywhere, so XOC90 counts. Rows come in date order, which puts the 2023 sale first.
    // ClientMonth uses the pinned March, where only sale 3 lies, so "иван" finds nothing and
    // raises the info box. ClientPeriod uses the January pickers set below.
    const Case cases[] = {
        {"oc90", SalesSearchMode::Code, false, {"1"}},
        {"oc90", SalesSearchMode::Code, true, {"1", "2", "3"}},
        {"ИВАНОВ", SalesSearchMode::Client, false, {"4", "1"}},
        {"иван", SalesSearchMode::Client, true, {"4", "1", "2"}},
        {"фильтр", SalesSearchMode::Name, false, {"4", "1", "2", "3"}},
        {"иван", SalesSearchMode::ClientMonth, true, {}},
        {"петров", SalesSearchMode::ClientMonth, false, {"3"}},
        {"иванов", SalesSearchMode::ClientPeriod, false, {"1"}},
    };
    journal->DateTimePicker1->setDate(QDate(2024, 1, 1));
    journal->DateTimePicker2->setDate(QDate(2024, 1, 31));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(int(c.mode));
        if (c.ids.isEmpty())
            messages.expectInfo("Информация", "Ничего не найдено");
        Search(c.text, c.mode, c.partial);
        messages.verify();
        EXPECT_EQ(Shown(), c.ids);
    }
    // An empty field and the placeholder text are both refused with an error.
    for (const char* text : {"", "Поиск..."}) {
        messages.expectError("Ошибка", "Укажите данные для поиска!");
        Search(text, SalesSearchMode::Code, true);
        messages.verify();
    }
}

TEST_F(SalesJournalTest, TheExportIsTitledWithTheChosenMonthWhateverFoundTheRows) {
    AddSale(1, QDate(2023, 7, 5), "0123", "2", "80", "100", "190");
    journal->show();
    // The search finds a sale from another year and month, yet the export title below still names
    // the month chosen in the window.
    Search("0123", SalesSearchMode::Code, true);
    SetSheetExportFolder(dir.filePath("Документы"));
    PlatformRecorder platform;
    journal->SpeedButton3->click();
    // The export folder is cleared right after the click, so later tests do not write into this
    // fixture's directory.
    SetSheetExportFolder(QString());
    ASSERT_EQ(platform.openedDocuments().size(), 1);
    const XlsxSheet sheet = ReadXlsx(platform.openedDocuments().front());
    EXPECT_EQ(sheet.sheets(), QStringList{"Журнал продаж"});
    EXPECT_EQ(sheet.cell("B1").value.toString(), "Журнал продаж за Март 2024г.");
    const QStringList titles = {"Дата",      "Наименование", "Код товара",   "Производитель",
                                "Колич.",    "Закуп.цена",   "Прод.цена",    "Сумма продажи",
                                "Ед.оплаты", "Клиент",       "Форма оплаты", "Склад",
                                "Примечание"};
    const int widths[] = {15, 37, 20, 20, 8, 13, 15, 17, 13, 20, 20, 27, 24};
    for (int c = 0; c < 13; ++c) {
        EXPECT_EQ(sheet.cell(ColumnLetter(c) + "2").value.toString(), titles[c]);
        EXPECT_NEAR(sheet.width(ColumnLetter(c)), widths[c], 1);
    }
    EXPECT_EQ(sheet.maxRow(), 3);
    EXPECT_EQ(sheet.cell("A3").value.toString(), "05.07.2023");
    EXPECT_EQ(sheet.cell("C3").value.toString(), "0123");
    // The code is stored as a string cell ("s"), so its leading zero survives.
    EXPECT_EQ(sheet.cell("C3").type, "s");
    EXPECT_DOUBLE_EQ(sheet.cell("E3").value.toDouble(), 2);
    // The purchase column is hidden by default, and the export writes 0 rather than the real
    // purchase price of 80.
    EXPECT_DOUBLE_EQ(sheet.cell("F3").value.toDouble(), 0) << "purchase prices not shown";
    EXPECT_DOUBLE_EQ(sheet.cell("H3").value.toDouble(), 190);
    EXPECT_EQ(sheet.cell("K3").value.toString(), "Наличными");
}

TEST_F(SalesJournalTest, TheReturnOpensOnTheCurrentSale) {
    QDialog returnWindow;
    Forms::Add(13, &returnWindow);
    journal->show();
    // With no rows loaded, the return button only raises this error and opens no window.
    messages.expectError("Ошибка", "Выберите товар для возврата!");
    journal->SpeedButton5->click();
    messages.verify();

    AddSale(1, QDate(2024, 3, 15), "OC90", "1", "1", "1", "1");
    AddSale(2, QDate(2024, 3, 15), "W712", "1", "1", "1", "1");
    journal->SpeedButton1->click();
    // Row 1 of the reloaded list is the second sale, W712. Column 3 is an arbitrary visible cell
    // in it.
    journal->DBGrid1->setCurrentIndex(dm.IBQuery6->index(1, 3));
    std::optional<Row> seen;
    // The driver's callback runs while the return window is open modally. It records the sale row
    // being reported at that moment, before the modal call returns.
    ModalDriver driver([&](QWidget* form) {
        ASSERT_EQ(form, &returnWindow);
        seen = dm.CurrentSaleRow();
    });
    journal->SpeedButton5->click();
    ASSERT_EQ(driver.count(), 1u);
    ASSERT_TRUE(seen);
    EXPECT_EQ((*seen)["ZCODE"].toText(), "W712");
}

} // namespace
