#include "stock/receipt_posting.h"

#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/shop/stock_movement.h"

#include <QStringList>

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

PostingError::PostingError(const QString& caption, int line, const QString& message)
    : AppError(caption == CaptionError ? message : LineMessage(caption, line, message)),
      caption_(caption), line_(line), detail_(message) {}

QString TargetWarehouse(const ReceiptHeader& header, const ReceiptLine& line) {
    if (header.toWarehouse || line[ColWarehouse].isEmpty())
        return header.warehouse;
    return line[ColWarehouse];
}

void CheckReceipt(const ReceiptHeader& header, const std::vector<ReceiptLine>& lines) {
    CheckClean(header, lines, CleanLines(lines));
}

ReceiptPostingResult PostReceipt(Database& db, const ReceiptHeader& header,
                                 const std::vector<ReceiptLine>& rawLines) {
    const std::vector<ReceiptLine> lines = CleanLines(rawLines);
    CheckClean(header, rawLines, lines);
    const int n = PresentLineCount(lines);
    // Each line's item is looked for where the line stores it, so that a receipt never adds an
    // item that is already there.
    std::vector<GoodsItemKey> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back({lines[i][ColCode], lines[i][ColBrand], TargetWarehouse(header, lines[i])});

    int line = 0;
    QString caption;
    try {
        return RunStockMovement(db, [&](StockMovement& move) {
            ReceiptPostingResult result;
            result.lineCount = n;
            line = 0;
            caption = CaptionUpdate;
            // Another workstation's receipt or sale of the same item is either committed and
            // counted here, or waits until this receipt ends.
            try {
                move.lockKeys(keys);
                move.lockItems(keys);
            } catch (const DbError&) {
                line = move.waitingFor() + 1;
                throw;
            }

            for (int i = 0; i < n; ++i) {
                line = i + 1;
                const ReceiptLine& cells = lines[i];
                // Every field of an existing item but its stock becomes the receipt's.
                ColumnValues values = {{"ZCODE", cells[ColCode]},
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
                                       {"ZSKLAD", keys[size_t(i)].warehouse},
                                       {"ZSHTRIHCODE", cells[ColBarcode]}};
                const Decimal quantity = ParseNumberText(cells[ColQuantity]);
                if (GoodsItem* item = move.item(keys[size_t(i)])) {
                    caption = CaptionUpdate;
                    move.put(*item, quantity, values);
                    ++result.itemsRaised;
                } else {
                    caption = CaptionInsert;
                    values.push_back({"ZCOUNT", quantity});
                    move.add(values);
                    ++result.itemsAdded;
                }
            }

            caption = CaptionHistory;
            for (int i = 0; i < n; ++i) {
                line = i + 1;
                const ReceiptLine& cells = lines[i];
                move.addJournalRow("PRIHOD",
                                   {{"NUMNKL", header.invoiceNumber},
                                    {"ZCODE", cells[ColCode]},
                                    {"ZNAMES", cells[ColName]},
                                    {"ZAUTO", cells[ColShelf]},
                                    {"ZBRAND", cells[ColBrand]},
                                    {"ZPOSTAVKA", header.supplier},
                                    {"ZDATE", header.date},
                                    {"ZCOUNT", ParseNumberText(cells[ColQuantity])},
                                    {"ZZAKCENA", ParseNumberText(cells[ColPurchasePrice])},
                                    {"ZPRODCENA", ParseNumberText(cells[ColSalePrice])},
                                    {"ZSUMA", ParseNumberText(cells[ColLineSum])},
                                    {"ZODOPLATI", header.currency},
                                    {"PRIMECHANIE", cells[ColNote]},
                                    {"ANALOGI", cells[ColInfo]},
                                    {"SKLAD", cells[ColWarehouse]},
                                    {"FORMA", header.paymentForm}});
            }

            line = 0;
            caption = CaptionSupplier;
            result.supplierAdded = move.ensureSupplier(header.supplier, header.currency);
            // The commit is where a broken connection shows; the whole receipt is then not stored.
            caption = CaptionHistory;
            return result;
        });
    } catch (const DbError& e) {
        throw PostingError(caption, line, e.message());
    }
}
