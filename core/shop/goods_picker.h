#pragma once

#include "core/db/database.h"
#include "core/shop/currency_rate.h"
#include "goods_line_target.h"
#include "goods_queries.h"

#include <optional>

class Row;

// The goods picker "Поиск товара": which window each of its modes writes into and how.
//
// Mode  opened from           writes
//  1    goods receipt (2)     the receipt grid's current row, pictures, automatic markup; the
//                             prices as stored (the receipt names its own currency)
//  3    invoice (54)          the grid's current row and the total, at the sale price in lei;
//                             refuses goods without stock
//  4    waybill (56)          the same
//  5    return waybill (58)   the same, goods without stock allowed
//  6    sales receipt (62)    as the invoice
//  7    price tags (68)       a new line of the tag list
namespace PickerMode {
constexpr int Receipt = 1;
constexpr int Invoice = 3;
constexpr int Waybill = 4;
constexpr int ReturnWaybill = 5;
constexpr int SalesReceipt = 6;
constexpr int PriceTags = 7;
} // namespace PickerMode

// Every mode the picker knows, in order.
const std::vector<int>& PickerModes();
// The window (its Forms number) a mode writes into; 0 for a mode the picker does not know.
int PickerTargetForm(int mode);
// Goods leaving stock (invoice, waybill, sales receipt) cannot be picked without stock.
bool PickerRefusesZeroStock(int mode);

// The picker's list: every item by name, or those whose name or code starts with the typed text
// (letter case ignored).
extern const QString PickerAllSql; // "select * from MAINLIST order by ZNAME"
GoodsStatement PickerNameStatement(const QString& typed);
GoodsStatement PickerCodeStatement(const QString& typed);

// The goods line of a row of the picker's list (pictures read when present), its sale price
// in lei at `rates`.
GoodsLine ReadGoodsLine(const Row& row, const CurrencyRates& rates);

// The receipt's total label: column 5 summed over rows 1, 2, ... up to the first row whose column 0
// is empty, "Общая сумма: " + AmountToText(sum) + " Лей".
QString DocumentTotalText(const GoodsLineTarget& target);

// What the clerk's choice came to.
enum class PickResult {
    Written, // the target has the item; the picker closes
    NoGoods, // no row, or a row without a code: "Выберите товар из списка!"
    NoStock, // refused for this mode: "Товара нет, выбор запрещен!"; the picker stays
    NoTarget, // the mode has no window to write into
};

// Writes the chosen item into the target as the mode says. A line without a code writes nothing.
PickResult PickGoods(int mode, const std::optional<GoodsLine>& line, GoodsLineTarget* target);
