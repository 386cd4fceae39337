// Start-up with 100 000 goods (KORVEX_BENCH_GOODS=1000000 for a million, the database kept
// between runs in the cache folder): from showing the main window to an interactive window
// (connection, warehouse list, the group tree's groups and the first part of the goods name
// list) against the bare engine attaching and reading the statements the start-up used to run
// (up to 200 000 goods: at a million they sort gigabytes, and the bare engine only attaches and
// reads the warehouses). "namesAllS" is the time after that until the rest of the
// name list is read while the window is idle, and "peakMB" the peak memory once it is. The
// splash window's half second is a fixed pause of the design, not work, so it is closed at once
// here.
//
// BM_StartupAfterChanges is the same start on a copy of the database in which other workstations
// changed 50 000 goods since this one last ran: its search index (kept beside the cached database,
// brought up to date before the changes) is behind by them, and the database holds the changed
// rows' old versions. Each repetition starts on a fresh copy of both. Its CPU time is the window's
// thread's; "catchUpS" the time after the window is interactive until the index has caught up in
// the background.

#include "bare_engine.h"
#include "bench_database.h"
#include "core/base/settings.h"
#include "core/db/database.h"
#include "core/shop/data_module.h"
#include "core/shop/database_files.h"
#include "core/shop/goods_search_index.h"
#include "core/shop/goods_search_service.h"
#include "core/startup/splash_window.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/windows/main_window.h"
#include "goods_changes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int Goods = 100000;
constexpr int Changed = 50000;
std::unique_ptr<BenchDatabase> bench;
bool large = false; // more than 200 000 goods

const char* const GroupTree =
    "select ZNAME,ZNAMEPHOTOS from MAINLIST order by upper(ZNAMEPHOTOS),upper(ZNAME)";
const char* const NameList =
    "select distinct upper(ZNAME) as ZNAME from MAINLIST order by upper(ZNAME)";
const char* const Warehouses = "select * from SKLADS";

// A message during the start-up would wait for a click; none is expected with these settings.
class CountingMessages : public MessageHandler {
public:
    void show(MessageIcon, const QString& title, const QString& text) override {
        std::fprintf(stderr, "message: %s: %s\n", qPrintable(title), qPrintable(text));
        ++count;
    }
    bool ask(const QString& title, const QString& text, bool) override {
        show(MessageIcon::Question, title, text);
        return false;
    }
    int count = 0;
};

void BM_StartupBare(benchmark::State& state) {
    if (BenchDatabase::goodsToMeasure(Goods) > MostGoodsForReplaced) {
        state.SkipWithError("the start-up's former statements are not run above 200 000 goods");
        return;
    }
    for (auto _ : state) {
        BareEngine engine(bench->path());
        long rows = engine.run(Warehouses, {});
        if (!large) {
            rows += engine.run(GroupTree, {});
            rows += engine.run(NameList, {});
        }
        state.counters["rows"] = double(rows);
    }
}

void BM_StartupMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        TDataModule11 dm;
        Forms::SetDataModule(&dm);
        TForm1 form;
        form.show(); // runs the start-up sequence
        state.PauseTiming();
        state.counters["tree"] = double(form.TreeView1->topLevelItemCount());
        QElapsedTimer names;
        names.start();
        while (form.NamesTimer->isActive())
            QCoreApplication::processEvents();
        state.counters["namesAllS"] = double(names.elapsed()) / 1000.0;
        state.counters["names"] = double(form.ComboBox1->count());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peakMB"] = double(usage.ru_maxrss) / 1024.0;
        dm.Disconnect();
        Forms::SetDataModule(nullptr);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_StartupBare)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// The settings of a workstation that has started before in `folder`: no one-time work left, no
