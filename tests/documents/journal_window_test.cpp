// The documents journal: the month list and the searches of every tab, the total, the deletion
// of a whole document and the reopening of each kind in its own window.
#include "core/base/number_text.h"
#include "core/db/query_model.h"
#include "document_windows_fixture.h"
#include "documents/journal.h"
#include "documents/journal_window.h"
#include "documents/return_waybill.h"
#include "documents/sales_receipt.h"
#include "documents/sales_receipt_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// The sum comes from LineSumText, so stored sums agree with the price and quantity. For example,
// "2" at "2,5" gives 5, which makes a document of that line plus 1 at 5 total 10.
DocumentLine JournalLine(const QString& name, const QString& quantity, const QString& price) {
    return {name, "OC90", "шт.", quantity, price, LineSumText(price, quantity), {}};
}

class JournalTest : public DocumentWindowsTest {
protected:
    // Both windows are created after the base set-up and registered with Forms under 62 and 53.
    // TearDown destroys them in reverse order before the base tear-down runs.
    void SetUp() override {
        DocumentWindowsTest::SetUp();
        receipt = std::make_unique<TForm62>();
        journal = std::make_unique<TForm53>();
        Forms::Add(62, receipt.get());
        Forms::Add(53, journal.get());
    }
    void TearDown() override {
        journal.reset();
        receipt.reset();
        DocumentWindowsTest::TearDown();
    }

    // A document of kind `tab` as its window stores it; a cash order is one row per line given.
    void Store(int tab, const QDate& date, const QString& number, const QString& party,
               const std::vector<DocumentLine>& lines) {
        // Each kind is saved through its own header and save function. `party` fills the
        // counterparty field that the journal lists: recipient and payer for invoices, recipient
        // for waybills, seller for receipts, client for cash orders, and the fourth header field
        // for return waybills.
        switch (tab) {
        case InvoicesTab: {
            InvoiceHeader h{number, date, party, party, "Поставщик", date};
            SaveInvoice(db, h, lines);
            break;
        }
        case WaybillsTab: {
            WaybillHeader h;
            h.number = number;
            h.date = date;
            h.recipient.name = party;
            h.supplier.name = "Поставщик";
            SaveWaybill(db, h, lines);
            break;
        }
        case ReceiptsTab: {
            SalesReceiptHeader h;
            h.number = number;
            h.date = date;
            h.seller = party;
            SaveReceipt(db, h, lines);
            break;
        }
        // Cash orders are stored as one procedure call per line, each carrying that line's sum, so
        // a two-line order is listed as two rows.
        case CashOrdersTab:
            for (const DocumentLine& line : lines)
                db.execute("execute procedure PROCLISTORDERS(-1, :n, :d, :c, 'Иванов', "
                           "'Оплата', :s)",
                           {{"n", number}, {"d", date}, {"c", party}, {"s", line.sum}});
            break;
        // Every other tab, ReturnWaybillsTab here, stores a return waybill.
        default: {
            ReturnWaybillHeader h{number, date, "Отправитель", party, "Условия"};
            SaveReturnWaybill(db, h, lines);
        }
        }
    }

    void Show() {
        journal->show();
        Clerk::Settle();
    }
    void ChooseTab(int tab) {
        QTabBar* bar = journal->PageControl1->tabBar();
        // Clicks the tab's centre in global coordinates, then lets events settle before the
        // assertion confirms that the page switched.
        Clerk::Click(bar->mapToGlobal(bar->tabRect(tab).center()));
        Clerk::Settle();
        ASSERT_EQ(journal->PageControl1->currentIndex(), tab);
    }
    // Each listed document as "date|number|party|sum".
    QStringList Listed(int tab) {
        // fetchAll runs first so that fetchedRows counts every row of the query and not just a
        // first batch.
        QueryModel& model = *journal->Queries[size_t(tab)];
        model.fetchAll();
        // The kind at the same index supplies the date, number and party field names; every kind's
        // sum is read from "SUMA".
        const JournalKind& kind = JournalKinds()[size_t(tab)];
        QStringList rows;
        for (int r = 0; r < model.fetchedRows(); ++r) {
            const ::Row& row = model.rowAt(r);
            rows << QStringList{row[kind.dateField].toDate().toString("dd.MM.yyyy"),
                                row[kind.numberField].toText(), row[kind.partyField].toText(),
                                AmountToText(row["SUMA"].toDecimal())}
                        .join('|');
        }
        return rows;
    }
    int CurrentRow(int tab) { return journal->Grids[size_t(tab)]->currentIndex().row(); }
    void Search(const QString& text, bool byNumber) {
        // RadioButton2 searches by number and RadioButton1 by counterparty; Return starts the
        // search.
        Clerk::Click(byNumber ? journal->RadioButton2 : journal->RadioButton1);
        Clerk::Retype(journal->Edit1, text);
        Clerk::Key(Qt::Key_Return);
    }

