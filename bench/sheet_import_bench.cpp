// The spreadsheet receipt of a 10 000-row sheet, on the demonstration catalogue. The sheet (the
// 18 columns: text codes and barcodes, dates, numbers) is written at start by the program's own
// writer as .xlsx and, when LibreOffice is installed, converted by it to .xls (else the .xls
// measurements are skipped):
//  - reading it: ReadSheetToGrid against FreeXL alone reading every cell of the .xls, and against
//    a bare pass of QXmlStreamReader over the same parts of the .xlsx unpacked by minizip;
//  - booking it: CheckSheetReceipt and BookSheetReceipt (one stock movement: keys, locked rows,
//    goods, PRIHOD rows, suppliers) against the bare Firebird object API running the same
//    statements in one transaction, every parameter bound as text; half the rows new goods, half
//    raising existing ones;
//  - the whole import of the file, read, checked and booked.

#include "bare_engine.h"
#include "bare_statement.h"
#include "bench_database.h"
#include "core/base/number_text.h"
#include "core/db/decimal.h"
#include "core/db/query.h"
#include "core/shop/stock_movement.h"
#include "spreadsheet/sheet_reader.h"
#include "spreadsheet/sheet_writer.h"
#include "stock/sheet_receipt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <firebird/Interface.h>
#include <freexl.h>
#include <ibase.h>
#include <memory>
#include <string>
#include <unzip.h>
#include <vector>

namespace {

// Size of the catalogue in the bench database; BM_BookBare and BM_BookSheetReceipt draw up to 5000
// of its goods for the rows that raise existing items.
constexpr int Goods = 20000;

std::unique_ptr<BenchDatabase> bench;

// Count of goods lines below the title row; every code and barcode derived from the index stays
// distinct over this range.
constexpr int SheetLength = 10000;
// Holds the .xlsx, the converted .xls and LibreOffice's profile; as a QTemporaryDir it is removed
// with its contents when the program ends.
QTemporaryDir sheets;

QString Sheet(const char* kind) {
    return QDir(sheets.path()).filePath(QStringLiteral("receipt.") + kind);
}

// The .xls exists only if the conversion in MakeSheets succeeded; otherwise the benchmark is
// marked skipped and the caller returns before its loop.
bool HaveSheet(benchmark::State& state, const char* kind) {
    if (QFile::exists(Sheet(kind)))
        return true;
    state.SkipWithError("no .xls: LibreOffice (soffice) is not installed");
    return false;
}

// The sheet: titles in row 1, then SheetLength goods lines.
void MakeSheets() {
    const QStringList titles = {
        "Код товара",     "Наименование", "Доп.инфо",   "Полка",      "Производитель",
        "Поставщик",      "Дата",         "Количество", "Закуп.цена", "Прод.цена",
        "Сумма поставки", "Валюта",       "Примечание", "Фото",       "Группа/Подгруппа",
        "№ накладной",    "Склад",        "Штрихкод"};
    SheetLayout layout;
    layout.sheetName = "Приход";
    for (int c = 0; c < titles.size(); ++c)
        layout.columns.push_back(
            {titles[c], 12, c >= 7 && c <= 10 ? CellKind::Number : CellKind::Text});
    const QStringList names = {"Фильтр масляный",   "Фильтр воздушный",    "Свеча зажигания",
                               "Колодки тормозные", "Ремень ГРМ",          "Амортизатор",
                               "Лампа H7",          "Масло моторное 5W-30"};
    const QStringList brands = {"Mann",  "Bosch", "NGK",     "Febi",
                                "Gates", "Sachs", "Philips", "Castrol"};
    std::vector<QStringList> rows;
    for (int i = 0; i < SheetLength; ++i) {
        // The quantity cycles from 1 to 12.
        const int quantity = 1 + i % 12;
        // The price is (1000 + (i % 1000) * 37) / 100: row 0 gives 10.00, row 1 gives 10.37 and
        // row 999 gives 379.63; the sale price is 3/2 of it and the sum is price times quantity,
        // so row 1 has 2 * 10.37 = 20.74.
        const Decimal price = Decimal(1000 + (i % 1000) * 37) / Decimal(100);
        // The code is "S" plus the index padded to five digits (row 42 gives S00042), and the
        // barcode is 4000000000000 plus the index, so both are unique per row; the supplier
        // switches on i % 5, the currency on i % 7, the warehouse on i % 2, and the photo column
        // is always empty.
        rows.push_back({QString("S%1").arg(i, 5, 10, QChar('0')), names[i % names.size()],
                        QString("аналог %1").arg(i % 97), QString("П-%1").arg(i % 40),
                        brands[(i / 3) % brands.size()], i % 5 ? "Автодеталь" : "Запчасти Плюс",
                        QDate(2024, 1, 1).addDays(i % 365).toString("dd.MM.yyyy"),
                        QString::number(quantity), AmountToText(price),
                        AmountToText(price * Decimal(3) / Decimal(2)),
                        AmountToText(price * Decimal(quantity)), i % 7 ? "Лей" : "$",
                        QString("партия %1").arg(i / 500), "",
                        QString("Группа %1#Подгруппа %2").arg(i % 20).arg(i % 7),
                        QString("НК-%1").arg(i / 100), i % 2 ? "Главный склад" : "Склад №2",
                        QString::number(4000000000000LL + i)});
    }
    // The sheet is written by the program's own writer, so the reader benchmarks read exactly what
    // this program produces.
    WriteSheetFile(layout, Sheet("xlsx"), rows);
    // LibreOffice's own profile in the temporary folder, so that no running office is disturbed.
    QProcess::execute("soffice",
                      {"-env:UserInstallation=file://" + sheets.path() + "/office", "--headless",
                       "--convert-to", "xls", "--outdir", sheets.path(), Sheet("xlsx")});
}

// --- reading -----------------------------------------------------------------------------------

// The sheet's first worksheet as FreeXL hands it out: its size to `size(rows, columns)`, then
// every cell to `take(row, column, value)`.
template <class Size, class Take> void FreeXlCells(benchmark::State& state, Size size, Take take) {
    const QByteArray path = QFile::encodeName(Sheet("xls"));
    const void* handle = nullptr;
    if (freexl_open(path.constData(), &handle) != FREEXL_OK)
        state.SkipWithError("FreeXL cannot open the sheet");
    freexl_select_active_worksheet(handle, 0);
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(handle, &rows, &columns);
    size(rows, columns);
    // FreeXL counts rows and columns from zero, so the loops cover row 0 (the titles) through the
    // last line.
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            // A cell FreeXL fails to read is never handed to `take`.
            if (freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK)
                take(r, c, value);
        }
    freexl_close(handle);
}

