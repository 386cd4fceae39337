/*
 * Turns the receipt grid into stored stock. PostReceipt cleans the lines, and CheckClean refuses
 * an incomplete receipt by throwing a PostingError. Each present line then becomes a
 * ReceiptBooking holding its goods fields, quantity and journal row. BookReceipt runs all the
 * writes inside one RunStockMovement call: it locks the lines' items, raises or adds each item,
 * writes one PRIHOD journal row per line and makes sure the supplier exists. The caption and line
 * number it keeps updating while it works name the failing step and grid line in the PostingError
 * built from any DbError.
 */
#include "stock/receipt_posting.h"

#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/shop/stock_movement.h"

#include <QStringList>
#include <algorithm>

namespace {

const QString CaptionError = QStringLiteral("Ошибка");
const QString CaptionUpdate = QStringLiteral("Ошибка обновления данных");
const QString CaptionInsert = QStringLiteral("Ошибка добавления данных");
const QString CaptionHistory = QStringLiteral("Ошибка добавления накладной");
const QString CaptionSupplier = QStringLiteral("Ошибка добавления нового поставщика");

QString LineMessage(const QString& caption, int line, const QString& detail) {
    if (line <= 0)
        return caption + ":\n" + detail;
    return caption + QStringLiteral(", строка %1:\n").arg(line) + detail;
}

std::vector<ReceiptLine> CleanLines(const std::vector<ReceiptLine>& lines) {
    std::vector<ReceiptLine> clean;
    clean.reserve(lines.size());
    for (const ReceiptLine& line : lines)
        clean.push_back(CleanReceiptLine(line));
    return clean;
}

void Refuse(int line, const QString& detail) {
    throw PostingError(CaptionError, line, detail);
}

// The checks on lines already cleaned.
void CheckClean(const ReceiptHeader& header, const std::vector<ReceiptLine>& raw,
                const std::vector<ReceiptLine>& lines) {
    // A code cell of one blank counts as empty, as the grid's own test of line 1 does.
    if (raw.empty() || raw[0][ColCode].isEmpty() || raw[0][ColCode] == " " ||
        lines[0][ColCode].isEmpty())
        Refuse(0, QStringLiteral("Внесите товар в список!"));
    // The checks run in order and only the first failure is thrown, so an empty list is reported
    // before any missing header field.
    if (header.invoiceNumber.trimmed().isEmpty())
        Refuse(0, QStringLiteral("Укажите номер накладной!"));
    if (header.supplier.trimmed().isEmpty())
        Refuse(0, QStringLiteral("Укажите поставщика!"));
    if (!header.date.isValid())
        Refuse(0, QStringLiteral("Укажите дату прихода!"));
    const int n = PresentLineCount(lines);
    for (int i = 0; i < n; ++i)
        if (ParseNumberText(lines[i][ColQuantity]).isZero())
            Refuse(i + 1, QStringLiteral("Строка %1: укажите количество!").arg(i + 1));
    // The receipt ends at the first empty code cell: a named line there would be dropped
    // without a word.
    if (n < static_cast<int>(lines.size()) && !lines[n][ColName].isEmpty())
        Refuse(n + 1, QStringLiteral("Строка %1: укажите артикул товара!").arg(n + 1));
}

} // namespace

// With the plain error caption the message is the detail alone, because those details already name
// their line. Any other caption gets the caption and line put in front by LineMessage.
PostingError::PostingError(const QString& caption, int line, const QString& message)
    : AppError(caption == CaptionError ? message : LineMessage(caption, line, message)),
      caption_(caption), line_(line), detail_(message) {}

QString TargetWarehouse(const ReceiptHeader& header, const ReceiptLine& line) {
    // With toWarehouse set, every line goes to the header's warehouse. Otherwise a line's own
    // warehouse cell is used unless it is empty.
    if (header.toWarehouse || line[ColWarehouse].isEmpty())
        return header.warehouse;
    return line[ColWarehouse];
}

void CheckReceipt(const ReceiptHeader& header, const std::vector<ReceiptLine>& lines) {
    // Runs the same checks as PostReceipt without touching the database.
    CheckClean(header, lines, CleanLines(lines));
}

