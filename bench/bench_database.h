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
    // mark.
    struct Cached {
        QString name;
        std::function<void(const QString& path)> fill;
    };
    BenchDatabase(int goods, bool withUpgrades, Cached);
    const QString& path() const { return path_; }

    // The number of goods to measure: KORVEX_BENCH_GOODS when set (e.g. 1000000), else
    // `otherwise`.
    static int goodsToMeasure(int otherwise);

private:
    QTemporaryDir dir_;
    QString path_;
};

// Goods of the catalogue a receipt may add to: the first `count` rows (by ID) with a code, a
// brand and a warehouse.
struct ExistingItem {
    QString code, brand, warehouse;
};
std::vector<ExistingItem> ExistingItems(const QString& path, int count);

// Collects the real time per iteration of every benchmark run, to print ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    double seconds(const std::string& name) const;
    void printRatio(const std::string& ours, const std::string& bare) const;

private:
    std::map<std::string, double> seconds_;
};
