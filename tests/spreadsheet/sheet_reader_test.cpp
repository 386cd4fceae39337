// The reader of the imports on spreadsheets a spreadsheet program wrote (tests/fixtures, made by
// LibreOffice Calc: see tests/fixtures/README.md), on package parts written here the ways other
// programs write them, and on files that are no readable spreadsheet.
#include "spreadsheet/sheet_reader.h"
#include "spreadsheet/sheet_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// KORVEX_SOURCE_DIR is a macro giving the source tree, so the fixtures are read where they lie
// beside the tests.
QString Fixture(const QString& name) {
    return QDir(KORVEX_SOURCE_DIR).filePath("tests/fixtures/" + name);
}

// Comparing std::string makes gtest print both sides of a mismatch as readable text.
std::string Text(const QString& s) {
    return s.toStdString();
}

// Each fixture-based test runs once per format, so one fixture name is expected to exist with both
// extensions.
const char* const Formats[] = {"xlsx", "xls"};

// --- Cells as a spreadsheet program stored them --------------------------------------------------

// cell_kinds.*: column A says what the cell in B is, C holds (as text) what B must read as.
TEST(SheetReader, ReadsEveryKindOfCellAsTheSpreadsheetShowsIts) {
    for (const char* format : Formats) {
        SCOPED_TRACE(format);
        const SheetGrid grid = ReadSheetToGrid(Fixture(QStringLiteral("cell_kinds.") + format));
        // A1 to the last used cell, E25.
        EXPECT_EQ(grid.rowCount(), 25);
        EXPECT_EQ(grid.columnCount(), 5);
        EXPECT_EQ(grid.cell(24, 4), "конец");
        EXPECT_EQ(grid.cell(0, 1), "Ячейка");
        // Row 0 is the header and row 24 holds the end marker, so rows 1 to 23 each compare B with
        // the expected text in C.
        for (int row = 1; row < 24; ++row) {
            SCOPED_TRACE(Text(grid.cell(row, 0)));
            EXPECT_EQ(Text(grid.cell(row, 1)), Text(grid.cell(row, 2)));
        }
    }
}

// receipt_sheet.*: the spreadsheet receipt's 18 columns as a clerk fills them.
TEST(SheetReader, ReadsTheReceiptLayoutAlikeFromBothFormats) {
    // The same sheet saved in both formats must give identical text in every cell, so both readers
    // follow one set of conventions.
    const SheetGrid xlsx = ReadSheetToGrid(Fixture("receipt_sheet.xlsx"));
    const SheetGrid xls = ReadSheetToGrid(Fixture("receipt_sheet.xls"));
    ASSERT_EQ(xlsx.rowCount(), 10);
    ASSERT_EQ(xlsx.columnCount(), 18);
    ASSERT_EQ(xls.rowCount(), xlsx.rowCount());
    ASSERT_EQ(xls.columnCount(), xlsx.columnCount());
    for (int r = 0; r < xlsx.rowCount(); ++r)
        for (int c = 0; c < xlsx.columnCount(); ++c)
            EXPECT_EQ(Text(xls.cell(r, c)), Text(xlsx.cell(r, c))) << "row " << r << " col " << c;

    // The expected second row shows a code that keeps its leading zeros, a decimal comma, and a
    // date as dd.mm.yyyy.
    const QStringList row2 = {"00123",
                              "Фильтр масляный",
                              "W 712/75",
                              "А-1",
                              "Mann",
                              "Автодеталь",
                              "01.02.2024",
                              "3",
                              "10,5",
                              "15,75",
                              "31,5",
                              "Лей",
                              "первая строка",
                              "есть",
                              "Фильтры#Масляные",
                              "НК-1",
                              "Склад1",
                              "4006633123457"};
    for (int c = 0; c < 18; ++c)
        EXPECT_EQ(Text(xlsx.cell(1, c)), Text(row2[c])) << "column " << c;
    // A numeric code and barcode, a date typed as text, a formula's value.
    EXPECT_EQ(xlsx.cell(2, 0), "4711");
    EXPECT_EQ(xlsx.cell(2, 6), "05.02.2024");
    EXPECT_EQ(xlsx.cell(2, 10), "10");
    EXPECT_EQ(xlsx.cell(2, 17), "4711000000001");
    // A trailing space is kept as stored, and an empty cell reads as an empty string.
    EXPECT_EQ(xlsx.cell(6, 0), "a1 ");
    EXPECT_EQ(xlsx.cell(7, 7), "4");
    EXPECT_EQ(xlsx.cell(7, 10), "89,6");
    EXPECT_EQ(xlsx.cell(8, 0), "");
    EXPECT_EQ(xlsx.cell(9, 0), "ПОСЛЕ");
    // Only the first sheet: the second one's cells are not there.
    for (int r = 0; r < xlsx.rowCount(); ++r)
        EXPECT_NE(xlsx.cell(r, 0), "ZZZ");
}

