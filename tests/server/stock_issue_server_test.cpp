#include "core/base/number_text.h"
#include "db_fixture.h"
#include "loopback_server.h"
#include "sales/stock_issue_scan.h"
#include "tests/sales/stock_issue_fixture.h"

#include <QTemporaryDir>
#include <atomic>
#include <barrier>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace {

// Two workstations scanning the same part for the same master at the same moment, each through
// its own connection to the server. A pause between the locked reads and the write widens the
// gap a missing lock would show in: without it both would find no line and write two, or both
// read the same quantity and lose a piece.

constexpr int IssueWorkstations = 2;
constexpr int ScansEach = 6;
constexpr int IssueRounds = 3; // each on a day of its own, so each starts without a line
constexpr auto IssueBound = std::chrono::seconds(90);

class ScanPauseScope {
public:
    explicit ScanPauseScope(std::chrono::milliseconds pause) {
        SetScanPause([pause] { std::this_thread::sleep_for(pause); });
    }
    ~ScanPauseScope() { SetScanPause({}); }
};

TEST(WorkstationsScanning, TwoScanningOnePartForOneMasterAddEveryPieceToOneLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = ServerPrefix() + CopyTemplateDatabase(dir.path());
    Database setup;
    setup.connect(path);
    ASSERT_FALSE(setup.usedEmbeddedFallback());
    FillIssueShop(setup);
    const QStringList goods = GoodsRows(setup);

    ScanPauseScope pause(std::chrono::milliseconds(15));
    const QDate first(2024, 3, 15);
    for (int round = 0; round < IssueRounds; ++round) {
        SCOPED_TRACE(round);
        const QDate day = first.addDays(round);
        std::barrier start(IssueWorkstations);
        std::mutex mutex;
        int newLines = 0;
        int addedPieces = 0;
        QStringList faults;
        std::vector<std::future<void>> done;
        for (int w = 0; w < IssueWorkstations; ++w) {
            done.push_back(std::async(std::launch::async, [&] {
                try {
                    Database db;
                    db.connect(path);
                    db.setStockLockTimeout(30);
                    start.arrive_and_wait();
                    for (int i = 0; i < ScansEach; ++i) {
                        const ScanResult scan = ScanIssueBarcode(db, "Петров", "4009026", day);
                        const std::lock_guard lock(mutex);
                        newLines += scan.outcome == ScanOutcome::NewLine;
                        addedPieces += scan.outcome == ScanOutcome::AddedPiece;
                    }
                } catch (const std::exception& e) {
                    const std::lock_guard lock(mutex);
                    faults << QString::fromUtf8(e.what());
                }
            }));
        }
        for (auto& d : done)
            ASSERT_EQ(d.wait_for(IssueBound), std::future_status::ready);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        EXPECT_EQ(newLines, 1);
        EXPECT_EQ(addedPieces, IssueWorkstations * ScansEach - 1);

        Query lines(setup, "select ZCOUNT, ZSUMMA from TRASHOD where RDATA = :day");
        lines.setParam("day", day);
        const std::vector<Row> rows = lines.fetchAll();
        ASSERT_EQ(rows.size(), 1u) << "one line, never two";
        EXPECT_EQ(AmountToText(rows[0]["ZCOUNT"].toDecimal()),
                  QString::number(IssueWorkstations * ScansEach));
        EXPECT_EQ(rows[0]["ZSUMMA"].toDecimal(),
                  Decimal(IssueWorkstations * ScansEach) * *Decimal::parse("12,5"));
    }
    EXPECT_EQ(GoodsRows(setup), goods) << "issuing changes no goods row";
}

} // namespace