ReceiptPostingResult BookReceipt(Database& db, const std::vector<ReceiptBooking>& lines,
                                 std::vector<ReceiptSupplier> suppliers,
                                 const ReceiptCaptions& captions,
                                 const std::function<void(int done, int total)>& progress) {
    const int n = int(lines.size());
    std::vector<GoodsItemKey> keys;
    keys.reserve(lines.size());
    for (const ReceiptBooking& booking : lines)
        keys.push_back(booking.item);
    // Suppliers' keys are taken one after the other in one order everywhere.
    std::sort(suppliers.begin(), suppliers.end(), [](const auto& a, const auto& b) {
        return ComparedText(a.name) < ComparedText(b.name);
    });

    // line and caption are captured by reference and set before each step, so the catch below can
    // tell which step and which grid line failed.
    int line = 0;
    QString caption;
    try {
        return RunStockMovement(db, [&](StockMovement& move) {
            ReceiptPostingResult result;
            result.lineCount = n;
            // They are set afresh at the start of the callback, so each run of it begins with the
            // update caption and no line.
            line = 0;
            caption = captions.update;
            // Another workstation's receipt or sale of the same item is either committed and
            // counted here, or waits until this receipt ends.
            try {
                move.lockKeys(keys);
                move.lockItems(keys);
            } catch (const DbError&) {
                // When a lock fails, waitingFor's index is turned into that booking's grid line if
                // it lies within lines; otherwise the line is 0.
                const int waiting = move.waitingFor();
                line = waiting >= 0 && waiting < n ? lines[size_t(waiting)].line : 0;
                throw;
            }

            for (int i = 0; i < n; ++i) {
                const ReceiptBooking& booking = lines[size_t(i)];
                line = booking.line;
                // Every field of an existing item but its stock becomes the receipt's.
                if (GoodsItem* item = move.item(keys[size_t(i)])) {
                    caption = captions.update;
                    move.put(*item, booking.quantity, booking.goods);
                    ++result.itemsRaised;
                } else {
                    caption = captions.insert;
                    ColumnValues values = booking.goods;
                    // A new item's stock is the received quantity, added to its goods fields as
                    // ZCOUNT.
                    values.push_back({"ZCOUNT", booking.quantity});
                    move.add(values);
                    ++result.itemsAdded;
                }
                // progress gets the count done and the total after each line, for example 3 of 10.
                if (progress)
                    progress(i + 1, n);
            }

            caption = captions.history;
            // The journal rows are written only after every item, one per line, in grid order.
            for (const ReceiptBooking& booking : lines) {
                line = booking.line;
                move.addJournalRow("PRIHOD", booking.history);
            }

            line = 0;
            caption = captions.supplier;
            for (const ReceiptSupplier& supplier : suppliers)
                result.supplierAdded =
                    move.ensureSupplier(supplier.name, supplier.currency) || result.supplierAdded;
            // The commit is where a broken connection shows; the whole receipt is then not stored.
            caption = captions.history;
            return result;
        });
    } catch (const DbError& e) {
        // Only DbError becomes a PostingError; caption and line hold the last step reached.
        throw PostingError(caption, line, e.message());
    }
}

ReceiptPostingResult PostReceipt(Database& db, const ReceiptHeader& header,
                                 const std::vector<ReceiptLine>& rawLines) {
    const std::vector<ReceiptLine> lines = CleanLines(rawLines);
    CheckClean(header, rawLines, lines);
    const int n = PresentLineCount(lines);
    std::vector<ReceiptBooking> bookings;
    bookings.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const ReceiptLine& cells = lines[size_t(i)];
        // Each line's item is looked for where the line stores it, so that a receipt never adds
        // an item that is already there.
        const QString warehouse = TargetWarehouse(header, cells);
        ReceiptBooking booking;
        booking.line = i + 1;
        // The item key is the code, the brand and the target warehouse, the same warehouse that
        // ZSKLAD stores.
        booking.item = {cells[ColCode], cells[ColBrand], warehouse};
        booking.goods = {{"ZCODE", cells[ColCode]},
                         {"ZNAME", cells[ColName]},
                         {"ZANALOGI", cells[ColInfo]},
                         {"ZAUTO", cells[ColShelf]},
                         {"ZBRAND", cells[ColBrand]},
                         {"ZPOSTAVKA", header.supplier},
                         {"ZDATE", header.date},
                         {"ZZAKCENA", ParseNumberText(cells[ColPurchasePrice])},
                         {"ZPRODCENA", ParseNumberText(cells[ColSalePrice])},
                         {"ZSUMA", ParseNumberText(cells[ColLineSum])},
                         {"ZODOPLATI", header.currency},
                         {"ZPRIMECHANIE", cells[ColNote]},
                         {"ZPHOTOS", QStringLiteral("есть")},
                         {"ZNAMEPHOTOS", cells[ColGroup]},
                         {"ZNUMNKL", header.invoiceNumber},
                         {"ZSKLAD", warehouse},
                         {"ZSHTRIHCODE", cells[ColBarcode]}};
        booking.quantity = ParseNumberText(cells[ColQuantity]);
        // The journal's SKLAD keeps the line's own warehouse cell, while ZSKLAD in the goods
        // fields gets the target warehouse.
        booking.history = {{"NUMNKL", header.invoiceNumber},
                           {"ZCODE", cells[ColCode]},
                           {"ZNAMES", cells[ColName]},
                           {"ZAUTO", cells[ColShelf]},
                           {"ZBRAND", cells[ColBrand]},
                           {"ZPOSTAVKA", header.supplier},
                           {"ZDATE", header.date},
                           {"ZCOUNT", booking.quantity},
                           {"ZZAKCENA", ParseNumberText(cells[ColPurchasePrice])},
                           {"ZPRODCENA", ParseNumberText(cells[ColSalePrice])},
                           {"ZSUMA", ParseNumberText(cells[ColLineSum])},
                           {"ZODOPLATI", header.currency},
                           {"PRIMECHANIE", cells[ColNote]},
                           {"ANALOGI", cells[ColInfo]},
                           {"SKLAD", cells[ColWarehouse]},
                           {"FORMA", header.paymentForm}};
        bookings.push_back(std::move(booking));
    }
    // The only supplier is the header's, with its currency. The four captions map the update,
    // insert, history and supplier steps to their error titles.
    return BookReceipt(db, bookings, {{header.supplier, header.currency}},
                       {CaptionUpdate, CaptionInsert, CaptionHistory, CaptionSupplier});
}
