/*
 * Checks that goods sold at once from several workstations through the loopback server never leave
 * stock below zero or lose a sale. Each test builds a fresh server database with SaleDatabase and
 * sets the stock-move pause through PauseScope before it starts the workstations.
 * RunSaleWorkstations then runs SaleWorkstations threads, each with a Database connection it opens
 * itself, and they report every sale or refusal into one shared Tally. Afterwards the stock left
 * and the SALES rows are read back and compared with the Tally, either by ExpectBalanced or by
 * direct queries.
 */
#include "core/db/query.h"
#include "core/shop/stock_movement.h"
#include "db_fixture.h"
#include "loopback_server.h"
#include "sales/basket_posting.h"
#include "sales/sale_posting.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace {

// SaleWorkstations selling the same goods through the server at the same moment. A pause between
// the locked read and the write widens the gap a missing lock would show in: without the lock,
// two clerks would both read the last piece and both sell it.

constexpr int SaleWorkstations = 8;
// Twenty items of ten pieces each give the 200 pieces in stock that the demand in
// SalesOfSharedItemsBalanceTheStock is measured against.
constexpr int Items = 20;
constexpr int StartStock = 10;
// How long RunSaleWorkstations waits for each workstation before it fails the test instead of
// waiting on.
constexpr auto SaleBound = std::chrono::seconds(120);

// Sets the stock-move pause for the scope's lifetime and clears it in the destructor, so the pause
// is also removed when a failed ASSERT returns early from the test.
class PauseScope {
public:
    explicit PauseScope(std::chrono::milliseconds pause) {
        SetStockMovePause([pause] { std::this_thread::sleep_for(pause); });
    }
    ~PauseScope() { SetStockMovePause({}); }
};

// Pads the number to two digits, so item 7 gives "K07" and item 20 gives "K20"; SaleDatabase, Sale
// and ExpectBalanced all build codes this way.
QString Code(int item) {
    return QString("K%1").arg(item, 2, 10, QChar('0'));
}

// A server database with `items` goods rows of `stock` pieces, IDs 1..items.
QString SaleDatabase(const QTemporaryDir& dir, int items, int stock) {
    const QString path = ServerPrefix() + CopyTemplateDatabase(dir.path());
    Database db;
    db.connect(path);
    // EXPECT rather than ASSERT, because ASSERT_* can only be used in functions that return void
    // and this one returns the path.
    EXPECT_FALSE(db.usedEmbeddedFallback());
    Query add(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT, ZZAKCENA, "
                  "ZPRODCENA) values (:id, :code, :name, 'Bosch', 'Главный', :stock, 10, 15)");
    // All rows go in under one transaction and are committed before the path is returned, so every
    // workstation connecting afterwards sees the full stock.
    Transaction tx(db);
    for (int i = 1; i <= items; ++i) {
        add.setParams({{"id", i},
                       {"code", Code(i)},
                       {"name", "Деталь " + Code(i)},
                       {"stock", Decimal(stock)}});
        add.execute(&tx);
    }
    tx.commit();
    return path;
}

// goodsId is the row ID that SaleDatabase gave the same item. The prices match the row's 10 and
// 15, and the sum is 15 × quantity, so a quantity of 3 gives 45.
SaleRequest Sale(int item, int quantity, int workstation) {
    SaleRequest s;
    s.goodsId = item;
    s.code = Code(item);
    s.name = "Деталь " + Code(item);
    s.brand = "Bosch";
    s.warehouse = "Главный";
    s.quantity = quantity;
    s.price = 15;
    s.sum = s.price * s.quantity;
    s.purchasePrice = 10;
    s.listPrice = 15;
    s.date = QDate(2026, 12, 12);
    s.client = "Клиент";
    s.paymentForm = "Наличными";
    s.seller = QString("Касса %1").arg(workstation);
    return s;
}

