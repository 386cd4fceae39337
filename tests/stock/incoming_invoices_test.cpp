/*
 * Tests incoming invoices built from PRIHOD lines: the statements that list a month or search,
 * viewing and deleting one invoice by its key, supplier totals, the month sheet's layout, and the
 * list window with its invoice view, printing, search, deletion and HTML export.
 * IncomingInvoicesTest seeds five lines forming four invoices. IncomingInvoicesWindowTest adds the
 * windows on top of that, with a fixed clock and a recorder installed as the invoice printer. Its
 * SetUp creates the list only after the base SetUp, and its TearDown uninstalls the printer before
 * destroying the list.
 */
#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/db/query_model.h"
#include "core/shop/incoming_invoice_print.h"
#include "core/windows/query_grid.h"
#include "stock/incoming_invoice_window.h"
#include "stock/incoming_invoices.h"
#include "stock/incoming_invoices_window.h"
#include "support/platform_recorder.h"
#include "windows/main_window_fixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

// Incoming invoices: PRIHOD lines grouped by supplier, currency, payment form, number and date.
//
// clang-format off
//  ID NUMNKL ZCODE ZNAMES            ZPOSTAVKA   ZDATE      ZSUMA  ZODOPLATI FORMA
//  11 N1     OC90  Фильтр масляный   Автодеталь  05.03.2025 50     Лей       Долг
//  12 N1     A12B  Колодки           Автодеталь  05.03.2025 70     Лей       Долг    (a second receipt, same invoice)
//  13 N1     SP77  Свеча             Запчасть    05.03.2025 30     $         Оплачено
//  14 N7     X120  Ремень            Автодеталь  02.04.2025 15     Лей       Долг
//  15 null   Q1    Лампа             null        10.03.2025 5      Лей       null
// clang-format on

namespace {

// Seeds the lines of the table above; the helpers read them back as text.
class IncomingInvoicesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        add(11, "N1", "OC90", "Фильтр масляный", "Автодеталь", QDate(2025, 3, 5), "50", "Лей",
            "Долг");
        add(12, "N1", "A12B", "Колодки", "Автодеталь", QDate(2025, 3, 5), "70", "Лей", "Долг");
        add(13, "N1", "SP77", "Свеча", "Запчасть", QDate(2025, 3, 5), "30", "$", "Оплачено");
        add(14, "N7", "X120", "Ремень", "Автодеталь", QDate(2025, 4, 2), "15", "Лей", "Долг");
        add(15, {}, "Q1", "Лампа", {}, QDate(2025, 3, 10), "5", "Лей", {});
    }
    // Inserts one line with count 1 and brand Bosch, binding `sum` as both the purchase price and
    // the sum. Empty Values leave the number, supplier or form null. The sum is written with a
    // decimal comma, as in 2,5.
    void add(int id, const Value& number, const char* code, const char* name, const Value& supplier,
             const QDate& day, const char* sum, const char* currency, const Value& form) {
        Query q(db, "insert into PRIHOD (ID, NUMNKL, ZCODE, ZNAMES, ZBRAND, ZPOSTAVKA, ZDATE, "
                    "ZCOUNT, ZZAKCENA, ZSUMA, ZODOPLATI, FORMA) values (:Id, :Number, :Code, "
                    ":Name, 'Bosch', :Supplier, :Day, 1, :Sum, :Sum, :Currency, :Form)");
        q.setParams({{"Id", id},
                     {"Number", number},
                     {"Code", code},
                     {"Name", name},
                     {"Supplier", supplier},
                     {"Day", day},
                     {"Sum", *Decimal::parse(sum)},
                     {"Currency", currency},
                     {"Form", form}});
        q.execute();
    }
    // The invoices or lines a statement lists, as "number|supplier|sum".
    QStringList listed(const QString& sql, const Params& params) {
        Query q(db, sql);
        q.setParams(params);
        QStringList texts;
        for (const Row& r : q.fetchAll())
            texts << r["NUMNKL"].toText() + "|" + r["ZPOSTAVKA"].toText() + "|" +
                         AmountToText(r["ZSUMA"].toDecimal());
        return texts;
    }
    QStringList prihodIds() {
        QStringList ids;
        for (const Row& r : Query(db, "select ID from PRIHOD order by ID").fetchAll())
            ids << r[0].toText();
        return ids;
    }
    // Finds the supplier's invoice in the month of `day`, bounded by the month's first and last
    // days (the 1st to the 30th in a 30-day month). With no match it records a failure and returns
    // an empty Row.
    Row listRow(const QString& supplier, const QDate& day) {
        Query q(db, InvoicesMonthSql);
        q.setParams({{"Name_param1", QDate(day.year(), day.month(), 1)},
                     {"Name_param2", QDate(day.year(), day.month(), day.daysInMonth())}});
        for (Row& r : q.fetchAll())
            if (r["ZPOSTAVKA"].toText() == supplier)
                return r;
        ADD_FAILURE() << "no invoice of " << supplier.toStdString();
        return {};
    }
};

