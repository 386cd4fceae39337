// The six statistics windows over 1 000 000 sales and 200 000 purchase rows (ten years, written
// in date order as a shop writes them), 20 000 expenses and 5 000 orders, beside the
// demonstration catalogue of 100 000 goods (KORVEX_BENCH_GOODS for another size). The database
// is made once and kept in the cache folder (goods-N-statistics; see bench_database.h).
//
// For each window: its figures as the program computes them (the statements of statistics/,
// read through Query, every value decoded) against the bare Firebird object API running the same
// statements with the parameters written in (BM_*Bare), and the window itself made ready as the
// clerk opens it (shown, its figures computed and filled in; the year windows also analysed).
// The plan of every statement is printed first.

#include "bare_engine.h"
#include "bench_database.h"
#include "core/base/clock.h"
#include "core/shop/data_module.h"
#include "core/ui/forms.h"
#include "statistics/current_figures.h"
#include "statistics/current_statistics_window.h"
#include "statistics/day_figures.h"
#include "statistics/day_statistics_window.h"
#include "statistics/period_figures.h"
#include "statistics/period_window.h"
#include "statistics/purchases_year_window.h"
#include "statistics/sales_rating.h"
#include "statistics/sales_rating_window.h"
#include "statistics/sales_year_window.h"
#include "statistics/year_figures.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <cstdio>
#include <memory>

