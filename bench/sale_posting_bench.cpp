// Selling on the demonstration catalogue: a single sale end to end (PostSale: the goods row read
// with its lock, the checks, the stock change, the journal row, the commit) and a basket sale of
// 50 lines (SellBasket), each against the bare Firebird object API running the same statements
// in one transaction of the same kind. With KORVEX_FB_PORT set and the test server running
// (scripts/fb_server.sh start), also the sales per second that 8 workstations reach together
// through the server, each with its own connection, selling shared items.

#include "bare_engine.h"
#include "bare_statement.h"
#include "bench_database.h"
#include "core/db/query.h"
#include "sales/basket_posting.h"
#include "sales/sale_posting.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int Goods = 20000;
constexpr int Items = 1000; // the goods rows sold, each with a stock that never runs out
constexpr int BasketLines = 50;

std::unique_ptr<BenchDatabase> bench;

struct Item {
    qint64 id;
    QString code, name, brand, warehouse;
};

// The items every benchmark sells, read once before them.
std::vector<Item> soldItems;

// The first goods rows with a code, given a stock that never runs out. The update walks the
// primary key up to the last of them: "ID in (select first N ...)" would run the select again
// for every goods row (40 s of CPU on 20 000 goods).
std::vector<Item> SoldItems(const QString& path) {
    Database db;
    db.connect(path);
    std::vector<Item> items;
    Query q(db, QString("select first %1 ID, ZCODE, ZNAME, ZBRAND, ZSKLAD from MAINLIST where "
                        "ZCODE <> '' order by ID")
                    .arg(Items));
    for (const Row& r : q.fetchAll())
        items.push_back({r[0].toInt(), r[1].toText(), r[2].toText(), r[3].toText(), r[4].toText()});
    if (!items.empty())
        db.execute(QString("update MAINLIST set ZCOUNT = 100000000 where ID <= %1 and ZCODE <> ''")
                       .arg(items.back().id));
    return items;
}

SaleRequest Sale(const Item& item) {
    SaleRequest s;
    s.goodsId = item.id;
    s.code = item.code;
    s.name = item.name;
    s.brand = item.brand;
    s.warehouse = item.warehouse;
    s.quantity = 1;
    s.price = 15;
    s.sum = 15;
    s.purchasePrice = 10;
    s.listPrice = 15;
    s.date = QDate(2026, 12, 12);
    s.client = "Клиент";
    s.paymentForm = "Наличными";
    s.seller = "Продавец";
    return s;
}

// --- the bare engine ---------------------------------------------------------------------------

struct BareItem {
    std::string id, code, name, brand, warehouse;
    std::string upperCode, upperBrand, upperWarehouse;
};

std::vector<BareItem> ToBare(const std::vector<Item>& items) {
    std::vector<BareItem> bare;
    for (const Item& i : items)
        bare.push_back({std::to_string(i.id), Utf8(i.code), Utf8(i.name), Utf8(i.brand),
                        Utf8(i.warehouse), Utf8(i.code.toUpper()), Utf8(i.brand.toUpper()),
                        Utf8(i.warehouse.toUpper())});
    return bare;
}

class BareSale : public BareEngine {
public:
    using BareEngine::BareEngine;

    // One sale of one piece of each item, all in one stock transaction, as the program sells a
    // single item (one item) or a basket (many, found by code, brand and warehouse first).
    void sell(const std::vector<const BareItem*>& items, bool basket, const std::string& ws) {
        using namespace Firebird;
        IXpbBuilder* tpb = util_->getXpbBuilder(&st_, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st_, isc_tpb_write);
        tpb->insertTag(&st_, isc_tpb_read_committed);
        tpb->insertTag(&st_, isc_tpb_rec_version);
        tpb->insertTag(&st_, isc_tpb_wait);
        tpb->insertInt(&st_, isc_tpb_lock_timeout, 5);
        ITransaction* tra =
            att_->startTransaction(&st_, tpb->getBufferLength(&st_), tpb->getBuffer(&st_));
        tpb->dispose();
        std::vector<std::string> ids;
        if (basket) {
            BareStatement find(st_, att_, tra,
                               "SELECT ID, ZCODE FROM MAINLIST WHERE ((upper(ZCODE) = ?) AND "
                               "(upper(ZBRAND) = ?) AND (upper(ZSKLAD) =?))");
            for (const BareItem* i : items) {
                find.set(0, i->upperCode);
                find.set(1, i->upperBrand);
                find.set(2, i->upperWarehouse);
                find.first(tra);
                ids.push_back(std::to_string(find.column<ISC_LONG>(0)));
            }
        } else {
            ids.push_back(items[0]->id);
        }
        BareStatement lock(st_, att_, tra,
                           "select ZCOUNT, ZPRODCENA from MAINLIST where ID = ? with lock");
        BareStatement update(st_, att_, tra, "update MAINLIST set ZCOUNT = ? where ID = ?");
        std::vector<std::string> stock;
        for (const std::string& id : ids) {
            lock.set(0, id);
            lock.first(tra);
            stock.push_back(Cents(lock.column<ISC_INT64>(0) - 100));
        }
        for (size_t k = 0; k < ids.size(); ++k) {
            update.set(0, stock[k]);
            update.set(1, ids[k]);
            update.execute(tra);
        }
        BareStatement journal(st_, att_, tra,
                              "execute procedure PROCSALES(-1,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const BareItem* i : items) {
            const std::string values[] = {
                "2026-12-12", i->name,     i->code,    i->brand,     "1", "10", "15", "15", "Лей",
                "Клиент",     "Наличными", "Продавец", i->warehouse, "0", "15", "50", ""};
            for (unsigned v = 0; v < 17; ++v)
                journal.set(v, values[v]);
            journal.execute(tra);
        }
        if (basket) {
            BareStatement clear(st_, att_, tra, "delete from KORZINA where WORKSTATION = ?");
            clear.set(0, ws);
            clear.execute(tra);
        }
        tra->commit(&st_);
    }
};

