// Posting a goods receipt of 999 lines, half of them new goods items and half raising the
// stock of existing ones, on the demonstration catalogue: PostReceipt (one stock transaction,
// each existing item re-read on its locked row) against the bare Firebird object API running
// the same statements in one transaction, and against the per-line commits the receipt window
// used to make (each PROCMAINLIST and PROCPRIHOD call its own transaction).

#include "bare_engine.h"
#include "bare_statement.h"
#include "bench_database.h"
#include "core/base/number_text.h"
#include "core/db/query.h"
#include "stock/receipt_posting.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Goods = 20000;
constexpr int Lines = 999;

std::unique_ptr<BenchDatabase> bench;

ReceiptHeader Header(const QString& invoice) {
    ReceiptHeader h;
    h.invoiceNumber = invoice;
    h.date = QDate(2026, 12, 10);
    h.supplier = "Поставщик для замера";
    h.paymentForm = "Долг";
    h.currency = "Лей";
    h.toWarehouse = false;
    h.warehouse = "Склад1";
    return h;
}

// Even lines are new items (their codes carry `prefix`, so every run adds new ones), odd lines
// raise an existing item.
std::vector<ReceiptLine> MakeLines(const std::vector<ExistingItem>& existing,
                                   const QString& prefix) {
    // Makes 999 lines with i running from 0 to 998: the 500 even ones are new items and the 499
    // odd ones raise existing items. Odd line i takes existing[(i / 2) % size]. With the 500 items
    // the benchmarks pass, i / 2 runs from 0 to 498, so each odd line raises a different item (i =
    // 1 takes item 0, i = 997 takes item 498).
    std::vector<ReceiptLine> lines;
    for (int i = 0; i < Lines; ++i) {
        ReceiptLine line;
        if (i % 2 == 0) {
            // Codes such as "BARE0-0" through "BARE0-998" carry the run number, so the next
            // iteration's new items do not match the ones this one inserted.
            line[ColCode] = QString("%1-%2").arg(prefix).arg(i);
            line[ColBrand] = "Замер";
            line[ColWarehouse] = "Склад1";
        } else {
            const ExistingItem& e = existing[static_cast<size_t>(i / 2) % existing.size()];
            line[ColCode] = e.code;
            line[ColBrand] = e.brand;
            line[ColWarehouse] = e.warehouse;
        }
        line[ColName] = "Фильтр масляный";
        line[ColInfo] = "аналог";
        line[ColShelf] = "А-1";
        // Quantities and prices are written with a decimal comma, as typed in the window. ToBare
        // converts them for the bare side, while PostReceipt and PostLineByLine parse them
        // themselves.
        line[ColQuantity] = i % 2 ? "2" : "1";
        line[ColPurchasePrice] = "10,5";
        line[ColSalePrice] = "15,75";
        line[ColLineSum] = "21";
        line[ColNote] = "";
        line[ColBarcode] = "";
        line[ColGroup] = "Фильтры#Масляные";
        lines.push_back(line);
    }
    return lines;
}

// --- the bare engine ---------------------------------------------------------------------------

// The cells of a line already in UTF-8, as the bare side takes them.
struct BareLine {
    // Indexed by the Col* constants. ToBare stores the cells from ColQuantity through ColLineSum
    // as reparsed numbers and the rest as plain UTF-8.
    std::string cells[ReceiptColumnCount];
    std::string code, brand, warehouse; // upper-cased for the lookup
    // The line quantity in hundredths, added to the locked ZCOUNT when an item is raised. For
    // example, "2" gives 200.
    qint64 quantityCents = 0;
};

// Passes the cell through ParseNumberText and binds the decimal's own text, so the comma form of
// the window never reaches the bare statements.
std::string Dotted(const QString& cell) {
    return ParseNumberText(cell).toString();
}

// The same attachment as every other bare benchmark, with the posting's statements.
class BareReceipt : public BareEngine {
public:
    using BareEngine::BareEngine;