// many_values.*: 1 500 rows where makers, quantities and dates repeat beside codes and prices
// that do not; every cell keeps its own value however its text is made.
TEST(SheetReader, GivesEveryCellItsOwnValueAmongManyRepeatedOnes) {
    // Makers repeat every 7 rows, and quantities every 12 rows.
    const QStringList makers = {"Bosch", "Mann", "NGK", "Febi", "Gates", "Sachs", "Филипс"};
    for (const char* format : Formats) {
        SCOPED_TRACE(format);
        const SheetGrid grid = ReadSheetToGrid(Fixture(QStringLiteral("many_values.") + format));
        ASSERT_EQ(grid.rowCount(), 1501);
        ASSERT_EQ(grid.columnCount(), 5);
        for (int i = 0; i < 1500; ++i) {
            const int row = i + 1;
            // i * 1.25 + 0.01 with two decimals, as the sheet shows it.
            const qint64 cents = qint64(i) * 125 + 1;
            const QString price =
                QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QChar('0'));
            const QStringList expected = {QStringLiteral("K%1").arg(i, 5, 10, QChar('0')),
                                          makers[i % 7], price, QString::number(i % 12 - 3),
                                          QStringLiteral("%1.%2.2024")
                                              .arg(1 + i % 28, 2, 10, QChar('0'))
                                              .arg(1 + i % 12, 2, 10, QChar('0'))};
            // ASSERT stops at the first wrong cell, so one mismatch does not flood the output
            // across 7 500 cells.
            for (int c = 0; c < 5; ++c)
                ASSERT_EQ(Text(grid.cell(row, c)), Text(expected[c]))
                    << "row " << row << " col " << c;
        }
    }
}

TEST(SheetReader, ReadsTheSupplierInvoiceLayout) {
    for (const char* format : Formats) {
        SCOPED_TRACE(format);
        // Columns are addressed by letter, and the grid is expected to end at AD, index 29.
        const SheetGrid grid = ReadSheetToGrid(Fixture(QStringLiteral("invoice_pescom.") + format));
        EXPECT_EQ(grid.cell(6, SheetColumnIndex(u"B")), "Накладная № 123 от 01.02.2024");
        EXPECT_EQ(grid.cell(9, SheetColumnIndex(u"B")), "1");
        EXPECT_EQ(grid.cell(9, SheetColumnIndex(u"AD")), "201");
        EXPECT_EQ(grid.cell(12, SheetColumnIndex(u"R")), "55123");
        EXPECT_EQ(grid.cell(12, SheetColumnIndex(u"U")), "1,5");
        EXPECT_EQ(grid.cell(14, SheetColumnIndex(u"AD")), "665");
        EXPECT_EQ(grid.columnCount(), SheetColumnIndex(u"AD") + 1);
    }
}

// --- Package parts as other programs write them --------------------------------------------------

// Writes an .xlsx package from its parts.
void WritePackage(const QString& path, const std::vector<std::pair<QString, QByteArray>>& parts) {
    // This uses minizip. APPEND_STATUS_CREATE starts a new archive, and each ASSERT returns from
    // this void helper at the first failing call.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : parts) {
        // Each part is deflated at the default level, with no extra fields and no comment.
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.toUtf8().constData(), nullptr, nullptr, 0,
                                        nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The root relationships point at book/main.xml, so the reader has to follow relationships instead
// of assuming the usual workbook path.
const QByteArray RootRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="book/main.xml"/></Relationships>)";