// What the workstations reported, per item: pieces sold and sales refused with their messages.
struct Tally {
    // Guards every field, because each workstation thread reports into the same Tally.
    std::mutex mutex;
    std::map<int, Decimal> sold;
    int sales = 0;
    int refused = 0;
    QStringList faults; // a failure without a message, or one of an unexpected kind
    void addSale(int item, Decimal quantity) {
        const std::lock_guard lock(mutex);
        sold[item] += quantity;
        ++sales;
    }
    void addRefusal(const QString& caption, const QString& message, bool expected) {
        const std::lock_guard lock(mutex);
        ++refused;
        // A refusal still counts toward refused. It is also listed as a fault when it has no
        // caption or no message, or when the caller judged its kind unexpected.
        if (message.isEmpty() || caption.isEmpty() || !expected)
            faults << caption + ": " + message;
    }
};

// Per item, the pieces in SALES plus the stock left equal the starting stock, no stock is below
// zero, and SALES holds exactly what the workstations were told they sold.
void ExpectBalanced(const QString& path, int items, int stock, Tally& tally) {
    Database db;
    db.connect(path);
    int rows = 0;
    for (int i = 1; i <= items; ++i) {
        Query left(db, "select ZCOUNT from MAINLIST where ID = :id");
        left.setParam("id", i);
        // The stock left for item i is read by ID, and its SALES rows are matched by the code that
        // Code(i) gives.
        const Decimal remaining = left.first().value()[0].toDecimal();
        Query sold(db, "select coalesce(sum(ZCOUNT), 0), count(*) from SALES where ZCODE = :code");
        sold.setParam("code", Code(i));
        const Row r = *sold.first();
        const Decimal journal = r[0].toDecimal();
        rows += int(r[1].toInt());
        EXPECT_GE(remaining.sign(), 0) << Code(i).toStdString();
        EXPECT_EQ(journal + remaining, Decimal(stock)) << Code(i).toStdString();
        EXPECT_EQ(journal, tally.sold[i]) << Code(i).toStdString();
    }
    // The total number of rows equals the sum of the per-item counts, so no sale was booked under
    // a code outside K01 to Kn.
    EXPECT_EQ(Query(db, "select count(*) from SALES").first().value()[0].toInt(), rows);
    EXPECT_TRUE(tally.faults.isEmpty()) << tally.faults.join("\n").toStdString();
}

