// The main window's lists on a large catalogue (100 000 goods; KORVEX_BENCH_GOODS=1000000 for a
// million, kept between runs in the cache folder): the group tree, the goods names, the
// goods-name list and the search (a common word, a rare code, a barcode, a substring), each as
// the program reads them now and as the statements they replace run on the bare engine, and
// against a bare count(*) over every goods row. Then what the clerk's clicks read: the tree's
// groups at start, a subgroup opened, the goods of the tree's largest name (sorted by shelf by
// their IDs), a search result sorted by a column title, and the analogues of a goods row; and a
// click on a name held by as many goods as the busiest name of a shop's million (see
// CrowdedShare), with the largest engine sort file seen while it runs. The
// replaced statements of the clicks sort whole rows through hundreds of megabytes of temporary
// files: they run only up to 200 000 goods, as the other replaced statements.

#include "bare_engine.h"
#include "bench_database.h"
#include "core/db/query.h"
#include "core/db/query_model.h"
#include "core/db/transaction.h"
#include "core/shop/goods_index_lists.h"
#include "core/shop/goods_indexed_search.h"
#include "core/shop/goods_queries.h"
#include "core/shop/goods_search_index.h"
#include "core/shop/goods_search_log.h"
#include "core/shop/goods_tree.h"
#include "core/shop/price_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

std::unique_ptr<BenchDatabase> bench;
int goods = 0;
int iterations = 3;

// The search texts as the clerk types them, and as the statement takes them (upper-cased).
struct SearchText {
    std::string name;
    QString text;
};
std::vector<SearchText> searches;
QString indexFile; // the search index of the cached database, kept beside it
const QString NameTyped = QStringLiteral("фильтр");
QString treeName;     // the name of the most goods among a sample of names
QString analogueCode; // a goods row that has analogues: its code and name
QString analogueName;
// Titles clicked after the search: "Артикул" and "Наименование" (keys in the search index), and
// "Прод.цена" (keys in the database only).
const char* const TitleSortColumns[] = {"ZCODE", "ZNAME", "ZPRODCENA"};

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The statement as the bare engine takes it: every named parameter a "?".
std::string Positional(const QString& sql) {
    return NamedSql::parse(sql).positional;
}

void BM_CountBare(benchmark::State& state) {
    BareEngine engine(bench->path());
    for (auto _ : state)
        engine.run("select count(*) from MAINLIST", {});
}

// --- group tree and goods names ----------------------------------------------------------------

void BM_TreePart(benchmark::State& state) {
    BareEngine engine(bench->path());
    for (auto _ : state)
        state.counters["rows"] = double(engine.run(GroupTreeSql.toUtf8().constData(), {}));
}

void BM_TreeOurs(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        const std::vector<GoodsTreeNode> tree = BuildGoodsTree(ReadGroupTreeRows(db));
        state.counters["groups"] = double(tree.size());
    }
    state.counters["peakMB"] = PeakMegabytes();
}

void BM_NamesPart(benchmark::State& state) {
    BareEngine engine(bench->path());
    for (auto _ : state)
        state.counters["rows"] = double(engine.run(GoodsNamesSql.toUtf8().constData(), {}));
}

void BM_NamesOurs(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state)
        state.counters["rows"] = double(ReadGoodsNames(db).size());
}

// --- the goods-name list -----------------------------------------------------------------------

void BM_NameListPart(benchmark::State& state) {
    BareEngine engine(bench->path());
    const GoodsStatement part = NameListStatement(NameTyped, AllWarehouses);
    const std::string sql = Positional(part.sql);
    for (auto _ : state)
        state.counters["rows"] = double(engine.run(sql.c_str(), NameTyped.toStdString()));
}

// The grid's model on the statement, opened: its first batch fetched.
void OpenGoodsGrid(QueryModel& model, Database& db, const GoodsStatement& statement) {
    InstallPriceDisplay(model, db, PriceGrid::Goods);
    SetGoodsStatement(model, statement);
    model.open();
}