void BM_ReadXlsFreeXlAlone(benchmark::State& state) {
    if (!HaveSheet(state, "xls"))
        return;
    for (auto _ : state) {
        long cells = 0;
        FreeXlCells(
            state, [](unsigned, unsigned short) {},
            [&](unsigned, unsigned short, const FreeXL_CellValue& value) {
                // Only filled cells are counted, so the counter shows cells with a value, not rows
                // times columns.
                if (value.type != FREEXL_CELL_NULL)
                    ++cells;
            });
        state.counters["cells"] = double(cells);
    }
}

// FreeXL alone again, each cell's value made a string the plainest way (no sharing, no decimal
// comma, dates as FreeXL writes them): the least any reader handing out texts must add to the
// library.
void BM_ReadXlsFreeXlTexts(benchmark::State& state) {
    if (!HaveSheet(state, "xls"))
        return;
    for (auto _ : state) {
        std::vector<QString> cells;
        unsigned short width = 0;
        FreeXlCells(
            state,
            [&](unsigned rows, unsigned short columns) {
                // `size` runs before any `take`, so the flat row-major vector exists first; with
                // 18 columns, row 2, column 3 lands at index 2 * 18 + 3 = 39.
                cells.resize(size_t(rows) * columns);
                width = columns;
            },
            [&](unsigned r, unsigned short c, const FreeXL_CellValue& value) {
                QString& cell = cells[size_t(r) * width + c];
                switch (value.type) {
                case FREEXL_CELL_INT:
                    cell = QString::number(value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    // The 'g' format with 15 significant digits keeps a price such as 10.37 as
                    // "10.37" without trailing zeros.
                    cell = QString::number(value.value.double_value, 'g', 15);
                    break;
                case FREEXL_CELL_NULL:
                    break;
                default:
                    // Every other kind of cell is taken as the text FreeXL holds for it.
                    cell = QString::fromUtf8(value.value.text_value);
                    break;
                }
            });
        // Keeps the vector of texts from being optimized away, since nothing else reads it.
        benchmark::DoNotOptimize(cells.data());
        state.counters["cells"] = double(cells.size());
    }
}

void BM_ReadXls(benchmark::State& state) {
    if (!HaveSheet(state, "xls"))
        return;
    for (auto _ : state) {
        const SheetGrid grid = ReadSheetToGrid(Sheet("xls"));
        state.counters["rows"] = grid.rowCount();
    }
}

// Every token of the parts the reader reads (those the file has), each part unpacked whole first.
void BM_ReadXlsxBareXml(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(Sheet("xlsx"));
    // The parts are unpacked in this order; a missing part is passed over.
    const char* const parts[] = {"_rels/.rels",     "xl/_rels/workbook.xml.rels",
                                 "xl/workbook.xml", "xl/sharedStrings.xml",
                                 "xl/styles.xml",   "xl/worksheets/sheet1.xml"};
    for (auto _ : state) {
        unzFile zip = unzOpen64(path.constData());
        long tokens = 0;
        for (const char* part : parts) {
            // A sheet written in constant memory keeps its strings inline: no sharedStrings.xml.
            if (unzLocateFile(zip, part, 2) != UNZ_OK)
                continue;
            if (unzOpenCurrentFile(zip) != UNZ_OK)
                state.SkipWithError("a part cannot be opened");
            QByteArray bytes;
            // Each part is read in chunks of up to 64 KiB into one QByteArray, so unpacking is
            // done before parsing starts; the loop stops when the read returns 0 at the end or a
            // negative error.
            char buffer[1 << 16];
            int read;
            while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
                bytes.append(buffer, read);
            unzCloseCurrentFile(zip);
            QXmlStreamReader xml(bytes);
            // Every token QXmlStreamReader yields is counted, document start and end included, so
            // the counter shows how much XML was walked.
            while (!xml.atEnd()) {
                xml.readNext();
                ++tokens;
            }
        }
        unzClose(zip);
        state.counters["tokens"] = double(tokens);
    }
}

void BM_ReadXlsx(benchmark::State& state) {
    for (auto _ : state) {
        const SheetGrid grid = ReadSheetToGrid(Sheet("xlsx"));
        state.counters["rows"] = grid.rowCount();
    }
}

// --- booking -----------------------------------------------------------------------------------

// The sheet's rows, checked once; even rows made new goods of this run (their codes carry
// `prefix`), odd rows the goods of the catalogue.
std::vector<SheetReceiptRow> MakeRows(const std::vector<SheetReceiptRow>& sheet,
                                      const std::vector<ExistingItem>& existing,
                                      const QString& prefix) {
    // A copy of the checked rows. Even rows get `prefix` before their code (S00000 becomes
    // OURS0-S00000 on run 0), so they are new goods in every run. Odd row i takes code, brand and
    // warehouse of existing[(i / 2) % size]: row 1 takes item 0 and row 3 takes item 1, and 10 000
    // rows use items 0 to 4999 once each.
    std::vector<SheetReceiptRow> rows = sheet;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i % 2 == 0) {
            rows[i].code = prefix + rows[i].code;
        } else {
            const ExistingItem& e = existing[(i / 2) % existing.size()];
            rows[i].code = e.code;
            rows[i].brand = e.brand;
            rows[i].warehouse = e.warehouse;
        }
    }
    return rows;
}