namespace {

// Each table's rows are spread evenly over the ten years from 2016-01-01: row i gets the date
// 2016-01-01 plus i * 3652 / rows days, so the last rows fall at the end of 2025.
constexpr int SalesRows = 1000000;
constexpr int PurchaseRows = 200000;
constexpr int ExpenseRows = 20000;
constexpr int OrderRows = 5000;
// The fixed date the benchmarks run on: main sets the program's clock to its noon. ThisMonth ends
// on it and Day uses it, so the bare statements and the windows read the same days.
const QDate BenchToday(2025, 12, 15);
// FillStatistics names its suppliers with this text followed by mod(i / 20, 40), numbers 0 to 39,
// so this one exists in both PRIHOD and POSTAVKA.
const char* const Supplier = "Поставщик 7";
// Purchase codes are 'OC' || mod(i * 7919, 5000). Since 7919 and 5000 share no factor, every 5000
// consecutive rows give every code from OC0 to OC4999, so this code has purchases in 2025.
const char* const Code = "OC1234";

std::unique_ptr<BenchDatabase> bench;

// Runs one execute block as a single statement, so each table is filled by one round trip to the
// engine however many rows it gets.
void Fill(Database& db, const QString& block) {
    Query fill(db, block);
    fill.setParamCheck(false); // ":i" is the block's own variable
    fill.execute();
}

// Ten years from 2016 to 2025, each table written in date order (a row's date rises with its
// number), as the program writes its journals day by day.
void FillStatistics(const QString& path) {
    Database db;
    db.connect(path);
    std::fprintf(stderr, "adding %d sales, %d purchases, %d expenses, %d orders (once)...\n",
                 SalesRows, PurchaseRows, ExpenseRows, OrderRows);
    // Sales: about 274 rows a day over the million. The cast makes i * 3652 a bigint before the
    // division. mod(i * 7919, 5000) gives the name and the code the same number, so each code
    // keeps one name; one sale in ten has the form 'Долг'.
    Fill(db, QString("execute block as declare i integer = 0; begin while (i < %1) do begin "
                     "insert into SALES (ID, ZDATE, ZNAMES, ZCODE, ZBRAND, ZCOUNT, ZZAKCENA, "
                     "ZPRODCENA, ZSUMA, ZODOPLATI, CLIENT, FORMA, PRODAVEC, SKLAD, DOLG, PCENA, "
                     "RENT, PRIMECHANIE) values (gen_id(GEN_SALES_ID, 1), dateadd(cast(:i as "
                     "bigint) * 3652 / %1 day to date '2016-01-01'), 'Фильтр масляный ' || "
                     "mod(:i * 7919, 5000), 'OC' || mod(:i * 7919, 5000), 'Knecht', 1 + mod(:i, "
                     "3), 80 + mod(:i, 50), 120 + mod(:i, 70), (1 + mod(:i, 3)) * (120 + mod(:i, "
                     "70)), 'Лей', 'Клиент ' || mod(:i, 300), iif(mod(:i, 10) = 0, 'Долг', "
                     "'Наличными'), 'Петров', 'Главный склад', 0, 120, '50', ''); i = i + 1; "
                     "end end")
                 .arg(SalesRows));
    // Purchases come in invoices of 20 rows: i / 20 numbers the invoice and picks its supplier.
    // For example, rows 140 to 159 form invoice N7 of supplier 7. One row in ten is in '$', one in
    // ten in 'Euro', and one in seven has the form 'Долг'.
    Fill(db, QString("execute block as declare i integer = 0; begin while (i < %1) do begin "
                     "insert into PRIHOD (ID, NUMNKL, ZCODE, ZNAMES, ZAUTO, ZBRAND, ZPOSTAVKA, "
                     "ZDATE, ZCOUNT, ZZAKCENA, ZPRODCENA, ZSUMA, ZODOPLATI, PRIMECHANIE, "
                     "ANALOGI, SKLAD, FORMA) values (gen_id(GEN_PRIHOD_ID, 1), 'N' || (:i / 20), "
                     "'OC' || mod(:i * 7919, 5000), 'Фильтр масляный ' || mod(:i * 7919, 5000), "
                     "'A1', 'Knecht', 'Поставщик ' || mod(:i / 20, 40), dateadd(cast(:i as "
                     "bigint) * 3652 / %1 day to date '2016-01-01'), 1 + mod(:i, 9), 80, 120, "
                     "80 * (1 + mod(:i, 9)), iif(mod(:i, 10) = 0, '$', iif(mod(:i, 10) = 1, "
                     "'Euro', 'Лей')), '', '', 'Главный склад', iif(mod(:i, 7) = 0, 'Долг', "
                     "'Оплачено')); i = i + 1; end end")
                 .arg(PurchaseRows));
    // Their suppliers in the suppliers' list, where "Закупки за год" offers them.
    Fill(db, "execute block as declare i integer = 0; begin while (i < 40) do begin insert into "
             "POSTAVKA (ID, ZPOSTAVKA) values (gen_id(GEN_POSTAVKA_ID, 1), 'Поставщик ' || :i); "
             "i = i + 1; end end");
    // Expenses: twelve articles by mod(i, 12). One row in five is in Euro and one in five in
    // Dollar, the rest in the local currency.
    Fill(db, QString("execute block as declare i integer = 0; begin while (i < %1) do begin "
                     "insert into RASHODI (ID, ZDATE, STATTJA, ZSUMA, ODOPLATI, PRIMECHANIE) "
                     "values (gen_id(GEN_RASHODI_ID, 1), dateadd(cast(:i as bigint) * 3652 / %1 "
                     "day to date '2016-01-01'), 'Статья ' || mod(:i, 12), 10 + mod(:i, 500), "
                     "iif(mod(:i, 5) = 0, 'Euro', iif(mod(:i, 5) = 1, 'Dollar', 'Лей')), ''); "
                     "i = i + 1; end end")
                 .arg(ExpenseRows));
    // Unlike the other tables, the order dates use mod(i, 3652) days, so after row 3651 they start
    // again at 2016-01-01.
    Fill(db, QString("execute block as declare i integer = 0; begin while (i < %1) do begin "
                     "insert into ZAKAZ (ID, ZCODE, ZNAMES, ZCOUNT, ZAMCOUNT, SUMA, ODOPLATI, "
                     "ZDATE) values (gen_id(GEN_ZAKAZ_ID, 1), 'OC' || mod(:i, 5000), 'Фильтр', "
                     "0, 1, 100 + mod(:i, 900), 'Лей', dateadd(mod(:i, 3652) day to date "
                     "'2016-01-01')); i = i + 1; end end")
                 .arg(OrderRows));
}

// A statement of statistics/ with its parameters written in, for the bare side.
std::string Literal(QString sql, const std::vector<std::pair<QString, QString>>& values) {
    // Each parameter name is replaced as plain text wherever it occurs, in the order of the list,
    // by a value that already carries its quotes.
    for (const auto& [name, value] : values)
        sql.replace(name, value);
    return sql.toStdString();
}

// The whole of 2025, as PurchasesYear, SalesYear and PeriodStatistics are asked for it below.
const std::vector<std::pair<QString, QString>> Year2025 = {{":Name_param1", "'2025-01-01'"},
                                                           {":Name_param2", "'2025-12-31'"}};
// March 2025, the month and year given to SalesRating below.
const std::vector<std::pair<QString, QString>> March2025 = {{":Name_param1", "'2025-03-01'"},
                                                            {":Name_param2", "'2025-03-31'"}};
// From the first of December to BenchToday, the month so far that the current statistics read.
const std::vector<std::pair<QString, QString>> ThisMonth = {{":Name_param1", "'2025-12-01'"},
                                                            {":Name_param2", "'2025-12-15'"}};
// The day statistics take one parameter, the day itself.
const std::vector<std::pair<QString, QString>> Day = {{":Name_param1", "'2025-12-15'"}};

// Takes the list by value and returns a new one, so Year2025 stays as it is for the other entries.
std::vector<std::pair<QString, QString>> With(std::vector<std::pair<QString, QString>> values,
                                              const QString& name, const QString& value) {
    values.insert(values.begin(), {name, value}); // ":Name_param3" before ":Name_param1"
    return values;
}

// What each window runs, as the bare engine runs it.
struct Statements {
    // The statements of one window, run one after another in each iteration of its bare benchmark.
    std::vector<std::string> sql;
};
// Built once, on the first call, which is PrintPlans from main; RunBare then reads the same map,
// so the plans printed are those of the statements timed.
const std::map<std::string, Statements>& BareStatements() {
    static const std::map<std::string, Statements> statements = {
        {"PurchasesYear", {{Literal(PurchasesYearSql, Year2025)}}},
        {"SupplierPurchasesYear",
         {{Literal(SupplierPurchasesYearSql,
                   With(Year2025, ":Name_param3", "'" + QString(Supplier).toUpper() + "'"))}}},
        {"CodePurchasesYear",
         {{Literal(CodePurchasesYearSql,
                   With(Year2025, ":Name_param3", QString("'") + Code + "'"))}}},
        {"SalesYear", {{Literal(SalesYearSql, Year2025)}}},
        {"Period",
         {{Literal(PeriodPurchasesSql, Year2025), Literal(PeriodSalesSql, Year2025),
           Literal(PeriodExpensesSql, Year2025), "select * from KURS"}}},
        {"Rating", {{Literal(SalesRatingSql, March2025)}}},
        {"Current",
         {{CurrentNamesSql, CurrentStockSql, "select * from KURS",
           Literal(CurrentMonthRevenueSql, ThisMonth), CurrentRevenueSql, CurrentOrdersSql}}},
        {"Day", {{Literal(DaySalesSql, Day), Literal(DayExpensesSql, Day), "select * from KURS"}}},
    };
    return statements;
}

// Uses BareEngine's attachment and status to prepare statements without running them.
class PlanEngine : public BareEngine {
public:
    using BareEngine::BareEngine;
    std::string plan(const std::string& sql) {
        using namespace Firebird;
        // Each plan gets a transaction of its own, committed once the statement is freed, so
        // nothing stays open on the attachment that the benchmarks later use.
        ITransaction* tra = att_->startTransaction(&st_, 0, nullptr);
        IStatement* stmt = att_->prepare(&st_, tra, 0, sql.c_str(), SQL_DIALECT_V6, 0);
        // The false asks for the short plan. When the engine returns none, the text stays empty.
        const char* plan = stmt->getPlan(&st_, false);
        std::string text = plan ? plan : "";
        text.erase(0, text.find_first_not_of('\n')); // the engine starts it on a line of its own
        stmt->free(&st_);
        tra->commit(&st_);
        return text;
    }
};

// Prints every statement that a bare benchmark runs, with its plan, before any benchmark starts.
void PrintPlans() {
    PlanEngine engine(bench->path());
    for (const auto& [window, statements] : BareStatements())
        for (const std::string& sql : statements.sql)
            std::printf("plan of %s: %s\n   %s\n", window.c_str(), sql.c_str(),
                        engine.plan(sql).c_str());
}

// --- the benchmarks ------------------------------------------------------------------------------

void RunBare(benchmark::State& state, const std::string& window) {
    // The attachment is made once, outside the timed loop, so only the statements are measured. An
    // unknown window name makes at() throw.
    BareEngine engine(bench->path());
    const Statements& statements = BareStatements().at(window);
    for (auto _ : state)
        for (const std::string& sql : statements.sql)
            engine.run(sql.c_str(), {});
}

// Connects once, outside the timed loop; DoNotOptimize keeps each result from being discarded.
template <class Compute> void RunOurs(benchmark::State& state, Compute compute) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state)
        benchmark::DoNotOptimize(compute(db));
}