// --- the benchmarks ------------------------------------------------------------------------------

void BM_SaleBare(benchmark::State& state) {
    const std::vector<BareItem> items = ToBare(soldItems);
    BareSale engine(bench->path());
    size_t next = 0;
    for (auto _ : state)
        engine.sell({&items[next++ % items.size()]}, false, "");
}

void BM_PostSale(benchmark::State& state) {
    const std::vector<Item>& items = soldItems;
    Database db;
    db.connect(bench->path());
    size_t next = 0;
    for (auto _ : state)
        PostSale(db, Sale(items[next++ % items.size()]));
}

void BM_BasketSaleBare(benchmark::State& state) {
    const std::vector<BareItem> items = ToBare(soldItems);
    BareSale engine(bench->path());
    size_t next = 0;
    for (auto _ : state) {
        std::vector<const BareItem*> lines;
        for (int k = 0; k < BasketLines; ++k)
            lines.push_back(&items[next++ % items.size()]);
        engine.sell(lines, true, "КАССА-1");
    }
}

void BM_SellBasket(benchmark::State& state) {
    const std::vector<Item>& items = soldItems;
    Database db;
    db.connect(bench->path());
    const BasketSaleHeader header{"Клиент",  "Наличными", "Продавец", QDate(2026, 12, 12),
                                  Decimal(), QString()};
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<BasketSaleLine> lines;
        for (int k = 0; k < BasketLines; ++k) {
            const SaleRequest s = Sale(items[next++ % items.size()]);
            lines.push_back({s.code, s.name, s.brand, s.warehouse, s.quantity, s.purchasePrice,
                             s.price, s.sum});
        }
        state.ResumeTiming();
        SellBasket(db, header, lines, "КАССА-1");
    }
}

BENCHMARK(BM_SaleBare)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_PostSale)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_BasketSaleBare)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SellBasket)->Unit(benchmark::kMillisecond)->Iterations(30);

// 8 workstations through the server for two seconds, 20 shared items: sales per second.
void EightWorkstationsThroughTheServer() {
    const QByteArray port = qgetenv("KORVEX_FB_PORT");
    if (port.isEmpty()) {
        std::printf("server: KORVEX_FB_PORT not set, 8 workstations not measured\n");
        return;
    }
    QTemporaryDir dir;
    const QString file = dir.path() + "/Korvex5.fdb";
    QProcess make;
    make.start("bash", {QStringLiteral(KORVEX_SOURCE_DIR) + "/db/create_database.sh", file});
    if (!make.waitForFinished(120000) || make.exitCode() != 0) {
        std::printf("server: cannot make the database\n");
        return;
    }
    const QString path = "localhost/" + QString::fromLatin1(port) + ":" + file;
    std::vector<Item> items;
    try {
        Database db;
        db.connect(path);
        for (int i = 1; i <= 20; ++i) {
            db.execute(QString("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT) "
                               "values (%1, 'K%1', 'Деталь %1', 'Bosch', 'Главный', 100000000)")
                           .arg(i));
            items.push_back(
                {i, QString("K%1").arg(i), QString("Деталь %1").arg(i), "Bosch", "Главный"});
        }
    } catch (const DbError& e) {
        std::printf("server: %s\n", e.what());
        return;
    }
    std::atomic<long> sold{0};
    std::atomic<long> failed{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workstations;
    for (int w = 0; w < 8; ++w)
        workstations.emplace_back([&, w] {
            Database db;
            db.connect(path);
            for (size_t n = size_t(w); !stop; n += 3) {
                try {
                    PostSale(db, Sale(items[n % items.size()]));
                    ++sold;
                } catch (const AppError& e) {
                    ++failed;
                }
            }
        });
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    stop = true;
    for (std::thread& t : workstations)
        t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("server: 8 workstations sold %.0f items per second together (%ld refused)\n",
                double(sold) / seconds, failed.load());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    bench = std::make_unique<BenchDatabase>(Goods, true);
    soldItems = SoldItems(bench->path());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_PostSale", "BM_SaleBare");
    reporter.printRatio("BM_SellBasket", "BM_BasketSaleBare");
    bench.reset();
    EightWorkstationsThroughTheServer();
    benchmark::Shutdown();
    return 0;
}