    // Returns the number of existing items raised.
    int post(const ReceiptHeader& header, const std::vector<BareLine>& lines) {
        // Every line goes through one transaction, read committed with record versions. It waits
        // up to 10 seconds on a locked row, and all lines are committed together at the end.
        int raised = 0;
        using namespace Firebird;
        IXpbBuilder* tpb = util_->getXpbBuilder(&st_, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st_, isc_tpb_write);
        tpb->insertTag(&st_, isc_tpb_read_committed);
        tpb->insertTag(&st_, isc_tpb_rec_version);
        tpb->insertTag(&st_, isc_tpb_wait);
        tpb->insertInt(&st_, isc_tpb_lock_timeout, 10);
        ITransaction* tra =
            att_->startTransaction(&st_, tpb->getBufferLength(&st_), tpb->getBuffer(&st_));
        tpb->dispose();
        // 22 placeholders. The update call puts the goods ID before them and the insert call puts
        // -1, so only the update takes an ID parameter. Only the first 18 are bound below.
        const std::string q22 = "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?";
        // The plan forces the upper-case code index and orders by ID, so first() returns the
        // lowest matching ID.
        BareStatement find(st_, att_, tra,
                           "SELECT ID, ZCODE FROM MAINLIST WHERE ((upper(ZCODE) = ?) AND "
                           "(upper(ZBRAND) = ?) AND (upper(ZSKLAD) =?)) "
                           "PLAN SORT (MAINLIST INDEX (IDX_MAINLIST_ZCODE_UP)) order by ID");
        // Re-reads ZCOUNT on the row it locks, so the new stock is computed from the locked value
        // and not from what find saw.
        BareStatement lock(st_, att_, tra, "select ZCOUNT from MAINLIST where ID = ? with lock");
        BareStatement update(st_, att_, tra,
                             ("execute procedure PROCMAINLIST(?," + q22 + ")").c_str());
        BareStatement insert(st_, att_, tra,
                             ("execute procedure PROCMAINLIST(-1," + q22 + ")").c_str());
        BareStatement history(st_, att_, tra,
                              "execute procedure PROCPRIHOD(-1,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        const std::string supplier = Utf8(header.supplier), currency = Utf8(header.currency);
        const std::string invoice = Utf8(header.invoiceNumber), date = "2026-12-10";
        const std::string warehouse = Utf8(header.warehouse);
        for (const BareLine& l : lines) {
            find.set(0, l.code);
            find.set(1, l.brand);
            find.set(2, l.warehouse);
            BareStatement* proc = &insert;
            std::string quantity = l.cells[ColQuantity];
            unsigned first = 0;
            // A line counts as existing only when a row was found and its upper-cased ZCODE equals
            // the line's key, the same test PostLineByLine makes.
            if (find.first(tra) && l.code == Utf8(QString::fromStdString(find.text(1)).toUpper())) {
                const std::string id = std::to_string(find.column<ISC_LONG>(0));
                lock.set(0, id);
                lock.first(tra);
                // ZCOUNT is read as a 64-bit integer in hundredths. For example, 1250 + 200 = 1450
                // is written as "14.50", and 1405 would become "14.05" through the %02lld.
                const qint64 cents = lock.column<ISC_INT64>(0) + l.quantityCents;
                char text[32];
                std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                              static_cast<long long>(cents % 100));
                quantity = text;
                update.set(0, id);
                proc = &update;
                // The update binds the ID at parameter 0, so the 18 values shift up by one. The
                // insert has -1 in its text and binds them from 0.
                first = 1;
                ++raised;
            }
            // The 18 PROCMAINLIST values in the order PostLineByLine binds Name_param1 to
            // Name_param18. An empty warehouse cell falls back to the header's warehouse.
            const std::string* values[] = {&l.cells[ColCode],
                                           &l.cells[ColName],
                                           &l.cells[ColInfo],
                                           &l.cells[ColShelf],
                                           &l.cells[ColBrand],
                                           &supplier,
                                           &date,
                                           &quantity,
                                           &l.cells[ColPurchasePrice],
                                           &l.cells[ColSalePrice],
                                           &l.cells[ColLineSum],
                                           &currency,
                                           &l.cells[ColNote],
                                           &Photos,
                                           &l.cells[ColGroup],
                                           &invoice,
                                           l.cells[ColWarehouse].empty() ? &warehouse
                                                                         : &l.cells[ColWarehouse],
                                           &l.cells[ColBarcode]};
            for (unsigned i = 0; i < 18; ++i)
                proc->set(first + i, *values[i]);
            proc->execute(tra);
        }
        // Runs only after every goods row is written: one PROCPRIHOD row per line. It carries the
        // line's own quantity, not the raised total, plus the header's payment form as the 16th
        // value.
        const std::string form = Utf8(header.paymentForm);
        for (const BareLine& l : lines) {
            const std::string* values[] = {&invoice,
                                           &l.cells[ColCode],
                                           &l.cells[ColName],
                                           &l.cells[ColShelf],
                                           &l.cells[ColBrand],
                                           &supplier,
                                           &date,
                                           &l.cells[ColQuantity],
                                           &l.cells[ColPurchasePrice],
                                           &l.cells[ColSalePrice],
                                           &l.cells[ColLineSum],
                                           &currency,
                                           &l.cells[ColNote],
                                           &l.cells[ColInfo],
                                           &l.cells[ColWarehouse],
                                           &form};
            for (unsigned i = 0; i < 16; ++i)
                history.set(i, *values[i]);
            history.execute(tra);
        }
        // Adds the supplier only when no row matches it case-insensitively. It gets the name,
        // eight empty texts, "0", an empty text and the currency. After the first repetition the
        // supplier exists, so later ones only run the lookup.
        BareStatement known(st_, att_, tra,
                            "SELECT ZPOSTAVKA FROM POSTAVKA WHERE upper(ZPOSTAVKA) = ?");
        known.set(0, Utf8(header.supplier.toUpper()));
        if (!known.first(tra)) {
            BareStatement add(st_, att_, tra,
                              "execute procedure PROCPOSTAVKA(-1,?,?,?,?,?,?,?,?,?,?,?,?)");
            add.set(0, supplier);
            for (unsigned i = 1; i <= 8; ++i)
                add.set(i, "");
            add.set(9, "0");
            add.set(10, "");
            add.set(11, currency);
            add.execute(tra);
        }
        // The single commit for the goods rows, the history rows and the supplier.
        tra->commit(&st_);
        return raised;
    }

private:
    // The photos value bound for every line, the same text PostLineByLine passes as Name_param14.
    inline static const std::string Photos = "есть";
};

