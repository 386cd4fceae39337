/*
 * Makes and caches the databases the benchmarks run on, and holds the benchmark plumbing they
 * share. A BenchDatabase either builds a database in its own folder with a pristine copy kept for
 * restore, or reuses one cached in a folder named by catalogue version, goods count, upgrades and
 * name, which a ready file marks as complete. InitializeBenchmarks puts forced flags before the
 * command line. RatioReporter records each benchmark's median times so printRatio can set one
 * benchmark against a bare one. ExistingItems and CachedSearchIndex read sample items and a
 * reusable search index from a built database.
 */
#include "bench_database.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/shop/goods_search_index.h"
#include "core/shop/goods_search_log.h"
#include "tools/demo_catalogue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {

void MakeDatabase(const QString& path, int goods, bool withUpgrades) {
    QStringList args{QStringLiteral(KORVEX_SOURCE_DIR) + "/db/create_database.sh", path};
    if (withUpgrades)
        args << "--with-upgrades";
    QProcess make;
    make.start("bash", args);
    // The script gets two minutes. A timeout or a non-zero exit throws with the script's error
    // output, and only after success is the catalogue generated.
    if (!make.waitForFinished(120000) || make.exitCode() != 0)
        throw std::runtime_error("cannot make the benchmark database: " +
                                 make.readAllStandardError().toStdString());
    Database db;
    db.connect(path);
    GenerateDemoCatalogue(db, goods, 2025);
}

// The one-time upgrade scripts only add tables and procedures, so a database with them is the
// plain one of the same catalogue with the scripts run on it: copying a cached plain database
// saves generating the catalogue a second time.
void UpgradeCopy(const QString& plain, const QString& path) {
    if (!QFile::copy(plain, path))
        throw std::runtime_error("cannot copy " + plain.toStdString());
    QTemporaryFile driver;
    if (!driver.open())
        throw std::runtime_error("cannot write the upgrade script");
    // One driver file connects to the copy and feeds the four upgrade scripts in turn; -bail stops
    // at the first failing statement.
    QString script = "connect '" + path + "' user 'SYSDBA' password 'tallowbox';\n";
    for (const char* upgrade : {"sprv.sql", "korzina.sql", "TRASHOD.sql", "LGROUPS.sql"})
        script += "input '" KORVEX_SOURCE_DIR "/db/" + QString::fromLatin1(upgrade) + "';\n";
    driver.write(script.toUtf8());
    driver.close();
    QProcess isql;
    isql.start("isql-fb", {"-q", "-bail", "-ch", "UTF8", "-i", driver.fileName()});
    const bool done = isql.waitForFinished(120000) && isql.exitCode() == 0;
    const QByteArray output = isql.readAllStandardOutput() + isql.readAllStandardError();
    // A failed statement is also caught from the output text, whatever the exit code.
    if (!done || output.contains("Statement failed"))
        throw std::runtime_error("cannot upgrade the benchmark database: " + output.toStdString());
}

} // namespace

BenchDatabase::BenchDatabase(int goods, bool withUpgrades) {
    path_ = dir_.path() + "/Korvex5.fdb";
    MakeDatabase(path_, goods, withUpgrades);
    // The pristine copy is taken right after generation, before any benchmark writes, so restore
    // puts that state back.
    pristine_ = dir_.path() + "/pristine.fdb";
    if (!QFile::copy(path_, pristine_))
        throw std::runtime_error("cannot copy the benchmark database");
}

void BenchDatabase::restore() const {
    // A cached database has no pristine copy, so restore refuses it. The old file is removed first
    // because QFile::copy does not overwrite an existing file.
    if (pristine_.isEmpty())
        throw std::logic_error("a cached benchmark database is not restored");
    if (!QFile::remove(path_) || !QFile::copy(pristine_, path_))
        throw std::runtime_error("cannot restore the benchmark database");
}