void BM_PurchasesYearBare(benchmark::State& s) {
    RunBare(s, "PurchasesYear");
}
void BM_PurchasesYear(benchmark::State& s) {
    RunOurs(s, [](Database& db) { return PurchasesYear(db, 2025); });
}
void BM_SupplierPurchasesYearBare(benchmark::State& s) {
    RunBare(s, "SupplierPurchasesYear");
}
void BM_SupplierPurchasesYear(benchmark::State& s) {
    // The supplier goes in as written, while the bare side writes it in upper case.
    RunOurs(s,
            [](Database& db) { return PurchasesYear(db, 2025, PurchasesOf::Supplier, Supplier); });
}
void BM_CodePurchasesYearBare(benchmark::State& s) {
    RunBare(s, "CodePurchasesYear");
}
void BM_CodePurchasesYear(benchmark::State& s) {
    RunOurs(s, [](Database& db) { return PurchasesYear(db, 2025, PurchasesOf::Code, Code); });
}
void BM_SalesYearBare(benchmark::State& s) {
    RunBare(s, "SalesYear");
}
void BM_SalesYear(benchmark::State& s) {
    RunOurs(s, [](Database& db) { return SalesYear(db, 2025); });
}
void BM_PeriodBare(benchmark::State& s) {
    RunBare(s, "Period");
}
void BM_Period(benchmark::State& s) {
    // Only the sales figure is returned, though PeriodStatistics computes all its figures each
    // time.
    RunOurs(s, [](Database& db) {
        return PeriodStatistics(db, QDate(2025, 1, 1), QDate(2025, 12, 31)).sales;
    });
}
void BM_RatingBare(benchmark::State& s) {
    RunBare(s, "Rating");
}
void BM_Rating(benchmark::State& s) {
    // Month 3 of 2025 matches March2025 on the bare side.
    RunOurs(s, [](Database& db) { return SalesRating(db, 3, 2025).size(); });
}
void BM_CurrentBare(benchmark::State& s) {
    RunBare(s, "Current");
}
void BM_Current(benchmark::State& s) {
    RunOurs(s, [](Database& db) { return CurrentStatistics(db, BenchToday).saleValue; });
}
void BM_DayBare(benchmark::State& s) {
    RunBare(s, "Day");
}
void BM_Day(benchmark::State& s) {
    RunOurs(s, [](Database& db) { return DayStatistics(db, BenchToday).profit; });
}