// A workbook in another folder than usual, a chart sheet before the worksheet, the 1904 date
// system, and a style table with a date format.
std::vector<std::pair<QString, QByteArray>> Parts(const QByteArray& sheet) {
    // The worksheet target is absolute (it starts with "/") while the styles target is relative to
    // book/. Style index 1 uses custom format 200, whose code has d, mmmm and yyyy, and index 2
    // uses built-in format 14.
    return {
        {"_rels/.rels", RootRels},
        {"book/_rels/main.xml.rels",
         R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="c1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="charts/c.xml"/>
<Relationship Id="w1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/book/sheets/data.xml"/>
<Relationship Id="s1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)"},
        {"book/main.xml",
         R"(<?xml version="1.0"?><x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<x:workbookPr date1904="1"/><x:sheets><x:sheet name="График" sheetId="2" r:id="c1"/><x:sheet name="Данные" sheetId="1" r:id="w1"/></x:sheets></x:workbook>)"},
        {"book/styles.xml",
         R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="200" formatCode="[$-419]d\ mmmm\ yyyy&quot;г.&quot;"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="200"/><xf numFmtId="14"/></cellXfs></styleSheet>)"},
        {"book/sheets/data.xml", sheet},
    };
}

TEST(SheetReader, ReadsPartsAsOtherProgramsWriteThem) {
    QTemporaryDir dir;
    const QString path = dir.filePath("other.xlsx");
    // Inline strings, cells and rows without their reference, a stored date, booleans, errors,
    // a formula's text, characters escaped as _xHHHH_, a phonetic reading left out.
    WritePackage(
        path,
        Parts(
            R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row><c t="inlineStr"><is><t>Код</t></is></c><c t="inlineStr"><is><r><t>Фильтр </t></r><r><t>масляный</t></r><rPh><t>ふ</t></rPh></is></c></row>
<row><c><v>1</v></c><c s="1"><v>0</v></c><c s="2"><v>1.5</v></c><c t="d"><v>2024-02-01T00:00:00</v></c></row>
<row r="5"><c r="B5" t="b"><v>1</v></c><c t="e"><v>#DIV/0!</v></c><c t="str"><f>A1&amp;"x"</f><v>Кодx</v></c><c t="inlineStr"><is><t>две_x000D_строки</t></is></c></row>
</sheetData><mergeCells count="1"><mergeCell ref="A1:B1"/></mergeCells></worksheet>)"));
    // Rows and cells without a reference follow the previous one. Row r="5" makes the last row
    // index 4, and its cells B, C, D and E make 5 columns.
    const SheetGrid grid = ReadSheetToGrid(path);
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(grid.cell(0, 0), "Код");
    // The phonetic run is left out, and the two rich-text runs are joined.
    EXPECT_EQ(grid.cell(0, 1), "Фильтр масляный");
    EXPECT_EQ(grid.cell(1, 0), "1");
    EXPECT_EQ(grid.cell(1, 1), "01.01.1904"); // the 1904 date system
    // Style 2 is built-in format 14, a date, but the value 1.5 has a half day, so the time is
    // shown as well.
    EXPECT_EQ(grid.cell(1, 2), "02.01.1904 12:00:00");
    EXPECT_EQ(grid.cell(1, 3), "01.02.2024");
    // The skipped rows 3 and 4 read as empty.
    EXPECT_EQ(grid.cell(2, 0), "");
    EXPECT_EQ(grid.cell(4, 1), "ИСТИНА");
    EXPECT_EQ(grid.cell(4, 2), "#DIV/0!");
    // A formula cell reads as its stored value "Кодx", not as the text of its formula.
    EXPECT_EQ(grid.cell(4, 3), "Кодx");
    // The _x000D_ escape becomes a carriage return.
    EXPECT_EQ(grid.cell(4, 4), "две\rстроки");
}

// The writer of the exports keeps its texts inline, as writers that stream do.
TEST(SheetReader, ReadsBackTheExportWritersSheet) {
    QTemporaryDir dir;
    const QString path = dir.filePath("export.xlsx");
    SheetLayout layout;
    layout.sheetName = "Список";
    layout.columns = {{"Код", 10, CellKind::Text}, {"Цена", 10, CellKind::Number}};
    // WriteSheetFile returns the number of data rows written, here 2. Reading back adds the header
    // row, giving 3 rows. The Text column keeps "007".
    ASSERT_EQ(WriteSheetFile(layout, path, std::vector<QStringList>{{"007", "12,5"}, {"A1", "3"}}),
              2);
    const SheetGrid grid = ReadSheetToGrid(path);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(0, 0), "Код");
    EXPECT_EQ(grid.cell(1, 0), "007");
    EXPECT_EQ(grid.cell(1, 1), "12,5");
    EXPECT_EQ(grid.cell(2, 1), "3");
}

// --- Files that cannot be read -------------------------------------------------------------------

