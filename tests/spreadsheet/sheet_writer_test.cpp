/*
 * Checks WriteSheetFile from end to end: each test writes rows through a SheetLayout into a fresh
 * temporary folder, reads the file back with ReadXlsx and compares values, cell types, styles,
 * widths and page set-up. The fixture's path() and files() share one QTemporaryDir, so files()
 * taken after a write shows exactly what the writer left in the folder. The failure tests expect
 * SheetWriteError, or the row source's own exception, and an empty folder afterwards. SheetRange
 * is checked on its own as a pure naming function.
 */
#include "spreadsheet/sheet_writer.h"
#include "xlsx_readback.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Three columns as a list export has them: a code, a price through ParseNumberText, a name.
SheetLayout SmallLayout() {
    SheetLayout layout;
    // The Cyrillic name must come back unchanged from sheets() in the first test.
    layout.sheetName = "Список товара";
    // Each column is a title, a width in characters that is checked to within one unit, and a
    // CellKind: the Number column turns text into numbers and the Text columns keep strings as
    // typed.
    layout.columns = {{"Код товара", 25, CellKind::Text},
                      {"Прод.цена", 10, CellKind::Number},
                      {"Наименование", 30, CellKind::Text}};
    return layout;
}

// Border styles in the readback's order of left, right, top and bottom; header and data cells are
// expected to have all four.
const QStringList Thin = {"thin", "thin", "thin", "thin"};