    std::unique_ptr<TForm62> receipt;
    std::unique_ptr<TForm53> journal;
};

class JournalTabTest : public JournalTest, public ::testing::WithParamInterface<int> {};

// February 2024 holds its first and its last day (the 29th) and nothing of January or March; a
// document of two lines is one row with their sum, except cash orders, listed row by row.
TEST_P(JournalTabTest, ListsTheMonthFromTheFirstToTheLastDay) {
    const int tab = GetParam();
    Store(tab, QDate(2024, 1, 31), "1", "Январский", {JournalLine("Фильтр", "1", "5")});
    Store(tab, QDate(2024, 2, 1), "2", "Первый",
          {JournalLine("Фильтр", "1", "5"), JournalLine("Ремень", "2", "2,5")});
    Store(tab, QDate(2024, 2, 29), "3", "Последний", {JournalLine("Фильтр", "1", "7")});
    Store(tab, QDate(2024, 3, 1), "4", "Мартовский", {JournalLine("Фильтр", "1", "5")});
    // The clock is pinned to 15 February 2024, so the journal opens on February. The documents of
    // 31 January and 1 March then fall just outside its first and last day.
    ClockOverride february{QDateTime(QDate(2024, 2, 15), QTime(10, 0))};
    Show();
    ChooseTab(tab);
    EXPECT_EQ(journal->ComboBox1->currentText(), "Февраль");
    EXPECT_EQ(journal->SpinEdit1->value(), 2024);
    // A cash order lists "Первый" twice, once for each line at 5. Other kinds show one row of 5 +
    // 2 × 2,5 = 10.
    const QStringList expected =
        tab == CashOrdersTab ? QStringList{"01.02.2024|2|Первый|5", "01.02.2024|2|Первый|5",
                                           "29.02.2024|3|Последний|7"}
                             : QStringList{"01.02.2024|2|Первый|10", "29.02.2024|3|Последний|7"};
    EXPECT_EQ(Listed(tab), expected);

    // An empty month lists nothing; "Просмотр за месяц" brings today's month back.
    Clerk::ChooseFromList(journal->ComboBox1, "Апрель");
    EXPECT_TRUE(Listed(tab).isEmpty());
    // April holds no documents; SpeedButton4 returns the list to the clock's month and brings back
    // the same rows.
    Clerk::Click(journal->SpeedButton4);
    EXPECT_EQ(journal->ComboBox1->currentText(), "Февраль");
    EXPECT_EQ(Listed(tab).size(), expected.size());
}

TEST_P(JournalTabTest, SearchesByCounterpartyAndByNumberOverAllDates) {
    const int tab = GetParam();
    Store(tab, QDate(2020, 5, 1), "К-17", "Иванов", {JournalLine("Фильтр", "1", "5")});
    Store(tab, QDate(2026, 3, 1), "К-18", "Петров", {JournalLine("Фильтр", "1", "6")});
    Show();
    ChooseTab(tab);
    // Both the "Поиск..." text and an empty field are refused with the same error.
    for (const QString& refused : {QString("Поиск..."), QString()}) {
        MessageRecorder messages;
        messages.expectError("Ошибка", "Укажите данные для поиска!");
        Search(refused, false);
    }
    // Lower-case "иван" finds "Иванов", and the search covers 2020 and 2026 although neither falls
    // in the shown month.
    Search("иван", false);
    EXPECT_EQ(Listed(tab), QStringList{"01.05.2020|К-17|Иванов|5"});
    Search("к-18", true);
    EXPECT_EQ(Listed(tab), QStringList{"01.03.2026|К-18|Петров|6"});
    MessageRecorder messages;
    messages.expectInfo("Информация", "Ничего не найдено");
    Search("Сидоров", false);
}

