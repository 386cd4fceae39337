// The workstation's search index catching up with 50 000 goods changed by other workstations
// (100 000 goods of the catalogue; KORVEX_BENCH_GOODS=1000000 for the million): the whole
// catch-up on a connection of its own, against the bare engine reading the changed rows alone
// (the least any catch-up must do); and what of it the window's thread does at a start, which
// must stay far under the 2 s a start may take.
//
// The changes are made once on a copy of the cached database (the cache stays as it was), after
// the index was built; every repetition catches up a fresh copy of that index.

#include "bare_engine.h"
#include "bench_database.h"
#include "core/db/query.h"
#include "core/shop/goods_search_index.h"
#include "core/shop/goods_search_log.h"
#include "core/shop/goods_search_service.h"
#include "goods_changes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int Changed = 50000;

QString database;       // the copy of the cached database the goods are changed in
qint64 changedFrom = 0; // the oldest transaction running when the index was built
QString pristine;       // the index as it was before the changes
QString working;        // the copy each repetition catches up

double CpuSeconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

void FreshIndex() {
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(working + QLatin1String(suffix));
    if (!QFile::copy(pristine, working))
        throw std::runtime_error("cannot copy the index");
}

// The whole catch-up, as the background thread runs it.
void BM_CatchUp(benchmark::State& state) {
    Database db;
    db.connect(database);
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshIndex();
        std::unique_ptr<GoodsSearchIndex> index = GoodsSearchIndex::open(working);
        state.ResumeTiming();
        const double before = CpuSeconds();
        const GoodsSearchIndex::CatchUp result = index->catchUp(db, GoodsSearchIndex::CatchUpLimit);
        cpu += CpuSeconds() - before;
        if (result != GoodsSearchIndex::CatchUp::Done)
            state.SkipWithError("the catch-up did not end");
    }
    state.counters["cpu_s"] = cpu / double(state.iterations());
    state.counters["cpu_us_per_row"] = cpu * 1e6 / double(state.iterations()) / Changed;
}

// The bare engine reading the changed goods' searched texts: the log's goods each once, their
// rows by the primary key.
void BM_ReadChangedBare(benchmark::State& state) {
    BareEngine engine(database);
    const std::string sql =
        "select l.ID, m.ID, upper(coalesce(m.ZCODE, '') || ascii_char(31) || coalesce(m.ZNAME, "
        "'') || ascii_char(31) || coalesce(m.ZBRAND, '') || ascii_char(31) || "
        "coalesce(m.ZANALOGI, '') || ascii_char(31) || coalesce(m.ZAUTO, '') || ascii_char(31) || "
        "coalesce(m.ZPRIMECHANIE, '')), trim(trailing from upper(m.ZNAME)), trim(trailing from "
        "m.ZSHTRIHCODE) from (select distinct ID from MAINLIST_SEARCH_LOG where TX >= " +
        std::to_string(changedFrom) + ") l left join MAINLIST m on m.ID = l.ID";
    for (auto _ : state)
        state.counters["rows"] = double(engine.run(sql.c_str(), {}));
}

// The window's part of a start after the changes: the service attached and told to prepare
// (the catch-up itself then runs in the background, waited for outside the timing).
void BM_StartWindowPart(benchmark::State& state) {
    Database db;
    db.connect(database);
    for (auto _ : state) {
        state.PauseTiming();
        FreshIndex();
        GoodsSearchService service;
        state.ResumeTiming();
        service.attach(db, working, QStringLiteral("SYSDBA"), QStringLiteral("tallowbox"));
        service.prepare();
        const bool caughtUpMeanwhile = service.ready() != nullptr;
        state.PauseTiming();
        service.waitForBackground();
        if (caughtUpMeanwhile || !service.ready() || service.building())
            state.SkipWithError("not caught up in the background");
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    const int goods = BenchDatabase::goodsToMeasure(100000);
    QTemporaryDir work;
    const QDir folder(work.path());
    pristine = folder.filePath(QStringLiteral("catch-up-before.index"));
    working = folder.filePath(QStringLiteral("catch-up.index"));
    QString cachedIndex;
    {
        const BenchDatabase cached(goods, false, BenchDatabase::Cached{});
        {
            // Built once beside the cached database and kept: at a million goods a build takes
            // minutes.
            Database db;
            db.connect(cached.path());
            cachedIndex = CachedSearchIndex(db, cached.path());
        }
        database = work.filePath(QStringLiteral("Korvex5.fdb"));
        if (!QFile::copy(cached.path(), database))
            throw std::runtime_error("cannot copy the cached database");
    }
    {
        Database db;
        db.connect(database);
        EnsureGoodsSearchLog(db);
        QElapsedTimer clock;
        clock.start();
        // The index kept beside the cached database (bench_goods_lists builds it) when it can be
        // brought up to date, else one built now: the changes below are then the only ones the
        // log holds for it.
        bool ready = false;
        if (QFile::exists(cachedIndex) && QFile::copy(cachedIndex, pristine)) {
            std::unique_ptr<GoodsSearchIndex> index = GoodsSearchIndex::open(pristine);
            ready = index && index->catchUp(db);
        }
        if (!ready) {
            QFile::remove(pristine);
            if (!GoodsSearchIndex::build(db, pristine))
                throw std::runtime_error("cannot build the index");
        }
        for (const char* suffix : {"-wal", "-shm"})
            QFile::remove(pristine + QLatin1String(suffix));
        changedFrom = ReadSearchLogMark(db).oldestActive;
        std::printf("%d goods; search index %s in %.1f s\n", goods,
                    ready ? "copied and brought up to date" : "built",
                    double(clock.elapsed()) / 1000);
        clock.restart();
        ChangeGoodsAsOtherWorkstations(db, Changed);
        std::printf("%d goods changed in %.1f s\n", Changed, double(clock.elapsed()) / 1000);
    }
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("BM_ReadChangedBare", BM_ReadChangedBare)->Unit(ms)->Iterations(1);
    benchmark::RegisterBenchmark("BM_CatchUp", BM_CatchUp)->Unit(ms)->Iterations(1);
    benchmark::RegisterBenchmark("BM_StartWindowPart", BM_StartWindowPart)->Unit(ms)->Iterations(1);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nthe catch-up against the bare engine reading the changed rows:\n");
    reporter.printRatio("BM_CatchUp", "BM_ReadChangedBare");
    std::printf("the window's part of a start against the whole catch-up:\n");
    reporter.printRatio("BM_StartWindowPart", "BM_CatchUp");
    return 0;
}