TEST_F(IncomingInvoicesTest, AMonthListsOneRowPerInvoiceWithItsTotal) {
    // March lists three invoices. Автодеталь's N1 sums its two lines, 50 + 70 = 120, Запчасть's N1
    // stays separate, and the line with no number or supplier forms its own; N7 falls in April.
    EXPECT_EQ(listed(InvoicesMonthSql,
                     {{"Name_param1", QDate(2025, 3, 1)}, {"Name_param2", QDate(2025, 3, 31)}}),
              QStringList({"||5", "N1|Автодеталь|120", "N1|Запчасть|30"}));
    // A month without lines lists nothing.
    EXPECT_TRUE(listed(InvoicesMonthSql,
                       {{"Name_param1", QDate(2025, 5, 1)}, {"Name_param2", QDate(2025, 5, 31)}})
                    .isEmpty());
}

TEST_F(IncomingInvoicesTest, SearchesIgnoreTheMonth) {
    const struct {
        InvoiceSearch by;
        bool partial;
        const char* text;
        QStringList expected;
    } cases[] = {
        {InvoiceSearch::Code, true, "12", {"N1|Автодеталь|70", "N7|Автодеталь|15"}},
        {InvoiceSearch::Code, false, "a12b", {"N1|Автодеталь|70"}},
        {InvoiceSearch::Code, false, "12", {}},
        {InvoiceSearch::Name, true, "МАСЛ", {"N1|Автодеталь|50"}},
        {InvoiceSearch::Number,
         true,
         "N",
         {"N1|Автодеталь|120", "N1|Запчасть|30", "N7|Автодеталь|15"}},
        {InvoiceSearch::Number, false, "N7", {"N7|Автодеталь|15"}},
        {InvoiceSearch::Supplier, false, "ЗАПЧАСТЬ", {"N1|Запчасть|30"}},
        {InvoiceSearch::Supplier, true, "ДЕТАЛ", {"N1|Автодеталь|120", "N7|Автодеталь|15"}},
    };
    for (const auto& c : cases) {
        // The text is upper-cased before binding, so "a12b" finds A12B. The results are sorted
        // because the statement's order is not what is being checked.
        QStringList got = listed(InvoiceSearchSql(c.by, c.partial),
                                 {{"Name_param", QString::fromUtf8(c.text).toUpper()}});
        got.sort();
        EXPECT_EQ(got, c.expected) << c.text << (c.partial ? " partial" : " exact");
    }
}

TEST_F(IncomingInvoicesTest, DeletingAnInvoiceTakesBothReceiptsAndLeavesTheStock) {
    // Stock counts taken before deleting; deleting receipt lines must not change MAINLIST.
    const QStringList stockBefore = [&] {
        QStringList s;
        for (const Row& r : Query(db, "select ZCOUNT from MAINLIST order by ID").fetchAll())
            s << r[0].toText();
        return s;
    }();
    const InvoiceKey key = InvoiceKeyOf(listRow("Автодеталь", QDate(2025, 3, 5)));
    EXPECT_EQ(InvoiceLines(db, key).size(), 2u);
    // Returns the number of lines deleted.
    EXPECT_EQ(DeleteInvoice(db, key), 2);
    EXPECT_EQ(prihodIds(), QStringList({"13", "14", "15"}));
    QStringList stockAfter;
    for (const Row& r : Query(db, "select ZCOUNT from MAINLIST order by ID").fetchAll())
        stockAfter << r[0].toText();
    EXPECT_EQ(stockAfter, stockBefore);
}

TEST_F(IncomingInvoicesTest, AnInvoiceWithEmptyKeysIsViewedAndDeleted) {
    const InvoiceKey key = InvoiceKeyOf(listRow("", QDate(2025, 3, 10)));
    // The line without a supplier gives a key with a null supplier, and the lookup and deletion
    // must still match it.
    ASSERT_TRUE(key.supplier.isNull());
    const std::vector<Row> lines = InvoiceLines(db, key);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["ZCODE"].toText(), "Q1");
    EXPECT_EQ(DeleteInvoice(db, key), 1);
    EXPECT_EQ(prihodIds(), QStringList({"11", "12", "13", "14"}));
}