// The window made ready as the clerk opens it from the menu: shown (its show logic runs), its
// figures computed and filled in, the events of the filling processed.
template <class Window> void RunWindow(benchmark::State& state, void (*analyse)(Window&)) {
    // The data module is connected once for the whole benchmark. The windows reach it through
    // Forms.
    TDataModule11 dm;
    dm.Connect(bench->path());
    Forms::SetDataModule(&dm);
    {
        // Made once, then shown and hidden in each iteration, so its construction is not timed but
        // its show logic is. The inner scope destroys it before the data module is unset.
        Window window;
        for (auto _ : state) {
            window.show();
            if (analyse)
                analyse(window);
            // Lets the events that the filling posted be handled within the timed iteration.
            QApplication::processEvents();
            // Hidden so that the next show runs the show logic again.
            window.hide();
        }
    }
    Forms::SetDataModule(nullptr);
}

void BM_Form46Ready(benchmark::State& s) {
    RunWindow<TForm46>(s, [](TForm46& w) {
        w.SpinEdit1->setValue(2025);
        w.SpeedButton1Click();
    });
}
void BM_Form46SupplierReady(benchmark::State& s) {
    RunWindow<TForm46>(s, [](TForm46& w) {
        w.SpinEdit1->setValue(2025);
        // The suppliers' list is filled from POSTAVKA, where FillStatistics wrote this supplier.
        w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(Supplier));
        w.RadioButton1->setChecked(true);
        w.SpeedButton1Click();
    });
}
void BM_Form47Ready(benchmark::State& s) {
    RunWindow<TForm47>(s, [](TForm47& w) {
        w.SpinEdit1->setValue(2025);
        w.SpeedButton1Click();
    });
}
void BM_Form48Ready(benchmark::State& s) {
    RunWindow<TForm48>(s, [](TForm48& w) {
        w.DateTimePicker1->setDate(QDate(2025, 1, 1));
        w.SpeedButton1Click();
    });
}
void BM_Form49Ready(benchmark::State& s) {
    // No analyse step: this window computes and fills its figures when it is shown.
    RunWindow<TForm49>(s, nullptr);
}
void BM_Form51Ready(benchmark::State& s) {
    RunWindow<TForm51>(s, nullptr);
}
void BM_Form52Ready(benchmark::State& s) {
    RunWindow<TForm52>(s, nullptr);
}