BenchDatabase::BenchDatabase(int goods, bool withUpgrades, Cached cached) {
    QString cache = qEnvironmentVariable("KORVEX_BENCH_CACHE");
    if (cache.isEmpty())
        cache = QDir::homePath() + "/.cache/korvex-bench";
    // One folder per version of the generated catalogue: a database of an older one is never
    // measured by mistake.
    const QString folder = cache + QStringLiteral("/catalogue-%1/goods-%2%3%4")
                                       .arg(DemoCatalogueVersion)
                                       .arg(goods)
                                       .arg(withUpgrades ? "-upgraded" : "")
                                       .arg(cached.name.isEmpty() ? QString() : "-" + cached.name);
    // For example, version V with 1000 goods, upgrades and the name "x" gives
    // catalogue-V/goods-1000-upgraded-x; without upgrades or a name, that suffix drops.
    path_ = folder + "/Korvex5.fdb";
    const QString ready = folder + "/ready";
    // The ready file is written last, so a folder without it is an unfinished build and is wiped
    // and made again.
    if (QFile::exists(ready))
        return;
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make the cache folder " + folder.toStdString());
    const QString plain =
        cache + QStringLiteral("/catalogue-%1/goods-%2").arg(DemoCatalogueVersion).arg(goods);
    // A ready plain database of the same catalogue and count is the cheaper source. Upgraded
    // folders run the upgrade scripts on a copy of it, and copiesPlain folders take a bare copy;
    // otherwise the catalogue is generated.
    if ((withUpgrades || cached.copiesPlain) && QFile::exists(plain + "/ready")) {
        std::fprintf(stderr, "making %s from %s (once)...\n", qPrintable(path_), qPrintable(plain));
        if (withUpgrades)
            UpgradeCopy(plain + "/Korvex5.fdb", path_);
        else if (!QFile::copy(plain + "/Korvex5.fdb", path_))
            throw std::runtime_error("cannot copy " + plain.toStdString());
    } else {
        std::fprintf(stderr, "making %s (once)...\n", qPrintable(path_));
        MakeDatabase(path_, goods, withUpgrades);
    }
    // The fill runs before the mark, so a fill that throws leaves the folder to be rebuilt next
    // time.
    if (cached.fill)
        cached.fill(path_);
    QFile mark(ready);
    if (!mark.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot mark " + folder.toStdString());
}

int BenchDatabase::goodsToMeasure(int otherwise) {
    bool ok = false;
    const int goods = qEnvironmentVariableIntValue("KORVEX_BENCH_GOODS", &ok);
    // Only a positive integer counts: unset, "0" or "abc" all give otherwise.
    return ok && goods > 0 ? goods : otherwise;
}

void InitializeBenchmarks(int* argc, char** argv, int repetitions) {
    // benchmark::Initialize keeps pointers into the arguments, so they live to the end.
    static std::vector<std::string> texts;
    static std::vector<char*> args;
    // The forced flags sit between the program name and the caller's own arguments; the closing
    // null pointer is left out of count.
    texts = {"--benchmark_repetitions=" + std::to_string(repetitions),
             "--benchmark_display_aggregates_only=true"};
    args = {argv[0]};
    for (std::string& t : texts)
        args.push_back(t.data());
    for (int i = 1; i < *argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
}

RatioReporter::RatioReporter()
    : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        // Kept in seconds: a millisecond run of 250 divided by the multiplier 1000 gives 0.25.
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        const Times times{run.GetAdjustedRealTime() / unit, run.GetAdjustedCPUTime() / unit,
                          run.repetitions};
        const std::string name = run.run_name.str();
        // Per name, the median aggregate when repeated or the single run otherwise; other
        // aggregates and each repetition's own runs are dropped.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            times_[name] = times;
        else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
            times_[name] = times;
    }
}

const RatioReporter::Times* RatioReporter::find(const std::string& name) const {
    // A name matches itself or itself followed by '/': "BM_X" finds "BM_X/1000" but not "BM_XY".
    for (const auto& [n, times] : times_)
        if (n == name || (n.rfind(name, 0) == 0 && n[name.size()] == '/'))
            return &times;
    return nullptr;
}

double RatioReporter::seconds(const std::string& name) const {
    const Times* times = find(name);
    return times ? times->real : 0;
}

void RatioReporter::printRatio(const std::string& ours, const std::string& bare) const {
    const Times *a = find(ours), *b = find(bare);
    // Nothing is printed when either benchmark is missing or timed at zero; the CPU ratio is 0
    // when the bare one used no CPU.
    if (!a || !b || a->real <= 0 || b->real <= 0)
        return;
    std::printf("ratio %-28s / %-24s = %.2f (CPU %.2f), medians of %lld/%lld runs\n", ours.c_str(),
                bare.c_str(), a->real / b->real, b->cpu > 0 ? a->cpu / b->cpu : 0.0, a->repetitions,
                b->repetitions);
}

std::vector<ExistingItem> ExistingItems(const QString& path, int count) {
    Database db;
    db.connect(path);
    std::vector<ExistingItem> items;
    // The first count rows in ID order whose three columns are all non-empty; fewer come back when
    // fewer match.
    Query q(db, "select first " + QString::number(count) +
                    " ZCODE, ZBRAND, ZSKLAD from MAINLIST where ZCODE <> '' and ZBRAND <> '' and "
                    "ZSKLAD <> '' order by ID");
    for (const Row& row : q.fetchAll())
        items.push_back({row[0].toText(), row[1].toText(), row[2].toText()});
    return items;
}

QString CachedSearchIndex(Database& db, const QString& path) {
    EnsureGoodsSearchLog(db);
    const QString file = QFileInfo(path).dir().filePath(QStringLiteral("goods.index"));
    std::unique_ptr<GoodsSearchIndex> index = GoodsSearchIndex::open(file);
    // The index file sits beside the database. When it cannot be opened or brought up to date, it
    // is rebuilt from scratch, and the time and size are reported.
    if (!index || !index->catchUp(db)) {
        index.reset();
        QElapsedTimer clock;
        clock.start();
        GoodsSearchIndex::build(db, file);
        std::printf("search index built in %.1f s, %.0f MB\n", double(clock.elapsed()) / 1000,
                    double(QFileInfo(file).size()) / 1048576.0);
    }
    return file;
}
