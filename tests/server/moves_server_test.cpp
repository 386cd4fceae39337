/*
 * Runs two workstations against one item through the server, each on its own attachment in its own
 * thread. Pauses installs a sleep after the locked read of a stock move for the life of a test.
 * The tests race a transfer against a sale, two returns of one sale row, and transfers in opposite
 * directions, stepping the workstations together with a barrier. Each test counts successes under
 * a mutex, accepts refusals where they are expected and collects every other error as a fault.
 * Afterwards it checks that the stock rows and the journals of sales, moves and returns still
 * balance.
 */
#include "core/db/query.h"
#include "core/shop/stock_movement.h"
#include "db_fixture.h"
#include "loopback_server.h"
#include "sales/sale_posting.h"
#include "stock/goods_return.h"
#include "stock/goods_transfer.h"
#include "stock/stock_move_error.h"

#include <QStringList>
#include <barrier>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace {

// A transfer and a sale of the same item, and two returns of the same sale row, from two
// workstations through the server at the same moment. A pause after the locked read widens
// the gap a missing lock would show in.

constexpr auto MovesBound = std::chrono::seconds(120);

// Holds the stock-move pause hook for its lifetime; the destructor clears the hook so later tests
// run without the sleep.
class Pauses {
public:
    explicit Pauses(std::chrono::milliseconds pause) {
        SetStockMovePause([pause] { std::this_thread::sleep_for(pause); });
    }
    ~Pauses() { SetStockMovePause({}); }
};

// Builds a database with one stock row of ID 1 holding `stock` pieces, and returns the server
// connection string.
QString MovesDatabase(const QTemporaryDir& dir, int stock) {
    const QString path = ServerPrefix() + CopyTemplateDatabase(dir.path());
    Database db;
    db.connect(path);
    EXPECT_FALSE(db.usedEmbeddedFallback());
    Query add(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT, ZZAKCENA, "
                  "ZPRODCENA) values (1, 'OC90', 'Фильтр', 'Knecht', 'Главный', :stock, 10, 15)");
    // Bound as Decimal, so a stock of 0 is stored as a number.
    add.setParam("stock", Decimal(stock));
    add.execute();
    // Keeps generated IDs, such as a new row made by a transfer, clear of the explicit ID 1.
    db.execute("alter sequence GEN_MAINLIST_ID restart with 100");
    return path;
}