// The grid's first screen: the statement opened and its first batch fetched.
void OpenFirstScreen(Database& db, const GoodsStatement& statement) {
    QueryModel model(db);
    OpenGoodsGrid(model, db, statement);
    for (int r = 0; r < 40 && r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c)));
}

void BM_NameListFirstScreen(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state)
        OpenFirstScreen(db, IndexedNameListStatement(NameTyped, AllWarehouses));
}

void BM_NameListAll(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    const GoodsStatement fast = IndexedNameListStatement(NameTyped, AllWarehouses);
    for (auto _ : state) {
        Query q(db, fast.sql);
        q.setParams(fast.params);
        long rows = 0;
        for (q.open(); q.next();)
            ++rows;
        state.counters["rows"] = double(rows);
    }
}

// --- the search --------------------------------------------------------------------------------

void BM_SearchPart(benchmark::State& state, size_t which) {
    BareEngine engine(bench->path());
    const QString text = searches[which].text.toUpper();
    const std::string sql = Positional(SearchStatement(text).sql);
    for (auto _ : state)
        state.counters["rows"] = double(engine.run(sql.c_str(), text.toStdString()));
}

// What the clerk sees first: a barcode or code through its index.
void BM_SearchExact(benchmark::State& state, size_t which) {
    Database db;
    db.connect(bench->path());
    const GoodsStatement exact = ExactSearchStatement(searches[which].text);
    for (auto _ : state) {
        Query q(db, exact.sql);
        q.setParams(exact.params);
        state.counters["rows"] = double(q.fetchAll().size());
    }
}

// What the main window runs after the exact hits: the search itself when there were some, else
// the walk of the name index in order; the first screen of it.
void BM_SearchFirstScreen(benchmark::State& state, size_t which) {
    Database db;
    db.connect(bench->path());
    const QString text = searches[which].text;
    const GoodsStatement exact = ExactSearchStatement(text);
    for (auto _ : state) {
        Query q(db, exact.sql);
        q.setParams(exact.params);
        const bool hits = q.first().has_value();
        OpenFirstScreen(db, hits ? SearchStatement(text) : FirstScreenSearchStatement(text));
    }
}

// The search as the main window runs it with the workstation's index ready: the index brought
// up to date, the goods it names read, the first screen shown.
void BM_SearchIndexed(benchmark::State& state, size_t which) {
    Database db;
    db.connect(bench->path());
    std::unique_ptr<GoodsSearchIndex> index = GoodsSearchIndex::open(indexFile);
    const QString text = searches[which].text;
    for (auto _ : state) {
        if (!index->catchUp(db))
            state.SkipWithError("the index is stale");
        const std::optional<GoodsStatement> indexed = IndexedSearchStatement(db, *index, text);
        state.counters["indexed"] = indexed ? 1 : 0;
        state.counters["rows"] = indexed ? double(indexed->ids->size()) : -1;
        OpenFirstScreen(db, indexed ? *indexed : FirstScreenSearchStatement(text));
    }
}

// --- what the clerk's clicks read ---------------------------------------------------------------

// The tree as the start shows it: groups and subgroups, the names of each read when opened.
void BM_TreeGroupsOurs(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        const std::vector<GoodsTreeNode> tree = BuildGoodsTree(ReadGroupTreeRowsLater(db));
        state.counters["groups"] = double(tree.size());
    }
    state.counters["peakMB"] = PeakMegabytes();
}

// A subgroup opened: the one the largest name is in.
void BM_TreeOpenSubgroup(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    Query group(db, "select first 1 ZNAMEPHOTOS from MAINLIST where upper(ZNAME) = :Name_param1");
    group.setParam("Name_param1", treeName.toUpper());
    const std::optional<Row> row = group.first();
    GoodsTreeRow later{{}, row ? (*row)[0].toText() : QString(), true, !row || (*row)[0].isNull()};
    for (auto _ : state)
        state.counters["names"] = double(ReadSubgroupNames(db, {later}).size());
}