// Every line of the chosen document goes, its number and counterparty matched in any letter
// case; the other documents stay, and the next number does not collide with a stored one.
TEST_P(JournalTabTest, DeletesTheWholeDocumentAndNothingElse) {
    const int tab = GetParam();
    // "a1"/"Иванов" and "A1"/"ИВАНОВ" differ only in case, so both are deleted, while
    // "a1"/"Петров" and "a2"/"Иванов" must remain.
    Store(tab, Today(), "a1", "Иванов",
          {JournalLine("Фильтр", "1", "5"), JournalLine("Ремень", "1", "3")});
    Store(tab, Today(), "A1", "ИВАНОВ", {JournalLine("Свеча", "1", "4")});
    Store(tab, Today(), "a1", "Петров", {JournalLine("Фильтр", "1", "6")});
    Store(tab, Today(), "a2", "Иванов", {JournalLine("Фильтр", "1", "7")});
    Show();
    ChooseTab(tab);
    // Non-cash kinds show the two-line document as one row of 5 + 3 = 8. Cash orders list each
    // line separately, so the row picked is the line of 5.
    const int row = int(Listed(tab).indexOf(tab == CashOrdersTab ? "14.03.2026|a1|Иванов|5"
                                                                 : "14.03.2026|a1|Иванов|8"));
    ASSERT_GE(row, 0);
    Clerk::ClickCell(journal->Grids[size_t(tab)], row, 1);
    {
        MessageRecorder messages;
        messages.answer("Удаление", JournalDeleteQuestion(JournalKinds()[size_t(tab)], "a1"), true);
        Clerk::Click(journal->SpeedButton6);
    }
    QStringList left = Listed(tab);
    left.sort();
    // Sorting drops any dependence on the order in which the journal lists the remaining rows.
    EXPECT_EQ(left, (QStringList{"14.03.2026|a1|Петров|6", "14.03.2026|a2|Иванов|7"}));
}

INSTANTIATE_TEST_SUITE_P(Tabs, JournalTabTest,
                         ::testing::Values(InvoicesTab, WaybillsTab, ReceiptsTab, CashOrdersTab,
                                           ReturnWaybillsTab));

// With no document chosen, deletion stops at an error message.
TEST_F(JournalTest, RefusesToDeleteWithoutADocument) {
    Show();
    MessageRecorder messages;
    messages.expectError("Ошибка", "Выберите счет!");
    Clerk::Click(journal->SpeedButton6);
}

// Numbers are counts + 1: after "2" of "1", "2", "3" is deleted the count gives "3", in use, so
// the next invoice takes the highest number + 1.
TEST_F(JournalTest, TheNextNumberAfterADeletionIsFree) {
    for (const QString number : {"1", "2", "3"})
        Store(InvoicesTab, Today(), number, "Иванов", {JournalLine("Фильтр", "1", "5")});
    Show();
    const int row = int(Listed(InvoicesTab).indexOf("14.03.2026|2|Иванов|5"));
    ASSERT_GE(row, 0);
    Clerk::ClickCell(journal->Grids[InvoicesTab], row, 1);
    MessageRecorder messages;
    messages.answer("Удаление", "Удалить счет №2?", true);
    Clerk::Click(journal->SpeedButton6);
    // After "2" is deleted two invoices remain, so the count + 1 gives "3", which is still taken;
    // the expected next number is therefore the highest stored number + 1, "4".
    EXPECT_EQ(NextInvoiceNumber(db), "4");
}

