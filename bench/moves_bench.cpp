// The sales journal over 1 000 000 SALES rows and the transfer between warehouses, against the
// bare Firebird object API: the month query (the journal's statement with its date parameters,
// every row read) and the journal grid's first screen (the month's first rows shown, as the
// window opens on them), and a transfer end to end (PostTransfer: the source read with its lock,
// the target found and locked, both written through PROCMAINLIST, the MOVES row, the commit)
// against the same statements bound as text in one transaction of the same kind.

#include "bare_engine.h"
#include "bare_statement.h"
#include "bench_database.h"
#include "core/db/query.h"
#include "core/db/query_model.h"
#include "core/db/transaction.h"
#include "core/shop/data_module.h"
#include "stock/goods_transfer.h"

#include <QCoreApplication>
#include <memory>

namespace {

constexpr int Goods = 20000;
constexpr int SalesRows = 1000000;
constexpr int Items = 200; // the goods rows moved, each with a stock that never runs out
constexpr int ScreenRows = 40;
const char* const Target = "Склад перемещений";

std::unique_ptr<BenchDatabase> bench;

// --- the sales journal -------------------------------------------------------------------------

// The journal's statement for March 2026 as the program runs it, and the same with the dates
// written in, for the bare side (which binds only texts).
const char* const MonthSql =
    "SELECT * FROM SALES WHERE (:Name_param1<=ZDATE) and (ZDATE<=:Name_param2) order by ZDATE";
const char* const BareMonthSql = "SELECT * FROM SALES WHERE ('2026-03-01'<=ZDATE) and "
                                 "(ZDATE<='2026-03-31') order by ZDATE";

// A million sales spread over ten years (about 8 300 a month), written by one execute block.
void FillSales(const QString& path) {
    Database db;
    db.connect(path);
    Query fill(db,
               QString("execute block as declare i integer = 0; begin while (i < %1) do "
                       "begin insert into SALES (ID, ZDATE, ZNAMES, ZCODE, ZBRAND, ZCOUNT, "
                       "ZZAKCENA, ZPRODCENA, ZSUMA, ZODOPLATI, CLIENT, FORMA, PRODAVEC, "
                       "SKLAD, DOLG, PCENA, RENT, PRIMECHANIE) values (gen_id(GEN_SALES_ID, 1), "
                       "dateadd(mod(:i * 7919, 3650) day to date '2017-01-01'), "
                       "'Фильтр масляный ' || mod(:i, 5000), 'OC' || mod(:i, 5000), "
                       "'Knecht', 1 + mod(:i, 3), 80, 120, 120 * (1 + mod(:i, 3)), 'Лей', "
                       "'Клиент ' || mod(:i, 300), iif(mod(:i, 10) = 0, 'Долг', "
                       "'Наличными'), 'Петров', 'Главный склад', 0, 120, '50', ''); "
                       "i = i + 1; end end")
                   .arg(SalesRows));
    fill.setParamCheck(false); // ":i" is the block's own variable
    fill.execute();
}

void BM_MonthQueryBare(benchmark::State& state) {
    BareEngine engine(bench->path());
    for (auto _ : state)
        state.counters["rows"] = double(engine.run(BareMonthSql, {}));
}

void BM_MonthQuery(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        Query q(db, MonthSql);
        q.setParams({{"Name_param1", QDate(2026, 3, 1)}, {"Name_param2", QDate(2026, 3, 31)}});
        long rows = 0;
        for (q.open(); q.next();)
            ++rows;
        state.counters["rows"] = double(rows);
    }
}

void BM_FirstScreenBare(benchmark::State& state) {
    BareEngine engine(bench->path());
    for (auto _ : state)
        engine.run(BareMonthSql, {}, ScreenRows);
}

void BM_JournalFirstScreen(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        QueryModel model(db);
        model.setBatchSize(TDataModule11::IBQuery6Batch);
        model.setSql(MonthSql);
        model.setParam("Name_param1", QDate(2026, 3, 1));
        model.setParam("Name_param2", QDate(2026, 3, 31));
        model.open();
        for (int r = 0; r < ScreenRows && r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
    }
}

// --- the transfer ------------------------------------------------------------------------------

struct Item {
    qint64 id;
    std::string code, upperCode, upperBrand, name;
    std::vector<std::string> values; // the 18 goods columns as text, ZCOUNT (7) left to fill
};