const std::vector<SheetReceiptRow>& SheetRows() {
    // A function-local static, so the sheet is read and checked only on the first call; the
    // benchmarks call it while the timer is paused. Faults are printed, and the rows the check
    // kept are still returned.
    static const std::vector<SheetReceiptRow> rows = [] {
        const SheetReceiptCheck check =
            CheckSheetReceipt(ReadSheetToGrid(Sheet("xlsx")), SheetWarehouse::FromSheet);
        if (!check.faults.empty())
            std::fprintf(stderr, "%s\n", SheetFaultsMessage(check.faults).toUtf8().constData());
        return check.rows;
    }();
    return rows;
}

// A row's values as the engine's texts, every key's digest, ready before the clock runs.
struct BareRow {
    // All 18 sheet columns in order, as bound to the procedures; the quantity and prices come from
    // Decimal::toString and the date from Qt::ISODate.
    std::string cells[18];              // A..R, numbers dotted, the date ISO
    // Upper-cased because `find` compares them with upper() of the stored columns.
    std::string code, brand, warehouse; // upper-cased
    // Digest of code, brand and warehouse; `book` sorts by it to take the key locks in one order.
    std::string key;
    // The quantity as toScaled(-2) gives it, added in `book` to the locked ZCOUNT value before
    // Cents turns the sum into text.
    qint64 quantityCents = 0;
};

