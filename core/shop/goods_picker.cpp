/*
 * Routes an item chosen in the goods picker to the window it was opened from. The mode decides the
 * target's Forms number, whether zero stock is refused, and what gets written. PickGoods checks,
 * in order, for a line with a code, for stock where the mode demands it, and for a target. It then
 * fills a receipt row with pictures and markup, adds a price-tag line, or writes a document row
 * and recounts the total. ReadGoodsLine builds the GoodsLine from a MAINLIST row, with the sale
 * price converted to lei once for documents and tags.
 */
#include "goods_picker.h"

#include "core/base/number_text.h"
#include "core/db/row.h"
#include "core/shop/goods_prices.h"

namespace {

// Row and column of the document grids the picker writes (invoice, waybills, sales receipt).
constexpr int DocumentNameColumn = 0;
// Column 5 holds the line's amount. FillDocumentRow writes quantity 1 there, so the amount equals
// the price.
constexpr int DocumentAmountColumn = 5;

// The receipt's column of the group and subgroup takes a group, not a picture path that an old
// version of the catalogue kept there ("C:\...").
bool IsGroupText(const QString& text) {
    // A second character ':' marks a drive path, such as "C:\...". In that case column 14 is not
    // named and keeps its text. Empty or one-character texts count as groups.
    return text.size() < 2 || text[1] != QLatin1Char(':');
}

void FillReceiptRow(const GoodsLine& line, GoodsLineTarget& target) {
    // On a receipt, the quantity is 1 and prices stay in the row's own currency. Columns 9 and 11
    // are cleared, while column 10 is left untouched.
    GoodsCells cells = {
        {0, line.code},
        {1, line.name},
        {2, line.brand},
        {3, line.analogues},
        {4, line.shelf},
        {5, "1"},
        {6, AmountToText(line.purchasePrice)},
        {7, AmountToText(line.salePrice)},
        {8, AmountToText(line.salePrice)},
        {9, QString()},
        {11, QString()},
        {12, line.warehouse},
        {13, AmountToText(line.count)},
    };
    if (IsGroupText(line.groups))
        cells[14] = line.groups;
    // The cells go in before ApplyAutoMarkup, because the markup reads the purchase price in
    // column 6 of this row.
    target.FillCurrentRow(cells);
    // Empty slots are skipped, so the target keeps whatever that slot already shows.
    for (int slot = 0; slot < int(line.pictures.size()); ++slot)
        if (!line.pictures[size_t(slot)].isEmpty())
            target.SetPicture(slot, line.pictures[size_t(slot)]);
    target.ApplyAutoMarkup();
}

void FillDocumentRow(const GoodsLine& line, GoodsLineTarget& target) {
    // With quantity 1, the unit price (column 4) and the amount (column 5) are the same value.
    const QString price = AmountToText(line.salePriceInLei);
    target.FillCurrentRow({
        {0, line.name},
        {1, line.code},
        {2, "шт."},
        {3, "1"},
        {4, price},
        {5, price},
    });
    // The total is counted after the row is written, so it includes the new line.
    target.SetTotalLabel(DocumentTotalText(target));
}

} // namespace

const std::vector<int>& PickerModes() {
    static const std::vector<int> modes = {
        PickerMode::Receipt,       PickerMode::Invoice,      PickerMode::Waybill,
        PickerMode::ReturnWaybill, PickerMode::SalesReceipt, PickerMode::PriceTags,
    };
    return modes;
}

// Unknown modes give 0, which PickGoods reports as NoTarget.
int PickerTargetForm(int mode) {
    switch (mode) {
    case PickerMode::Receipt:
        return 2;
    case PickerMode::Invoice:
        return 54;
    case PickerMode::Waybill:
        return 56;
    case PickerMode::ReturnWaybill:
        return 58;
    case PickerMode::SalesReceipt:
        return 62;
    case PickerMode::PriceTags:
        return 68;
    default:
        return 0;
    }
}

