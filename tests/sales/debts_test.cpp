/*
 * Checks the debts queries, the payment calls and the debts window against a database seeded with
 * three sales and five incoming-invoice lines, as laid out in the table below. DebtsTest inserts
 * the rows through sale and line, reads results back through column, and builds the key of invoice
 * N5. The query tests bind a period and the debt form to the shared SQL texts and compare the rows
 * returned. The payment tests call PayClientDebt and PayInvoice and then read the stored FORMA.
 * DebtsWindowTest adds a registered TForm22 under a fixed clock, driven through ModalDriver while
 * MessageRecorder answers its dialogs in the listed order.
 */
#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/db/query_model.h"
#include "core/windows/query_grid.h"
#include "sales/debts.h"
#include "sales/debts_window.h"
#include "tests/windows/main_window_fixture.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

// Debts: sales on credit and incoming invoices on credit, and paying them.
//
// clang-format off
//  SALES  ID CLIENT   ZNAMES   ZCODE FORMA     ZSUMA ZDATE
//         21 Иванов   Фильтр   OC90  долг      100   05.03.2025
//         22 Петров   Свеча    SP77  Долг      50    10.02.2025
//         23 Сидоров  Свеча    SP77  Наличные  40    06.03.2025
//  PRIHOD ID NUMNKL ZPOSTAVKA   FORMA  ZSUMA ZODOPLATI ZDATE
//         31 N5     Автодеталь  Долг   10    Лей       04.03.2025
//         32 N5     Автодеталь  Долг   20    Лей       04.03.2025
//         33 N5     Автодеталь  Долг   30    Лей       04.03.2025
//         34 N6     Запчасть    Долг   2     $         07.03.2025
//         35 N7     Автодеталь  Оплачено 5   Лей       04.03.2025
// clang-format on

namespace {

// Every test starts from the same seeded SALES and PRIHOD rows, so counts such as two March
// invoices on credit depend on exactly these dates and forms.
class DebtsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Sale 21 is written with lower-case "долг" so the searches show the debt form is matched
        // in any letter case; sale 22 falls in February and sale 23 is paid in cash.
        sale(21, "Иванов", "Фильтр", "OC90", "долг", "100", QDate(2025, 3, 5));
        sale(22, "Петров", "Свеча", "SP77", "Долг", "50", QDate(2025, 2, 10));
        sale(23, "Сидоров", "Свеча", "SP77", "Наличные", "40", QDate(2025, 3, 6));
        line(31, "N5", "Автодеталь", "Долг", "10", "Лей", QDate(2025, 3, 4));
        line(32, "N5", "Автодеталь", "Долг", "20", "Лей", QDate(2025, 3, 4));
        line(33, "N5", "Автодеталь", "Долг", "30", "Лей", QDate(2025, 3, 4));
        line(34, "N6", "Запчасть", "Долг", "2", "$", QDate(2025, 3, 7));
        line(35, "N7", "Автодеталь", "Оплачено", "5", "Лей", QDate(2025, 3, 4));
    }
    // Inserts one sale with a fixed brand, count, purchase price, seller and warehouse; the one
    // sum is bound to ZPRODCENA, ZSUMA and DOLG alike, so an unpaid sale owes its whole price.
    void sale(int id, const char* client, const char* name, const char* code, const char* form,
              const char* sum, const QDate& day) {
        Query q(db, "insert into SALES (ID, CLIENT, ZNAMES, ZCODE, ZBRAND, ZCOUNT, ZZAKCENA, "
                    "ZPRODCENA, ZSUMA, ZODOPLATI, FORMA, PRODAVEC, SKLAD, DOLG, ZDATE) values "
                    "(:Id, :Client, :Name, :Code, 'NGK', 1, 5, :Sum, :Sum, 'Лей', :Form, 'Мастер', "
                    "'Главный склад', :Sum, :Day)");
        q.setParams({{"Id", id},
                     {"Client", client},
                     {"Name", name},
                     {"Code", code},
                     {"Sum", *Decimal::parse(sum)},
                     {"Form", form},
                     {"Day", day}});
        q.execute();
    }
    void line(int id, const Value& number, const Value& supplier, const char* form, const char* sum,
              const char* currency, const QDate& day) {
        Query q(db, "insert into PRIHOD (ID, NUMNKL, ZCODE, ZNAMES, ZPOSTAVKA, ZDATE, ZCOUNT, "
                    "ZSUMA, ZODOPLATI, FORMA, SKLAD) values (:Id, :Number, :Code, 'Товар', "
                    ":Supplier, :Day, 1, :Sum, :Currency, :Form, 'Главный склад')");
        q.setParams({{"Id", id},
                     {"Number", number},
                     {"Code", QString("C%1").arg(id)},
                     {"Supplier", supplier},
                     {"Day", day},
                     {"Sum", *Decimal::parse(sum)},
                     {"Currency", currency},
                     {"Form", form}});
        q.execute();
    }
    // Runs a select and returns one string per row with its cells joined by "|", so several
    // columns compare as one list, e.g. "Оплачено|0|100|Иванов|OC90".
    QStringList column(const QString& sql) {
        QStringList texts;
        for (const Row& r : Query(db, sql).fetchAll()) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i)
                cells << r[i].toText();
            texts << cells.join("|");
        }
        return texts;
    }
    // The five values that single out invoice N5: supplier, currency, form, number and date, in
    // the order the brace initialiser takes them.
    InvoiceKey invoiceN5() {
        return {Value("Автодеталь"), Value("Лей"), Value("Долг"), Value("N5"),
                Value(QDate(2025, 3, 4))};
    }
};

