/*
 * Builds a one-line incoming invoice, prepares its report and checks the single page's texts in
 * reading order against an expected list. The same report is then saved as a PDF and read back
 * through pdftotext, and its words are compared with the list in order. The main test runs once
 * per currency, and only the local currency expects the amount written out in words. Two further
 * tests cover an amount too large for words and the preview window that the printout shows.
 */
#include "documents/incoming_invoice_layout.h"
#include "modal_driver.h"
#include "report/render.h"
#include "report/report_preview.h"
#include "tests/windows/main_window_fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

// The incoming invoice printout read from its page model and from the PDF it saves.

namespace {

// Only the total and the currency vary between tests; the number, date, supplier and the one entry
// stay fixed, so the expected texts can be written out once.
IncomingInvoicePrint Invoice(const QString& total, const QString& currency) {
    IncomingInvoicePrint invoice;
    invoice.number = "N1";
    invoice.date = QDate(2025, 3, 5);
    invoice.supplier = "Автодеталь";
    invoice.total = total;
    invoice.currency = currency;
    invoice.entries = {{"1", "Фильтр масляный OC90", "Bosch", "2", "617,28", "1234,56"}};
    return invoice;
}

// The page's texts from top to bottom, left to right.
QStringList InvoicePageTexts(const Page& page) {
    std::vector<const PageItem*> items = page.itemsOf(ItemKind::Text);
    // Orders the items by top edge, then by left edge; stable_sort keeps items that sit at the
    // same spot in the model's own order.
    std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList texts;
    for (const PageItem* item : items)
        texts << item->text;
    return texts;
}

QStringList Expected(const QString& total, const QString& words) {
    QStringList texts = {"Товарная накладная №: N1",
                         "от :05.03.2025",
                         "Поставщик: Автодеталь",
                         "Получатель:",
                         "Плательщик:",
                         "Условия продажи:",
                         "№",
                         "Наименование товара",
                         "Ед.изм",
                         "Кол.",
                         "Цена",
                         "Сумма",
                         "1",
                         "Фильтр масляный OC90",
                         "Bosch",
                         "2",
                         "617,28",
                         "1234,56",
                         "Итого:",
                         total,
                         "В т.ч.НДС:",
                         "0,00",
                         "Всего:",
                         total,
                         "Всего на сумму:"};
    // An empty `words` adds no line, so for the Dollar and Euro cases "Всего на сумму:" is
    // followed directly by "Отпущено:".
    if (!words.isEmpty())
        texts << words;
    texts << QStringList{
        "Отпущено:", "Получено:", "По дов.серии: _____ №_____ от: _______________"};
    return texts;
}

// `name` becomes the test's suffix, and `words` is the expected amount in words, or empty when
// none should be printed.
struct Case {
    const char* name;
    const char* currency;
    const char* words;
};

class IncomingInvoiceLayoutTest : public ::testing::TestWithParam<Case> {};

TEST_P(IncomingInvoiceLayoutTest, PageModelAndPdfHoldTheInvoice) {
    IncomingInvoiceLayout layout(Invoice("1234,56", GetParam().currency));
    const PreparedReport report = PrepareReport(layout);
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_EQ(report.setup.orientation, QPageLayout::Portrait);
    const QStringList expected = Expected("1234,56", QString::fromUtf8(GetParam().words));
    EXPECT_EQ(InvoicePageTexts(report.pages[0]), expected);

    const QString reader = QStandardPaths::findExecutable("pdftotext");
    // The page-model checks above have already run, so a missing pdftotext skips only the PDF half
    // of the test.
    if (reader.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("invoice.pdf");
    ASSERT_TRUE(SaveReportPdf(report, pdf));
    QProcess process;
    // "-layout" keeps the columns together on each line, and "-" sends the text to standard
    // output.
    process.start(reader, {"-layout", "-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0);
    // pdftotext's spacing and line breaks differ from the model's item boundaries, so both sides
    // are split on whitespace and compared word by word in order.
    const QRegularExpression spaces("\\s+");
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).split(spaces, Qt::SkipEmptyParts),
              expected.join(' ').split(spaces, Qt::SkipEmptyParts));
}

// The lambda gives the instances their suffixes Local, Dollar and Euro.
INSTANTIATE_TEST_SUITE_P(
    Currencies, IncomingInvoiceLayoutTest,
    ::testing::Values(Case{"Local", "Лей", "Одна тысяча двести тридцать четыре Гривны 56 копеек"},
                      Case{"Dollar", "$", ""}, Case{"Euro", "Euro", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncomingInvoiceLayout, AnAmountTooLargeForWordsSaysSoInItsPlace) {
    IncomingInvoiceLayout layout(Invoice("1000000000000000", "Лей"));
    const QStringList texts = InvoicePageTexts(PrepareReport(layout).pages.at(0));
    const auto words = texts.indexOf("Всего на сумму:");
    ASSERT_GE(words, 0);
    // QStringList::value returns an empty string past the end, so the check fails only if
    // "Отпущено:" directly follows "Всего на сумму:".
    EXPECT_NE(texts.value(words + 1), "Отпущено:") << "a message stands where the words would";
}

TEST(IncomingInvoiceLayout, ThePrintoutShowsThePreview) {
    TForm24 printout;
    int shown = 0;
    // The callback runs for each modal form shown, checks that it is a ReportPreview and counts
    // it, so `shown` must be exactly 1 afterwards.
    ModalDriver driver([&](QWidget* form) {
        auto* preview = qobject_cast<ReportPreview*>(form);
        ASSERT_NE(preview, nullptr);
        ++shown;
        EXPECT_EQ(preview->windowTitle(), ReportPreviewTitle);
        EXPECT_EQ(InvoicePageTexts(preview->report().pages.at(0)).first(),
                  "Товарная накладная №: N1");
    });
    printout.PreviewInvoice(Invoice("10", "$"), nullptr);
    EXPECT_EQ(shown, 1);
}

} // namespace