// The first part of the name list, as the start reads it.
void BM_NamesFirstPart(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state)
        state.counters["rows"] = double(ReadGoodsNamesPart(db, nullptr, 400).size());
}

void BM_TreeClickPart(benchmark::State& state) {
    BareEngine engine(bench->path());
    const GoodsStatement part = TreeNameStatement(treeName, AllWarehouses);
    const std::string sql = Positional(part.sql);
    for (auto _ : state)
        state.counters["rows"] =
            double(engine.run(sql.c_str(), part.params.front().second.toText().toStdString()));
}

// A click on the largest name: its IDs and shelves sorted here, the first screen read by ID.
void BM_TreeClickOurs(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        const std::optional<GoodsStatement> sorted =
            SortedIdListStatement(db, TreeNameStatement(treeName, AllWarehouses));
        state.counters["rows"] = sorted ? double(sorted->ids->size()) : -1;
        OpenFirstScreen(db, *sorted);
    }
    state.counters["peakMB"] = PeakMegabytes();
}

// The common word's search result (through the workstation's index) sorted by "Артикул".
void BM_TitleSortPart(benchmark::State& state) {
    BareEngine engine(bench->path());
    const QString text = NameTyped.toUpper();
    const std::string sql =
        Positional(IdsSql(SortedSql(SearchStatement(text).sql, QStringLiteral("ZCODE")).value()));
    for (auto _ : state)
        state.counters["rows"] = double(engine.run(sql.c_str(), text.toStdString()));
}