// A document of 998 lines counts whole in the list and in the total.
TEST_F(JournalTest, TotalsTheListedDocuments) {
    // 998 lines at 1,01 sum to 1007,98. With Петров's 2 × 0,5 = 1, the total shown by SpeedButton5
    // is 1008,98.
    std::vector<DocumentLine> lines(998, JournalLine("Фильтр", "1", "1,01"));
    Store(InvoicesTab, Today(), "1", "Иванов", lines);
    Store(InvoicesTab, Today(), "2", "Петров", {JournalLine("Фильтр", "2", "0,5")});
    Show();
    EXPECT_EQ(Listed(InvoicesTab),
              (QStringList{"14.03.2026|1|Иванов|1007,98", "14.03.2026|2|Петров|1"}));
    MessageRecorder messages;
    messages.expectInfo("Информация", "Общая сумма: 1008,98 Лей");
    Clerk::Click(journal->SpeedButton5);
}

// Reopened from the journal, a document is changed and saved in its own window; the journal
// then lists every document of the kind with the first one of that counterparty current.
struct ReopenCase {
    int tab;
    const char* saveQuestion;
    const char* savedText;
};

class JournalReopenTest : public JournalTest, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(JournalReopenTest, OpensEditsAndSavesTheDocument) {
    const int tab = GetParam().tab;
    // The document of 5 January lies outside the shown month, so at first only Иванов's 5 + 2 × 4
    // = 13 is listed.
    Store(tab, QDate(2026, 1, 5), "1", "Аверин", {JournalLine("Ремень", "1", "3")});
    Store(tab, Today(), "2", "Иванов",
          {JournalLine("Фильтр", "1", "5"), JournalLine("Свеча", "2", "4")});
    Show();
    ChooseTab(tab);
    ASSERT_EQ(Listed(tab), QStringList{"14.03.2026|2|Иванов|13"});
    // Inside the reopened window, typing 6 into the price column raises the document to the 14
    // that the journal later shows; the window is then saved and closed with Escape.
    ModalDriver driver([&](QWidget* shown) {
        auto* window = qobject_cast<DocumentWindow*>(shown);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->CellText(1, DocumentWindow::NameColumn), "Фильтр");
        EXPECT_EQ(window->CellText(2, DocumentWindow::SumColumn), "8");
        Clerk::ClickCell(window->StringGrid1, 0, DocumentWindow::PriceColumn);
        Clerk::Type("6");
        Clerk::Key(Qt::Key_Return);
        MessageRecorder messages;
        messages.answer("Сохранение", GetParam().saveQuestion, true);
        messages.expectInfo("Информация", GetParam().savedText);
        QToolButton* save = nullptr;
        // The save button is found by its tooltip prefix, since each kind's window words its
        // tooltip differently; the last match is used.
        for (QToolButton* button : window->findChildren<QToolButton*>())
            if (button->toolTip().startsWith("Сохранить"))
                save = button;
        ASSERT_NE(save, nullptr);
        Clerk::Click(save);
        EXPECT_TRUE(window->Saved());
        Clerk::Key(Qt::Key_Escape);
    });
    // The double-click opens the document modally, so the driver's callback runs before this call
    // returns.
    Clerk::DoubleClickCell(journal->Grids[size_t(tab)], 0, 1);
    ASSERT_EQ(driver.count(), 1u);
    EXPECT_EQ(CurrentDocumentMode(), DocumentMode::New);
    // After the save, the journal lists every document of the kind regardless of month, with
    // Иванов's row current.
    EXPECT_EQ(Listed(tab), (QStringList{"05.01.2026|1|Аверин|3", "14.03.2026|2|Иванов|14"}));
    EXPECT_EQ(CurrentRow(tab), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JournalReopenTest,
    ::testing::Values(ReopenCase{InvoicesTab, "Сохранить счет?", "Счет сохранен"},
                      ReopenCase{WaybillsTab, "Сохранить накладную?", "Накладная сохранена"},
                      ReopenCase{ReceiptsTab, "Сохранить товарный чек?", "Товарный чек сохранен"},
                      ReopenCase{ReturnWaybillsTab, "Сохранить возвратную накладную?",
                                 "Возвратная накладная сохранена"}));

} // namespace