std::string Utf8Text(const QString& s) {
    return s.toUtf8().toStdString();
}

std::vector<BareRow> ToBare(const std::vector<SheetReceiptRow>& rows) {
    std::vector<BareRow> bare;
    bare.reserve(rows.size());
    for (const SheetReceiptRow& r : rows) {
        BareRow b;
        const QString texts[18] = {r.code,
                                   r.name,
                                   r.info,
                                   r.shelf,
                                   r.brand,
                                   r.supplier,
                                   r.date.toString(Qt::ISODate),
                                   QString::fromStdString(r.quantity.toString()),
                                   QString::fromStdString(r.purchasePrice.toString()),
                                   QString::fromStdString(r.salePrice.toString()),
                                   QString::fromStdString(r.sum.toString()),
                                   r.currency,
                                   r.note,
                                   r.photos,
                                   r.group,
                                   r.invoice,
                                   r.warehouse,
                                   r.barcode};
        for (int c = 0; c < 18; ++c)
            b.cells[c] = Utf8Text(texts[c]);
        b.code = Utf8Text(r.code.toUpper());
        b.brand = Utf8Text(r.brand.toUpper());
        b.warehouse = Utf8Text(r.warehouse.toUpper());
        // The digest is built from the row's own code, brand and warehouse, not the upper-cased
        // copies above.
        b.key = Utf8Text(GoodsItemKey{r.code, r.brand, r.warehouse}.digest());
        b.quantityCents = r.quantity.toScaled(-2);
        bare.push_back(std::move(b));
    }
    return bare;
}

// Books the rows through the Firebird object API, using the status, master utility and attachment
// it inherits from BareEngine.
class BareBooking : public BareEngine {
public:
    using BareEngine::BareEngine;

