// A price list and a tag list of a large warehouse (100 000 goods of the demonstration catalogue
// in it; KORVEX_BENCH_GOODS sets the catalogue's size, kept between runs in the cache folder),
// from the click to the first page of the preview: the rows read and converted as the windows
// read them and laid out by the report engine, against the bare engine running the same
// statement plus the engine's layout of the same texts, prepared beforehand.

#include "bare_engine.h"
#include "bench_database.h"
#include "core/db/query.h"
#include "documents/list_layouts.h"
#include "documents/price_lists.h"
#include "documents/tag_sheets.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

std::unique_ptr<BenchDatabase> bench;
QString warehouse; // the one holding the most goods
int iterations = 3;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

PriceListRequest Request() {
    PriceListRequest request;
    request.selection.warehouse = warehouse;
    return request;
}

std::vector<QStringList> Entries(const std::vector<PriceListLine>& lines) {
    std::vector<QStringList> entries;
    entries.reserve(lines.size());
    for (const PriceListLine& l : lines)
        entries.push_back({l.name, l.code, l.brand, l.shelf, l.count, l.price, l.label});
    return entries;
}

void BM_PriceListOurs(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        TForm67 layout(Entries(ReadPriceList(db, Request())));
        state.counters["pages"] = double(PrepareReport(layout).pages.size());
    }
    state.counters["peakMB"] = PeakMegabytes();
}

void BM_PriceListBare(benchmark::State& state) {
    const std::vector<QStringList> entries = [] {
        Database db;
        db.connect(bench->path());
        return Entries(ReadPriceList(db, Request()));
    }();
    BareEngine engine(bench->path());
    const GoodsStatement statement = PriceListStatement(Request().selection);
    const std::string sql = NamedSql::parse(statement.sql).positional;
    for (auto _ : state) {
        state.counters["rows"] = double(engine.run(sql.c_str(), warehouse.toUpper().toStdString()));
        TForm67 layout(entries);
        benchmark::DoNotOptimize(PrepareReport(layout));
    }
}

void BM_TagListOurs(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        TForm19 layout(ReadTagList(db, Request().selection, false, false), true);
        state.counters["pages"] = double(PrepareReport(layout).pages.size());
    }
    state.counters["peakMB"] = PeakMegabytes();
}

void BM_TagListBare(benchmark::State& state) {
    const std::vector<PriceTag> tags = [] {
        Database db;
        db.connect(bench->path());
        return ReadTagList(db, Request().selection, false, false);
    }();
    BareEngine engine(bench->path());
    const GoodsStatement statement = TagListStatement(Request().selection);
    const std::string sql = NamedSql::parse(statement.sql).positional;
    for (auto _ : state) {
        state.counters["rows"] = double(engine.run(sql.c_str(), warehouse.toUpper().toStdString()));
        TForm19 layout(tags, true);
        benchmark::DoNotOptimize(PrepareReport(layout));
    }
}

} // namespace

int main(int argc, char** argv) {
    // The layouts measure texts with fonts, which need a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    const int goods = BenchDatabase::goodsToMeasure(200000);
    iterations = goods >= 500000 ? 1 : 3;
    bench = std::make_unique<BenchDatabase>(goods, false, BenchDatabase::Cached{});
    {
        Database db;
        db.connect(bench->path());
        Query q(db,
                "select first 1 ZSKLAD, count(*) from MAINLIST group by ZSKLAD order by 2 desc");
        const std::optional<Row> row = q.first();
        warehouse = row ? (*row)[0].toText() : QString();
        std::printf("%d goods; warehouse %s with %s of them\n", goods, qPrintable(warehouse),
                    row ? qPrintable((*row)[1].toText()) : "none");
    }
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("BM_PriceListBare", BM_PriceListBare)
        ->Unit(ms)
        ->Iterations(iterations);
    benchmark::RegisterBenchmark("BM_PriceListOurs", BM_PriceListOurs)
        ->Unit(ms)
        ->Iterations(iterations);
    benchmark::RegisterBenchmark("BM_TagListBare", BM_TagListBare)
        ->Unit(ms)
        ->Iterations(iterations);
    benchmark::RegisterBenchmark("BM_TagListOurs", BM_TagListOurs)
        ->Unit(ms)
        ->Iterations(iterations);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nagainst the bare statement plus the engine's layout (target <= 1.3):\n");
    reporter.printRatio("BM_PriceListOurs", "BM_PriceListBare");
    reporter.printRatio("BM_TagListOurs", "BM_TagListBare");
    std::printf("peak memory %.0f MB\n", PeakMegabytes());
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
