// A detail band of 1 000 lines laid out by the report engine and saved as PDF, against
// QPdfWriter drawing the same texts at the same places directly, page after page.

#include "bench_database.h"
#include "report/render.h"
#include "report/report_layout.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

constexpr int Lines = 1000;
constexpr double RowHeight = 6;
constexpr double TitleHeight = 18;
constexpr double MmPerInch = 25.4;

struct Column {
    double left;
    double width;
    Qt::Alignment alignment;
};
// Offsets and widths are in millimetres from the left margin; the columns end at 10, 130, 150 and
// 190 mm, leaving 10 mm between quantity and price.
const Column Columns[] = {{0, 10, Qt::AlignLeft},
                          {10, 120, Qt::AlignLeft},
                          {130, 20, Qt::AlignRight},
                          {160, 30, Qt::AlignRight}};

QStringList LineTexts(int number) {
    return {QString::number(number), QStringLiteral("Фильтр масляный %1 MANN W 712/75").arg(number),
            QString::number(number % 7 + 1), QStringLiteral("%1,50").arg(number * 3)};
}

const QStringList TitleTexts = {QStringLiteral("№"), QStringLiteral("Наименование"),
                                QStringLiteral("Кол."), QStringLiteral("Цена")};

class BenchLayout : public ReportLayout {
public:
    // The title is repeated on every page, as the bare side calls title() after each newPage.
    ReportOptions options() const override {
        ReportOptions options;
        options.repeatTitle = true;
        return options;
    }
    int entryCount() const override { return Lines; }
    // Resetting the counter makes a later pass number its lines from 1 again.
    void rewind() override { counter_ = 0; }
    void title(Band& band) override {
        for (int c = 0; c < 4; ++c)
            band.text({Columns[c].left, 8, Columns[c].width, RowHeight}, TitleTexts[c],
                      style(c, true));
        // The captions sit 8 mm down an 18 mm band, so the first row starts 18 mm below the band's
        // top, as top + TitleHeight does in the bare side.
        band.setHeight(TitleHeight);
    }
    // The pre-increment numbers the entries 1 to Lines, and false ends the band after the last
    // one.
    bool nextEntry(Band& band) override {
        if (counter_ >= Lines)
            return false;
        const QStringList texts = LineTexts(++counter_);
        for (int c = 0; c < 4; ++c)
            band.text({Columns[c].left, 0, Columns[c].width, RowHeight}, texts[c], style(c, false));
        band.setHeight(RowHeight);
        return true;
    }

private:
    static TextStyle style(int column, bool bold) {
        TextStyle style;
        style.bold = bold;
        // AlignTop puts each text at the top of its 6 mm cell, as the bare side draws it.
        style.alignment = Columns[column].alignment | Qt::AlignTop;
        return style;
    }
    int counter_ = 0;
};

void BM_ReportEngine(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("engine.pdf");
    std::size_t pages = 0;
    for (auto _ : state) {
        // A new layout on each iteration starts its counter at zero.
        BenchLayout layout;
        const PreparedReport report = PrepareReport(layout);
        pages = report.pages.size();
        if (!SaveReportPdf(report, path))
            state.SkipWithError("the PDF could not be written");
    }
    // Holds the page count of the last iteration; the rate counter multiplies it by the iterations
    // and divides by the time.
    state.counters["pages"] = double(pages);
    state.counters["pages/s"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BarePdfWriter(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bare.pdf");
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(), QPageLayout::Millimeter));
        QPainter painter(&writer);
        // Dots per millimetre, for example 1200 / 25.4 ≈ 47.2 at 1200 dpi.
        const double dots = writer.logicalDpiX() / MmPerInch;
        QFont plain(QStringLiteral("Arial"));
        plain.setPointSizeF(10);
        QFont bold = plain;
        bold.setBold(true);
        const double left = 10;
        const double top = 10;
        // The 297 mm A4 height less a 10 mm margin.
        const double bottom = 287;
        auto cell = [&](int c, double y, const QString& text) {
            painter.drawText(QRectF((left + Columns[c].left) * dots, y * dots,
                                    Columns[c].width * dots, RowHeight * dots),
                             int(Columns[c].alignment | Qt::AlignTop), text);
        };
        auto title = [&] {
            painter.setFont(bold);
            for (int c = 0; c < 4; ++c)
                cell(c, top + 8, TitleTexts[c]);
            painter.setFont(plain);
            return top + TitleHeight;
        };
        // Reset on each iteration, so the counter reports one document's pages.
        pages = 1;
        double y = title();
        for (int line = 1; line <= Lines; ++line) {
            // Rows start at y = 28 and step by 6, so a page holds 43 rows (the last at 280 ends at
            // 286), and 1000 lines take 24 pages.
            if (y + RowHeight > bottom) {
                writer.newPage();
                ++pages;
                y = title();
            }
            const QStringList texts = LineTexts(line);
            for (int c = 0; c < 4; ++c)
                cell(c, y, texts[c]);
            y += RowHeight;
        }
    }
    state.counters["pages"] = double(pages);
    state.counters["pages/s"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_BarePdfWriter)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReportEngine)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    // Unless the environment chooses a platform, the offscreen one lets the benchmark run without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    // The fonts are found and loaded once per process: not by whichever side runs first.
    {
        QTemporaryDir dir;
        BenchLayout layout;
        SaveReportPdf(PrepareReport(layout), dir.filePath("warm.pdf"));
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints the engine's time against the bare writer's.
    reporter.printRatio("BM_ReportEngine", "BM_BarePdfWriter");
    benchmark::Shutdown();
    return 0;
}
