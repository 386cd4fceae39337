#include "bench_database.h"

#include "core/db/query.h"

#include <QProcess>
#include <cstdio>
#include <stdexcept>

BenchDatabase::BenchDatabase(int goods) {
    path_ = dir_.path() + "/Korvex5.fdb";
    QProcess make;
    make.start("bash", {QStringLiteral(KORVEX_SOURCE_DIR) + "/db/create_database.sh", path_});
    if (!make.waitForFinished(120000) || make.exitCode() != 0)
        throw std::runtime_error("cannot make the benchmark database: " +
                                 make.readAllStandardError().toStdString());
    Database db;
    db.connect(path_);
    Transaction tx(db);
    Query ins(db, "execute procedure PROCMAINLIST(-1,:Name_param1,:Name_param2,:Name_param3,"
                  ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                  ":Name_param9,:Name_param10,:Name_param11,:Name_param12,:Name_param13,"
                  ":Name_param14,:Name_param15,:Name_param16,:Name_param17,:Name_param18,"
                  ":Name_param19,:Name_param20,:Name_param21,:Name_param22)");
    static const char* names[] = {"Фильтр масляный", "Колодки тормозные",    "Свеча зажигания",
                                  "Ремень ГРМ",      "Амортизатор передний", "Лампа H7"};
    static const char* brands[] = {"Bosch", "Febi", "Mann", "NGK", "Sachs", "Valeo"};
    for (int i = 0; i < goods; ++i) {
        const Decimal price = Decimal(10 + i % 500) + Decimal(i % 100) / Decimal(100);
        ins.setParams({{"Name_param1", QString("C%1").arg(i, 7, 10, QChar('0'))},
                       {"Name_param2", QString::fromUtf8(names[i % 6])},
                       {"Name_param3", QString("C%1,").arg(i + 1, 7, 10, QChar('0'))},
                       {"Name_param4", QString("Полка %1").arg(i % 40)},
                       {"Name_param5", QString::fromUtf8(brands[i % 6])},
                       {"Name_param6", "Поставщик"},
                       {"Name_param7", QDate(2026, 1 + i % 12, 1 + i % 28)},
                       {"Name_param8", i % 17},
                       {"Name_param9", price},
                       {"Name_param10", price * Decimal(13) / Decimal(10)},
                       {"Name_param11", price * Decimal(i % 17)},
                       {"Name_param12", i % 5 == 0 ? "$" : "Лей"},
                       {"Name_param15", "Общая#Общая"},
                       {"Name_param17", i % 2 ? "Главный склад" : "Склад 2"},
                       {"Name_param18", QString::number(4000000000000LL + i)}});
        ins.execute(&tx);
    }
    tx.commit();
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
