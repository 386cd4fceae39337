// Fetching the whole goods list: the program's Query and QueryModel against a bare loop over
// the Firebird object API reading the same statement.

#include "bench_database.h"
#include "core/db/query.h"
#include "core/db/query_model.h"

#include <QCoreApplication>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>
#include <memory>

namespace {

constexpr int Goods = 100000;
const char* const Statement = "select * from MAINLIST";
std::unique_ptr<BenchDatabase> bench;

// The bare engine: every column's bytes are looked at (null flag, length or value), nothing
// is converted.
void BM_BareEngine(benchmark::State& state) {
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IUtil* util = master->getUtilInterface();
    IXpbBuilder* dpb = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_password, "tallowbox");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    IProvider* prov = master->getDispatcher();
    IAttachment* att = prov->attachDatabase(&st, bench->path().toUtf8().constData(),
                                            dpb->getBufferLength(&st), dpb->getBuffer(&st));
    for (auto _ : state) {
        IXpbBuilder* tpb = util->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st, isc_tpb_read);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        ITransaction* tra =
            att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        IStatement* stmt = att->prepare(&st, tra, 0, Statement, SQL_DIALECT_V6,
                                        IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getOutputMetadata(&st);
        std::vector<unsigned char> buffer(meta->getMessageLength(&st));
        const unsigned count = meta->getCount(&st);
        std::vector<unsigned> offsets(count), nulls(count), types(count);
        for (unsigned i = 0; i < count; ++i) {
            offsets[i] = meta->getOffset(&st, i);
            nulls[i] = meta->getNullOffset(&st, i);
            types[i] = meta->getType(&st, i);
        }
        IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        long rows = 0;
        std::uint64_t sum = 0;
        while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
            ++rows;
            for (unsigned i = 0; i < count; ++i) {
                if (*reinterpret_cast<short*>(&buffer[nulls[i]]))
                    continue;
                if (types[i] == SQL_VARYING) {
                    unsigned short len;
                    std::memcpy(&len, &buffer[offsets[i]], sizeof len);
                    sum += len;
                } else {
                    sum += buffer[offsets[i]];
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        rs->close(&st);
        meta->release();
        stmt->free(&st);
        tra->commit(&st);
        tpb->dispose();
        state.counters["rows"] = double(rows);
    }
    att->detach(&st);
    prov->release();
    dpb->dispose();
    st.dispose();
}

void BM_Query(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        Query q(db, Statement);
        long rows = 0;
        for (q.open(); q.next();)
            ++rows;
        state.counters["rows"] = double(rows);
    }
}

void BM_QueryModelFirstScreen(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        QueryModel model(db);
        model.setSql(Statement);
        model.open();
        for (int r = 0; r < 40 && r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
    }
}

void BM_QueryModelAll(benchmark::State& state) {
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        QueryModel model(db);
        model.setSql(Statement);
        model.open();
        model.fetchAll();
        state.counters["rows"] = double(model.rowCount());
    }
}

BENCHMARK(BM_BareEngine)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Query)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QueryModelFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_QueryModelAll)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench = std::make_unique<BenchDatabase>(Goods);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_Query", "BM_BareEngine");
    reporter.printRatio("BM_QueryModelAll", "BM_BareEngine");
    reporter.printRatio("BM_QueryModelFirstScreen", "BM_BareEngine");
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