// The largest engine sort file seen while it lives, looked at every two milliseconds. The
// embedded engine unlinks its sort files as it makes them, so they are found among this
// process's open files ("/tmp/fb_sort_XXXXXX (deleted)").
class SortFileWatch {
public:
    SortFileWatch() : thread_([this] { watch(); }) {}
    ~SortFileWatch() { stop(); }
    // In megabytes.
    double stop() {
        if (thread_.joinable()) {
            running_ = false;
            thread_.join();
        }
        return double(largest_) / 1048576.0;
    }

private:
    void watch() {
        while (running_) {
            for (const QFileInfo& fd :
                 QDir(QStringLiteral("/proc/self/fd"))
                     .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                struct stat file {};
                if (fd.symLinkTarget().contains(QLatin1String("fb_sort_")) &&
                    ::stat(fd.filePath().toLocal8Bit().constData(), &file) == 0)
                    largest_ = std::max<qint64>(largest_, qint64(file.st_size));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::atomic<bool> running_{true};
    qint64 largest_ = 0;
    std::thread thread_;
};

// A click on a column title after the common word's search (through the workstation's index):
// the rest of the hits read from the index (the grid holds only the first screen's), the IDs
// sorted by the column's keys (from the index for the searched texts, from the database for
// prices), the first screen read by ID.
// The common word's search through the workstation's index, caught up with the database, for
// the title sorts.
struct WordSearch {
    explicit WordSearch(benchmark::State& state) : state(state) {
        db.connect(bench->path());
        index = GoodsSearchIndex::open(indexFile);
        if (!index->catchUp(db))
            state.SkipWithError("the index is stale");
    }
    // The search's first hits, as the window has them before the click; nothing (the benchmark
    // ended) when the index does not narrow it.
    std::optional<GoodsStatement> search() {
        std::optional<GoodsStatement> found = StreamedSearchStatement(db, *index, NameTyped);
        if (!found)
            state.SkipWithError("the index does not narrow the search");
        return found;
    }
    benchmark::State& state;
    Database db;
    std::unique_ptr<GoodsSearchIndex> index;
};

void BM_TitleSortOurs(benchmark::State& state, const char* column) {
    WordSearch word(state);
    Database& db = word.db;
    SortFileWatch sortFiles;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<GoodsStatement> found = word.search();
        if (!found)
            break;
        auto ids = std::const_pointer_cast<std::vector<qint64>>(found->ids);
        found->moreIds(); // the first screen's hits, read by the search
        const QString sql = SortedSql(found->sortSql, QString::fromLatin1(column)).value();
        state.ResumeTiming();
        while (found->moreIds()) {
        }
        const SortedGoodsIds sorted = SortGoodsIds(db, *ids, sql, word.index.get()).value();
        found->ids = sorted.ids;
        found->moreIds = sorted.more;
        state.counters["rows"] = double(found->ids->size());
        OpenFirstScreen(db, *found);
    }
    state.counters["sortMB"] = sortFiles.stop();
    state.counters["peakMB"] = PeakMegabytes();
}

// The rest of the "фильтр" result sorted by "Прод.цена", as the grid asks for it when the clerk
// scrolls past the first part the click showed: every hit's price read from the database, the
// whole sorted, the rest put after the first part.
void BM_TitleSortRest(benchmark::State& state) {
    WordSearch word(state);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<GoodsStatement> found = word.search();
        if (!found)
            break;
        while (found->moreIds()) {
        }
        const SortedGoodsIds sorted =
            SortGoodsIds(word.db, *found->ids, SortedSql(found->sortSql, "ZPRODCENA").value(),
                         word.index.get())
                .value();
        if (!sorted.more) {
            state.SkipWithError("the sort gave its whole list at once");
            break;
        }
        state.ResumeTiming();
        sorted.more();
        state.counters["rows"] = double(sorted.ids->size());
    }
}

// A click on a goods row: its analogues read whole.
void BM_AnaloguesClick(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    const GoodsStatement analogues = AnaloguesStatement(analogueCode, analogueName);
    for (auto _ : state) {
        Query q(db, analogues.sql);
        q.setParams(analogues.params);
        state.counters["rows"] = double(q.fetchAll().size());
    }
}

// --- a name held by many goods -----------------------------------------------------------------

// A shop's busiest name holds about 23 700 goods of a million; the generated catalogue's largest
// holds some hundreds, so a copy of it, kept beside it in the cache, gives one name (and its
// group) to every 42nd goods row: as many in proportion on a smaller catalogue.
constexpr int CrowdedShare = 42;
std::unique_ptr<BenchDatabase> crowded;
QString crowdedName;

// The name and group of the first goods row go to every CrowdedShare-th row.
void GiveOneNameToMany(const QString& path) {
    Database db;
    db.connect(path);
    Transaction tx(db, TxKind::Write);
    Query update(db,
                 "update MAINLIST set ZNAME = (select first 1 ZNAME from MAINLIST order by ID), "
                 "ZNAMEPHOTOS = (select first 1 ZNAMEPHOTOS from MAINLIST order by ID) "
                 "where mod(ID, :Name_param1) = 0");
    update.setParam("Name_param1", CrowdedShare);
    update.execute(&tx);
    tx.commit();
}

// The click as the main window runs it: the name's IDs and shelves read and sorted here, the
// first screen read by ID.
void BM_TreeClickCrowdedFirstScreen(benchmark::State& state) {
    Database db;
    db.connect(crowded->path());
    SortFileWatch sortFiles;
    for (auto _ : state) {
        const std::optional<GoodsStatement> sorted =
            SortedIdListStatement(db, TreeNameStatement(crowdedName, AllWarehouses));
        state.counters["rows"] = sorted ? double(sorted->ids->size()) : -1;
        OpenFirstScreen(db, *sorted);
    }
    state.counters["sortMB"] = sortFiles.stop();
    state.counters["peakMB"] = PeakMegabytes();
}

// The same with every row of the list read, as scrolling to its end does.
void BM_TreeClickCrowdedAll(benchmark::State& state) {
    Database db;
    db.connect(crowded->path());
    SortFileWatch sortFiles;
    for (auto _ : state) {
        const std::optional<GoodsStatement> sorted =
            SortedIdListStatement(db, TreeNameStatement(crowdedName, AllWarehouses));
        QueryModel model(db);
        OpenGoodsGrid(model, db, *sorted);
        model.fetchAll();
        state.counters["rows"] = double(model.fetchedRows());
    }
    state.counters["sortMB"] = sortFiles.stop();
    state.counters["peakMB"] = PeakMegabytes();
}

// The statement the click replaced, on the bare engine: the engine sorts the whole rows.
void BM_TreeClickCrowdedPart(benchmark::State& state) {
    BareEngine engine(crowded->path());
    const GoodsStatement part = TreeNameStatement(crowdedName, AllWarehouses);
    const std::string sql = Positional(part.sql);
    SortFileWatch sortFiles;
    for (auto _ : state)
        state.counters["rows"] =
            double(engine.run(sql.c_str(), part.params.front().second.toText().toStdString()));
    state.counters["sortMB"] = sortFiles.stop();
}

void RegisterCrowded(bool replaced) {
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("BM_TreeClickCrowdedFirstScreen", BM_TreeClickCrowdedFirstScreen)
        ->Unit(ms)
        ->Iterations(iterations * 5);
    benchmark::RegisterBenchmark("BM_TreeClickCrowdedAll", BM_TreeClickCrowdedAll)
        ->Unit(ms)
        ->Iterations(iterations * 5);
    if (replaced)
        benchmark::RegisterBenchmark("BM_TreeClickCrowdedPart", BM_TreeClickCrowdedPart)
            ->Unit(ms)
            ->Iterations(iterations);
}

void PrepareCrowded() {
    crowded = std::make_unique<BenchDatabase>(
        goods, false, BenchDatabase::Cached{"one-name", GiveOneNameToMany, true});
    Database db;
    db.connect(crowded->path());
    Query first(db, "select first 1 ZNAME from MAINLIST order by ID");
    crowdedName = first.first().value()[0].toText();
    Query count(db, "select count(*) from MAINLIST where upper(ZNAME) = :Name_param1");
    count.setParam("Name_param1", crowdedName.toUpper());
    std::printf("crowded name %s (%lld goods)\n", qPrintable(crowdedName),
                count.first().value()[0].toInt());
}

void Register() {
    const auto ms = benchmark::kMillisecond;
    const bool replaced = goods <= MostGoodsForReplaced;
    benchmark::RegisterBenchmark("BM_CountBare", BM_CountBare)->Unit(ms)->Iterations(iterations);
    if (replaced)
        benchmark::RegisterBenchmark("BM_TreePart", BM_TreePart)->Unit(ms)->Iterations(iterations);
    benchmark::RegisterBenchmark("BM_TreeOurs", BM_TreeOurs)->Unit(ms)->Iterations(iterations * 5);
    if (replaced)
        benchmark::RegisterBenchmark("BM_NamesPart", BM_NamesPart)
            ->Unit(ms)
            ->Iterations(iterations);
    benchmark::RegisterBenchmark("BM_NamesOurs", BM_NamesOurs)
        ->Unit(ms)
        ->Iterations(iterations * 5);
    if (replaced)
        benchmark::RegisterBenchmark("BM_NameListPart", BM_NameListPart)
            ->Unit(ms)
            ->Iterations(iterations);
    benchmark::RegisterBenchmark("BM_NameListFirstScreen", BM_NameListFirstScreen)
        ->Unit(ms)
        ->Iterations(iterations * 5);
    benchmark::RegisterBenchmark("BM_NameListAll", BM_NameListAll)
        ->Unit(ms)
        ->Iterations(iterations);
    benchmark::RegisterBenchmark("BM_TreeGroupsOurs", BM_TreeGroupsOurs)
        ->Unit(ms)
        ->Iterations(iterations * 5);
    benchmark::RegisterBenchmark("BM_TreeOpenSubgroup", BM_TreeOpenSubgroup)
        ->Unit(ms)
        ->Iterations(iterations * 5);
    benchmark::RegisterBenchmark("BM_NamesFirstPart", BM_NamesFirstPart)
        ->Unit(ms)
        ->Iterations(iterations * 5);
    benchmark::RegisterBenchmark("BM_TreeClickOurs", BM_TreeClickOurs)
        ->Unit(ms)
        ->Iterations(iterations * 5);
    for (const char* column : TitleSortColumns)
        benchmark::RegisterBenchmark((std::string("BM_TitleSortOurs/") + column).c_str(),
                                     BM_TitleSortOurs, column)
            ->Unit(ms)
            ->Iterations(iterations * 5);
    benchmark::RegisterBenchmark("BM_TitleSortRest", BM_TitleSortRest)
        ->Unit(ms)
        ->Iterations(iterations * 5);
    benchmark::RegisterBenchmark("BM_AnaloguesClick", BM_AnaloguesClick)
        ->Unit(ms)
        ->Iterations(iterations * 5);
    if (replaced) {
        benchmark::RegisterBenchmark("BM_TreeClickPart", BM_TreeClickPart)
            ->Unit(ms)
            ->Iterations(iterations);
        benchmark::RegisterBenchmark("BM_TitleSortPart", BM_TitleSortPart)
            ->Unit(ms)
            ->Iterations(iterations);
    }
    for (size_t i = 0; i < searches.size(); ++i) {
        const std::string name = "/" + searches[i].name;
        if (replaced)
            benchmark::RegisterBenchmark(("BM_SearchPart" + name).c_str(), BM_SearchPart, i)
                ->Unit(ms)
                ->Iterations(iterations);
        benchmark::RegisterBenchmark(("BM_SearchExact" + name).c_str(), BM_SearchExact, i)
            ->Unit(ms)
            ->Iterations(iterations * 5);
        if (replaced)
            benchmark::RegisterBenchmark(("BM_SearchFirstScreen" + name).c_str(),
                                         BM_SearchFirstScreen, i)
                ->Unit(ms)
                ->Iterations(iterations);
        benchmark::RegisterBenchmark(("BM_SearchIndexed" + name).c_str(), BM_SearchIndexed, i)
            ->Unit(ms)
            ->Iterations(iterations * 5);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    goods = BenchDatabase::goodsToMeasure(100000);
    iterations = goods >= 500000 ? 1 : 3;
    bench = std::make_unique<BenchDatabase>(goods, false, BenchDatabase::Cached{});
    {
        Database db;
        db.connect(bench->path());
        EnsureGoodsIndexes(db); // a cached database made before the tree's index
        // A rare code and a barcode of an item in the middle of the catalogue.
        Query item(db, "select first 1 ZCODE, ZSHTRIHCODE from MAINLIST where ID >= :Name_param1 "
                       "and ZSHTRIHCODE is not null order by ID");
        item.setParam("Name_param1", goods / 2);
        const std::optional<Row> row = item.first();
        searches = {{"word", QStringLiteral("фильтр")},
                    {"code", row ? (*row)[0].toText().toLower() : QStringLiteral("none")},
                    {"barcode", row ? (*row)[1].toText() : QStringLiteral("none")},
                    {"substring", QStringLiteral("k015")}};
        std::printf("%d goods; code %s, barcode %s\n", goods, qPrintable(searches[1].text),
                    qPrintable(searches[2].text));
        // The name of the most goods among those of twenty rows spread over the catalogue, and
        // a row with analogues.
        qint64 most = -1;
        for (int i = 0; i < 20; ++i) {
            Query name(db,
                       "select first 1 ZNAME from MAINLIST where ID >= :Name_param1 order by ID");
            name.setParam("Name_param1", qint64(goods) * i / 20 + 1);
            const std::optional<Row> r = name.first();
            if (!r)
                continue;
            Query count(db, "select count(*) from MAINLIST where upper(ZNAME) = :Name_param1");
            count.setParam("Name_param1", (*r)[0].toText().toUpper());
            const qint64 n = count.first().value()[0].toInt();
            if (n > most) {
                most = n;
                treeName = (*r)[0].toText();
            }
        }
        Query analogue(db, "select first 1 ZCODE, ZNAME from MAINLIST where ID >= :Name_param1 "
                           "and ZANALOGI is not null order by ID");
        analogue.setParam("Name_param1", goods / 3);
        if (const std::optional<Row> r = analogue.first()) {
            analogueCode = (*r)[0].toText();
            analogueName = (*r)[1].toText();
        }
        std::printf("tree name %s (%lld goods); analogues of %s\n", qPrintable(treeName), most,
                    qPrintable(analogueCode));
        indexFile = CachedSearchIndex(db, bench->path());
    }
    PrepareCrowded();
    Register();
    RegisterCrowded(goods <= MostGoodsForReplaced);
    if (goods > MostGoodsForReplaced)
        std::printf("the replaced statements (*Part) and the search without the index "
                    "(BM_SearchFirstScreen) are not run above %d goods\n",
                    MostGoodsForReplaced);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nagainst the replaced statements on the bare engine (below 1: faster):\n");
    reporter.printRatio("BM_TreeOurs", "BM_TreePart");
    reporter.printRatio("BM_NamesOurs", "BM_NamesPart");
    reporter.printRatio("BM_NameListFirstScreen", "BM_NameListPart");
    reporter.printRatio("BM_NameListAll", "BM_NameListPart");
    for (const SearchText& s : searches) {
        reporter.printRatio("BM_SearchExact/" + s.name, "BM_SearchPart/" + s.name);
        reporter.printRatio("BM_SearchFirstScreen/" + s.name, "BM_SearchPart/" + s.name);
        reporter.printRatio("BM_SearchIndexed/" + s.name, "BM_SearchPart/" + s.name);
    }
    reporter.printRatio("BM_TreeClickOurs", "BM_TreeClickPart");
    reporter.printRatio("BM_TitleSortOurs/ZCODE", "BM_TitleSortPart");
    reporter.printRatio("BM_TreeClickCrowdedFirstScreen", "BM_TreeClickCrowdedPart");
    reporter.printRatio("BM_TreeClickCrowdedAll", "BM_TreeClickCrowdedPart");
    std::printf("\nagainst a bare count(*) over every goods row:\n");
    for (const char* ours :
         {"BM_TreeOurs", "BM_NamesOurs", "BM_NameListFirstScreen", "BM_TreePart", "BM_NamesPart",
          "BM_NameListPart", "BM_TreeGroupsOurs", "BM_TreeOpenSubgroup", "BM_NamesFirstPart",
          "BM_TreeClickOurs", "BM_TitleSortRest", "BM_AnaloguesClick",
          "BM_TreeClickCrowdedFirstScreen", "BM_TreeClickCrowdedAll"})
        reporter.printRatio(ours, "BM_CountBare");
    for (const char* column : TitleSortColumns)
        reporter.printRatio(std::string("BM_TitleSortOurs/") + column, "BM_CountBare");
    for (const SearchText& s : searches) {
        reporter.printRatio("BM_SearchExact/" + s.name, "BM_CountBare");
        reporter.printRatio("BM_SearchFirstScreen/" + s.name, "BM_CountBare");
        reporter.printRatio("BM_SearchIndexed/" + s.name, "BM_CountBare");
        reporter.printRatio("BM_SearchPart/" + s.name, "BM_CountBare");
    }
    std::printf("peak memory %.0f MB\n", PeakMegabytes());
    crowded.reset();
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