// Runs `work(w)` for two workstations at once, each on its own attachment.
void RunTwoMoves(const std::function<void(int, Database&)>& work, const QString& path) {
    std::vector<std::future<void>> done;
    for (int w = 0; w < 2; ++w)
        done.push_back(std::async(std::launch::async, [&, w] {
            Database db;
            db.connect(path);
            // Stock moves wait up to 30 s for a row the other workstation holds, so contention
            // shows as waiting rather than as an error.
            db.setStockLockTimeout(30);
            work(w, db);
        }));
    for (auto& d : done)
        ASSERT_EQ(d.wait_for(MovesBound), std::future_status::ready);
    // get() rethrows a thread's exception; a std::exception is turned into a test failure with its
    // text instead of escaping the test.
    for (auto& d : done) {
        try {
            d.get();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
}

// Reads the first column of the first row as a Decimal; it is used for counts as well as sums.
Decimal Sum(Database& db, const QString& sql) {
    return Query(db, sql).first().value()[0].toDecimal();
}

// Twelve rounds give 24 requests for 15 pieces, so some must be refused. The checks then show that
// every piece left exactly once and that no count went below zero.
TEST(WorkstationsMoving, ATransferWhileAnotherSellsTheSameItemLosesNoStock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int Start = 15;
    constexpr int Rounds = 12; // 2 pieces a round moved and sold: more than there are
    const QString path = MovesDatabase(dir, Start);
    Pauses pause(std::chrono::milliseconds(15));
    std::barrier step(2);
    std::mutex mutex;
    Decimal moved, sold;
    QStringList faults;
    RunTwoMoves(
        [&](int w, Database& db) {
            for (int round = 0; round < Rounds; ++round) {
                // Each round both workstations start together, one transferring and one selling.
                step.arrive_and_wait();
                if (w == 0) {
                    TransferRequest t;
                    t.goodsId = 1;
                    t.target = "Склад №2";
                    t.quantity = 1;
                    t.date = QDate(2026, 12, 12);
                    try {
                        PostTransfer(db, t);
                        const std::lock_guard lock(mutex);
                        moved += 1;
                    } catch (const StockMoveError& e) {
                        // A refusal for lack of stock is expected once the pieces run out; any
                        // other error is a fault.
                        if (!e.isRefusal()) {
                            const std::lock_guard lock(mutex);
                            faults << e.caption() + ": " + e.message();
                        }
                    }
                } else {
                    SaleRequest s;
                    s.goodsId = 1;
                    s.code = "OC90";
                    s.name = "Фильтр";
                    s.brand = "Knecht";
                    s.warehouse = "Главный";
                    s.quantity = 1;
                    s.price = s.sum = s.listPrice = 15;
                    s.purchasePrice = 10;
                    s.date = QDate(2026, 12, 12);
                    try {
                        PostSale(db, s);
                        const std::lock_guard lock(mutex);
                        sold += 1;
                    } catch (const SaleError& e) {
                        if (!e.isRefusal()) {
                            const std::lock_guard lock(mutex);
                            faults << e.caption() + ": " + e.message();
                        }
                    }
                }
            }
        },
        path);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    Database db;
    db.connect(path);
    const Decimal source =
        Sum(db, "select coalesce(sum(ZCOUNT), 0) from MAINLIST where ZSKLAD = 'Главный'");
    const Decimal target =
        Sum(db, "select coalesce(sum(ZCOUNT), 0) from MAINLIST where ZSKLAD = 'Склад №2'");
    const Decimal journalSold = Sum(db, "select coalesce(sum(ZCOUNT), 0) from SALES");
    const Decimal journalMoved = Sum(db, "select coalesce(sum(ZCOUNT), 0) from MOVES");
    // Pieces are conserved: for example, 8 moved and 7 sold leave 0 at the source, 8 at the target
    // and 7 in SALES, which adds up to 15.
    EXPECT_EQ(source + target + journalSold, Decimal(Start));
    EXPECT_EQ(Sum(db, "select count(*) from MAINLIST where ZCOUNT < 0"), Decimal());
    EXPECT_EQ(journalSold, sold);
    EXPECT_EQ(journalMoved, moved);
    // The target warehouse held nothing at the start, so its count is exactly what was moved.
    EXPECT_EQ(target, moved);
    // With 24 requests, all 15 pieces must have gone, and no more.
    EXPECT_EQ(moved + sold, Decimal(Start)) << "the demand ran past the stock";
    // Both workstations must have succeeded at least once.
    EXPECT_GT(moved, Decimal());
    EXPECT_GT(sold, Decimal());
    EXPECT_EQ(Sum(db, "select count(*) from MAINLIST where ID = 1 and ZCOUNT <> 0"), Decimal())
        << "the source is emptied (and deleted when a transfer took its last piece)";
}

// Each round resets SALES to one sale of 3 pieces, and two workstations each return 2 of them.
// Only the first can go through. The second must be refused and must see 1 piece left, which shows
// that it read the sale after the first return committed.
TEST(WorkstationsMoving, TwoReturnsOfOneSaleAtOnceReturnAtMostWhatWasSold) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int Rounds = 5;
    const QString path = MovesDatabase(dir, 0);
    Pauses pause(std::chrono::milliseconds(20));
    std::barrier step(2);
    for (int round = 0; round < Rounds; ++round) {
        {
            Database db;
            db.connect(path);
            // Only SALES is reset; the stock row and VOZVRATS keep what earlier rounds returned.
            db.execute("delete from SALES");
            db.execute("insert into SALES (ID, ZDATE, ZNAMES, ZCODE, ZBRAND, ZCOUNT, ZZAKCENA, "
                       "ZPRODCENA, ZSUMA, SKLAD) values (50, '2026-12-01', 'Фильтр', 'OC90', "
                       "'Knecht', 3, 10, 15, 45, 'Главный')");
        }
        // Declared inside the loop, so each round starts with its own count and fault list.
        std::mutex mutex;
        Decimal returned;
        QStringList faults;
        RunTwoMoves(
            [&](int, Database& db) {
                ReturnRequest r;
                r.saleId = 50;
                r.quantity = 2;
                r.price = 15;
                r.sum = 30;
                r.reason = "Брак";
                r.date = QDate(2026, 12, 12);
                step.arrive_and_wait();
                try {
                    PostReturn(db, r);
                    const std::lock_guard lock(mutex);
                    returned += 2;
                } catch (const StockMoveError& e) {
                    const std::lock_guard lock(mutex);
                    // Only a refusal that saw exactly 1 piece left is acceptable; seeing 3 would
                    // mean both returns read the sale before either changed it.
                    if (!e.isRefusal() || e.available() != Decimal(1))
                        faults << e.caption() + ": " + e.message();
                }
            },
            path);
        SCOPED_TRACE(round);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        EXPECT_EQ(returned, Decimal(2)) << "one return of two pieces, the other refused";
        Database db;
        db.connect(path);
        // 3 sold minus 2 returned leaves 1.
        EXPECT_EQ(Sum(db, "select ZCOUNT from SALES where ID = 50"), Decimal(1));
        // Two pieces come back per round: 2 after round 0 and 10 after round 4.
        EXPECT_EQ(Sum(db, "select ZCOUNT from MAINLIST where ID = 1"), Decimal(2 * (round + 1)));
        EXPECT_EQ(Sum(db, "select coalesce(sum(ZCOUNT), 0) from VOZVRATS"),
                  Decimal(2 * (round + 1)));
    }
}

TEST(WorkstationsMoving, TransfersInOppositeDirectionsWaitForEachOtherInsteadOfDeadlocking) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int Rounds = 10;
    const QString path = MovesDatabase(dir, 50);
    {
        Database db;
        db.connect(path);
        db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT) values (2, "
                   "'OC90', 'Фильтр', 'Knecht', 'Склад №2', 50)");
    }
    // The pause widens the window in which each transfer holds one row and reaches for the other.
    Pauses pause(std::chrono::milliseconds(15));
    std::barrier step(2);
    std::mutex mutex;
    int moves = 0;
    QStringList faults;
    RunTwoMoves(
        [&](int w, Database& db) {
            for (int round = 0; round < Rounds; ++round) {
                TransferRequest t;
                // Workstation 0 moves from row 1 to the second warehouse and workstation 1 moves
                // from row 2 back to the first, so the two transfers lock the same two rows in
                // opposite order.
                t.goodsId = w == 0 ? 1 : 2;
                t.target = w == 0 ? "Склад №2" : "Главный";
                t.quantity = 1;
                t.date = QDate(2026, 12, 12);
                step.arrive_and_wait();
                try {
                    PostTransfer(db, t);
                    const std::lock_guard lock(mutex);
                    ++moves;
                } catch (const StockMoveError& e) {
                    const std::lock_guard lock(mutex);
                    // No error is allowed here, not even a refusal, so a deadlock reported by the
                    // engine counts as a fault.
                    faults << e.caption() + ": " + e.message();
                }
            }
        },
        path);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    // Every one of the 20 transfers must succeed.
    EXPECT_EQ(moves, 2 * Rounds);
    Database db;
    db.connect(path);
    // Each round moves one piece each way, so both rows end at the 50 they started with.
    EXPECT_EQ(Sum(db, "select ZCOUNT from MAINLIST where ID = 1"), Decimal(50));
    EXPECT_EQ(Sum(db, "select ZCOUNT from MAINLIST where ID = 2"), Decimal(50));
    // The test expects transfers to add to the row already in the target warehouse rather than to
    // insert new rows.
    EXPECT_EQ(Sum(db, "select count(*) from MAINLIST"), Decimal(2));
    EXPECT_EQ(Sum(db, "select count(*) from MOVES"), Decimal(2 * Rounds));
}

} // namespace
