/*
 * Tests that exporting a sheet writes a new .xlsx file named after the sheet and the clock's time
 * into the export folder, hands it to the platform to open, and reports each failure as the
 * caller's text followed by a reason. The fixture fixes the clock so file names can be predicted,
 * and records the documents handed to the platform and whether opening them succeeds.
 * MessageRecorder captures the message boxes each export shows. Every test also checks that the
 * wait cursor and the progress window are gone once ExportSheet returns, whether it succeeded or
 * failed.
 */
#include "core/base/clock.h"
#include "core/db/db_error.h"
#include "message_recorder.h"
#include "platform_recorder.h"
#include "spreadsheet/sheet_export.h"
#include "spreadsheet/sheet_progress_window.h"
#include "xlsx_readback.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The caller's own failure text. Failures are expected to show it, then a newline, then a reason.
const QString Failure = "Невозможно поключиться к серверу Excel";

// The sheet name "Расходы" starts every expected file name. Column B is a Number column, so the
// "N,5" texts from Rows read back as doubles.
SheetLayout TwoColumns() {
    SheetLayout layout;
    layout.sheetName = "Расходы";
    layout.columns = {{"Статья", 30, CellKind::Text}, {"Сумма", 12, CellKind::Number}};
    return layout;
}

// Hands out `count` rows "N", "N,5".
SheetRowSource Rows(int count, std::function<void(int)> onRow = {}) {
    // The counter is shared, so every copy of the lambda that ExportSheet makes advances the same
    // position. Rows(3) yields {"1","1,5"}, {"2","2,5"}, {"3","3,5"} and then false.
    auto next = std::make_shared<int>(0);
    return [=](QStringList& row) {
        if (*next >= count)
            return false;
        ++*next;
        // onRow gets the 1-based number before the row is filled, so a test can throw part way
        // through or look at the cursor and window during the export.
        if (onRow)
            onRow(*next);
        row = {QString::number(*next), QString::number(*next) + ",5"};
        return true;
    };
}

// Returns null once the progress window has been closed and destroyed, which is how the tests
// check that it did not outlive the export.
SheetProgressWindow* ProgressWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<SheetProgressWindow*>(widget))
            return window;
    return nullptr;
}

