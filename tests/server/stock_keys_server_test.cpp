#include "core/db/query.h"
#include "core/shop/background_stock_operation.h"
#include "core/shop/stock_movement.h"
#include "db_fixture.h"
#include "loopback_server.h"
#include "qt_printers.h"
#include "sales/basket_posting.h"
#include "sales/sale_posting.h"
#include "stock/goods_transfer.h"
#include "stock/receipt_posting.h"
#include "stock/stock_move_error.h"

#include <QElapsedTimer>
#include <QStringList>
#include <atomic>
#include <barrier>
#include <chrono>
#include <future>
#include <mutex>
#include <ostream>
#include <thread>

namespace {

// KeyWorkstations adding the same goods item or supplier through the server at the same moment:
// the database lets one of them add it and the others find it. And stock operations meeting
// the engine's backup mode switched for an archive copy, or cancelled by the clerk.

constexpr int KeyWorkstations = 8;
constexpr auto KeyBound = std::chrono::seconds(120);

QString ServerDatabase(const QTemporaryDir& dir) {
    const QString path = ServerPrefix() + CopyTemplateDatabase(dir.path());
    Database db;
    db.connect(path);
    EXPECT_FALSE(db.usedEmbeddedFallback());
    return path;
}

// Runs `work(w, db)` for `count` workstations at once, each on its own attachment, and returns
// what they reported as faults.
QStringList RunKeyWorkstations(int count, const QString& path,
                               const std::function<void(int, Database&, QStringList&)>& work) {
    std::mutex mutex;
    QStringList faults;
    std::vector<std::future<void>> done;
    for (int w = 0; w < count; ++w)
        done.push_back(std::async(std::launch::async, [&, w] {
            Database db;
            db.connect(path);
            db.setStockLockTimeout(30);
            QStringList own;
            work(w, db, own);
            const std::lock_guard lock(mutex);
            faults << own;
        }));
    for (auto& d : done)
        EXPECT_EQ(d.wait_for(KeyBound), std::future_status::ready);
    for (auto& d : done) {
        try {
            d.get();
        } catch (const std::exception& e) {
            faults << e.what();
        }
    }
    return faults;
}

// The first column of each row; with two, "first=second".
QStringList Column(Database& db, const QString& sql) {
    QStringList values;
    for (const Row& r : Query(db, sql).fetchAll())
        values << (r.size() > 1 ? r[0].toText() + "=" + r[1].toText() : r[0].toText());
    return values;
}

ReceiptHeader KeyReceiptHeader(const QString& supplier) {
    ReceiptHeader h;
    h.invoiceNumber = "Н-1";
    h.date = QDate(2026, 12, 12);
    h.supplier = supplier;
    h.paymentForm = "Долг";
    h.currency = "Лей";
    h.toWarehouse = false;
    h.warehouse = "Главный";
    return h;
}

ReceiptLine KeyReceiptLine(const QString& code, int quantity) {
    ReceiptLine line;
    line[ColCode] = code;
    line[ColName] = "Новая деталь";
    line[ColBrand] = "Bosch";
    line[ColQuantity] = QString::number(quantity);
    line[ColPurchasePrice] = "10";
    line[ColWarehouse] = "Склад1";
    return line;
}

// Eight receipts of one new item from a new supplier, posted at once, round after round: one
// goods row and one supplier each time, with every receipt counted.
TEST(WorkstationsAdding, ReceiptsOfOneNewItemAddItOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = ServerDatabase(dir);
    constexpr int Rounds = 4;
    std::barrier start(KeyWorkstations);
    const QStringList faults =
        RunKeyWorkstations(KeyWorkstations, path, [&](int w, Database& db, QStringList& faults) {
            for (int round = 0; round < Rounds; ++round) {
                // Letter case and blanks differ between workstations: it is the same item.
                QString code = QString("n-%1").arg(round);
                if (w % 2)
                    code = code.toUpper();
                const QString supplier = QString("Поставщик %1").arg(round) + (w % 3 ? " " : "");
                start.arrive_and_wait();
                try {
                    PostReceipt(db, KeyReceiptHeader(supplier), {KeyReceiptLine(code, w + 1)});
                } catch (const PostingError& e) {
                    faults << e.message();
                }
            }
        });
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();

    Database db;
    db.connect(path);
    QStringList expected;
    for (int round = 0; round < Rounds; ++round)
        expected << QString("N-%1=36").arg(round); // 1 + 2 + ... + 8
    EXPECT_EQ(Column(db, "select upper(ZCODE), ZCOUNT from MAINLIST order by 1"), expected);
    EXPECT_EQ(Column(db, "select count(*) from POSTAVKA group by upper(trim(ZPOSTAVKA))"),
              QStringList(Rounds, "1"));
    EXPECT_EQ(Column(db, "select count(*) from PRIHOD"),
              QStringList({QString::number(KeyWorkstations * Rounds)}));
}

// The same item moved from two warehouses into a third that has none of it, at once: one goods
// row there, holding both.
TEST(WorkstationsAdding, TransfersIntoAMissingItemAddItOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = ServerDatabase(dir);
    constexpr int Rounds = 5;
    {
        Database db;
        db.connect(path);
        Query add(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT) values "
                      "(:id, :code, 'Фильтр', 'Knecht', :warehouse, 10)");
        for (int round = 0; round < Rounds; ++round)
            for (int w = 0; w < 2; ++w) {
                add.setParams({{"id", round * 2 + w + 1},
                               {"code", QString("OC%1").arg(round)},
                               {"warehouse", QString("Склад%1").arg(w + 1)}});
                add.execute();
            }
        db.execute("alter sequence GEN_MAINLIST_ID restart with 100");
    }
    // Between the locked read and the writes, where a missing key would let both add the item.
    SetStockMovePause([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
    std::barrier start(2);
    const QStringList faults =
        RunKeyWorkstations(2, path, [&](int w, Database& db, QStringList& faults) {
            for (int round = 0; round < Rounds; ++round) {
                TransferRequest t;
                t.goodsId = round * 2 + w + 1;
                t.target = "Склад3";
                t.quantity = 3;
                t.date = QDate(2026, 12, 12);
                start.arrive_and_wait();
                try {
                    PostTransfer(db, t);
                } catch (const StockMoveError& e) {
                    faults << e.caption() + ": " + e.message();
                }
            }
        });
    SetStockMovePause({});
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();

    Database db;
    db.connect(path);
    QStringList expected;
    for (int round = 0; round < Rounds; ++round)
        expected << QString("OC%1=6").arg(round);
    EXPECT_EQ(Column(db, "select ZCODE, ZCOUNT from MAINLIST where ZSKLAD = 'Склад3' "
                         "order by ZCODE"),
              expected);
}

// A receipt and a basket holding the same two items in opposite orders, at once: the rows are
// locked in the order of their identifiers by both, so one waits for the other instead of both
// waiting for each other until the engine gives one of them up.
TEST(WorkstationsAdding, AReceiptAndABasketOfTheSameItemsInOppositeOrdersBothGoThrough) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = ServerDatabase(dir);
    constexpr int Rounds = 3;
    {
        Database db;
        db.connect(path);
        for (int id : {1, 2})
            db.execute(QString("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT, "
                               "ZZAKCENA, ZPRODCENA) values (%1, 'K%1', 'Деталь', 'Bosch', "
                               "'Склад1', 100, 10, 15)")
                           .arg(id));
    }
    SetStockMovePause([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
    std::barrier start(2);
    const QStringList faults =
        RunKeyWorkstations(2, path, [&](int w, Database& db, QStringList& faults) {
            for (int round = 0; round < Rounds; ++round) {
                start.arrive_and_wait();
                try {
                    if (w == 0) {
                        PostReceipt(db, KeyReceiptHeader("Автодеталь"),
                                    {KeyReceiptLine("K2", 1), KeyReceiptLine("K1", 1)});
                    } else {
                        std::vector<BasketSaleLine> lines;
                        for (int id : {1, 2})
                            lines.push_back({QString("K%1").arg(id), "Деталь", "Bosch", "Склад1",
                                             Decimal(2), Decimal(10), Decimal(15), Decimal(30)});
                        SellBasket(db,
                                   {"Клиент", "Наличными", "Петров", QDate(2026, 12, 12), {}, {}},
                                   lines, "КАССА-1");
                    }
                } catch (const AppError& e) {
                    faults << e.message();
                }
            }
        });
    SetStockMovePause({});
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    Database db;
    db.connect(path);
    EXPECT_EQ(Column(db, "select ZCODE, ZCOUNT from MAINLIST order by ID"),
              QStringList({"K1=97", "K2=97"})); // 100 + 3 x (1 - 2)
}

// An archive copy switches the engine's backup mode while workstations sell and receive: the
// operations that meet the switch run again instead of reaching the clerk.
TEST(WorkstationsArchiving, StockOperationsGoOnWhileTheBackupModeSwitches) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = ServerDatabase(dir);
    constexpr int Clerks = 4;
    constexpr int Operations = 60;
    {
        Database db;
        db.connect(path);
        Query add(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT, ZZAKCENA, "
                      "ZPRODCENA) values (:id, :code, 'Деталь', 'Bosch', 'Склад1', 100000, 10, "
                      "15)");
        for (int i = 1; i <= Clerks; ++i) {
            add.setParams({{"id", i}, {"code", QString("K%1").arg(i)}});
            add.execute();
        }
    }
    std::atomic_bool working{true};
    std::atomic<int> switches{0};
    auto archive = std::async(std::launch::async, [&] {
        Database db;
        db.connect(path);
        while (working.load()) {
            try {
                db.execute("alter database begin backup");
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                db.execute("alter database end backup");
                ++switches;
            } catch (const DbError&) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const QStringList faults =
        RunKeyWorkstations(Clerks, path, [&](int w, Database& db, QStringList& faults) {
            for (int i = 0; i < Operations; ++i) {
                try {
                    if (i % 2) {
                        SaleRequest s;
                        s.goodsId = w + 1;
                        s.code = QString("K%1").arg(w + 1);
                        s.name = "Деталь";
                        s.brand = "Bosch";
                        s.warehouse = "Склад1";
                        s.quantity = 1;
                        s.price = s.sum = s.listPrice = 15;
                        s.purchasePrice = 10;
                        s.date = QDate(2026, 12, 12);
                        PostSale(db, s);
                    } else {
                        ReceiptLine line =
                            KeyReceiptLine(QString("K%1").arg((w + i) % Clerks + 1), 1);
                        PostReceipt(db, KeyReceiptHeader("Автодеталь"), {line});
                    }
                } catch (const AppError& e) {
                    faults << e.message();
                }
            }
        });
    working = false;
    ASSERT_EQ(archive.wait_for(KeyBound), std::future_status::ready);
    EXPECT_GT(switches.load(), 10);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << Clerks * Operations << ":\n"
                                  << faults.join("\n").toStdString();
}

// The clerk cancels a stock operation that waits for the server (here for a row another
// workstation holds): the statement stops at once and nothing of the operation is stored.
TEST(WorkstationsWaiting, ACancelledOperationStopsAtOnceAndStoresNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = ServerDatabase(dir);
    Database holder;
    holder.connect(path);
    holder.execute("insert into MAINLIST (ID, ZCODE, ZBRAND, ZSKLAD, ZCOUNT) values (1, 'A1', "
                   "'Bosch', 'Склад1', 5)");
    Transaction holding(holder);
    Query hold(holder, "update MAINLIST set ZCOUNT = ZCOUNT where ID = 1");
    hold.execute(&holding);

    BackgroundStockOperation run(path, "SYSDBA", "tallowbox", 60, [](Database& db) {
        PostReceipt(db, KeyReceiptHeader("Новый поставщик"), {KeyReceiptLine("A1", 2)});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(run.finished()) << "the receipt waits for the held row";
    QElapsedTimer clock;
    clock.start();
    while (!run.finished() && clock.elapsed() < 20000) {
        run.cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(run.finished());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(run.cancelled());
    holding.rollback();
    EXPECT_EQ(Column(holder, "select ZCOUNT from MAINLIST"), QStringList({"5"}));
    EXPECT_EQ(Column(holder, "select count(*) from PRIHOD"), QStringList({"0"}));
    EXPECT_EQ(Column(holder, "select count(*) from POSTAVKA"), QStringList({"0"}));
}

} // namespace