// The month query binds 1 to 31 March and "ДОЛГ" in upper case, and only sale 21 is both in March
// and on credit. The search ignores the month: "ов" finds Иванов and Петров, "Сидор" finds nothing
// because that sale is cash, and the name search "свеч" finds only Петров.
TEST_F(DebtsTest, ClientDebtsInAnyLetterCaseByMonthAndBySearch) {
    Query month(db, ClientDebtsMonthSql);
    month.setParams({{"Name_param1", QDate(2025, 3, 1)},
                     {"Name_param2", QDate(2025, 3, 31)},
                     {"Name_param3", "ДОЛГ"}});
    std::vector<Row> rows = month.fetchAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["CLIENT"].toText(), "Иванов") << "\"долг\" in lower case is a debt too";
    const struct {
        ClientDebtSearch by;
        const char* text;
        QStringList clients;
    } cases[] = {{ClientDebtSearch::Client, "ов", {"Иванов", "Петров"}},
                 {ClientDebtSearch::Client, "Сидор", {}},
                 {ClientDebtSearch::Name, "свеч", {"Петров"}}};
    for (const auto& c : cases) {
        Query search(db, ClientDebtsSearchSql(c.by));
        search.setParams({{"Name_param1", "ДОЛГ"}, {"Name_param2", c.text}});
        QStringList clients;
        for (const Row& r : search.fetchAll())
            clients << r["CLIENT"].toText();
        EXPECT_EQ(clients, c.clients) << c.text << ": the month does not count";
    }
}

// The first payment sets FORMA to "Оплачено" and DOLG to 0 while keeping the sum, client and code.
// A second call reports AlreadyPaid, a deleted row reports Gone, and a cash sale reports
// AlreadyPaid rather than being paid.
TEST_F(DebtsTest, APaidDebtIsPaidOnce) {
    EXPECT_EQ(PayClientDebt(db, 21), PaymentResult::Paid);
    EXPECT_EQ(column("select FORMA, DOLG, ZSUMA, CLIENT, ZCODE from SALES where ID = 21"),
              QStringList({"Оплачено|0|100|Иванов|OC90"}));
    EXPECT_EQ(PayClientDebt(db, 21), PaymentResult::AlreadyPaid);
    db.execute("delete from SALES where ID = 22");
    EXPECT_EQ(PayClientDebt(db, 22), PaymentResult::Gone);
    EXPECT_EQ(PayClientDebt(db, 23), PaymentResult::AlreadyPaid) << "a cash sale is no debt";
}