TEST_F(IncomingInvoicesTest, ALineThatCannotGoKeepsTheWholeInvoice) {
    db.execute("create exception KEEP_LINE 'Строка накладной занята'");
    db.execute("create trigger PRIHOD_KEEP for PRIHOD before delete as begin if (old.ID = 12) "
               "then exception KEEP_LINE; end");
    const InvoiceKey key = InvoiceKeyOf(listRow("Автодеталь", QDate(2025, 3, 5)));
    EXPECT_THROW(DeleteInvoice(db, key), DbError);
    EXPECT_EQ(prihodIds(), QStringList({"11", "12", "13", "14", "15"}));
}

TEST_F(IncomingInvoicesTest, SupplierTotalAddsItsRowsWhateverTheCurrency) {
    // A dollar line of 2,5 for the same supplier, added without conversion: 50 + 70 + 2,5 = 122,5.
    add(16, "N9", "Z1", "Щетка", "Автодеталь", QDate(2025, 3, 20), "2,5", "$", "Долг");
    Query q(db, InvoicesMonthSql);
    q.setParams({{"Name_param1", QDate(2025, 3, 1)}, {"Name_param2", QDate(2025, 3, 31)}});
    const std::vector<Row> rows = q.fetchAll();
    EXPECT_EQ(AmountToText(SupplierTotal(rows, "Автодеталь")), "122,5");
    // No rows total 0.
    EXPECT_EQ(AmountToText(SupplierTotal({}, "Автодеталь")), "0");
}

TEST(IncomingInvoicesSheet, TitleNamesTheMonth) {
    // Month 2 gives the title with that month's name; there are six columns, and the fourth is
    // numeric.
    const SheetLayout layout = InvoicesSheetLayout(2, 2024);
    EXPECT_EQ(layout.sheetName, "Накладные");
    ASSERT_EQ(layout.titles.size(), 1u);
    EXPECT_EQ(layout.titles[0].text, "Приходные накладные за Февраль 2024г.");
    ASSERT_EQ(layout.columns.size(), 6u);
    EXPECT_EQ(layout.columns[3].kind, CellKind::Number);
}

// The printout's stand-in: what the invoice window hands over.
class PrintRecorder : public IncomingInvoicePrinter {
public:
    void PreviewInvoice(const IncomingInvoicePrint& invoice, QWidget*) override {
        printed.push_back(invoice);
    }
    std::vector<IncomingInvoicePrint> printed;
};

class IncomingInvoicesWindowTest : public IncomingInvoicesTest {
protected:
    void SetUp() override {
        IncomingInvoicesTest::SetUp();
        // The list's query runs on the data module, which the fixture has only now.
        list = std::make_unique<TForm9>();
        Forms::Add(9, list.get());
        Forms::Add(23, &form23);
        // The fixture's recorder receives what the windows print.
        SetIncomingInvoicePrinter(&printer);
    }
    void TearDown() override {
        // Uninstalled first, since the recorder is a member destroyed with the fixture.
        SetIncomingInvoicePrinter(nullptr);
        list.reset();
        IncomingInvoicesTest::TearDown();
    }
    // Walks the header sections in visual order and skips hidden columns, so each text matches
    // what the grid shows, joined with "|".
    QStringList shownRows() {
        QStringList texts;
        QHeaderView* header = list->DBGrid1->horizontalHeader();
        for (int r = 0; r < list->IBQuery->rowCount(); ++r) {
            QStringList cells;
            for (int visual = 0; visual < header->count(); ++visual) {
                const int logical = header->logicalIndex(visual);
                if (!list->DBGrid1->isColumnHidden(logical))
                    cells << list->IBQuery->index(r, logical).data().toString();
            }
            texts << cells.join("|");
        }
        return texts;
    }
    // The list opens on the clock's month and year, which the first window test checks as index 2
    // and 2025.
    ClockOverride clock{QDateTime(QDate(2025, 3, 20), QTime(12, 0))};
    std::unique_ptr<TForm9> list;
    TForm23 form23;
    PrintRecorder printer;
};

