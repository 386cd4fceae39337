/*
 * Runs two threads, each attached to the server as its own workstation, against six credit sales
 * in the same database. DebtsDatabase builds one stock row and the six sales. RunTwoDebtors steps
 * both threads through round after round with a barrier, so that in each round they act on the
 * sale whose ID equals the round number at the same moment. Each test records per-round outcomes
 * under a mutex. After both threads finish, it checks those outcomes against what the database
 * holds.
 */
#include "core/db/query.h"
#include "db_fixture.h"
#include "loopback_server.h"
#include "sales/debts.h"
#include "stock/goods_return.h"
#include "stock/stock_move_error.h"

#include <barrier>
#include <chrono>
#include <future>
#include <mutex>

namespace {

// A debt paid on two workstations at the same moment, or paid while another returns the sale:
// it is paid once, and the one that comes second is told so.

constexpr auto DebtsBound = std::chrono::seconds(120);
// Must match the loop bound of 6 in the execute block of DebtsDatabase: round r uses the sale with
// ID r, so a larger value would reach sales that do not exist.
constexpr int DebtsRounds = 6;

QString DebtsDatabase(const QTemporaryDir& dir) {
    const QString path = ServerPrefix() + CopyTemplateDatabase(dir.path());
    Database db;
    db.connect(path);
    EXPECT_FALSE(db.usedEmbeddedFallback());
    db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT, ZZAKCENA, "
               "ZPRODCENA) values (1, 'OC90', 'Фильтр', 'Knecht', 'Главный', 5, 10, 15)");
    // The stock row was inserted with the explicit ID 1, which does not move the generator;
    // restarting it at 100 keeps later generated IDs clear of that row.
    db.execute("alter sequence GEN_MAINLIST_ID restart with 100");
    // One sale on credit per round.
    Query sales(db,
                "execute block as declare i integer = 1; begin while (i <= 6) do begin insert "
                "into SALES (ID, ZDATE, ZNAMES, ZCODE, ZBRAND, ZCOUNT, ZZAKCENA, ZPRODCENA, ZSUMA, "
                "ZODOPLATI, CLIENT, FORMA, SKLAD, DOLG) values (:i, '2026-12-12', 'Фильтр', "
                "'OC90', 'Knecht', 1, 10, 15, 15, 'Лей', 'Иванов', 'Долг', 'Главный', 15); i = i + "
                "1; end end");
    sales.setParamCheck(false); // ":i" is the block's own variable
    sales.execute();
    return path;
}

// Runs `work(w, round)` for two workstations at once, round by round.
void RunTwoDebtors(const QString& path, const std::function<void(int, int, Database&)>& work) {
    // Each round both threads must arrive before either goes on, so both start on the same sale
    // together rather than one finishing ahead.
    std::barrier step(2);
    std::vector<std::future<void>> done;
    for (int w = 0; w < 2; ++w)
        done.push_back(std::async(std::launch::async, [&, w] {
            // The Database is made inside the thread, so each workstation has its own attachment.
            Database db;
            db.connect(path);
            // Stock operations, such as the return in the second test, wait up to 30 s for a row
            // the other workstation holds instead of failing at once.
            db.setStockLockTimeout(30);
            for (int round = 1; round <= DebtsRounds; ++round) {
                step.arrive_and_wait();
                work(w, round, db);
            }
        }));
    for (auto& d : done)
        ASSERT_EQ(d.wait_for(DebtsBound), std::future_status::ready);
    // get() rethrows anything a thread threw, so it reaches the test.
    for (auto& d : done)
        d.get();
}

// Both workstations pay the same sale in every round. The second may learn it is already paid or
// be refused a lock, but must never pay again or be told the sale is gone.
TEST(WorkstationsPayingDebts, TwoPaymentsOfOneDebtPayItOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = DebtsDatabase(dir);
    std::mutex mutex;
    std::map<int, std::vector<QString>> outcomes;
    RunTwoDebtors(path, [&](int, int round, Database& db) {
        QString outcome;
        try {
            // The round number is the sale ID.
            switch (PayClientDebt(db, round)) {
            case PaymentResult::Paid:
                outcome = "paid";
                break;
            case PaymentResult::AlreadyPaid:
                outcome = "already";
                break;
            case PaymentResult::Gone:
                outcome = "gone";
                break;
            }
        } catch (const DbError& e) {
            // The engine refuses the second lock on a row the first one changed: the clerk sees
            // its message and pays nothing.
            outcome = "refused";
        }
        // Both threads write into the one map.
        const std::lock_guard lock(mutex);
        outcomes[round].push_back(outcome);
    });
    Database db;
    db.connect(path);
    for (int round = 1; round <= DebtsRounds; ++round) {
        const std::vector<QString>& o = outcomes[round];
        // One outcome per workstation, so each round must have exactly two entries.
        ASSERT_EQ(o.size(), 2u);
        EXPECT_EQ(std::count(o.begin(), o.end(), "paid"), 1) << "round " << round;
        EXPECT_EQ(std::count(o.begin(), o.end(), "gone"), 0) << "round " << round;
    }
    EXPECT_EQ(Query(db, "select count(*) from SALES where FORMA = 'Оплачено' and DOLG = 0")
                  .first()
                  .value()[0]
                  .toInt(),
              DebtsRounds);
}

// Workstation 0 pays a sale while workstation 1 returns it. A return of the whole sale removes the
// sale row, so a payer that comes second may be told the sale is gone.
TEST(WorkstationsPayingDebts, APaymentWhileTheSaleIsReturnedIsToldItIsGone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = DebtsDatabase(dir);
    std::mutex mutex;
    std::map<int, QString> payments;
    std::map<int, bool> returned;
    RunTwoDebtors(path, [&](int w, int round, Database& db) {
        if (w == 0) {
            QString outcome;
            try {
                outcome = PayClientDebt(db, round) == PaymentResult::Gone ? "gone" : "handled";
            } catch (const DbError&) {
                outcome = "refused";
            }
            const std::lock_guard lock(mutex);
            payments[round] = outcome;
        } else {
            ReturnRequest r;
            r.saleId = round;
            r.quantity = 1;
            // Quantity 1, price and sum 15 match the sale's count, price and total, so the whole
            // sale is returned.
            r.price = r.sum = 15;
            r.reason = "Брак";
            r.date = QDate(2026, 12, 12);
            bool ok = true;
            try {
                PostReturn(db, r);
            } catch (const StockMoveError&) {
                ok = false;
            }
            const std::lock_guard lock(mutex);
            returned[round] = ok;
        }
    });
    Database db;
    db.connect(path);
    for (int round = 1; round <= DebtsRounds; ++round) {
        const bool saleLeft =
            Query(db, QString("select count(*) from SALES where ID = %1").arg(round))
                .first()
                .value()[0]
                .toInt() == 1;
        // The sale row is left only when its return failed.
        EXPECT_EQ(saleLeft, !returned[round]) << "round " << round;
        // "gone" is allowed only where the return actually went through.
        if (payments[round] == "gone") {
            EXPECT_TRUE(returned[round]) << "round " << round;
        }
    }
    // Whatever the order, the stock took back exactly the returned pieces.
    int back = 0;
    for (const auto& [round, ok] : returned)
        back += ok ? 1 : 0;
    // The stock row starts at 5 and each successful return adds one piece; six successful returns
    // give 11.
    EXPECT_EQ(Query(db, "select ZCOUNT from MAINLIST where ID = 1").first().value()[0].toInt(),
              5 + back);
}

} // namespace
