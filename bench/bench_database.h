#pragma once

#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A database made from db/schema.sql in a temporary folder, filled with the demonstration
// catalogue (tools/demo_catalogue.h) of `goods` goods rows, always from the same seed, for the
// benchmarks.
class BenchDatabase {
public:
    // withUpgrades: the four one-time upgrade scripts applied too, as on a workstation that has
    // started before.
    explicit BenchDatabase(int goods, bool withUpgrades = false);
    // The same database kept between runs in the cache folder (KORVEX_BENCH_CACHE, else
    // ~/.cache/korvex-bench), one per version of the catalogue and size
    // (catalogue-V/goods-N): a million goods take minutes to generate. It is made once and only
    // marked ready when complete. A benchmark that adds rows of its own
    // names them (the folder becomes goods-N-name) and adds them in `fill`, once, before the
    // mark. With `copiesPlain` such a database starts as a copy of the plain cached one of the
    // same size when that is ready (its dates then are those of the day it was made), instead of
    // generating the catalogue again.
    struct Cached {
        QString name;
        std::function<void(const QString& path)> fill;
        bool copiesPlain = false;
    };
    BenchDatabase(int goods, bool withUpgrades, Cached);
    const QString& path() const { return path_; }
    // Puts back the database as it was made (the temporary one only; no connection may be open),
    // so that every repetition of a benchmark that writes starts from the same state.
    void restore() const;

    // The number of goods to measure: KORVEX_BENCH_GOODS when set (e.g. 1000000), else
    // `otherwise`.
    static int goodsToMeasure(int otherwise);

private:
    QTemporaryDir dir_;
    QString path_;
    QString pristine_; // the copy restore() puts back
};

// Above this many goods the statements the program no longer runs (the replaced ones, measured
// for comparison) are left out: at a million goods each takes tens of seconds and some write
// sort files of gigabytes.
constexpr int MostGoodsForReplaced = 200000;

// Parses the benchmark flags with the defaults of every benchmark here put first, so that
// flags given on the command line win: each benchmark is run `repetitions` times and reported
// by its median (a single run on a shared machine says little).
void InitializeBenchmarks(int* argc, char** argv, int repetitions = 5);

// Goods of the catalogue a receipt may add to: the first `count` rows (by ID) with a code, a
// brand and a warehouse.
struct ExistingItem {
    QString code, brand, warehouse;
};
std::vector<ExistingItem> ExistingItems(const QString& path, int count);

// The workstation's search index of the database at `path`, kept beside it and built once like
// the database (its build time and size printed), brought up to date at each use; its file.
class Database;
QString CachedSearchIndex(Database& db, const QString& path);

// Prints the runs and, at the end, ratios of the median times per iteration of two benchmarks
// (of their only run when they were not repeated), real and CPU time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(); // in colour on a terminal only, so logs stay plain text
    void ReportRuns(const std::vector<Run>& runs) override;
    // The median real time per iteration, in seconds, of the benchmark named `name` (or whose
    // name goes on from it after a "/"); 0 when it did not run.
    double seconds(const std::string& name) const;
    void printRatio(const std::string& ours, const std::string& bare) const;

private:
    struct Times {
        double real = 0, cpu = 0;
        long long repetitions = 1;
    };
    const Times* find(const std::string& name) const;
    std::map<std::string, Times> times_;
};
