/*
 * Posts a sale return as one stock movement. The quantity is checked before any database work.
 * Inside the movement's callback the sale row is locked and checked, the goods item in the sale's
 * warehouse is raised or created, the sale row is lowered or deleted, and a VOZVRATS row is
 * appended. The local caption is reset before each step, so a DbError leaving the movement is
 * reported under the caption of the step that failed. Refusals are thrown as StockMoveError with
 * the refusal flag set.
 */
#include "stock/goods_return.h"

#include "core/base/clock.h"
#include "core/db/db_error.h"
#include "core/shop/stock_movement.h"
#include "stock/stock_move_error.h"

namespace {

// Caption shared by every refusal thrown here; database failures use the per-step captions
// instead.
const QString Refused = QStringLiteral("Ошибка");

} // namespace

ReturnResult PostReturn(Database& db, const ReturnRequest& ret) {
    // Cut to two decimals before the check, so 0.004 becomes 0 and is refused as no quantity at
    // all.
    const Decimal quantity = ret.quantity.truncated(2);
    if (quantity.sign() <= 0)
        throw StockMoveError(Refused, QStringLiteral("Укажите количество!"), true);

    // Declared outside the try because the lambda writes it by reference and the catch below reads
    // it.
    QString caption;
    try {
        return RunStockMovement(db, [&](StockMovement& move) {
            caption = QStringLiteral("Ошибка обновления данных при возврате");
            // Read under its lock; no row means another workstation returned or deleted the sale
            // first.
            const std::optional<Row> sale = move.lockJournalRow("SALES", ret.saleId);
            if (!sale)
                throw StockMoveError(Refused,
                                     QStringLiteral("Продажа не найдена: ее уже вернули или "
                                                    "удалили на другом рабочем месте."),
                                     true, Decimal());
            // Checked against the locked quantity, so a return made meanwhile is seen. For
            // example, sold 5 and quantity 7 refuses and hands back 5 as the quantity still
            // returnable.
            const Decimal sold = (*sale)["ZCOUNT"].toDecimal();
            if (quantity > sold)
                throw StockMoveError(
                    Refused, QStringLiteral("Превышено допустимое количество! Автокорректировка"),
                    true, sold);
            RunStockMovePause();

            ReturnResult result;
            result.soldBefore = sold;
            const QString code = (*sale)["ZCODE"].toText();
            const QString brand = (*sale)["ZBRAND"].toText();
            const QString warehouse = (*sale)["SKLAD"].toText();
            // The key uses the sale's stored warehouse, so the goods go back where they were sold
            // from.
            const GoodsItemKey key{code, brand, warehouse};
            // The key is locked before the item is looked up, so the add below, when no item
            // exists, happens under a held key.
            move.lockKeys({key});
            if (GoodsItem* goods = move.lockItem(key)) {
                move.put(*goods, quantity);
            } else {
                // Changed only on this branch; a failed put keeps the update caption set at the
                // start of the movement.
                caption = QStringLiteral("Ошибка добавления данных при возврате");
                // The new item takes its name and purchase price from the sale, its sale price and
                // sum from the request, and the returned quantity as its whole count.
                move.add({{"ZCODE", code},
                          {"ZNAME", (*sale)["ZNAMES"]},
                          {"ZANALOGI", QString()},
                          {"ZAUTO", QString()},
                          {"ZBRAND", brand},
                          {"ZPOSTAVKA", QStringLiteral("Возврат")},
                          {"ZDATE", Today()},
                          {"ZCOUNT", quantity},
                          {"ZZAKCENA", (*sale)["ZZAKCENA"]},
                          {"ZPRODCENA", ret.price},
                          {"ZSUMA", ret.sum},
                          {"ZODOPLATI", QStringLiteral("Лей")},
                          {"ZPRIMECHANIE", QString()},
                          {"ZPHOTOS", QStringLiteral("нет")},
                          {"ZNAMEPHOTOS", QStringLiteral("****")},
                          {"ZNUMNKL", QStringLiteral("1")},
                          {"ZSKLAD", warehouse},
                          {"ZSHTRIHCODE", QString()}});
                result.goodsCreated = true;
            }

            // For example, sold 5.00 and returning 5.00 gives 0 and deletes the row; returning 2
            // gives 3.00 and rewrites only ZCOUNT.
            result.soldAfter = (sold - quantity).truncated(2);
            if (result.soldAfter.sign() <= 0) {
                caption = QStringLiteral("Ошибка полного удаления из журнала");
                move.deleteJournalRow("SALES", ret.saleId);
            } else {
                // The sale's sum stays as it was.
                caption = QStringLiteral("Ошибка обновления продаж при возврате");
                move.rewriteJournalRow("SALES", *sale, {{"ZCOUNT", result.soldAfter}});
            }

            caption = QStringLiteral("Ошибка добавления в журнал возвратов");
            // The journal row carries the request's date, while an item added above is dated
            // today.
            move.addJournalRow("VOZVRATS", {{"VDATE", ret.date},
                                            {"VCLIENT", (*sale)["CLIENT"]},
                                            {"ZNAMES", (*sale)["ZNAMES"]},
                                            {"ZBRAND", brand},
                                            {"ZCODE", code},
                                            {"PRICHINA", ret.reason},
                                            {"ZCOUNT", quantity},
                                            {"ZPRODCENA", ret.price},
                                            {"SUMA", ret.sum},
                                            {"ODOPLATI", QStringLiteral("Лей")},
                                            {"SKLAD", warehouse}});
            return result;
        });
    } catch (const DbError& e) {
        // Database failures become non-refusal errors under the step caption; for example, a
        // failed journal insert reports the journal caption.
        throw StockMoveError(caption, e.message(), false);
    }
}
