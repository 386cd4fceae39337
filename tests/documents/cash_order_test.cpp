// The cash order: its window's keys, checks and save, its reopening from the journal, the new
// order written from the journal, and the Ukrainian printout with the amount in words.
#include "document_windows_fixture.h"
#include "documents/cash_order.h"
#include "documents/cash_order_layout.h"
#include "documents/cash_order_window.h"
#include "documents/journal.h"
#include "documents/journal_window.h"
#include "report/render.h"
#include "report/report_preview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

class CashOrderTest : public DocumentWindowsTest {
protected:
    void SetUp() override {
        DocumentWindowsTest::SetUp();
        order = std::make_unique<TForm60>();
        Forms::Add(60, order.get());
    }
    void TearDown() override {
        order.reset();
        DocumentWindowsTest::TearDown();
    }
    // The order's inputs filled as the clerk types them, Enter after each.
    void Fill(const QString& organisation, const QString& from, const QString& reason,
              const QString& amount) {
        Clerk::Retype(order->ComboBox1, organisation);
        Clerk::Retype(order->Edit2, from);
        Clerk::Retype(order->Edit3, reason);
        Clerk::Retype(order->Edit4, amount);
    }
    void Save(bool succeeds = true) {
        MessageRecorder messages;
        messages.answer("Сохранение", "Сохранить кассовый ордер?", true,
                        MessageRecorder::Default::No);
        if (succeeds)
            messages.expectInfo("Информация", "Кассовый ордер сохранен");
        else
            messages.expectError("Ошибка изменения ордера");
        Clerk::Click(order->SpeedButton1);
    }
    QStringList StoredOrders() {
        QStringList rows;
        for (const ::Row& r : Query(db, "select * from LISTORDERS order by ID").fetchAll())
            rows << QStringList{r["NUMORDER"].toText(),
                                r["DATEORDER"].toDate().toString("dd.MM.yyyy"),
                                r["CLIENTORDER"].toText(),
                                r["PRINJATO"].toText(),
                                r["PIDSTAVA"].toText(),
                                StoredNumberText(r["SUMA"])}
                        .join('|');
        return rows;
    }

    std::unique_ptr<TForm60> order;
};

// The amount takes digits and one ",", a "." turning into ","; letters are dropped.
TEST_F(CashOrderTest, TheAmountTakesOnlyANumber) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"12.5", "12,5"}, {"1,2,3", "1,23"}, {"1a2б", "12"}, {"7.5.", "7,5"}};
    Open(order.get());
    for (const auto& c : cases) {
        Clerk::Retype(order->Edit4, c.typed);
        EXPECT_EQ(order->Edit4->text(), c.shown) << c.typed;
    }
}

// Enter walks from the number through every input to the amount and on to the save button.
TEST_F(CashOrderTest, EnterWalksTheInputs) {
    Open(order.get());
    EXPECT_TRUE(HasFocus(order->Edit1));
    EXPECT_EQ(order->Edit1->text(), "1");
    for (QWidget* next :
         std::initializer_list<QWidget*>{order->DateTimePicker1, order->ComboBox1, order->Edit2,
                                         order->Edit3, order->Edit4, order->SpeedButton1}) {
        Clerk::Key(Qt::Key_Return);
        EXPECT_TRUE(HasFocus(next)) << next->metaObject()->className();
    }
}

TEST_F(CashOrderTest, RefusesAnOrderWithoutOrganisationReasonOrPayer) {
    const struct {
        const char* organisation;
        const char* from;
        const char* reason;
        const char* refusal;
    } cases[] = {{"", "Иванов", "Оплата", "Укажите предприятие!"},
                 {"ООО Ромашка", "Иванов", " ", "Укажите основание!"},
                 {"ООО Ромашка", "", "Оплата", "Укажите от кого принято!"}};
    Open(order.get());
    for (const auto& c : cases) {
        Fill(c.organisation, c.from, c.reason, "5");
        MessageRecorder messages;
        messages.expectError("Ошибка", c.refusal);
        Clerk::Click(order->SpeedButton1);
    }
    EXPECT_TRUE(StoredOrders().isEmpty());
}

// Saved twice, the order is changed, not stored again; the three texts stay for the next order,
// which takes the next number.
TEST_F(CashOrderTest, SavesChangesAndKeepsTheTextsForTheNextOrder) {
    Open(order.get());
    Fill("ООО Ромашка", "Иванов", "Оплата", "12.5");
    Save();
    Clerk::Retype(order->Edit4, "13");
    Save();
    EXPECT_EQ(StoredOrders(), QStringList{"1|14.03.2026|ООО Ромашка|Иванов|Оплата|13"});
    Clerk::Key(Qt::Key_Escape);
    EXPECT_FALSE(order->isVisible());
    Open(order.get());
    EXPECT_EQ(order->Edit1->text(), "2");
    EXPECT_EQ(order->ComboBox1->currentText(), "");
    EXPECT_EQ(order->Edit2->text(), "Иванов");
    EXPECT_EQ(order->Edit3->text(), "Оплата");
    EXPECT_EQ(order->Edit4->text(), "13");
}