// Receipt, ReturnWaybill and PriceTags accept goods with no stock.
bool PickerRefusesZeroStock(int mode) {
    return mode == PickerMode::Invoice || mode == PickerMode::Waybill ||
           mode == PickerMode::SalesReceipt;
}

const QString PickerAllSql = "select * from MAINLIST order by ZNAME";

GoodsStatement PickerNameStatement(const QString& typed) {
    // The typed text is upper-cased by Qt to match UPPER(ZNAME). Results are ordered by name.
    return {"select * from MAINLIST WHERE UPPER(ZNAME) STARTING WITH :Name_param order by "
            "UPPER(ZNAME)",
            {{"Name_param", typed.toUpper()}}};
}

GoodsStatement PickerCodeStatement(const QString& typed) {
    // The code search also sorts by upper-cased name, not by code.
    return {"select * from MAINLIST WHERE UPPER(ZCODE) STARTING WITH :Name_param order by "
            "UPPER(ZNAME)",
            {{"Name_param", typed.toUpper()}}};
}

GoodsLine ReadGoodsLine(const Row& row, const CurrencyRates& rates) {
    GoodsLine line;
    line.code = row["ZCODE"].toText();
    line.name = row["ZNAME"].toText();
    line.brand = row["ZBRAND"].toText();
    line.analogues = row["ZANALOGI"].toText();
    line.shelf = row["ZAUTO"].toText();
    line.warehouse = row["ZSKLAD"].toText();
    line.groups = row["ZNAMEPHOTOS"].toText();
    line.currency = row["ZODOPLATI"].toText();
    // The barcode and the pictures are read only when the row's select includes those columns;
    // otherwise they stay empty.
    if (row.has("ZSHTRIHCODE"))
        line.barcode = row["ZSHTRIHCODE"].toText();
    line.count = row["ZCOUNT"].toDecimal();
    line.purchasePrice = row["ZZAKCENA"].toDecimal();
    line.salePrice = row["ZPRODCENA"].toDecimal();
    // The purchase price in lei is computed here but not kept.
    line.salePriceInLei = GoodsPricesInLei(row, rates).sale;
    for (int slot = 0; slot < 4; ++slot) {
        const QString field = "PHOTO" + QString::number(slot + 1);
        if (row.has(field) && !row[field].isNull())
            line.pictures[size_t(slot)] = row[field].toBlob();
    }
    return line;
}

QString DocumentTotalText(const GoodsLineTarget& target) {
    Decimal sum;
    // Summing stops at the first row with an empty name, so lines below a blank one are not
    // counted. For example, amounts 10.50 and 4 sum to 14.5.
    for (int row = 1; !target.CellText(row, DocumentNameColumn).isEmpty(); ++row)
        sum += ParseNumberText(target.CellText(row, DocumentAmountColumn));
    return "Общая сумма: " + AmountToText(sum) + " Лей";
}

PickResult PickGoods(int mode, const std::optional<GoodsLine>& line, GoodsLineTarget* target) {
    if (!line || line->code.isEmpty())
        return PickResult::NoGoods;
    // Negative stock is refused just like zero.
    if (PickerRefusesZeroStock(mode) && line->count <= Decimal(0))
        return PickResult::NoStock;
    // The checks run in this order, so a zero-stock invoice pick returns NoStock even without a
    // target.
    if (!target || PickerTargetForm(mode) == 0)
        return PickResult::NoTarget;
    switch (mode) {
    case PickerMode::Receipt:
        FillReceiptRow(*line, *target);
        break;
    case PickerMode::PriceTags:
        target->AddLine({line->name, line->brand, line->code, line->shelf,
                         AmountToText(line->salePriceInLei), line->barcode});
        break;
    // Only modes with a nonzero form get this far, so this branch covers the invoice, the waybill,
    // the return waybill and the sales receipt.
    default:
        FillDocumentRow(*line, *target);
        break;
    }
    return PickResult::Written;
}
