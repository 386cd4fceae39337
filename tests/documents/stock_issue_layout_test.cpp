/*
 * Tests the stock issue list printout by building StockIssuePrint lists of entries, laying them
 * out with StockIssueLayout and preparing pages with PrepareReport. Each page's texts are compared
 * in order with the column head, the detail rows and the closing total. One case also saves the
 * report as a PDF and checks the words that the external pdftotext extracts. Other cases cover an
 * empty list, a list that runs over several pages with progress reporting, and the installed
 * TForm85 printout, whose modal preview saves a PDF through the path chooser.
 */
#include "documents/stock_issue_layout.h"
#include "modal_driver.h"
#include "qt_printers.h"
#include "report/render.h"
#include "report/report_preview.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// The stock issue list printout read from its page model and from the PDF it saves.

namespace {

QStringList Entry(const char* seller, const char* name, const char* maker, const char* article,
                  const char* quantity, const char* price, const char* sum) {
    // Date at the first field, two blank fields and then quantity, "1", price and sum; the
    // expected rows show seller, name joined with maker and article, price, quantity and sum.
    return {"15.03.2024", seller, name,  maker, article, "",       "",
            quantity,     "1",    price, sum,   "Лей",   "4009026"};
}

StockIssuePrint TwoEntries() {
    StockIssuePrint list;
    // Sums 10 and 2,5 give the total 12,50 printed as "Всего: 12,50".
    list.entries = {Entry("Петров", "Фильтр масляный", "Knecht", "OC90", "1", "10", "10"),
                    Entry("Сидоров", "Свеча зажигания", "NGK", "SP77", "0,5", "5", "2,5")};
    return list;
}

const QStringList IssueHead = {"Список товаров", "Дата", "Мастер", "Товар",
                               "Прод.цена",      "Кол.", "Сумма"};

// The words of a PDF's pages as pdftotext reads them; empty when it cannot.
QStringList IssuePdfWords(const QString& pdf) {
    QProcess process;
    process.start(QStandardPaths::findExecutable("pdftotext"),
                  {"-layout", "-enc", "UTF-8", pdf, "-"});
    // Waits at most 30 seconds; a timeout or failing exit gives an empty list, so the comparison
    // fails instead of the test hanging.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput())
        .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

QStringList Words(const QStringList& texts) {
    // pdftotext loses cell boundaries, so the model's texts are flattened into whitespace-split
    // words before comparing.
    return texts.join(' ').split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

TEST(StockIssueLayout, TwoEntriesOfTenAndTwoAndAHalfTotalTwelveFifty) {
    StockIssueLayout layout(TwoEntries());
    const PreparedReport report = PrepareReport(layout);
    EXPECT_EQ(report.setup.size, QPageSize::A4);
    EXPECT_EQ(report.setup.orientation, QPageLayout::Landscape);
    ASSERT_EQ(report.pages.size(), 1u);
    const QStringList expected =
        IssueHead + QStringList{"15.03.2024",  "Петров",  "Фильтр масляный Knecht OC90",
                                "10,00",       "1",       "10,00",
                                "15.03.2024",  "Сидоров", "Свеча зажигания NGK SP77",
                                "5,00",        "0,5",     "2,50",
                                "Всего: 12,50"};
    EXPECT_EQ(report.pages[0].texts(), expected);

    // The skip comes after the page model checks, so those still run when pdftotext is absent.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("issue.pdf");
    ASSERT_TRUE(SaveReportPdf(report, pdf));
    EXPECT_EQ(IssuePdfWords(pdf), Words(expected));
}

TEST(StockIssueLayout, AnEmptyListPrintsItsHeadAndANoughtTotal) {
    StockIssueLayout layout{StockIssuePrint{}};
    const PreparedReport report = PrepareReport(layout);
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_EQ(report.pages[0].texts(), IssueHead + QStringList{"Всего: 0,00"});
}

TEST(StockIssueLayout, ALongListRunsOverPagesEachHeadedAndTotalsOnTheLast) {
    StockIssuePrint list;
    // 90 entries of 10,25 make 922,50, and the wrapped entry adds 2000, for 2922,50.
    for (int i = 0; i < 90; ++i)
        list.entries.push_back(Entry("Петров", "Фильтр", "Knecht", "OC90", "1", "10,25", "10,25"));
    // A name too long for its column wraps and takes more room.
    list.entries.push_back(Entry("Сидоров",
                                 "Комплект ремня газораспределительного механизма с роликами "
                                 "натяжителя и водяным насосом",
                                 "Contitech", "CT1028WP6", "2", "1000", "2000"));
    StockIssueLayout layout(list);
    std::vector<int> progress;
    const PreparedReport report =
        PrepareReport(layout, [&](int percent) { progress.push_back(percent); });
    ASSERT_GT(report.pages.size(), 1u);
    int details = 0;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        const QStringList texts = report.pages[p].texts();
        SCOPED_TRACE(p);
        EXPECT_EQ(texts.mid(0, IssueHead.size()), IssueHead);
        // Each entry prints its date once, so counting it over all pages counts detail rows: 91 in
        // total.
        details += int(texts.count("15.03.2024"));
        // The total must appear on the last page and on no other.
        EXPECT_EQ(texts.contains("Всего: 2922,50"), p + 1 == report.pages.size());
    }
    EXPECT_EQ(details, 91);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(StockIssueTotalText(list), "Всего: 2922,50");
}

TEST(StockIssueLayout, TheInstalledPrintoutShowsThePreviewThatSavesAPdf) {
    TForm85 printout;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The chooser returns a name without extension, and the file is expected as "список.pdf".
    SetPdfPathChooser([&](QWidget*) { return dir.filePath("список"); });
    int shown = 0;
    ModalDriver driver([&](QWidget* form) {
        auto* preview = qobject_cast<ReportPreview*>(form);
        ASSERT_NE(preview, nullptr);
        ++shown;
        EXPECT_EQ(preview->windowTitle(), ReportPreviewTitle);
        EXPECT_EQ(preview->report().pages.at(0).texts().last(), "Всего: 12,50");
        preview->SaveToPdfAction->trigger();
    });
    printout.PreviewIssueList(TwoEntries(), nullptr);
    // Resets the chooser so that later tests do not write into this temporary directory.
    SetPdfPathChooser({});
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("список.pdf")));
}

} // namespace