struct Refusal {
    const char* name;
    // Makes the file in `dir` and returns its path.
    QString (*make)(const QTemporaryDir& dir);
    const char* says; // a part of the message
};

void PrintTo(const Refusal& r, std::ostream* out) {
    *out << r.name;
}

// The path is returned even when the file could not be opened, so a later read fails as if the
// file were missing.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return file.fileName();
}

// Returns an empty array when the file cannot be opened.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the leading fraction of the fixture, rounded: 1 000 bytes at 0.6 keeps 600. This drops the
// archive directory, which lies at the end.
QString Cut(const QTemporaryDir& dir, const QString& fixture, double part) {
    const QByteArray all = Bytes(Fixture(fixture));
    return Write(dir, "cut-" + fixture, all.left(qsizetype(std::lround(all.size() * part))));
}

// Every byte from the middle on turned over: the package directory at the end stays whole.
QString Scrambled(const QTemporaryDir& dir, const QString& fixture) {
    // Inverts the middle third: for 900 bytes, the indices from 300 to 599.
    QByteArray all = Bytes(Fixture(fixture));
    for (qsizetype i = all.size() / 3; i < all.size() * 2 / 3; ++i)
        all[i] = char(~all[i]);
    return Write(dir, "scrambled-" + fixture, all);
}

// Each case gives the fragment its message must contain: not found, empty, not an Excel table,
// damaged, or protected by a password.
const Refusal Refusals[] = {
    {"Missing", [](const QTemporaryDir& d) { return d.filePath("нет.xls"); }, "не найден"},
    {"EmptyFile", [](const QTemporaryDir& d) { return Write(d, "пусто.xlsx", {}); }, "пуст"},
    {"RenamedTextFile",
     [](const QTemporaryDir& d) {
         // Semicolon-separated text saved under an .xls name.
         return Write(d, "receipt.xls", "Код;Наименование\n00123;Фильтр\n");
     },
     "не является таблицей Excel"},
    {"RenamedPicture",
     [](const QTemporaryDir& d) {
         return Write(
             d, "photo.xlsx",
             Bytes(QDir(KORVEX_SOURCE_DIR).filePath("core/startup/resources/nophoto.jpg")));
     },
     "не является таблицей Excel"},
    {"ZipWithoutWorkbook",
     [](const QTemporaryDir& d) {
         // A zip archive with no workbook in it, saved under an .xlsx name.
         return Write(d, "arch.xlsx", Bytes(Fixture("python_zlib.zip")));
     },
     "не является таблицей Excel"},
    {"CutXlsx", [](const QTemporaryDir& d) { return Cut(d, "receipt_sheet.xlsx", 0.6); },
     "поврежден"},
    {"ScrambledXlsx", [](const QTemporaryDir& d) { return Scrambled(d, "receipt_sheet.xlsx"); },
     "поврежден"},
    {"CutXls", [](const QTemporaryDir& d) { return Cut(d, "receipt_sheet.xls", 0.5); },
     "поврежден"},
    {"PasswordXls", [](const QTemporaryDir&) { return Fixture("password.xls"); }, "паролем"},
    {"PasswordXlsx", [](const QTemporaryDir&) { return Fixture("password.xlsx"); }, "паролем"},
    {"EmptyWorkbookXlsx", [](const QTemporaryDir&) { return Fixture("empty_workbook.xlsx"); },
     "пуст"},
    {"EmptyWorkbookXls", [](const QTemporaryDir&) { return Fixture("empty_workbook.xls"); },
     "пуст"},
};

class SheetReaderRefusal : public ::testing::TestWithParam<Refusal> {};

// A read that returns fails the test. Every SheetReadError must give the expected reason and the
// file name.
TEST_P(SheetReaderRefusal, SaysWhyInsteadOfReading) {
    QTemporaryDir dir;
    const QString path = GetParam().make(dir);
    try {
        ReadSheetToGrid(path);
        FAIL() << "read without complaint";
    } catch (const SheetReadError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().says))) << Text(e.message());
        // The clerk is told which file it was.
        EXPECT_TRUE(e.message().contains(QFileInfo(path).fileName())) << Text(e.message());
    }
}