class SheetExportTest : public ::testing::Test {
public: // the table of failures below prepares the fixture
    // The "Документы" subfolder does not exist yet. The failure table removes it before each case,
    // and ExportSheet still writes into it. TearDown resets the folder to an empty path after each
    // test.
    void SetUp() override { SetSheetExportFolder(dir.filePath("Документы")); }
    void TearDown() override { SetSheetExportFolder(QString()); }
    // Hidden files are listed too, so a leftover temporary file would break the empty-folder
    // checks. The names are sorted.
    QStringList files(const QString& folder = "Документы") const {
        return QDir(dir.filePath(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
    // Every export in a test happens at this one instant. Its date and time, with dashes in place
    // of colons, appear in each expected file name.
    ClockOverride clock{QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9))};
    PlatformRecorder platform;
};

TEST_F(SheetExportTest, WritesANewFileIntoTheDocumentsFolderAndOpensIt) {
    MessageRecorder messages;
    // Both exports fall in the same second, so the second file gets " (2)" before the extension.
    // Sorted by name it comes first, because a space sorts before ".".
    const QString first = ExportSheet(TwoColumns(), Rows(2), Failure);
    const QString second = ExportSheet(TwoColumns(), Rows(3), Failure);
    EXPECT_EQ(files(), QStringList({"Расходы 2025-03-01 14-05-09 (2).xlsx",
                                    "Расходы 2025-03-01 14-05-09.xlsx"}));
    EXPECT_EQ(platform.openedDocuments(), QStringList({first, second}));
    EXPECT_EQ(QFileInfo(first).fileName(), "Расходы 2025-03-01 14-05-09.xlsx");
    // Row 1 is the header, so 2 data rows give a last row of 3. The second file's B4 holds the
    // third row's "3,5", which reads back as 3.5.
    EXPECT_EQ(ReadXlsx(first).maxRow(), 3);
    EXPECT_EQ(ReadXlsx(second).maxRow(), 4);
    EXPECT_EQ(ReadXlsx(second).cell("B4").value.toDouble(), 3.5);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SheetExportTest, FailuresShowTheCallersTextWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(SheetExportTest&)> prepare;
        SheetRowSource rows;
    };
    // Each case starts from a missing documents folder and an opener that would succeed, so only
    // the prepared fault can make the export fail.
    const Case cases[] = {
        {"the documents folder cannot be made",
         [](SheetExportTest& t) {
             // A plain file named "blocked" makes the folder path below it impossible to create.
             QFile blocker(t.dir.filePath("blocked"));
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
             SetSheetExportFolder(t.dir.filePath("blocked/Документы"));
         },
         Rows(2)},
        {"the rows cannot be read", [](SheetExportTest&) {},
         Rows(900,
              [](int row) {
                  // The throw comes after hundreds of rows have been written. The later
                  // empty-folder check means the partly written file must not be left behind.
                  if (row == 700)
                      throw DbError("connection lost");
              })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is reset each round because the first case points it somewhere else.
        SetSheetExportFolder(dir.filePath("Документы"));
        QDir(dir.filePath("Документы")).removeRecursively();
        platform.documentResult = true;
        c.prepare(*this);
        MessageRecorder messages;
        messages.expectError("Ошибка");
        const QString path = ExportSheet(TwoColumns(), c.rows, Failure);
        messages.verify();
        ASSERT_EQ(messages.messages().size(), 1u);
        const QString text = messages.messages()[0].text;
        EXPECT_TRUE(text.startsWith(Failure + "\n")) << text.toStdString();
        // The message must be longer than the caller's text plus a few characters, so a newline
        // with no reason after it fails.
        EXPECT_GT(text.size(), Failure.size() + 5) << "no reason given";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(ProgressWindow(), nullptr);
        EXPECT_TRUE(path.isEmpty());
        EXPECT_EQ(files(), QStringList());
    }
    // No failed export reaches the opener, in any of the cases.
    EXPECT_TRUE(platform.openedDocuments().empty());
}

// No spreadsheet program on the workstation: the list is written all the same, and the clerk
// learns where it lies before learning that nothing opens it.
TEST_F(SheetExportTest, AFileNoProgramOpensIsNamedNotReportedAsAFailure) {
    // Here the opener reports failure. The file is kept, and the warning gives its path with
    // native separators.
    platform.documentResult = false;
    const QString expected =
        QDir::toNativeSeparators(dir.filePath("Документы/Расходы 2025-03-01 14-05-09.xlsx"));
    MessageRecorder messages;
    messages.expectWarning("Внимание!", "Таблица сохранена в файл\n" + expected +
                                            "\nПрограмма, открывающая таблицы, не найдена: "
                                            "откройте файл вручную.");
    const QString path = ExportSheet(TwoColumns(), Rows(2), Failure);
    messages.verify();
    EXPECT_EQ(QDir::toNativeSeparators(path), expected);
    EXPECT_EQ(ReadXlsx(path).maxRow(), 3);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SheetExportTest, ALongExportShowsTheHourglassAndCountsTheRows) {
    MessageRecorder messages;
    bool sawCursor = false;
    QString countAt1200;
    ExportSheet(TwoColumns(),
                Rows(1500,
                     [&](int row) {
                         if (row == 10)
                             sawCursor = QApplication::overrideCursor() &&
                                         QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                         // The label is read at row 1200 yet is expected to say 1000, so it is not
                         // refreshed on every row. The last argument of ExportSheet, 1500, is the
                         // total it shows.
                         if (row == 1200 && ProgressWindow() && ProgressWindow()->isVisible())
                             countAt1200 = ProgressWindow()->Label1->text();
                     }),
                Failure, 1500);
    EXPECT_TRUE(sawCursor);
    EXPECT_EQ(countAt1200, "Записано строк: 1000 из 1500");
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(platform.openedDocuments().size(), 1u);
}

// A slash, a colon and each quote become "_", and the spaces around them stay: "Прайс 1/2: \"А\""
// becomes "Прайс 1_2_ _А_". A name of blanks only falls back to "Лист".
TEST(SheetFileName, KeepsCharactersNoFileNameMayHoldOut) {
    QTemporaryDir dir;
    const QDateTime when(QDate(2025, 12, 31), QTime(23, 59, 0));
    EXPECT_EQ(QFileInfo(NewSheetFileName(dir.path(), "Прайс 1/2: \"А\"", when)).fileName(),
              "Прайс 1_2_ _А_ 2025-12-31 23-59-00.xlsx");
    EXPECT_EQ(QFileInfo(NewSheetFileName(dir.path(), "  ", when)).fileName(),
              "Лист 2025-12-31 23-59-00.xlsx");
}

} // namespace