TEST_F(DebtsTest, AnInvoiceIsPaidWholeOrNotAtAll) {
    db.execute("create exception KEEP_LINE 'Строка накладной занята'");
    db.execute("create trigger PRIHOD_KEEP for PRIHOD before update as begin if (old.ID = 33) "
               "then exception KEEP_LINE; end");
    EXPECT_THROW(PayInvoice(db, invoiceN5()), DbError);
    EXPECT_EQ(column("select FORMA from PRIHOD where NUMNKL = 'N5' order by ID"),
              QStringList({"Долг", "Долг", "Долг"}))
        << "a failure on the third line leaves all three unpaid";
    db.execute("drop trigger PRIHOD_KEEP");
    EXPECT_EQ(PayInvoice(db, invoiceN5()), 3);
    EXPECT_EQ(column("select FORMA, ZSUMA from PRIHOD where NUMNKL = 'N5' order by ID"),
              QStringList({"Оплачено|10", "Оплачено|20", "Оплачено|30"}));
    EXPECT_EQ(PayInvoice(db, invoiceN5()), 0) << "paid meanwhile: nothing is paid twice";
}

TEST_F(DebtsTest, AnInvoiceWithEmptyKeysIsPaid) {
    line(36, {}, {}, "Долг", "7", "Лей", QDate(2025, 3, 8));
    Query month(db, SupplierDebtsMonthSql);
    month.setParams({{"Name_param1", QDate(2025, 3, 1)},
                     {"Name_param2", QDate(2025, 3, 31)},
                     {"Name_param3", "ДОЛГ"}});
    std::optional<InvoiceKey> key;
    for (const Row& r : month.fetchAll())
        if (r["ZPOSTAVKA"].isNull())
            key = InvoiceKeyOf(r);
    ASSERT_TRUE(key);
    EXPECT_EQ(PayInvoice(db, *key), 1);
    EXPECT_EQ(column("select FORMA from PRIHOD where ID = 36"), QStringList({"Оплачено"}));
}

// The month query returns one row per invoice: N5 at 60 Лей and N6 at 2 dollars, with N7 already
// paid. At 17,5 for the dollar the total is 60 + 2 × 17,5 = 95. The supplier search for "деталь"
// lists only N5, and the client total for "ов" is 100 + 50 = 150.
TEST_F(DebtsTest, TotalsOfTheShownRows) {
    Query month(db, SupplierDebtsMonthSql);
    month.setParams({{"Name_param1", QDate(2025, 3, 1)},
                     {"Name_param2", QDate(2025, 3, 31)},
                     {"Name_param3", "ДОЛГ"}});
    const std::vector<Row> invoices = month.fetchAll();
    ASSERT_EQ(invoices.size(), 2u) << "one row per invoice on credit";
    CurrencyRates rates;
    rates.dollar = *Decimal::parse("17,5");
    EXPECT_EQ(AmountToText(SupplierDebtTotal(invoices, rates)), "95") << "60 Лей + 2 $ x 17,5";
    Query search(db, SupplierDebtsSearchSql);
    search.setParams({{"Name_param1", "ДОЛГ"}, {"Name_param2", "деталь"}});
    EXPECT_EQ(search.fetchAll().size(), 1u) << "the suppliers search lists invoices on credit";
    Query clients(db, ClientDebtsSearchSql(ClientDebtSearch::Client));
    clients.setParams({{"Name_param1", "ДОЛГ"}, {"Name_param2", "ов"}});
    EXPECT_EQ(AmountToText(ClientDebtTotal(clients.fetchAll())), "150");
}

// Adds the debts window, registered as form 22, under a clock fixed in March 2025.
class DebtsWindowTest : public DebtsTest {
protected:
    void SetUp() override {
        DebtsTest::SetUp();
        debts = std::make_unique<TForm22>();
        Forms::Add(22, debts.get());
    }
    void TearDown() override {
        // The window is released first, so it no longer exists when the base fixture tears down.
        debts.reset();
        DebtsTest::TearDown();
    }
    // Fixed at noon on 20 March 2025, so the window opens on March and sale 21 is the only client
    // debt it lists.
    ClockOverride clock{QDateTime(QDate(2025, 3, 20), QTime(12, 0))};
    std::unique_ptr<TForm22> debts;
};