// Conversion happens outside the timed part, so the bare side measures only binding and executing.
// It relies on the quantity, purchase price, sale price and line sum columns lying between
// ColQuantity and ColLineSum.
std::vector<BareLine> ToBare(const std::vector<ReceiptLine>& lines) {
    std::vector<BareLine> bare;
    for (const ReceiptLine& line : lines) {
        BareLine b;
        for (int c = 0; c < ReceiptColumnCount; ++c)
            b.cells[c] = c >= ColQuantity && c <= ColLineSum ? Dotted(line[c]) : Utf8(line[c]);
        b.code = Utf8(line[ColCode].toUpper());
        b.brand = Utf8(line[ColBrand].toUpper());
        b.warehouse = Utf8(line[ColWarehouse].toUpper());
        // Rounds to the nearest hundredth. For example, "2" gives 200.5 before truncation, so the
        // result is 200.
        b.quantityCents = static_cast<qint64>(
            std::stod(ParseNumberText(line[ColQuantity]).toString()) * 100 + 0.5);
        bare.push_back(std::move(b));
    }
    return bare;
}

// --- per-line commits ----------------------------------------------------------------------------

// Each statement in a transaction of its own, as the receipt window posted before.
void PostLineByLine(Database& db, const ReceiptHeader& header,
                    const std::vector<ReceiptLine>& lines) {
    // Builds ":Name_param1" to ":Name_param22". PROCMAINLIST takes all 22 names and PROCPRIHOD
    // only the first 16.
    QStringList names;
    for (int i = 1; i <= 22; ++i)
        names << QString(":Name_param%1").arg(i);
    // Prepared once and rebound for each line, while each PROCMAINLIST call below gets its own
    // Query.
    Query find(db, "SELECT * FROM MAINLIST WHERE ((upper(ZCODE) = :Name_param1) AND "
                   "(upper(ZBRAND) = :Name_param2) AND (upper(ZSKLAD) =:Name_param3))");
    for (const ReceiptLine& cells : lines) {
        find.setParams({{"Name_param1", cells[ColCode].toUpper()},
                        {"Name_param2", cells[ColBrand].toUpper()},
                        {"Name_param3", cells[ColWarehouse].toUpper()}});
        const std::optional<Row> found = find.first();
        Decimal quantity = ParseNumberText(cells[ColQuantity]);
        QString id = "-1";
        // For an existing item, the new quantity is the stored ZCOUNT plus the line's quantity.
        // The sum passes through AmountToText and back to a decimal before it is bound.
        if (found && (*found)["ZCODE"].toText().toUpper() == cells[ColCode].toUpper()) {
            quantity = ParseNumberText(
                AmountToText(ParseNumberText((*found)["ZCOUNT"].toText()) + quantity));
            id = (*found)["ID"].toText();
        }
        // The ID is written into the statement text, so the text differs for every existing item
        // and stays at -1 for new ones.
        Query proc(db, "execute procedure PROCMAINLIST(" + id + "," + names.join(',') + ")");
        proc.setParams({{"Name_param1", cells[ColCode]},
                        {"Name_param2", cells[ColName]},
                        {"Name_param3", cells[ColInfo]},
                        {"Name_param4", cells[ColShelf]},
                        {"Name_param5", cells[ColBrand]},
                        {"Name_param6", header.supplier},
                        {"Name_param7", header.date},
                        {"Name_param8", quantity},
                        {"Name_param9", ParseNumberText(cells[ColPurchasePrice])},
                        {"Name_param10", ParseNumberText(cells[ColSalePrice])},
                        {"Name_param11", ParseNumberText(cells[ColLineSum])},
                        {"Name_param12", header.currency},
                        {"Name_param13", cells[ColNote]},
                        {"Name_param14", QStringLiteral("есть")},
                        {"Name_param15", cells[ColGroup]},
                        {"Name_param16", header.invoiceNumber},
                        {"Name_param17", TargetWarehouse(header, cells)},
                        {"Name_param18", cells[ColBarcode]}});
        proc.execute();
    }
    // History rows are written after all goods rows, as in BareReceipt::post. They carry the
    // line's own quantity and the cell's warehouse without the header fallback.
    Query history(db, "execute procedure PROCPRIHOD(-1," + names.mid(0, 16).join(',') + ")");
    for (const ReceiptLine& cells : lines) {
        history.setParams({{"Name_param1", header.invoiceNumber},
                           {"Name_param2", cells[ColCode]},
                           {"Name_param3", cells[ColName]},
                           {"Name_param4", cells[ColShelf]},
                           {"Name_param5", cells[ColBrand]},
                           {"Name_param6", header.supplier},
                           {"Name_param7", header.date},
                           {"Name_param8", ParseNumberText(cells[ColQuantity])},
                           {"Name_param9", ParseNumberText(cells[ColPurchasePrice])},
                           {"Name_param10", ParseNumberText(cells[ColSalePrice])},
                           {"Name_param11", ParseNumberText(cells[ColLineSum])},
                           {"Name_param12", header.currency},
                           {"Name_param13", cells[ColNote]},
                           {"Name_param14", cells[ColInfo]},
                           {"Name_param15", cells[ColWarehouse]},
                           {"Name_param16", header.paymentForm}});
        history.execute();
    }
}