// All futures are awaited before any get(). get() then rethrows an exception thrown in a
// workstation, and it is reported as a test failure.
void RunSaleWorkstations(const std::function<void(int)>& work) {
    std::vector<std::future<void>> done;
    for (int w = 0; w < SaleWorkstations; ++w)
        done.push_back(std::async(std::launch::async, work, w));
    for (auto& d : done)
        ASSERT_EQ(d.wait_for(SaleBound), std::future_status::ready);
    for (auto& d : done) {
        try {
            d.get();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
}

// Eight workstations compete for three pieces in each of four rounds. The three barriers per round
// make all sales start together, keep the restock until every sale is done, and hold the next
// round until the restock is written.
TEST(WorkstationsSelling, TheLastPiecesGoToExactlyAsManySalesAsThereArePieces) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int Pieces = 3;
    constexpr int Rounds = 4;
    const QString path = SaleDatabase(dir, 1, Pieces);
    PauseScope pause(std::chrono::milliseconds(20));
    Tally tally;
    std::barrier start(SaleWorkstations);
    std::atomic<int> refusedNoStock{0};
    RunSaleWorkstations([&](int w) {
        Database db;
        db.connect(path);
        db.setStockLockTimeout(30);
        for (int round = 0; round < Rounds; ++round) {
            start.arrive_and_wait();
            try {
                PostSale(db, Sale(1, 1, w));
                tally.addSale(1, 1);
            } catch (const SaleError& e) {
                tally.addRefusal(e.caption(), e.message(), e.isRefusal());
                // Only this message is counted as a no-stock refusal; other refusals still go to
                // the Tally.
                if (e.message() == "Товара нет в наличии!")
                    ++refusedNoStock;
            }
            start.arrive_and_wait();
            // Between rounds one workstation brings in `Pieces` new pieces for the next round.
            if (w == 0 && round + 1 < Rounds)
                db.execute("update MAINLIST set ZCOUNT = " + QString::number(Pieces) +
                           " where ID = 1");
            start.arrive_and_wait();
        }
    });
    // Three pieces in each of four rounds allow 12 sales, and the remaining 5 workstations per
    // round give 20 no-stock refusals.
    EXPECT_EQ(tally.sales, Pieces * Rounds);
    EXPECT_EQ(refusedNoStock.load(), (SaleWorkstations - Pieces) * Rounds);
    EXPECT_TRUE(tally.faults.isEmpty()) << tally.faults.join("\n").toStdString();
    Database db;
    db.connect(path);
    // The last round is not restocked, so its three sales leave zero.
    EXPECT_EQ(Query(db, "select ZCOUNT from MAINLIST").first().value()[0].toText(), "0");
    EXPECT_EQ(Query(db, "select count(*) from SALES").first().value()[0].toInt(), Pieces * Rounds);
}

TEST(WorkstationsSelling, SalesOfSharedItemsBalanceTheStock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int Rounds = 20;
    const QString path = SaleDatabase(dir, Items, StartStock);
    PauseScope pause(std::chrono::milliseconds(2));
    Tally tally;
    RunSaleWorkstations([&](int w) {
        Database db;
        db.connect(path);
        db.setStockLockTimeout(30);
        for (int round = 0; round < Rounds; ++round) {
            // Demand (8 x 20 x 2 on average) well above the 200 pieces in stock.
            const int item = (w * 7 + round * 3) % Items + 1;
            const int quantity = 1 + (w + round) % 3;
            try {
                PostSale(db, Sale(item, quantity, w));
                tally.addSale(item, quantity);
            } catch (const SaleError& e) {
                tally.addRefusal(e.caption(), e.message(), e.isRefusal());
            }
        }
    });
    // Confirms the demand really outran the stock; otherwise the balance check would never meet a
    // refusal.
    EXPECT_GT(tally.refused, 0) << "the demand never exceeded the stock";
    EXPECT_GT(tally.sales, 0);
    ExpectBalanced(path, Items, StartStock, tally);
}

TEST(WorkstationsSelling, BasketsSharingItemsInOppositeOrdersBalanceTheStock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int Rounds = 10;
    const QString path = SaleDatabase(dir, Items, StartStock);
    PauseScope pause(std::chrono::milliseconds(2));
    Tally tally;
    RunSaleWorkstations([&](int w) {
        Database db;
        db.connect(path);
        db.setStockLockTimeout(30);
        const QString workstation = QString("КАССА-%1").arg(w);
        for (int round = 0; round < Rounds; ++round) {
            std::vector<int> items;
            for (int k = 0; k < 3; ++k)
                items.push_back((round * 2 + k * 5) % Items + 1);
            // Half of the workstations take the same items the other way round.
            if (w % 2)
                std::reverse(items.begin(), items.end());
            std::vector<BasketSaleLine> lines;
            for (int item : items) {
                const SaleRequest s = Sale(item, 1 + (w + item) % 2, w);
                lines.push_back({s.code, s.name, s.brand, s.warehouse, s.quantity, s.purchasePrice,
                                 s.price, s.sum});
            }
            const BasketSaleHeader header{"Клиент",  "Наличными", workstation, QDate(2026, 12, 12),
                                          Decimal(), QString()};
            try {
                SellBasket(db, header, lines, workstation);
                // A basket is counted whole only after SellBasket returns. lines[k] belongs to
                // items[k] because the lines were built in the same order.
                for (size_t k = 0; k < items.size(); ++k)
                    tally.addSale(items[k], lines[k].quantity);
            } catch (const BasketSaleError& e) {
                // Only the stock check may refuse; a deadlock or a timeout would be a fault.
                tally.addRefusal(e.caption(), e.message(),
                                 e.caption() == "Ошибка" &&
                                     e.message().startsWith("Превышено количество"));
            }
        }
    });
    EXPECT_GT(tally.refused, 0) << "the demand never exceeded the stock";
    ExpectBalanced(path, Items, StartStock, tally);
}

} // namespace