TEST_F(DebtsWindowTest, PayingAClientAndAnInvoiceFromTheWindow) {
    // The expectations follow the clicks below in order: the March total of 100 Лей, then the
    // question and notice for paying sale 21, then the invoice question, answered yes although its
    // default is No, then the notice after paying.
    MessageRecorder rec;
    rec.expectInfo("Информация", "Общая сумма долга: 100 Лей");
    rec.answer("Оплата", "Оплатить фильтр OC90?", true);
    rec.expectInfo("Информация", "Долг клиента оплачен");
    rec.answer("Оплата", "Оплатить накладную Автодеталь №:N5 ?", true,
               MessageRecorder::Default::No);
    rec.expectInfo("Информация", "Оплата выполнена");
    ModalDriver driver([&](QWidget*) {
        TForm22& f = *debts;
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        ASSERT_TRUE(f.CurrentClientRow());
        f.SpeedButton2->click();
        f.SpeedButton3->click();
        EXPECT_FALSE(f.CurrentClientRow()) << "the paid sale leaves the month's list";
        f.PageControl1->setCurrentIndex(1);
        ASSERT_EQ(f.IBQuery2->rowCount(), 2);
        // The test does not fix the order of the two invoices in the grid, so it selects whichever
        // row holds N5.
        SelectGridRow(f.DBGrid2, f.IBQuery2->rowAt(0)["NUMNKL"].toText() == "N5" ? 0 : 1);
        f.SpeedButton8->click();
        // After N5 is paid, only N6 is left on the invoice page.
        EXPECT_EQ(f.IBQuery2->rowCount(), 1);
        f.close();
    });
    ShowModal(debts.get());
    rec.verify();
    EXPECT_EQ(column("select FORMA, DOLG from SALES where ID = 21"), QStringList({"Оплачено|0"}));
    EXPECT_EQ(column("select distinct FORMA from PRIHOD where NUMNKL = 'N5'"),
              QStringList({"Оплачено"}));
}

} // namespace

namespace {

// What the return window (13) and the invoice window (23) get from the debts window.
class ReturnStandIn : public QDialog {
public:
    // One entry per showing: the ZCODE of the data module's current sale row, or an empty string
    // when there is none.
    std::vector<QString> codes; // the sale row each showing acted on
protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        // Reads the current sale row at the moment the window is shown, so it records the row the
        // debts window had selected before opening it.
        const std::optional<Row> sale = Forms::DataModule().CurrentSaleRow();
        codes.push_back(sale ? (*sale)["ZCODE"].toText() : QString());
    }
};

// Records each invoice it is given as supplier, number and total text joined with "|".
class InvoiceStandIn : public QDialog, public IncomingInvoiceViewer {
public:
    void SetInvoice(const InvoiceKey& key, const QString& total) override {
        shown.push_back(key.supplier.toText() + "|" + key.number.toText() + "|" + total);
    }
    std::vector<QString> shown;
};

// The search for "ов" lists both debtors in any month. Choosing row 1 and pressing SpeedButton4
// opens window 13 on Петров's SP77 sale, while the same press with no row selected shows the error
// and opens nothing. On the invoice page, choosing N5 and pressing SpeedButton6 passes its key and
// the total 60 to window 23.
TEST_F(DebtsWindowTest, TheReturnAndTheInvoiceOpenOnTheChosenRow) {
    ReturnStandIn returns;
    InvoiceStandIn invoice;
    Forms::Add(13, &returns);
    Forms::Add(23, &invoice);
    MessageRecorder rec;
    rec.expectError("Ошибка", "Выберите товар для возврата!");
    // Returns at once for any window other than the debts window, so only that window is driven.
    ModalDriver driver([&](QWidget* shown) {
        if (shown != debts.get())
            return;
        TForm22& f = *debts;
        f.Edit1->setText("ов");
        f.SpeedButton5->click(); // both debtors, any month
        ASSERT_EQ(f.DBGrid1->model()->rowCount(), 2);
        SelectGridRow(f.DBGrid1, 1);
        f.SpeedButton4->click();
        // Row -1 clears the selection, so the second press must report "Выберите товар для
        // возврата!" instead of opening the return window again.
        SelectGridRow(f.DBGrid1, -1);
        f.SpeedButton4->click();
        f.PageControl1->setCurrentIndex(1);
        for (int r = 0; r < f.IBQuery2->rowCount(); ++r)
            if (f.IBQuery2->rowAt(r)["NUMNKL"].toText() == "N5")
                SelectGridRow(f.DBGrid2, r);
        f.SpeedButton6->click();
        f.close();
    });
    ShowModal(debts.get());
    rec.verify();
    EXPECT_EQ(returns.codes, std::vector<QString>({"SP77"})) << "Петров's sale, the second row";
    EXPECT_EQ(invoice.shown, std::vector<QString>({"Автодеталь|N5|60"}));
}

} // namespace