    // Everything runs in one transaction committed at the end, and the return value is the count
    // of rows that found existing goods.
    int book(std::vector<BareRow> rows,
             const std::vector<std::pair<std::string, std::string>>& suppliers) {
        using namespace Firebird;
        // Read-committed with record versions that waits on locked rows; Firebird counts
        // isc_tpb_lock_timeout in seconds.
        IXpbBuilder* tpb = util_->getXpbBuilder(&st_, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st_, isc_tpb_write);
        tpb->insertTag(&st_, isc_tpb_read_committed);
        tpb->insertTag(&st_, isc_tpb_rec_version);
        tpb->insertTag(&st_, isc_tpb_wait);
        tpb->insertInt(&st_, isc_tpb_lock_timeout, 10);
        ITransaction* tra =
            att_->startTransaction(&st_, tpb->getBufferLength(&st_), tpb->getBuffer(&st_));
        // The parameter block is needed only to start the transaction, so it is disposed of
        // straight after.
        tpb->dispose();
        BareStatement lockKey(st_, att_, tra,
                              "select ITEMKEY from STOCK_KEYS where ITEMKEY = ? with lock");
        BareStatement addKey(st_, att_, tra, "insert into STOCK_KEYS (ITEMKEY) values (?)");
        // With several matches `first` takes the row with the lowest ID, because of `order by ID`.
        BareStatement find(st_, att_, tra,
                           "SELECT ID FROM MAINLIST WHERE ((upper(ZCODE) = ?) AND "
                           "(upper(ZBRAND) = ?) AND (upper(ZSKLAD) =?)) "
                           "PLAN SORT (MAINLIST INDEX (IDX_MAINLIST_ZCODE_UP)) order by ID");
        BareStatement lock(st_, att_, tra, "select ZCOUNT from MAINLIST where ID = ? with lock");
        // 18 placeholders, one per sheet column: `update` puts the found ID before them and
        // `insert` passes -1 in its place.
        const std::string q18 = "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?";
        BareStatement update(
            st_, att_, tra,
            ("execute procedure PROCMAINLIST(?," + q18 + ",null,null,null,null)").c_str());
        BareStatement insert(
            st_, att_, tra,
            ("execute procedure PROCMAINLIST(-1," + q18 + ",null,null,null,null)").c_str());
        BareStatement history(st_, att_, tra,
                              "execute procedure PROCPRIHOD(-1,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        BareStatement knownSupplier(st_, att_, tra,
                                    "SELECT ZPOSTAVKA FROM POSTAVKA WHERE upper(ZPOSTAVKA) = ?");
        BareStatement addSupplier(st_, att_, tra,
                                  "execute procedure PROCPOSTAVKA(-1,?,?,?,?,?,?,?,?,?,?,?,?)");

        // Keys in one order, as the movement takes them.
        std::vector<const BareRow*> byKey;
        for (const BareRow& r : rows)
            byKey.push_back(&r);
        // Sorting by key puts duplicate keys next to each other, so each distinct key is locked
        // once, and always in the same order.
        std::sort(byKey.begin(), byKey.end(),
                  [](const BareRow* a, const BareRow* b) { return a->key < b->key; });
        std::string last;
        for (const BareRow* r : byKey) {
            if (r->key == last)
                continue;
            last = r->key;
            lockKey.set(0, r->key);
            // If no key row exists to lock, the key is inserted.
            if (!lockKey.first(tra)) {
                addKey.set(0, r->key);
                addKey.execute(tra);
            }
        }

        const std::string photos;
        int raised = 0;
        for (const BareRow& r : rows) {
            find.set(0, r.code);
            find.set(1, r.brand);
            find.set(2, r.warehouse);
            // A row starts as an insert; if its goods are found, their ZCOUNT is read under a row
            // lock and the sheet quantity is added, so 500 stored plus 200 from the sheet gives
            // 700 hundredths, turned into text by Cents.
            BareStatement* proc = &insert;
            std::string quantity = r.cells[7];
            unsigned first = 0;
            if (find.first(tra)) {
                const std::string id = std::to_string(find.column<ISC_LONG>(0));
                lock.set(0, id);
                lock.first(tra);
                quantity = Cents(lock.column<ISC_INT64>(0) + r.quantityCents);
                update.set(0, id);
                proc = &update;
                // In `update` parameter 0 is the ID, so the 18 columns shift to start at 1.
                first = 1;
                ++raised;
            }
            for (unsigned c = 0; c < 18; ++c)
                proc->set(first + c, c == 7 ? quantity : r.cells[c]);
            proc->execute(tra);
        }
        // PRIHOD: NUMNKL, ZCODE, ZNAMES, ZAUTO, ZBRAND, ZPOSTAVKA, ZDATE, ZCOUNT, ZZAKCENA,
        // ZPRODCENA, ZSUMA, ZODOPLATI, PRIMECHANIE, ANALOGI, SKLAD, FORMA.
        const int columns[] = {15, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 16};
        const std::string paid = "Оплачено";
        // PRIHOD parameter i takes the cell at columns[i], so parameter 0 (NUMNKL) takes column
        // 15, the invoice, and parameter 13 (ANALOGI) takes column 2; parameter 15 (FORMA) always
        // gets `paid`.
        for (const BareRow& r : rows) {
            for (unsigned i = 0; i < 15; ++i)
                history.set(i, r.cells[columns[i]]);
            history.set(15, paid);
            history.execute(tra);
        }
        for (const auto& [name, currency] : suppliers) {
            // A supplier is looked up upper-cased and added only when absent; the 12 parameters
            // are the name, eight empty texts, "0", an empty text and the currency.
            knownSupplier.set(0, Utf8Text(QString::fromStdString(name).toUpper()));
            if (!knownSupplier.first(tra)) {
                addSupplier.set(0, name);
                for (unsigned i = 1; i <= 8; ++i)
                    addSupplier.set(i, "");
                addSupplier.set(9, "0");
                addSupplier.set(10, "");
                addSupplier.set(11, currency);
                addSupplier.execute(tra);
            }
        }
        // Nothing is committed before this point, so every statement above lands in the database
        // together.
        tra->commit(&st_);
        return raised;
    }
};