class SheetWriterTest : public ::testing::Test {
protected:
    // A name with a slash reaches into a subfolder, as the failure cases use for a folder that is
    // absent or blocked by a file.
    QString path(const QString& name = "list.xlsx") const { return dir.filePath(name); }
    // Nothing but the named files in the folder: no temporary left over.
    QStringList files() const {
        // Hidden and System widen the listing to dot-files and similar entries, so these count as
        // leftovers too.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // Each test gets a new empty folder, so files() starts from nothing.
    QTemporaryDir dir;
};

TEST_F(SheetWriterTest, WritesTheSheetAsTheExportSequenceLaysItOut) {
    const std::vector<QStringList> rows = {
        {"00715", "1 234,56 Лей", "Фильтр"}, // a code of digits keeps its zeros
        {"'W712", "4.35", ""},               // an apostrophe typed by the user stays in the text
        {"BP10"},                            // missing values are empty cells
    };
    // The return value is the number of data rows written, 3 here; maxRow 4 is those rows plus the
    // title row.
    ASSERT_EQ(WriteSheetFile(SmallLayout(), path(), rows), 3);
    EXPECT_EQ(files(), QStringList{"list.xlsx"});

    const XlsxSheet sheet = ReadXlsx(path());
    EXPECT_EQ(sheet.sheets(), QStringList{"Список товара"});
    EXPECT_EQ(sheet.maxRow(), 4);
    EXPECT_EQ(sheet.maxColumn(), 3);
    // A spreadsheet adds a few pixels of padding to the width in characters.
    EXPECT_NEAR(sheet.width("A"), 25, 1);
    EXPECT_NEAR(sheet.width("B"), 10, 1);
    EXPECT_NEAR(sheet.width("C"), 30, 1);

    const QStringList titles = {"Код товара", "Прод.цена", "Наименование"};
    for (int c = 0; c < 3; ++c) {
        // ColumnLetter maps 0, 1 and 2 to A, B and C, which gives the refs A1, B1 and C1.
        const XlsxCell& header = sheet.cell(ColumnLetter(c) + "1");
        SCOPED_TRACE(titles[c].toStdString());
        EXPECT_EQ(header.value.toString(), titles[c]);
        EXPECT_EQ(header.font, "Arial");
        EXPECT_EQ(header.size, 11);
        EXPECT_EQ(header.fill, "solid");
        EXPECT_EQ(header.fillColour, "FF00FFFF");
        EXPECT_EQ(header.align, "center");
        EXPECT_EQ(header.borders, Thin);
    }

    struct Expected {
        const char* ref;
        QString type;
        QJsonValue value;
    };
    // The price column parses "1 234,56 Лей" to 1234.56 and "4.35" to 4.35; the short third row
    // gives B4 the number 0 while C4 stays empty, so an absent Number value becomes zero and an
    // absent Text value becomes blank.
    const Expected cells[] = {
        {"A2", "s", QString("00715")}, {"B2", "n", 1234.56}, {"C2", "s", QString("Фильтр")},
        {"A3", "s", QString("'W712")}, {"B3", "n", 4.35},    {"C3", "n", QJsonValue()},
        {"A4", "s", QString("BP10")},  {"B4", "n", 0},       {"C4", "n", QJsonValue()},
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE(e.ref);
        const XlsxCell& cell = sheet.cell(e.ref);
        EXPECT_EQ(cell.value, e.value);
        // The type is compared only when there is a value, so empty cells are checked by their
        // null value alone.
        if (!e.value.isNull()) {
            EXPECT_EQ(cell.type, e.type);
        }
        EXPECT_EQ(cell.font, "Arial");
        EXPECT_EQ(cell.size, 10);
        EXPECT_EQ(cell.align, "left");
        EXPECT_EQ(cell.borders, Thin);
        // Only the header row has a solid fill.
        EXPECT_NE(cell.fill, "solid");
    }
    // @ is the spreadsheet text format, so editing A2 later keeps its leading zeros.
    EXPECT_EQ(sheet.cell("A2").format, "@"); // stays text when edited

    EXPECT_EQ(sheet.raw["orientation"].toString(), "landscape");
    EXPECT_EQ(sheet.raw["paperSize"].toInt(), 9);
    // Each margin only has to be above zero; the exact sizes are left to the writer.
    for (const QJsonValue& margin : sheet.raw["margins"].toArray())
        EXPECT_GT(margin.toDouble(), 0);
    EXPECT_EQ(sheet.raw["activeCell"].toString(), "A1");
    EXPECT_EQ(sheet.raw["selection"].toString(), "A1");
}

// Zero rows still make a file: the return value is 0, maxRow is 1 for the title row alone, and the
// page set-up is written as for a full sheet.
TEST_F(SheetWriterTest, AnEmptySourceStillGivesTheTitleRowWithBordersAndThePageSetUp) {
    ASSERT_EQ(WriteSheetFile(SmallLayout(), path(), std::vector<QStringList>{}), 0);
    const XlsxSheet sheet = ReadXlsx(path());
    EXPECT_EQ(sheet.maxRow(), 1);
    for (const char* ref : {"A1", "B1", "C1"}) {
        EXPECT_EQ(sheet.cell(ref).borders, Thin) << ref;
        EXPECT_EQ(sheet.cell(ref).fillColour, "FF00FFFF") << ref;
    }
    EXPECT_EQ(sheet.raw["orientation"].toString(), "landscape");
    EXPECT_EQ(sheet.raw["paperSize"].toInt(), 9);
}

// The entry {0, 1, text} lands in B1, so it gives the row and then the column; headerRow 1 moves
// the column titles to row 2 and the data to row 3, so maxRow is 3.
TEST_F(SheetWriterTest, ATitleAboveTheColumnTitlesMovesTheRangesDown) {
    SheetLayout layout = SmallLayout();
    layout.sheetName = "Накладные";
    layout.titles = {{0, 1, "Приходные накладные за Март 2025г."}};
    layout.headerRow = 1;
    ASSERT_EQ(WriteSheetFile(layout, path(), std::vector<QStringList>{{"7", "5", "x"}}), 1);

    const XlsxSheet sheet = ReadXlsx(path());
    EXPECT_EQ(sheet.sheets(), QStringList{"Накладные"});
    EXPECT_EQ(sheet.maxRow(), 3);
    const XlsxCell& title = sheet.cell("B1");
    EXPECT_EQ(title.value.toString(), "Приходные накладные за Март 2025г.");
    EXPECT_EQ(title.font, "Arial");
    EXPECT_EQ(title.size, 10);
    // The free title is plain size-10 text without borders, unlike the header row below it.
    EXPECT_EQ(title.borders, QStringList({"", "", "", ""}));
    EXPECT_EQ(sheet.cell("A2").value.toString(), "Код товара");
    EXPECT_EQ(sheet.cell("A2").fillColour, "FF00FFFF");
    EXPECT_EQ(sheet.cell("A2").borders, Thin);
    EXPECT_EQ(sheet.cell("A3").value.toString(), "7");
    EXPECT_EQ(sheet.cell("A3").type, "s");
    EXPECT_EQ(sheet.cell("B3").value.toDouble(), 5);
    EXPECT_EQ(sheet.cell("C3").borders, Thin);
    EXPECT_EQ(sheet.cell("C3").align, "left");
}

// All cases run in the same folder and each must leave it empty, so a case that makes a file of
// its own, as the blocker does, removes it before the check.
TEST_F(SheetWriterTest, FailuresLeaveNoFileBehind) {
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<QStringList> oneRow = {{"A", "1", "B"}};
    const Case cases[] = {
        {"a folder that does not exist",
         [&] {
             EXPECT_THROW(WriteSheetFile(SmallLayout(), path("missing/list.xlsx"), oneRow),
                          SheetWriteError);
         }},
        {"a folder where a file stands",
         [&] {
             QFile blocker(path("blocker"));
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
             blocker.close();
             EXPECT_THROW(WriteSheetFile(SmallLayout(), path("blocker/list.xlsx"), oneRow),
                          SheetWriteError);
             QFile::remove(path("blocker"));
         }},
        {"a sheet name no spreadsheet takes",
         [&] {
             SheetLayout layout = SmallLayout();
             layout.sheetName = "Список [1]";
             EXPECT_THROW(WriteSheetFile(layout, path(), oneRow), SheetWriteError);
         }},
        {"a row source that fails half-way",
         [&] {
             // This overload takes a row source in place of a vector: the source fills row and
             // returns true. On row 601 it throws, and the test expects that same
             // std::runtime_error to come through, not a SheetWriteError, with the partial file
             // gone.
             int rows = 0;
             EXPECT_THROW(WriteSheetFile(SmallLayout(), path(),
                                         [&](QStringList& row) {
                                             if (++rows > 600)
                                                 throw std::runtime_error("connection lost");
                                             row = {"A", "1", "B"};
                                             return true;
                                         }),
                          std::runtime_error);
         }},
        {"a text longer than a cell holds",
         [&] {
             // A text of 40000 characters is more than one cell holds, so the write fails rather
             // than cutting the text short.
             const std::vector<QStringList> rows = {{QString(40000, 'x'), "1", "B"}};
             EXPECT_THROW(WriteSheetFile(SmallLayout(), path(), rows), SheetWriteError);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        EXPECT_EQ(files(), QStringList());
    }
}

TEST_F(SheetWriterTest, AnUnwritableFolderIsReportedWithTheReason) {
    QDir(dir.path()).mkdir("locked");
    const QString locked = dir.filePath("locked");
    // Only read and execute are left for the owner, so nothing can be created in the folder.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // If a probe file can still be made, as it can for a user that permissions do not stop, the
    // failure cannot be shown and the test is skipped.
    if (QFile(locked + "/probe").open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running as a user that writes anywhere";
    try {
        WriteSheetFile(SmallLayout(), locked + "/list.xlsx", std::vector<QStringList>{});
        // The catch takes only SheetWriteError, so any other exception type fails the test.
        ADD_FAILURE() << "no error";
    } catch (const SheetWriteError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Write permission is given back so that the temporary folder can be deleted at the end.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The existing content must read back byte for byte, and no second file may appear.
TEST_F(SheetWriterTest, AnExistingFileIsNeverReplaced) {
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier export");
    old.close();
    EXPECT_THROW(WriteSheetFile(SmallLayout(), path(), std::vector<QStringList>{}),
                 SheetWriteError);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "earlier export");
    EXPECT_EQ(files(), QStringList{"list.xlsx"});
}

// The arguments are the zero-based first row, first column, last row and last column: (1, 0,
// 100000, 17) gives rows 2 to 100001 and columns A to R, and column 26 becomes AA.
TEST(SheetRange, NamesRangesAsTheSpreadsheetDoes) {
    EXPECT_EQ(SheetRange(0, 0, 0, 17), "A1:R1");
    EXPECT_EQ(SheetRange(1, 0, 100000, 17), "A2:R100001");
    EXPECT_EQ(SheetRange(0, 26, 0, 27), "AA1:AB1");
}

} // namespace
