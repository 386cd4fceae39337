// The goods list written as an .xlsx file: the program's writer (from rows in memory, and from
// the database as the menu command runs it) against libxlsxwriter writing the same cells with the
// same formats directly, every text already in UTF-8 and every number already a double.

#include "bench_database.h"
#include "core/base/number_text.h"
#include "core/db/database.h"
#include "core/windows/goods_sheet.h"
#include "spreadsheet/sheet_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>
#include <xlsxwriter.h>
#ifdef __linux__
#include <sys/resource.h>
#endif

namespace {

// Size of the catalogue the bench database is made with; `rows` and `bareRows` each end up holding
// one entry per goods line read back from it.
constexpr int Goods = 100000;
std::unique_ptr<BenchDatabase> bench;
// The goods list as the program's writer takes it, one QStringList per line, filled in main only
// after the database export has run.
std::vector<QStringList> rows;

// One cell made ready for libxlsxwriter before the clock runs: `text` holds the UTF-8 bytes of a
// text column, `number` the parsed value of a number column, and `isNumber` picks which of the two
// is written.
struct BareCell {
    QByteArray text;
    double number = 0;
    bool isNumber = false;
};
// Parallel to `rows`, line for line, but each line has exactly as many cells as the layout has
// columns, padded with empty text where the read row is shorter.
std::vector<std::vector<BareCell>> bareRows;

// Peak resident memory of the process so far, in MB (0 where it cannot be asked).
double PeakMegabytes() {
#ifdef __linux__
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, hence the division by 1024; the value is the process's
    // peak so far, so a benchmark run later can never report less than an earlier one.
    return double(usage.ru_maxrss) / 1024.0;
#else
    return 0;
#endif
}

// The baseline writer: the workbook and both formats are made anew in each iteration, so the
// book's setup is timed just as it is inside WriteSheetFile.
void BM_BareXlsxWriter(benchmark::State& state) {
    const SheetLayout layout = GoodsSheetLayout();
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("bare.xlsx"));
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In libxlsxwriter's constant-memory mode each row is written out as soon as a later row
        // starts, so rows must go in increasing order (titles in row 0, then the goods), and
        // strings are kept inline rather than shared.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(path.constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Список товара");
        lxw_format* header = workbook_add_format(book);
        format_set_font_name(header, "Arial");
        format_set_font_size(header, 11);
        format_set_align(header, LXW_ALIGN_CENTER);
        format_set_pattern(header, LXW_PATTERN_SOLID);
        format_set_bg_color(header, 0x00FFFF);
        format_set_border(header, LXW_BORDER_THIN);
        lxw_format* cell = workbook_add_format(book);
        format_set_font_name(cell, "Arial");
        format_set_font_size(cell, 10);
        format_set_align(cell, LXW_ALIGN_LEFT);
        format_set_border(cell, LXW_BORDER_THIN);
        // Widths and titles come from GoodsSheetLayout, the same layout WriteSheetFile is given,
        // so both files get the same columns.
        for (size_t c = 0; c < layout.columns.size(); ++c) {
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), layout.columns[c].width,
                                 nullptr);
            worksheet_write_string(sheet, 0, lxw_col_t(c),
                                   layout.columns[c].title.toUtf8().constData(), header);
        }
        worksheet_set_paper(sheet, 9);
        worksheet_set_landscape(sheet);
        // Line r of bareRows lands in sheet row r + 1 because row 0 holds the titles; the first
        // goods line goes to row 1.
        for (size_t r = 0; r < bareRows.size(); ++r)
            for (size_t c = 0; c < bareRows[r].size(); ++c) {
                const BareCell& value = bareRows[r][c];
                if (value.isNumber)
                    worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), value.number,
                                           cell);
                else if (value.text.isEmpty())
                    worksheet_write_blank(sheet, lxw_row_t(r + 1), lxw_col_t(c), cell);
                else
                    worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                           value.text.constData(), cell);
            }
        // The file is only complete once the book is closed; removing it each time means every
        // iteration writes a new file rather than overwriting one.
        workbook_close(book);
        QFile::remove(QString::fromLocal8Bit(path));
    }
    state.counters["rows"] = double(bareRows.size());
    state.counters["peakMB"] = PeakMegabytes();
}

void BM_WriteSheetFile(benchmark::State& state) {
    const SheetLayout layout = GoodsSheetLayout();
    QTemporaryDir dir;
    const QString path = dir.filePath("ours.xlsx");
    int written = 0;
    for (auto _ : state) {
        // WriteSheetFile returns the count of rows it wrote, kept for the counter after the loop.
        written = WriteSheetFile(layout, path, rows);
        QFile::remove(path);
    }
    state.counters["rows"] = double(written);
    state.counters["peakMB"] = PeakMegabytes();
}

// The menu command's path: the writer gets a callback that fills one row per call from
// GoodsSheetRows instead of a prepared list, so reading the database is inside the timed loop.
void BM_GoodsExportFromDatabase(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    const SheetLayout layout = GoodsSheetLayout();
    QTemporaryDir dir;
    const QString path = dir.filePath("goods.xlsx");
    int written = 0;
    for (auto _ : state) {
        // A fresh GoodsSheetRows each iteration, so every write starts again from the first goods
        // line.
        GoodsSheetRows goods(db);
        written =
            WriteSheetFile(layout, path, [&goods](QStringList& row) { return goods.next(row); });
        QFile::remove(path);
    }
    state.counters["rows"] = double(written);
    state.counters["peakMB"] = PeakMegabytes();
}

// The database export first: its peak is not yet raised by the rows held for the others.
BENCHMARK(BM_GoodsExportFromDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);
// These two run only in main's second RunSpecifiedBenchmarks call, after `rows` and `bareRows`
// have been filled.
BENCHMARK(BM_BareXlsxWriter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteSheetFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    bench = std::make_unique<BenchDatabase>(Goods);
    RatioReporter reporter;
    // The rows are read only when a benchmark other than the database one runs; that one is
    // started on its own first so that its peak memory is its own.
    benchmark::RunSpecifiedBenchmarks(&reporter, "BM_GoodsExportFromDatabase");
    {
        Database db;
        db.connect(bench->path());
        GoodsSheetRows goods(db);
        const SheetLayout layout = GoodsSheetLayout();
        for (QStringList row; goods.next(row);) {
            std::vector<BareCell> cells;
            for (size_t c = 0; c < layout.columns.size(); ++c) {
                BareCell cell;
                // A row shorter than the layout gives empty text for its missing columns.
                const QString text = int(c) < row.size() ? row[int(c)] : QString();
                // The layout's column kind decides whether the bare writer gets a number or text,
                // so it puts numbers where the program's writer does.
                cell.isNumber = layout.columns[c].kind == CellKind::Number;
                if (cell.isNumber)
                    cell.number = ParseNumberText(text).toDouble();
                else
                    cell.text = text.toUtf8();
                cells.push_back(std::move(cell));
            }
            bareRows.push_back(std::move(cells));
            // The row's texts are kept as read, unpadded, for WriteSheetFile.
            rows.push_back(row);
        }
    }
    // The filter regex runs only the two in-memory writers; the database export already has its
    // result in the reporter.
    benchmark::RunSpecifiedBenchmarks(&reporter, "BM_BareXlsxWriter|BM_WriteSheetFile");
    // Both ratios are taken against the bare writer, whose result comes from the second run, while
    // the database export's comes from the first.
    reporter.printRatio("BM_WriteSheetFile", "BM_BareXlsxWriter");
    reporter.printRatio("BM_GoodsExportFromDatabase", "BM_BareXlsxWriter");
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