void BM_BookBare(benchmark::State& state) {
    // The restore happens once, before the loop, and the new goods' prefix changes each run, so no
    // repetition re-books another's new codes.
    bench->restore(); // every repetition books the same rows on the same goods
    const std::vector<ExistingItem> existing = ExistingItems(bench->path(), 5000);
    BareBooking engine(bench->path());
    const std::vector<std::pair<std::string, std::string>> suppliers = {{"Автодеталь", "Лей"},
                                                                        {"Запчасти Плюс", "Лей"}};
    int run = 0;
    for (auto _ : state) {
        // Building and converting the rows, including the first read of the sheet in SheetRows,
        // stays outside the measured time.
        state.PauseTiming();
        const std::vector<BareRow> rows =
            ToBare(MakeRows(SheetRows(), existing, QString("BARE%1-").arg(run++)));
        state.ResumeTiming();
        state.counters["raised"] = engine.book(rows, suppliers);
    }
}

void BM_BookSheetReceipt(benchmark::State& state) {
    bench->restore(); // every repetition books the same rows on the same goods
    const std::vector<ExistingItem> existing = ExistingItems(bench->path(), 5000);
    Database db;
    db.connect(bench->path());
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<SheetReceiptRow> rows =
            MakeRows(SheetRows(), existing, QString("OURS%1-").arg(run++));
        state.ResumeTiming();
        // The program's booking gets the same mix of new and existing rows, with its own prefix.
        const ReceiptPostingResult result = BookSheetReceipt(db, rows, SheetWarehouse::FromSheet);
        state.counters["raised"] = result.itemsRaised;
    }
}

// --- the whole import --------------------------------------------------------------------------

// One import a repetition, each on the database as it was made: a second import of the same
// sheet would raise the items the first one added.
void WholeImport(benchmark::State& state, const char* kind) {
    // Restored once; a second pass over the same sheet would raise the goods the first one added,
    // which is why the whole import runs only one iteration.
    bench->restore();
    Database db;
    db.connect(bench->path());
    for (auto _ : state) {
        const SheetReceiptCheck check =
            CheckSheetReceipt(ReadSheetToGrid(Sheet(kind)), SheetWarehouse::FromSheet);
        const ReceiptPostingResult result =
            BookSheetReceipt(db, check.rows, SheetWarehouse::FromSheet);
        // The counter shows the lines booked, as the posting result reports them.
        state.counters["rows"] = result.lineCount;
    }
}

void BM_WholeImportXlsx(benchmark::State& state) {
    WholeImport(state, "xlsx");
}
void BM_WholeImportXls(benchmark::State& state) {
    if (HaveSheet(state, "xls"))
        WholeImport(state, "xls");
}

// Fixed iteration counts: each read benchmark repeats 5 times, each booking 3 times and each whole
// import once.
BENCHMARK(BM_ReadXlsFreeXlAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadXlsFreeXlTexts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadXlsxBareXml)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BookBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BookSheetReceipt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholeImportXlsx)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholeImportXls)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The order matters: the database first, then the sheets the benchmarks read, then one run of
// every registered benchmark, then the ratios.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitializeBenchmarks(&argc, argv);
    bench = std::make_unique<BenchDatabase>(Goods);
    MakeSheets();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each ratio sets one of the program's paths against the bare library doing the same work.
    reporter.printRatio("BM_ReadXls", "BM_ReadXlsFreeXlAlone");
    reporter.printRatio("BM_ReadXls", "BM_ReadXlsFreeXlTexts");
    reporter.printRatio("BM_ReadXlsx", "BM_ReadXlsxBareXml");
    reporter.printRatio("BM_BookSheetReceipt", "BM_BookBare");
    bench.reset();
    benchmark::Shutdown();
    return 0;
}
