// The main window's free-text search and its refresh command on 100 000 goods of the
// demonstration catalogue: the program's Query and QueryModel (with the goods grid's price
// display) against the bare Firebird object API running the same statements with the same
// parameter.

#include "bare_engine.h"
#include "bench_database.h"
#include "core/db/query.h"
#include "core/db/query_model.h"
#include "core/shop/price_display.h"

#include <QCoreApplication>
#include <memory>
#include <string>

namespace {

constexpr int Goods = 100000;

const char* const Search =
    "SELECT * FROM MAINLIST WHERE ((ZCODE CONTAINING :Name_param1) OR (ZNAME CONTAINING "
    ":Name_param1) OR (ZBRAND CONTAINING :Name_param1) OR (ZANALOGI CONTAINING :Name_param1) OR "
    "(ZAUTO CONTAINING :Name_param1) OR (ZPRIMECHANIE CONTAINING :Name_param1) OR "
    "(ZSHTRIHCODE=:Name_param1)) order by upper(ZNAME)";
// The same statement as the engine takes it: one "?" per occurrence of the parameter.
const char* const SearchPositional =
    "SELECT * FROM MAINLIST WHERE ((ZCODE CONTAINING ?) OR (ZNAME CONTAINING ?) OR (ZBRAND "
    "CONTAINING ?) OR (ZANALOGI CONTAINING ?) OR (ZAUTO CONTAINING ?) OR (ZPRIMECHANIE "
    "CONTAINING ?) OR (ZSHTRIHCODE=?)) order by upper(ZNAME)";
const char* const GroupTree =
    "select ZNAME,ZNAMEPHOTOS from MAINLIST order by upper(ZNAMEPHOTOS),upper(ZNAME)";
const char* const NameList =
    "select distinct upper(ZNAME) as ZNAME from MAINLIST order by upper(ZNAME)";

// Search texts as the main window passes them, upper-cased: a word found in a tenth of the goods,
// and a code fragment found in a few.
const char* const Broad = "ФИЛЬТР";
const char* const Narrow = "K015";

std::unique_ptr<BenchDatabase> bench;

// --- the search -------------------------------------------------------------------------------

void BM_SearchBare(benchmark::State& state, const char* text) {
    BareEngine engine(bench->path());
    for (auto _ : state)
        state.counters["rows"] = double(engine.run(SearchPositional, text));
}

void BM_SearchQuery(benchmark::State& state, const char* text) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        Query q(db, Search);
        q.setParam("Name_param1", QString::fromUtf8(text));
        long rows = 0;
        for (q.open(); q.next();)
            ++rows;
        state.counters["rows"] = double(rows);
    }
}

// What the goods grid does to show its first screen: the fill (rates, statement, first batch)
// and the text of every cell of the rows in view.
void BM_SearchGridFirstScreen(benchmark::State& state, const char* text) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        QueryModel model(db);
        InstallPriceDisplay(model, db, PriceGrid::Goods);
        model.setSql(Search);
        model.setParam("Name_param1", QString::fromUtf8(text));
        model.open();
        for (int r = 0; r < 40 && r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
    }
}

// Scrolling to the end: every row fetched into the grid.
void BM_SearchGridAll(benchmark::State& state, const char* text) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        QueryModel model(db);
        InstallPriceDisplay(model, db, PriceGrid::Goods);
        model.setSql(Search);
        model.setParam("Name_param1", QString::fromUtf8(text));
        model.open();
        model.fetchAll();
        state.counters["rows"] = double(model.rowCount());
    }
}

// --- the refresh command: group tree and goods name list ---------------------------------------

void BM_RefreshBare(benchmark::State& state, const char* sql) {
    BareEngine engine(bench->path());
    for (auto _ : state)
        state.counters["rows"] = double(engine.run(sql, {}));
}

void BM_RefreshQuery(benchmark::State& state, const char* sql) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        Query q(db, sql);
        long rows = 0;
        for (q.open(); q.next();)
            ++rows;
        state.counters["rows"] = double(rows);
    }
}

#define SEARCH(fn, iterations)                                                                     \
    BENCHMARK_CAPTURE(fn, broad, Broad)->Unit(benchmark::kMillisecond)->Iterations(iterations);    \
    BENCHMARK_CAPTURE(fn, narrow, Narrow)->Unit(benchmark::kMillisecond)->Iterations(iterations)

SEARCH(BM_SearchBare, 5);
SEARCH(BM_SearchQuery, 5);
SEARCH(BM_SearchGridFirstScreen, 5);
SEARCH(BM_SearchGridAll, 5);
BENCHMARK_CAPTURE(BM_RefreshBare, tree, GroupTree)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_RefreshQuery, tree, GroupTree)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_RefreshBare, names, NameList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_RefreshQuery, names, NameList)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    bench = std::make_unique<BenchDatabase>(Goods);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* text : {"broad", "narrow"}) {
        const std::string bare = std::string("BM_SearchBare/") + text;
        for (const char* ours :
             {"BM_SearchQuery/", "BM_SearchGridAll/", "BM_SearchGridFirstScreen/"})
            reporter.printRatio(ours + std::string(text), bare);
    }
    reporter.printRatio("BM_RefreshQuery/tree", "BM_RefreshBare/tree");
    reporter.printRatio("BM_RefreshQuery/names", "BM_RefreshBare/names");
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
