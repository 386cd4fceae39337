/*
 * Tests the platform layer through CurrentPlatform. While it lives, a PlatformRecorder takes the
 * place of the desktop platform, logs each call with the answer set in its public result fields,
 * and hands the installed slot back when destroyed. DesktopPlatform is checked against a PATH
 * reduced to a temporary folder holding stub scripts, so its calculator search and launch depend
 * only on files the test writes. Also covered: SplitTextLines on every line-end style,
 * PaintTextLines rendered to an A4 PDF and read back through pdftotext, and DocumentUrl's choice
 * between a local file and an address.
 */
#include "core/ui/platform.h"
#include "support/platform_recorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <vector>

namespace {

// ASSERT_TRUE in this void helper returns only from the helper; the calling test goes on.
// Permissions are set after close, and by default the file is owner read/write only, so it does
// not count as a program.
void WriteFile(const QString& path, const QByteArray& contents,
               QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(contents);
    file.close();
    file.setPermissions(permissions);
}

// Adding owner execute makes a stub script count as an installed program in a PATH search.
constexpr QFile::Permissions Executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// PATH set to one folder for a test, and put back after.
class PathOverride {
public:
    // The old PATH is saved first and written back by the destructor. An ASSERT that leaves the
    // test early still restores it when the object goes out of scope.
    explicit PathOverride(const QString& path) : previous_(qgetenv("PATH")) {
        qputenv("PATH", path.toLocal8Bit());
    }
    ~PathOverride() { qputenv("PATH", previous_); }

private:
    QByteArray previous_;
};

// Five calls in all: two calculator calls, two prints and one document open, hence size 5 and
// calculatorCount 2. Each answer follows the result field set just before the call.
TEST(PlatformRecorder, RecordsCallsAndAnswersAsConfigured) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString check = dir.filePath("check.prn");
    WriteFile(check, "Торговля и услуги\r\nИтого: 12,50\r\n");
    {
        PlatformRecorder platform;
        EXPECT_EQ(&CurrentPlatform(), &platform);
        EXPECT_TRUE(CurrentPlatform().OpenCalculator());
        platform.calculatorResult = false;
        EXPECT_FALSE(CurrentPlatform().OpenCalculator());
        EXPECT_TRUE(CurrentPlatform().PrintTextFile(check));
        // The file is rewritten between the two prints; printedTexts must show the contents read
        // at each call, not the final contents.
        WriteFile(check, "следующий чек");
        platform.printResult = false;
        EXPECT_FALSE(CurrentPlatform().PrintTextFile(check));
        platform.documentResult = false;
        EXPECT_FALSE(CurrentPlatform().OpenDocument("Список товара.html"));

        EXPECT_EQ(platform.calls().size(), 5u);
        EXPECT_EQ(platform.calculatorCount(), 2);
        EXPECT_EQ(platform.printedFiles(), (QStringList{check, check}));
        EXPECT_EQ(platform.printedTexts(),
                  (QStringList{"Торговля и услуги\r\nИтого: 12,50\r\n", "следующий чек"}))
            << "each print keeps the file as it was then";
        EXPECT_EQ(platform.openedDocuments(), QStringList{"Список товара.html"});
    }
    // Once the recorder's scope ends, nothing is installed and CurrentPlatform falls back to a
    // DesktopPlatform.
    EXPECT_EQ(InstalledPlatform(), nullptr);
    EXPECT_NE(dynamic_cast<DesktopPlatform*>(&CurrentPlatform()), nullptr);
}

TEST(PlatformRecorder, PrintOfAMissingFileIsRecordedWithoutText) {
    PlatformRecorder platform;
    // The recorder still answers true and records the file, but with a null QString as its text.
    EXPECT_TRUE(CurrentPlatform().PrintTextFile("/nonexistent/check.prn"));
    EXPECT_EQ(platform.printedTexts(), QStringList{QString()});
}

struct CalculatorCase {
    const char* name;
    // Written with Executable, so they are found on PATH.
    std::vector<const char*> executables;
    std::vector<const char*> plainFiles; // present but not executable
    const char* expected;                // empty: none found
    friend void PrintTo(const CalculatorCase& c, std::ostream* out) { *out << c.name; }
};

class FindCalculatorOnPath : public ::testing::TestWithParam<CalculatorCase> {};