// The moved items with a stock that never runs out, each already present in the target
// warehouse (so every measured transfer raises an item there, on both sides).
std::vector<Item> MovedItems(const QString& path) {
    Database db;
    db.connect(path);
    Query q(db, QString("select first %1 * from MAINLIST where ZCODE <> '' and ZSKLAD <> '%2' "
                        "order by ID")
                    .arg(Items)
                    .arg(Target));
    const QStringList columns = {
        "ZCODE",        "ZNAME",   "ZANALOGI",    "ZAUTO",     "ZBRAND", "ZPOSTAVKA",
        "ZDATE",        "ZCOUNT",  "ZZAKCENA",    "ZPRODCENA", "ZSUMA",  "ZODOPLATI",
        "ZPRIMECHANIE", "ZPHOTOS", "ZNAMEPHOTOS", "ZNUMNKL",   "ZSKLAD", "ZSHTRIHCODE"};
    const std::vector<Row> rows = q.fetchAll();
    // Up to the last ID along the primary key: "ID in (select first N ...)" would run the select
    // again for every goods row.
    if (!rows.empty())
        db.execute(QString("update MAINLIST set ZCOUNT = 100000000 where ID <= %1 and ZCODE <> '' "
                           "and ZSKLAD <> '%2'")
                       .arg(rows.back()["ID"].toInt())
                       .arg(Target));
    std::vector<Item> items;
    for (const Row& r : rows) {
        Item item{r["ID"].toInt(),
                  Utf8(r["ZCODE"].toText()),
                  Utf8(r["ZCODE"].toText().toUpper()),
                  Utf8(r["ZBRAND"].toText().toUpper()),
                  Utf8(r["ZNAME"].toText()),
                  {}};
        for (const QString& column : columns) {
            const Value& v = r[column];
            item.values.push_back(v.type() == Value::Type::Date
                                      ? Utf8(v.toDate().toString(Qt::ISODate))
                                      : Utf8(v.toText().replace(',', '.')));
        }
        items.push_back(std::move(item));
        TransferRequest t;
        t.goodsId = items.back().id;
        t.target = Target;
        t.quantity = 1;
        t.date = QDate(2026, 12, 12);
        PostTransfer(db, t);
    }
    return items;
}

class BareTransfer : public BareEngine {
public:
    using BareEngine::BareEngine;

    void move(const Item& item) {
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
        BareStatement lock(st_, att_, tra,
                           "select ID, ZCOUNT from MAINLIST where ID = ? with lock");
        lock.set(0, std::to_string(item.id));
        lock.first(tra);
        const ISC_INT64 stock = lock.column<ISC_INT64>(1);
        BareStatement write(st_, att_, tra,
                            "execute procedure PROCMAINLIST(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                            "null,null,null,null)");
        auto writeRow = [&](const std::string& id, const std::string& count,
                            const std::string& warehouse) {
            write.set(0, id);
            for (unsigned v = 0; v < 18; ++v)
                write.set(v + 1, v == 7 ? count : v == 16 ? warehouse : item.values[v]);
            write.execute(tra);
        };
        writeRow(std::to_string(item.id), Cents(stock - 100), item.values[16]);
        BareStatement find(st_, att_, tra,
                           "SELECT ID FROM MAINLIST WHERE ((upper(ZCODE) = ?) AND "
                           "(upper(ZBRAND) = ?) AND (upper(ZSKLAD) =?))");
        find.set(0, item.upperCode);
        find.set(1, item.upperBrand);
        find.set(2, Utf8(QString(Target).toUpper()));
        find.first(tra);
        const std::string there = std::to_string(find.column<ISC_LONG>(0));
        lock.set(0, there);
        lock.first(tra);
        writeRow(there, Cents(lock.column<ISC_INT64>(1) + 100), Target);
        BareStatement journal(st_, att_, tra, "execute procedure PROCMOVES(-1,?,?,?,?,?,?,?)");
        const std::string values[] = {"2026-12-12",    item.name, item.code, "1",
                                      item.values[16], Target,    ""};
        for (unsigned v = 0; v < 7; ++v)
            journal.set(v, values[v]);
        journal.execute(tra);
        tra->commit(&st_);
    }
};

std::vector<Item> items;

void BM_TransferBare(benchmark::State& state) {
    BareTransfer engine(bench->path());
    size_t next = 0;
    for (auto _ : state)
        engine.move(items[next++ % items.size()]);
}

void BM_PostTransfer(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    size_t next = 0;
    for (auto _ : state) {
        TransferRequest t;
        t.goodsId = items[next++ % items.size()].id;
        t.target = Target;
        t.quantity = 1;
        t.date = QDate(2026, 12, 12);
        PostTransfer(db, t);
    }
}

BENCHMARK(BM_MonthQueryBare)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MonthQuery)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstScreenBare)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_JournalFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_TransferBare)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PostTransfer)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    // The million sales take minutes to write, so the database is kept between runs; the
    // transfers each run adds change nothing the next one measures.
    bench = std::make_unique<BenchDatabase>(Goods, false,
                                            BenchDatabase::Cached{"sales-journal", FillSales});
    items = MovedItems(bench->path());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_MonthQuery", "BM_MonthQueryBare");
    reporter.printRatio("BM_JournalFirstScreen", "BM_FirstScreenBare");
    reporter.printRatio("BM_PostTransfer", "BM_TransferBare");
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
