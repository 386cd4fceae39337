/*
 * Checks that reports prepared by the engine survive the trip to PDF by saving or printing a
 * layout from test_layouts.h and reading the file back with the poppler command-line tools. Each
 * test compares the words on each page with those of the page model. The ReportPdf fixture skips a
 * test when pdftotext is not on the path, gives each test its own temporary directory, and clears
 * the PDF path chooser afterwards. The preview tests drive ReportPreview through the modal seam
 * and the chooser hook instead of real dialogs.
 */
#include "test_layouts.h"

#include "message_recorder.h"
#include "modal_driver.h"
#include "report/render.h"
#include "report/report_preview.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// The words of each page of a PDF as an independent reader extracts them, laid out as printed.
std::vector<QStringList> PdfPageWords(const QString& pdf) {
    // Runs pdftotext with -layout so words come out in printed reading order, with UTF-8 so
    // Cyrillic texts compare equal, and with "-" so the text goes to standard output instead of a
    // file.
    QProcess process;
    process.start(QStandardPaths::findExecutable("pdftotext"),
                  {"-layout", "-enc", "UTF-8", pdf, "-"});
    // A timeout after 30 seconds or a non-zero exit gives an empty list, which then fails the
    // callers' size or equality checks rather than throwing.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so splitting leaves a piece after the last page;
    // that piece is dropped when it is blank. For example, two pages give three pieces and then
    // two lists.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    std::vector<QStringList> words;
    // Splitting on any run of whitespace discards the column spacing that -layout inserts, so only
    // the order of the words is compared.
    for (const QString& page : pages)
        words.push_back(page.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts));
    return words;
}

// Builds the expected words the same way from the model: a page's texts are joined by spaces and
// split again, so a multi-word text such as the summary becomes separate words, as pdftotext
// yields them.
std::vector<QStringList> ModelPageWords(const PreparedReport& report) {
    std::vector<QStringList> words;
    for (const Page& page : report.pages)
        words.push_back(
            page.texts().join(' ').split(QRegularExpression("\\s+"), Qt::SkipEmptyParts));
    return words;
}

class ReportPdf : public ::testing::Test {
protected:
    void SetUp() override {
        // A missing pdftotext skips the test instead of failing it; pdfinfo, used in
        // PaperFollowsTheLayout, is looked up without such a check.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        ASSERT_TRUE(dir.isValid());
    }
    // Clears the chooser set by a test, whose lambda may capture that test's locals by reference.
    void TearDown() override { SetPdfPathChooser({}); }

    // Options shared by the PDF tests: landscape paper, the given number of copies side by side, a
    // divider only when there is more than one copy, and the title repeated on every page.
    static ReportOptions Landscape(int copies) {
        ReportOptions options;
        options.setup.orientation = QPageLayout::Landscape;
        options.copies = copies;
        options.copyDivider = copies > 1;
        options.repeatTitle = true;
        return options;
    }

    // A fresh directory per test that holds every output file; PreviewSaveCancelledWritesNothing
    // relies on it starting empty.
    QTemporaryDir dir;
};

struct PdfCase {
    const char* name;
    int entries;
    int copies;
};

// Combines the fixture's skip and temporary directory with the PdfCase parameters.
class ReportPdfPages : public ReportPdf, public ::testing::WithParamInterface<PdfCase> {};

// What the engine saves is what its page model holds: the same pages, the same texts in the
// same order, as read back by a tool that knows nothing of the engine.
TEST_P(ReportPdfPages, HoldTheModelsTexts) {
    GoodsListLayout layout(GetParam().entries, Landscape(GetParam().copies));
    const PreparedReport report = PrepareReport(layout);
    const QString pdf = dir.filePath("list.pdf");
    ASSERT_TRUE(SaveReportPdf(report, pdf));
    const std::vector<QStringList> words = PdfPageWords(pdf);
    // The page count is checked first, so a mismatch shows as a count rather than as a long diff
    // of word lists.
    ASSERT_EQ(words.size(), report.pages.size());
    EXPECT_EQ(words, ModelPageWords(report));
}

