// Fetching the whole goods list: the program's Query and QueryModel against a bare loop over
// the Firebird object API reading the same statement.

#include "bare_engine.h"
#include "bench_database.h"
#include "core/db/query.h"
#include "core/db/query_model.h"

#include <QCoreApplication>
#include <memory>

namespace {

constexpr int Goods = 100000;
const char* const Statement = "select * from MAINLIST";
// Shared by every benchmark here; main makes it before any runs and resets it before Shutdown.
std::unique_ptr<BenchDatabase> bench;

// The bare engine: every column's bytes are looked at (null flag, length or value), nothing
// is converted.
void BM_BareEngine(benchmark::State& state) {
    // The engine is opened outside the timed loop, so only running the statement is measured;
    // run's result becomes the rows counter.
    BareEngine engine(bench->path());
    for (auto _ : state)
        state.counters["rows"] = double(engine.run(Statement, {}));
}

void BM_Query(benchmark::State& state) {
    // Connecting happens once; each iteration makes a fresh Query, so opening the statement is
    // timed along with the fetch.
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        Query q(db, Statement);
        long rows = 0;
        for (q.open(); q.next();)
            ++rows;
        state.counters["rows"] = double(rows);
    }
}

void BM_QueryModelFirstScreen(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        QueryModel model(db);
        model.setSql(Statement);
        model.open();
        // At most the first 40 rows, fewer when the model holds fewer, each cell read;
        // DoNotOptimize keeps the compiler from dropping the unused values.
        for (int r = 0; r < 40 && r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
    }
}

void BM_QueryModelAll(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        QueryModel model(db);
        model.setSql(Statement);
        model.open();
        // fetchAll reads every row, so rowCount gives the whole list, comparable with the rows
        // counters of the other benchmarks.
        model.fetchAll();
        state.counters["rows"] = double(model.rowCount());
    }
}

BENCHMARK(BM_BareEngine)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Query)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QueryModelFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_QueryModelAll)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    bench = std::make_unique<BenchDatabase>(Goods);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each ratio sets the program's median against the bare loop's: above 1 is slower.
    reporter.printRatio("BM_Query", "BM_BareEngine");
    reporter.printRatio("BM_QueryModelAll", "BM_BareEngine");
    reporter.printRatio("BM_QueryModelFirstScreen", "BM_BareEngine");
    // Reset here so the database goes before benchmark::Shutdown and while the QCoreApplication
    // still exists.
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