// Each benchmark runs for at least two seconds.
#define STAT_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->MinTime(2)
STAT_BENCH(BM_PurchasesYearBare);
STAT_BENCH(BM_PurchasesYear);
STAT_BENCH(BM_SupplierPurchasesYearBare);
STAT_BENCH(BM_SupplierPurchasesYear);
STAT_BENCH(BM_CodePurchasesYearBare);
STAT_BENCH(BM_CodePurchasesYear);
STAT_BENCH(BM_SalesYearBare);
STAT_BENCH(BM_SalesYear);
STAT_BENCH(BM_PeriodBare);
STAT_BENCH(BM_Period);
STAT_BENCH(BM_RatingBare);
STAT_BENCH(BM_Rating);
STAT_BENCH(BM_CurrentBare);
STAT_BENCH(BM_Current);
STAT_BENCH(BM_DayBare);
STAT_BENCH(BM_Day);
STAT_BENCH(BM_Form46Ready);
STAT_BENCH(BM_Form46SupplierReady);
STAT_BENCH(BM_Form47Ready);
STAT_BENCH(BM_Form48Ready);
STAT_BENCH(BM_Form49Ready);
STAT_BENCH(BM_Form51Ready);
STAT_BENCH(BM_Form52Ready);

} // namespace

int main(int argc, char** argv) {
    // Without a display the windows are drawn offscreen, unless a platform was asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    // Fixes "now" for the windows that default to today.
    SetClock(QDateTime(BenchToday, QTime(12, 0)));
    // FillStatistics runs only when the cached statistics database is made.
    bench = std::make_unique<BenchDatabase>(BenchDatabase::goodsToMeasure(100000), false,
                                            BenchDatabase::Cached{"statistics", FillStatistics});
    PrintPlans();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each figure's time is printed against its bare counterpart.
    for (const char* name : {"PurchasesYear", "SupplierPurchasesYear", "CodePurchasesYear",
                             "SalesYear", "Period", "Rating", "Current", "Day"})
        reporter.printRatio(std::string("BM_") + name, std::string("BM_") + name + "Bare");
    // The database is released before the benchmark library shuts down.
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