// The cases cover a list spread over many pages, two copies on one sheet, and an empty list where
// each copy holds only the title and the summary.
INSTANTIATE_TEST_SUITE_P(Report, ReportPdfPages,
                         ::testing::Values(PdfCase{"ManyPages", 200, 1}, PdfCase{"TwoCopies", 5, 2},
                                           PdfCase{"Empty", 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The paper of the file is the layout's, turned for landscape, whatever the writer's default.
TEST_F(ReportPdf, PaperFollowsTheLayout) {
    struct Case {
        QPageLayout::Orientation orientation;
        const char* pageSize;
    };
    // pdfinfo reports A4 as 595 x 842 points; landscape swaps the two numbers.
    for (const Case& c : {Case{QPageLayout::Portrait, "595 x 842 pts (A4)"},
                          Case{QPageLayout::Landscape, "842 x 595 pts (A4)"}}) {
        ReportOptions options;
        options.setup.orientation = c.orientation;
        GoodsListLayout layout(1, options);
        const QString pdf = dir.filePath("paper.pdf");
        ASSERT_TRUE(SaveReportPdf(PrepareReport(layout), pdf));
        QProcess info;
        // pdfinfo's exit code is not checked; a failure shows up as the missing "Page size" line
        // below.
        info.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+(.*)").match(text);
        ASSERT_TRUE(size.hasMatch()) << text.toStdString();
        EXPECT_EQ(size.captured(1).trimmed().toStdString(), c.pageSize);
    }
}

TEST_F(ReportPdf, UnwritablePathFails) {
    GoodsListLayout layout(1, {});
    // The parent directory missing/ does not exist, so the save must return false.
    EXPECT_FALSE(SaveReportPdf(PrepareReport(layout), dir.filePath("missing/list.pdf")));
}

// The preview is shown through the modal seam with its title, its progress full, and the
// prepared pages; "Сохранить в PDF" writes them, with ".pdf" added to a bare name, and the
// preview's printing paints the same pages.
TEST_F(ReportPdf, PreviewSavesAndPrintsThePreparedPages) {
    // 90 entries over two landscape copies make more than one page, which the check on shown below
    // requires.
    GoodsListLayout layout(90, Landscape(2));
    // A bare name without an extension; the preview is expected to append ".pdf" when it saves.
    const QString chosen = dir.filePath("receipt");
    SetPdfPathChooser([&](QWidget*) { return chosen; });
    const QString printed = dir.filePath("printed.pdf");
    PreparedReport shown;
    // The driver runs this callback on the form instead of blocking in a modal loop. The form must
    // be a ReportPreview whose preparation has finished, as the progress at 100 shows.
    ModalDriver driver([&](QWidget* form) {
        auto* preview = qobject_cast<ReportPreview*>(form);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(), QStringLiteral(" Предпросмотр печати"));
        EXPECT_EQ(preview->Progress->value(), 100);
        EXPECT_EQ(preview->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(preview->SaveToPdfAction->text(), QStringLiteral("Сохранить в PDF"));
        auto* toolBar = preview->findChild<QToolBar*>();
        ASSERT_NE(toolBar, nullptr);
        EXPECT_TRUE(toolBar->actions().contains(preview->SaveToPdfAction));
        // Copies the preview's pages so they can be compared after the preview is gone.
        shown = preview->report();
        preview->SaveToPdfAction->trigger();

        // Emitting paintRequested with a PDF printer goes through the preview's printing path but
        // writes a file that pdftotext can read.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        emit preview->paintRequested(&printer);
    });
    ShowReportPreview(layout);

    // Exactly one modal form was shown.
    ASSERT_EQ(driver.count(), 1u);
    ASSERT_GT(shown.pages.size(), 1u);
    const std::vector<QStringList> model = ModelPageWords(shown);
    // Both files must match the pages the preview held, not those of a fresh preparation.
    EXPECT_EQ(PdfPageWords(chosen + ".pdf"), model);
    EXPECT_EQ(PdfPageWords(printed), model);
}

TEST_F(ReportPdf, PreviewSaveCancelledWritesNothing) {
    GoodsListLayout layout(1, {});
    // An empty path from the chooser is how a cancelled dialog is given.
    SetPdfPathChooser([](QWidget*) { return QString(); });
    ReportPreview preview(layout);
    preview.SaveToPdfClick();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ReportPdf, PreviewSaveFailureIsShown) {
    GoodsListLayout layout(1, {});
    const QString path = dir.filePath("missing/list.pdf");
    SetPdfPathChooser([&](QWidget*) { return path; });
    // The recorder takes the place of a real message box and expects one error with this caption
    // and the failing path in its text.
    MessageRecorder messages;
    messages.expectError(QStringLiteral("Ошибка"),
                         QStringLiteral("Не удалось сохранить файл ") + path);
    ReportPreview preview(layout);
    preview.SaveToPdfClick();
}

} // namespace