// The cases are named by their labels, so gtest reports each refusal by name.
INSTANTIATE_TEST_SUITE_P(Files, SheetReaderRefusal, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The conversions -----------------------------------------------------------------------------

TEST(SheetCellText, NumbersAsASpreadsheetHandsThemOut) {
    // The results have a decimal comma and never an exponent. The cases fit rounding to 15
    // significant digits: 0.1 + 0.2 gives "0,3", and 123456789.123456789 gives "123456789,123457".
    // Minus zero reads "0", and NaN reads as an empty cell.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {42, "42"},
        {-5, "-5"},
        {12.5, "12,5"},
        {0.1 + 0.2, "0,3"},
        {2.555, "2,555"},
        {1234567890123.0, "1234567890123"},
        {4006633123457.0, "4006633123457"},
        {0.0001, "0,0001"},
        {1e-7, "0,0000001"},
        {1e20, "100000000000000000000"},
        {123456789.123456789, "123456789,123457"},
        {std::nan(""), ""},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Text(SheetNumberText(value)), text) << value;
}

TEST(SheetCellText, FormatKindsByTheirCode) {
    // The text format "@" and bracketed colours count as numbers. Letters inside a quoted literal
    // such as " дней" are not taken as a day. The "mm" in "mm:ss" is minutes, not a month.
    const std::pair<const char*, SheetFormatKind> cases[] = {
        {"General", SheetFormatKind::Number},
        {"0.00", SheetFormatKind::Number},
        {"#,##0.00\\ [$₽-419];\\-#,##0.00\\ [$₽-419]", SheetFormatKind::Number},
        {"0%", SheetFormatKind::Number},
        {"@", SheetFormatKind::Number},
        {"[Red]0.00", SheetFormatKind::Number},
        {"0.00\" дней\"", SheetFormatKind::Number},
        {"dd.mm.yyyy", SheetFormatKind::Date},
        {"[$-419]d\\ mmmm\\ yyyy", SheetFormatKind::Date},
        {"mmm yy", SheetFormatKind::Date},
        {"DD.MM.YYYY HH:MM:SS", SheetFormatKind::DateTime},
        {"hh:mm:ss", SheetFormatKind::Time},
        {"mm:ss", SheetFormatKind::Time},
        {"[h]:mm", SheetFormatKind::Time},
        {"h:mm AM/PM", SheetFormatKind::Time},
    };
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(SheetFormatKindOf(QString::fromUtf8(code)), kind) << code;
    // Built-in numbers give the kind directly: 14 is a date, 22 a date and time, 20 a time, and 4
    // and 49 are numbers.
    EXPECT_EQ(SheetBuiltinFormatKind(14), SheetFormatKind::Date);
    EXPECT_EQ(SheetBuiltinFormatKind(22), SheetFormatKind::DateTime);
    EXPECT_EQ(SheetBuiltinFormatKind(20), SheetFormatKind::Time);
    EXPECT_EQ(SheetBuiltinFormatKind(4), SheetFormatKind::Number);
    EXPECT_EQ(SheetBuiltinFormatKind(49), SheetFormatKind::Number);
}

TEST(SheetCellText, DateSerials) {
    // 45323.99999999 rounds up to the next day. Serials 59 and 61 are consecutive days, so serial
    // 60 falls between them. In the 1904 system the serial is 1462 smaller for the same day: 45323
    // - 1462 = 43861.
    const std::tuple<double, bool, const char*> cases[] = {
        {45323, false, "01.02.2024"},
        {45323.5729166667, false, "01.02.2024 13:45:00"},
        {45323.99999999, false, "02.02.2024"}, // rounded to the second
        {0.5, false, "12:00:00"},
        {1, false, "01.01.1900"},
        {59, false, "28.02.1900"},
        {61, false, "01.03.1900"},
        {0, true, "01.01.1904"},
        {43861, true, "01.02.2024"},
    };
    for (const auto& [serial, system1904, text] : cases)
        EXPECT_EQ(Text(SheetDateText(serial, system1904)), text) << serial;
}

TEST(SheetCellText, ColumnNames) {
    // Letters are read in base 26 with A as 1, in either case, and the result is 0-based: AD is 1
    // × 26 + 4 - 1 = 29, and XFD is 24 × 676 + 6 × 26 + 4 - 1 = 16383. An empty text or any digit
    // gives -1.
    EXPECT_EQ(SheetColumnIndex(u"A"), 0);
    EXPECT_EQ(SheetColumnIndex(u"z"), 25);
    EXPECT_EQ(SheetColumnIndex(u"AD"), 29);
    EXPECT_EQ(SheetColumnIndex(u"XFD"), 16383);
    EXPECT_EQ(SheetColumnIndex(u""), -1);
    EXPECT_EQ(SheetColumnIndex(u"A1"), -1);
}

} // namespace
