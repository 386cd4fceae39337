// The main window's search through the workstation's index on a large catalogue (100 000 goods;
// KORVEX_BENCH_GOODS=1000000 for a million, kept between runs in the cache folder), for every
// kind of text a clerk types: a common word, several words, a rare long word, one or two
// letters, a text found nowhere. Each is timed to its first screen as the window shows it now
// (the index's hits handed out as the grid reads them) and as it was shown before (the whole
// list of hits first), against a bare count(*) over every goods row; and to the whole list, which
// a sort by a column title needs.

#include "bare_engine.h"
#include "bench_database.h"
#include "core/db/query.h"
#include "core/db/query_model.h"
#include "core/shop/goods_index_lists.h"
#include "core/shop/goods_indexed_search.h"
#include "core/shop/goods_queries.h"
#include "core/shop/goods_search_index.h"
#include "core/shop/goods_search_log.h"
#include "core/shop/price_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <string>

namespace {

std::unique_ptr<BenchDatabase> bench;
QString indexFile; // the search index of the cached database, kept beside it
int iterations = 5;

struct SearchText {
    const char* name;
    const char* text;
};
const SearchText Searches[] = {
    {"common", "фильтр"}, {"words", "octavia a5"}, {"shelf", "полка а"}, {"rare", "применимость"},
    {"letter", "а"},      {"latin", "k"},          {"two", "ab"},        {"nowhere", "ъъ"},
    {"nowhere3", "жжжщ"},
};

void BM_CountBare(benchmark::State& state) {
    BareEngine engine(bench->path());
    for (auto _ : state)
        engine.run("select count(*) from MAINLIST", {});
}

// The grid's first screen: the statement opened, its first batch fetched, every cell of the rows
// in view drawn.
int OpenFirstScreen(Database& db, const GoodsStatement& statement) {
    QueryModel model(db);
    InstallPriceDisplay(model, db, PriceGrid::Goods);
    SetGoodsStatement(model, statement);
    model.open();
    for (int r = 0; r < 40 && r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c)));
    return model.rowCount();
}

// As the window shows it now: hits handed out as the grid reads them.
void BM_FirstScreen(benchmark::State& state, const char* text) {
    Database db;
    db.connect(bench->path());
    std::unique_ptr<GoodsSearchIndex> index = GoodsSearchIndex::open(indexFile);
    for (auto _ : state) {
        const std::optional<GoodsStatement> found =
            StreamedSearchStatement(db, *index, QString::fromUtf8(text));
        state.counters["shown"] = found ? OpenFirstScreen(db, *found) : -1;
    }
}

// As it was shown before: the whole list of hits first.
void BM_FirstScreenWholeList(benchmark::State& state, const char* text) {
    Database db;
    db.connect(bench->path());
    std::unique_ptr<GoodsSearchIndex> index = GoodsSearchIndex::open(indexFile);
    for (auto _ : state) {
        const std::optional<GoodsStatement> found =
            IndexedSearchStatement(db, *index, QString::fromUtf8(text));
        state.counters["hits"] = found ? double(found->ids->size()) : -1;
        state.counters["shown"] = found ? OpenFirstScreen(db, *found) : -1;
    }
}

void Register() {
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("BM_CountBare", BM_CountBare)->Unit(ms)->Iterations(iterations);
    for (const SearchText& s : Searches) {
        const std::string name = std::string("/") + s.name;
        benchmark::RegisterBenchmark(("BM_FirstScreen" + name).c_str(), BM_FirstScreen, s.text)
            ->Unit(ms)
            ->Iterations(iterations * 3);
        benchmark::RegisterBenchmark(("BM_FirstScreenWholeList" + name).c_str(),
                                     BM_FirstScreenWholeList, s.text)
            ->Unit(ms)
            ->Iterations(iterations);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    const int goods = BenchDatabase::goodsToMeasure(100000);
    iterations = goods >= 500000 ? 2 : 4;
    bench = std::make_unique<BenchDatabase>(goods, false, BenchDatabase::Cached{});
    {
        Database db;
        db.connect(bench->path());
        indexFile = CachedSearchIndex(db, bench->path());
        std::printf("%d goods\n", goods);
    }
    Register();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nthe first screen now against the whole list first (below 1: faster):\n");
    for (const SearchText& s : Searches)
        reporter.printRatio(std::string("BM_FirstScreen/") + s.name,
                            std::string("BM_FirstScreenWholeList/") + s.name);
    std::printf("\nagainst a bare count(*) over every goods row:\n");
    for (const SearchText& s : Searches)
        reporter.printRatio(std::string("BM_FirstScreen/") + s.name, "BM_CountBare");
    std::printf("\nthe first screen, milliseconds (target 50):\n");
    for (const SearchText& s : Searches)
        std::printf("  %-10s %8.1f\n", s.name,
                    reporter.seconds(std::string("BM_FirstScreen/") + s.name) * 1000);
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