// All candidates sit in one PATH folder, so the order checked is FindCalculator's own preference
// list, not file or PATH order. OrderOfTheList expects the second name written because it ranks
// first among the three.
TEST_P(FindCalculatorOnPath, TakesTheFirstInstalledInOrder) {
    const CalculatorCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : c.executables)
        WriteFile(dir.filePath(name), "#!/bin/sh\n", Executable);
    for (const char* name : c.plainFiles)
        WriteFile(dir.filePath(name), "#!/bin/sh\n");
    PathOverride path(dir.path());
    // An empty expected literal means a null QString. Otherwise the full path inside the temporary
    // folder is expected.
    const QString expected = *c.expected ? dir.filePath(c.expected) : QString();
    EXPECT_EQ(FindCalculator(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Seam, FindCalculatorOnPath,
    ::testing::Values(
        CalculatorCase{"None", {}, {}, ""},
        CalculatorCase{"OnlyTheLast", {"qalculate-gtk"}, {}, "qalculate-gtk"},
        CalculatorCase{"OrderOfTheList", {"xcalc", "kcalc", "mate-calc"}, {}, "kcalc"},
        CalculatorCase{"GnomeFirst", {"galculator", "gnome-calculator"}, {}, "gnome-calculator"},
        CalculatorCase{"NotExecutableSkipped", {"xcalc"}, {"gnome-calculator"}, "xcalc"},
        CalculatorCase{"OtherProgramsIgnored", {"calc.exe", "bc"}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The stub writes a marker file when run. The started program runs on its own, so the test polls
// every 20 ms for up to 5000 ms before checking.
TEST(DesktopPlatform, OpenCalculatorStartsTheProgramFound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath("started");
    WriteFile(dir.filePath("galculator"),
              QString("#!/bin/sh\necho started > '%1'\n").arg(marker).toUtf8(), Executable);
    PathOverride path(dir.path());
    DesktopPlatform desktop;
    EXPECT_TRUE(desktop.OpenCalculator());
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(marker) && clock.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_TRUE(QFileInfo::exists(marker));
}

// The PATH folder is empty, so no calculator is found and OpenCalculator returns false.
TEST(DesktopPlatform, OpenCalculatorWithoutOneSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PathOverride path(dir.path());
    DesktopPlatform desktop;
    EXPECT_FALSE(desktop.OpenCalculator());
}

TEST(DesktopPlatform, PrintOfAMissingFileFails) {
    DesktopPlatform desktop;
    EXPECT_FALSE(desktop.PrintTextFile("/nonexistent/check.prn"));
}

struct LinesCase {
    const char* name;
    const char* text;
    QStringList expected;
    friend void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.name; }
};

class SplitLines : public ::testing::TestWithParam<LinesCase> {};

// Traces: "a\n\n" gives {"a", ""}, because the last line end closes the empty line without
// starting another. "\r\n" alone gives no lines. A lone "\r" ends a line, like "\n".
TEST_P(SplitLines, AnyLineEnd) {
    EXPECT_EQ(SplitTextLines(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Seam, SplitLines,
    ::testing::Values(LinesCase{"Empty", "", {}}, LinesCase{"OneLineNoEnd", "Итого", {"Итого"}},
                      LinesCase{"Windows", "a\r\nb\r\n", {"a", "b"}},
                      LinesCase{"Unix", "a\nb", {"a", "b"}},
                      LinesCase{"OldMac", "a\rb\r", {"a", "b"}},
                      LinesCase{"EmptyLinesKept", "a\n\n\nb\n", {"a", "", "", "b"}},
                      LinesCase{"OnlyALineEnd", "\r\n", {}},
                      LinesCase{"TrailingEmptyLine", "a\n\n", {"a", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pages of a PDF as text, through pdftotext; empty when the tool is missing.
QStringList PdfPages(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {"-layout", "-enc", "UTF-8", pdf, "-"});
    // The tool may hang on a bad file, so it gets 20000 ms. A timeout or a nonzero exit gives the
    // same empty list as a missing tool.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the last
    // one, which is removed.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

class PaintLines : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp skips the test body, so a machine without the tool reports a skip, not a
    // failure.
    void SetUp() override {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath("check.pdf");
    }

    QStringList paint(const QStringList& lines) {
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setResolution(300);
            EXPECT_TRUE(PaintTextLines(writer, lines));
        }
        return PdfPages(pdf);
    }

    QTemporaryDir dir;
    QString pdf;
};

TEST_F(PaintLines, ReceiptLinesAppearInOrderOnOnePage) {
    const QStringList pages = paint({"Торговля и услуги", "Свеча накаливания   2 x 4,35",
                                     "Итого:        8,70", "Спасибо за покупку!"});
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    // Each indexOf must exceed the previous one, so the lines appear in the order given, all on
    // the one page.
    const qsizetype head = page.indexOf("Торговля и услуги");
    const qsizetype item = page.indexOf("Свеча накаливания");
    const qsizetype total = page.indexOf("8,70");
    const qsizetype thanks = page.indexOf("Спасибо за покупку!");
    EXPECT_GE(head, 0);
    EXPECT_GT(item, head);
    EXPECT_GT(total, item);
    EXPECT_GT(thanks, total);
}

TEST_F(PaintLines, LongTextGoesOnToFurtherPagesWithoutLosingLines) {
    QStringList lines;
    for (int i = 1; i <= 250; ++i)
        lines << QString("строка %1 конец").arg(i, 3, 10, QChar('0'));
    const QStringList pages = paint(lines);
    ASSERT_GE(pages.size(), 3);
    qsizetype previous = -1;
    int previousPage = 0;
    for (int i = 0; i < lines.size(); ++i) {
        int found = -1;
        qsizetype at = -1;
        // The search starts on the page of the previous match, just after that match, and moves to
        // later pages from their start. A line printed out of order, or lost at a page break, is
        // not found.
        for (int p = previousPage; p < pages.size() && found < 0; ++p) {
            at = pages[p].indexOf(lines[i], p == previousPage ? previous + 1 : 0);
            if (at >= 0)
                found = p;
        }
        ASSERT_GE(found, 0) << "missing or out of order: " << lines[i].toStdString();
        previousPage = found;
        previous = at;
    }
}

TEST_F(PaintLines, NothingToPrintStillMakesAPage) {
    const QStringList pages = paint({});
    // An empty list may produce one blank page or none readable as text, but the file must exist.
    EXPECT_LE(pages.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

struct UrlCase {
    const char* name;
    const char* input;
    bool localFile;
    // For a file, the path is resolved against QDir::current() before comparing.
    const char* expected; // the URL, or the file path relative to the current folder
    friend void PrintTo(const UrlCase& c, std::ostream* out) { *out << c.name; }
};

class DocumentUrls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(DocumentUrls, FileOrAddress) {
    const UrlCase& c = GetParam();
    const QUrl url = DocumentUrl(QString::fromUtf8(c.input));
    EXPECT_EQ(url.isLocalFile(), c.localFile) << url.toString().toStdString();
    if (c.localFile)
        EXPECT_EQ(url.toLocalFile(),
                  QDir::current().absoluteFilePath(QString::fromUtf8(c.expected)));
    else
        EXPECT_EQ(url.toString(), QString::fromUtf8(c.expected));
}

// DriveLetterIsNoScheme: "C:" is read as a path, not as a one-letter URL scheme. FileUrl: a file
// URL comes back as its local path.
INSTANTIATE_TEST_SUITE_P(
    Seam, DocumentUrls,
    ::testing::Values(UrlCase{"RelativeHtml", "Список товара.html", true, "Список товара.html"},
                      UrlCase{"AbsolutePath", "/tmp/Накладные.html", true, "/tmp/Накладные.html"},
                      UrlCase{"Web", "https://example.org/a?b=1", false,
                              "https://example.org/a?b=1"},
                      UrlCase{"Mail", "mailto:shop@example.org", false, "mailto:shop@example.org"},
                      UrlCase{"DriveLetterIsNoScheme", "C:/Docs/a.xlsx", true, "C:/Docs/a.xlsx"},
                      UrlCase{"FileUrl", "file:///tmp/a.html", true, "/tmp/a.html"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentUrl, ExistingFileWithAColonIsAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name holds "http:" and the file really exists, so DocumentUrl must treat it as a local
    // file, not as an address.
    const QString path = dir.filePath("http:report.html");
    WriteFile(path, "<html></html>");
    const QUrl url = DocumentUrl(path);
    ASSERT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toLocalFile(), path);
}

} // namespace