// --- the benchmarks ------------------------------------------------------------------------------

void BM_PostBare(benchmark::State& state) {
    // Restores the database before measuring, then reads 500 existing items, enough for the 499
    // odd lines to each touch a different item.
    bench->restore(); // every repetition posts the same receipts on the same goods
    const std::vector<ExistingItem> existing = ExistingItems(bench->path(), 500);
    BareReceipt engine(bench->path());
    int run = 0;
    for (auto _ : state) {
        // Building the lines is kept out of the timing. The run number makes the new codes unique
        // across the three iterations.
        state.PauseTiming();
        const std::vector<BareLine> lines =
            ToBare(MakeLines(existing, QString("BARE%1").arg(run++)));
        state.ResumeTiming();
        // Reports how many lines found an existing item, comparable with itemsRaised from
        // PostReceipt.
        state.counters["raised"] = engine.post(Header("Б-1"), lines);
    }
}

void BM_PostReceipt(benchmark::State& state) {
    bench->restore(); // every repetition posts the same receipts on the same goods
    const std::vector<ExistingItem> existing = ExistingItems(bench->path(), 500);
    Database db;
    db.connect(bench->path());
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<ReceiptLine> lines = MakeLines(existing, QString("ONE%1").arg(run++));
        state.ResumeTiming();
        // The invoice number differs from the other two benchmarks, so their history rows can be
        // told apart.
        const ReceiptPostingResult result = PostReceipt(db, Header("О-1"), lines);
        state.counters["raised"] = result.itemsRaised;
    }
}

void BM_PostLineByLine(benchmark::State& state) {
    bench->restore(); // every repetition posts the same receipts on the same goods
    const std::vector<ExistingItem> existing = ExistingItems(bench->path(), 500);
    Database db;
    db.connect(bench->path());
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<ReceiptLine> lines = MakeLines(existing, QString("LINE%1").arg(run++));
        state.ResumeTiming();
        PostLineByLine(db, Header("П-1"), lines);
    }
}

BENCHMARK(BM_PostBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostReceipt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostLineByLine)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    // The catalogue of 20 000 goods that every benchmark restores before it runs.
    bench = std::make_unique<BenchDatabase>(Goods);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Compares PostReceipt with the bare transaction, the per-line commits with both, and the
    // per-line commits with PostReceipt.
    reporter.printRatio("BM_PostReceipt", "BM_PostBare");
    reporter.printRatio("BM_PostLineByLine", "BM_PostBare");
    reporter.printRatio("BM_PostLineByLine", "BM_PostReceipt");
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
