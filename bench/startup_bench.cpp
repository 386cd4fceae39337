// Start-up with 100 000 goods (KORVEX_BENCH_GOODS=1000000 for a million, the database kept
// between runs in the cache folder): from showing the main window to an interactive window
// (connection, warehouse list, group tree and goods name list built) against the bare engine
// attaching and reading the statements the start-up runs. The splash window's half second is a
// fixed pause of the design, not work, so it is closed at once here.

#include "bare_engine.h"
#include "bench_database.h"
#include "core/base/settings.h"
#include "core/shop/data_module.h"
#include "core/startup/splash_window.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/windows/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int Goods = 100000;
std::unique_ptr<BenchDatabase> bench;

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
        rows += engine.run(GroupTree, {});
        rows += engine.run(NameList, {});
        state.counters["rows"] = double(rows);
    }
}

void BM_StartupMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        TDataModule11 dm;
        Forms::SetDataModule(&dm);
        TForm1 form;
        form.show(); // runs the start-up sequence
        state.counters["tree"] = double(form.TreeView1->topLevelItemCount());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peakMB"] = double(usage.ru_maxrss) / 1024.0;
        state.PauseTiming();
        dm.Disconnect();
        Forms::SetDataModule(nullptr);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_StartupBare)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    bench = std::make_unique<BenchDatabase>(BenchDatabase::goodsToMeasure(Goods), true,
                                            BenchDatabase::Cached{});

    // The working folder of a workstation that has started before: no one-time work left, no
    // password, no warnings.
    const QString folder = QFileInfo(bench->path()).absolutePath();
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
    if (messages.count)
        std::printf("%d unexpected messages\n", messages.count);
    SetModalHandler({});
    SetMessageHandler(nullptr);
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