TEST_F(IncomingInvoicesWindowTest, AnInvoiceIsListedViewedAndPrinted) {
    ModalDriver driver([&](QWidget* shown) {
        // form23 is opened from the list's SpeedButton3 with the selected invoice. Its two grid
        // rows are the invoice's two lines, and row 1 is the second line, A12B. Its own
        // SpeedButton3 prints.
        if (shown == &form23) {
            EXPECT_EQ(form23.Edit1->text(), "N1");
            EXPECT_EQ(form23.DateTimePicker1->date(), QDate(2025, 3, 5));
            EXPECT_EQ(form23.Edit2->text(), "Автодеталь");
            EXPECT_EQ(form23.Label5->text(), "Лей");
            ASSERT_EQ(form23.StringGrid1->rowCount(), 2);
            EXPECT_EQ(form23.StringGrid1->item(1, 1)->text(), "A12B");
            form23.SpeedButton3->click();
            form23.close();
            return;
        }
        ASSERT_EQ(shown, list.get());
        EXPECT_EQ(list->ComboBox1->currentIndex(), 2);
        EXPECT_EQ(list->UpDown1->value(), 2025);
        // Three March invoices; row 1 is Автодеталь's N1, ending with its currency and payment
        // form.
        ASSERT_EQ(shownRows().size(), 3);
        EXPECT_TRUE(shownRows()[1].startsWith("N1|05.03.2025|Автодеталь|"))
            << shownRows()[1].toStdString();
        EXPECT_TRUE(shownRows()[1].endsWith("|Лей|Долг")) << shownRows()[1].toStdString();
        SelectGridRow(list->DBGrid1, 1);
        list->SpeedButton3->click();
        list->close();
    });
    ShowModal(list.get());
    ASSERT_EQ(printer.printed.size(), 1u);
    const IncomingInvoicePrint& p = printer.printed[0];
    EXPECT_EQ(p.number, "N1");
    EXPECT_EQ(p.supplier, "Автодеталь");
    EXPECT_EQ(p.currency, "Лей");
    ASSERT_EQ(p.entries.size(), 2u);
    // Each entry holds the position, the name with the code, the brand, the count, the price and
    // the sum.
    EXPECT_EQ(p.entries[0], QStringList({"1", "Фильтр масляный OC90", "Bosch", "1", "50", "50"}));
}

TEST_F(IncomingInvoicesWindowTest, SearchDeleteAndSupplierTotal) {
    MessageRecorder rec;
    // The recorder expects its messages in the order the clicks raise them.
    rec.expectError("Ошибка", "Укажите данные для поиска!");
    rec.expectInfo("Информация", "Общая сумма по поставщику Автодеталь:70 Лей");
    rec.answer("Удаление", "Удалить накладную Автодеталь №:N1 ?", false,
               MessageRecorder::Default::No);
    rec.answer("Удаление", "Удалить накладную Автодеталь №:N1 ?", true,
               MessageRecorder::Default::No);
    rec.expectInfo("Информация", "Удаление выполнено");
    ModalDriver driver([&](QWidget*) {
        list->SpeedButton6->click(); // the prompt is no search
        list->Edit1->setText("a12");
        list->SpeedButton6->click(); // by code, partial: one receipt line
        ASSERT_EQ(list->IBQuery->rowCount(), 1);
        // SpeedButton9 totals the supplier over the rows shown. Only the 70 line is shown, so the
        // total is 70 Лей.
        list->SpeedButton9->click();
        list->SpeedButton7->click(); // No
        EXPECT_EQ(prihodIds().size(), 5);
        list->SpeedButton7->click(); // Yes: the line's whole invoice goes
        EXPECT_EQ(list->IBQuery->rowCount(), 0);
        list->close();
    });
    ShowModal(list.get());
    rec.verify();
    EXPECT_EQ(prihodIds(), QStringList({"13", "14", "15"}));
}

TEST_F(IncomingInvoicesWindowTest, HtmlExportIsWrittenAndOpened) {
    // Records the request to open the exported document, so the test can check which file it
    // names.
    PlatformRecorder platform;
    MessageRecorder rec;
    rec.expectInfo("Информация", "Файл Накладные.html сохранен в папку программы, ");
    ModalDriver driver([&](QWidget*) {
        list->SpeedButton5->click();
        list->close();
    });
    ShowModal(list.get());
    rec.verify();
    // The export is written into the fixture's folder.
    QFile html(dir.filePath("Накладные.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(text.contains("<td>Автодеталь</td>"));
    EXPECT_TRUE(text.contains("<td><b><center>Форма оплаты</center></b></td>"));
    ASSERT_EQ(platform.openedDocuments().size(), 1);
    EXPECT_TRUE(platform.openedDocuments()[0].endsWith("Накладные.html"));
}

} // namespace