// A write the database refuses (a number longer than its column) is no success: no message
// says so, nothing is stored, and closing still asks.
TEST_F(CashOrderTest, AFailedWriteIsNotReportedAsSaved) {
    Open(order.get());
    Fill("ООО Ромашка", "Иванов", "Оплата", "5");
    Clerk::Retype(order->Edit1, QString(101, '7'));
    Save(false);
    EXPECT_FALSE(order->Saved());
    EXPECT_TRUE(StoredOrders().isEmpty());
    MessageRecorder messages;
    messages.answer("Внимание!", "Закрыть без сохранения ордера?", false);
    Clerk::Key(Qt::Key_Escape);
    EXPECT_TRUE(order->isVisible());
}

// From the journal: "Новый" on the cash orders' tab writes a new order; a double click reopens
// it, and after a change the tab lists every order with that one current.
TEST_F(CashOrderTest, IsWrittenAndReopenedFromTheJournal) {
    SaveCashOrder(db, {"-1", "1", QDate(2026, 1, 5), "Аверин", "Аверин", "Долг", "3"});
    TForm53 journal;
    Forms::Add(53, &journal);
    Open(&journal);
    QTabBar* bar = journal.PageControl1->tabBar();
    Clerk::Click(bar->mapToGlobal(bar->tabRect(CashOrdersTab).center()));
    {
        ModalDriver driver([&](QWidget*) {
            EXPECT_EQ(order->Edit1->text(), "2");
            Fill("ООО Ромашка", "Иванов", "Оплата", "100");
            Save();
            Clerk::Key(Qt::Key_Escape);
        });
        Clerk::Click(journal.SpeedButton7);
        ASSERT_EQ(driver.count(), 1u);
    }
    QueryModel& model = *journal.Queries[CashOrdersTab];
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(journal.Grids[CashOrdersTab]->currentIndex().row(), 1);
    {
        ModalDriver driver([&](QWidget*) {
            EXPECT_EQ(order->Edit1->text(), "2");
            EXPECT_EQ(order->ComboBox1->currentText(), "ООО Ромашка");
            EXPECT_EQ(order->Edit4->text(), "100");
            Clerk::Retype(order->Edit4, "150");
            Save();
            Clerk::Key(Qt::Key_Escape);
        });
        Clerk::DoubleClickCell(journal.Grids[CashOrdersTab], 1, 1);
        ASSERT_EQ(driver.count(), 1u);
    }
    EXPECT_EQ(CurrentDocumentMode(), DocumentMode::New);
    EXPECT_EQ(StoredOrders(), (QStringList{"1|05.01.2026|Аверин|Аверин|Долг|3",
                                           "2|14.03.2026|ООО Ромашка|Иванов|Оплата|150"}));
    EXPECT_EQ(journal.Grids[CashOrdersTab]->currentIndex().row(), 1);
    Forms::Clear();
}

CashOrder Printed(const QString& amount) {
    return {"-1", "7", QDate(2026, 3, 14), "ООО Ромашка", "Иванов", "Оплата", amount};
}

struct PrintCase {
    const char* amount;
    const char* words;
};

class CashOrderPrintTest : public ::testing::TestWithParam<PrintCase> {};

// The amount in figures as typed under "Сума цифрами" and in words on both parts.
TEST_P(CashOrderPrintTest, ShowsTheAmountInFiguresAndTwiceInWords) {
    TForm61 layout(Printed(GetParam().amount));
    const PreparedReport report = PrepareReport(layout);
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_EQ(report.setup.orientation, QPageLayout::Portrait);
    const QStringList texts = report.pages[0].texts();
    EXPECT_EQ(texts.count(GetParam().words), 2);
    EXPECT_EQ(texts.count(GetParam().amount), 1);
    for (const char* fixed :
         {"ПРИБУТКОВИЙ КАСОВИЙ ОРДЕР №7", "КВИТАНЦІЯ", "ордера №7", "Нуль гривень 00 коп.",
          "в т.ч.ПДВ 0,00Грн.", "Сума цифрами", "Типова форма №КО-1"})
        EXPECT_TRUE(texts.contains(fixed)) << fixed;
    EXPECT_EQ(texts.count("від 14.03.2026"), 2);

    const QString reader = QStandardPaths::findExecutable("pdftotext");
    if (reader.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("order.pdf");
    ASSERT_TRUE(SaveReportPdf(report, pdf));
    QProcess process;
    process.start(reader, {"-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString read = QString::fromUtf8(process.readAllStandardOutput())
                             .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)
                             .join(' ');
    EXPECT_EQ(read.count(GetParam().words), 2) << read.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Amounts, CashOrderPrintTest,
                         ::testing::Values(PrintCase{"100", "Сто Гривень 00 копійок"},
                                           PrintCase{"12,5", "Дванадцять Гривень 50 копійок"}));

// Too large an amount for words stops the printout with the writer's message, before a preview.
TEST_F(CashOrderTest, AnAmountTooLargeForWordsIsRefusedAtPrinting) {
    Open(order.get());
    Fill("ООО Ромашка", "Иванов", "Оплата", "1000000000000000");
    ModalDriver driver;
    MessageRecorder messages;
    messages.expectError("Ошибка", "Занадто велике число для суми прописом");
    Clerk::Click(order->SpeedButton3);
    EXPECT_EQ(driver.count(), 0u);
}

} // namespace
