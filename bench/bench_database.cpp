#include "bench_database.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "tools/demo_catalogue.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <cstdio>
#include <stdexcept>

namespace {

void MakeDatabase(const QString& path, int goods, bool withUpgrades) {
    QStringList args{QStringLiteral(KORVEX_SOURCE_DIR) + "/db/create_database.sh", path};
    if (withUpgrades)
        args << "--with-upgrades";
    QProcess make;
    make.start("bash", args);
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
    QString script = "connect '" + path + "' user 'SYSDBA' password 'tallowbox';\n";
    for (const char* upgrade : {"sprv.sql", "korzina.sql", "TRASHOD.sql", "LGROUPS.sql"})
        script += "input '" KORVEX_SOURCE_DIR "/db/" + QString::fromLatin1(upgrade) + "';\n";
    driver.write(script.toUtf8());
    driver.close();
    QProcess isql;
    isql.start("isql-fb", {"-q", "-bail", "-ch", "UTF8", "-i", driver.fileName()});
    const bool done = isql.waitForFinished(120000) && isql.exitCode() == 0;
    const QByteArray output = isql.readAllStandardOutput() + isql.readAllStandardError();
    if (!done || output.contains("Statement failed"))
        throw std::runtime_error("cannot upgrade the benchmark database: " + output.toStdString());
}

} // namespace

BenchDatabase::BenchDatabase(int goods, bool withUpgrades) {
    path_ = dir_.path() + "/Korvex5.fdb";
    MakeDatabase(path_, goods, withUpgrades);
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
    path_ = folder + "/Korvex5.fdb";
    const QString ready = folder + "/ready";
    if (QFile::exists(ready))
        return;
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make the cache folder " + folder.toStdString());
    const QString plain =
        cache + QStringLiteral("/catalogue-%1/goods-%2").arg(DemoCatalogueVersion).arg(goods);
    if (withUpgrades && QFile::exists(plain + "/ready")) {
        std::fprintf(stderr, "making %s from %s (once)...\n", qPrintable(path_), qPrintable(plain));
        UpgradeCopy(plain + "/Korvex5.fdb", path_);
    } else {
        std::fprintf(stderr, "making %s (once)...\n", qPrintable(path_));
        MakeDatabase(path_, goods, withUpgrades);
    }
    if (cached.fill)
        cached.fill(path_);
    QFile mark(ready);
    if (!mark.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot mark " + folder.toStdString());
}

int BenchDatabase::goodsToMeasure(int otherwise) {
    bool ok = false;
    const int goods = qEnvironmentVariableIntValue("KORVEX_BENCH_GOODS", &ok);
    return ok && goods > 0 ? goods : otherwise;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Iteration && !run.error_occurred)
            seconds_[run.benchmark_name()] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

double RatioReporter::seconds(const std::string& name) const {
    for (const auto& [n, s] : seconds_)
        if (n.rfind(name, 0) == 0)
            return s;
    return 0;
}

void RatioReporter::printRatio(const std::string& ours, const std::string& bare) const {
    const double a = seconds(ours), b = seconds(bare);
    if (a > 0 && b > 0)
        std::printf("ratio %-28s / %-24s = %.2f\n", ours.c_str(), bare.c_str(), a / b);
}

std::vector<ExistingItem> ExistingItems(const QString& path, int count) {
    Database db;
    db.connect(path);
    std::vector<ExistingItem> items;
    Query q(db, "select first " + QString::number(count) +
                    " ZCODE, ZBRAND, ZSKLAD from MAINLIST where ZCODE <> '' and ZBRAND <> '' and "
                    "ZSKLAD <> '' order by ID");
    for (const Row& row : q.fetchAll())
        items.push_back({row[0].toText(), row[1].toText(), row[2].toText()});
    return items;
}