// password, no warnings.
void WriteStartedWorkstation(const QString& folder) {
    QDir::setCurrent(folder);
    SetSettingsFolder(folder);
    for (const auto& [key, value] : {std::pair{"NetMode", "Server"},
                                     {"AutoconnectServer", "1"},
                                     {"Security", "0"},
                                     {"ChangeBD", "1"},
                                     {"sprv", "1"},
                                     {"korzina", "1"},
                                     {"TRASHOD", "1"},
                                     {"LGROUPS2", "1"},
                                     {"WarningDolgi", "0"},
                                     {"WarningOstatok", "0"},
                                     {"WarningLimits", "0"},
                                     {"MaxWindow", "0"}})
        WriteConfig(key, value);
}

void Copy(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
}

// The database after the changes and the index of before them, made once.
struct ChangedShop {
    QTemporaryDir dir;
    QString database;
    QString index;
};

std::unique_ptr<ChangedShop> MakeChangedShop() {
    auto shop = std::make_unique<ChangedShop>();
    shop->database = shop->dir.filePath(QStringLiteral("changed.fdb"));
    shop->index = shop->dir.filePath(QStringLiteral("before.index"));
    Database db;
    db.connect(bench->path());
    // Brought up to date with the cached database right before it is copied: its mark is then
    // below every transaction of the copy's changes.
    Copy(CachedSearchIndex(db, bench->path()), shop->index);
    db.disconnect();
    Copy(bench->path(), shop->database);
    db.connect(shop->database);
    QElapsedTimer clock;
    clock.start();
    ChangeGoodsAsOtherWorkstations(db, Changed);
    std::printf("%d goods changed in %.1f s on a copy\n", Changed, double(clock.elapsed()) / 1000);
    db.disconnect();
    return shop;
}

void BM_StartupAfterChanges(benchmark::State& state) {
    static std::unique_ptr<ChangedShop> changed;
    const QString cached = QFileInfo(bench->path()).absolutePath();
    for (auto _ : state) {
        state.PauseTiming();
        if (!changed)
            changed = MakeChangedShop();
        QTemporaryDir folder;
        WriteStartedWorkstation(folder.path());
        Copy(changed->database, LocalDatabaseFile(folder.path()));
        const QString index =
            GoodsSearchIndexFile(folder.path(), LocalConnectionString(folder.path()));
        QDir().mkpath(QFileInfo(index).absolutePath());
        Copy(changed->index, index);
        state.ResumeTiming();
        TDataModule11 dm;
        Forms::SetDataModule(&dm);
        TForm1 form;
        form.show(); // runs the start-up sequence
        state.PauseTiming();
        state.counters["catchingUp"] = dm.SearchIndex.catchingUp() ? 1 : 0;
        QElapsedTimer catchUp;
        catchUp.start();
        dm.SearchIndex.waitForBackground();
        state.counters["catchUpS"] = double(catchUp.elapsed()) / 1000.0;
        if (!dm.SearchIndex.ready() || dm.SearchIndex.building())
            state.SkipWithError("the search index did not catch up");
        dm.Disconnect();
        Forms::SetDataModule(nullptr);
        QDir::setCurrent(cached);
        SetSettingsFolder(cached);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_StartupAfterChanges)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    const int goods = BenchDatabase::goodsToMeasure(Goods);
    large = goods > 200000;
    bench = std::make_unique<BenchDatabase>(goods, true, BenchDatabase::Cached{});

    WriteStartedWorkstation(QFileInfo(bench->path()).absolutePath());
    CountingMessages messages;
    SetMessageHandler(&messages);
    SetModalHandler([](QWidget* form) {
        if (!dynamic_cast<TFormSplash*>(form))
            std::fprintf(stderr, "unexpected window during start-up\n");
        return 0;
    });

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_StartupMainWindow", "BM_StartupBare");
    reporter.printRatio("BM_StartupAfterChanges", "BM_StartupMainWindow");
    if (messages.count)
        std::printf("%d unexpected messages\n", messages.count);
    SetModalHandler({});
    SetMessageHandler(nullptr);
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
