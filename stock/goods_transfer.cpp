/*
 * Moves stock of one item into another warehouse as one stock movement. The quantity and the
 * target name are checked first without touching the database. Inside the movement, the source's
 * key is read, the target key and both item rows are locked, and the locked source is checked.
 * Stock then moves and a MOVES row is written. caption follows the current step so that a DbError
 * is rethrown under it. Refusal builds the refusal errors, optionally carrying the stock that is
 * available.
 */
#include "stock/goods_transfer.h"

#include "core/db/db_error.h"
#include "core/shop/stock_movement.h"
#include "stock/stock_move_error.h"

namespace {

const QString Refused = QStringLiteral("Ошибка");

// Sets the refusal flag; `stock` is passed on as the available quantity when the refusal concerns
// stock.
StockMoveError Refusal(const QString& text, std::optional<Decimal> stock = std::nullopt) {
    return StockMoveError(Refused, text, true, stock);
}

} // namespace

TransferResult PostTransfer(Database& db, const TransferRequest& transfer) {
    // Cut to two decimals, so 0.004 counts as 0 and is refused.
    const Decimal quantity = transfer.quantity.truncated(2);
    if (quantity.sign() <= 0)
        throw Refusal(QStringLiteral("Укажите количество!"));
    // Trimmed, so a blank name is refused and a name is stored without its surrounding spaces.
    const QString target = transfer.target.trimmed();
    if (target.isEmpty())
        throw Refusal(QStringLiteral("Укажите конечный склад!"));

    QString caption;
    try {
        return RunStockMovement(db, [&](StockMovement& move) {
            caption = QStringLiteral("Ошибка обновления данных при перемещении");
            // The item of the same code and brand in the target warehouse may have to be added:
            // its key first, then both rows in the order of their identifiers, so that two clerks
            // moving the same goods between two warehouses in opposite directions wait for each
            // other instead of deadlocking.
            std::vector<GoodsItemKey> there;
            // No key means the source is already gone; then only the source id is locked, and the
            // stock check below refuses it.
            if (const std::optional<GoodsItemKey> seen = move.readKey(transfer.goodsId))
                there.push_back({seen->code, seen->brand, target});
            move.lockKeys(there);
            move.lockItems(there, {transfer.goodsId});
            // A missing row reads as stock 0, so a gone item and an empty item get the same
            // refusal, and source is dereferenced only after it.
            GoodsItem* source = move.row(transfer.goodsId);
            const Decimal stock = source ? source->stock() : Decimal();
            if (stock.sign() <= 0)
                throw Refusal(QStringLiteral("Товара нет, перемещение запрещено!"), stock);
            const QString from = (*source)["ZSKLAD"].toText();
            // Compared the same way on both sides; for example, a source "Main" and a target
            // "MAIN" are refused.
            if (ComparedText(from) == ComparedText(target))
                throw Refusal(QStringLiteral("Укажите конечный склад!"));
            // For example, stock 3 and quantity 4 refuses and hands back 3.
            if (quantity > stock)
                throw Refusal(QStringLiteral("Превышено количество! Автокорректировка"), stock);
            // The source's code or brand changed between the first look and its lock.
            const GoodsItemKey targetKey{(*source)["ZCODE"].toText(), (*source)["ZBRAND"].toText(),
                                         target};
            // Locks again only when no key was read before the lock or the locked source's code or
            // brand differs from it.
            if (there.empty() || !(there.front() == targetKey)) {
                move.lockKeys({targetKey});
                move.lockItems({targetKey});
            }
            RunStockMovePause();

            TransferResult result;
            result.stockBefore = stock;
            // take returns the stock left on the source, which decides the deletion below.
            result.stockAfter = move.take(*source, quantity);
            if (GoodsItem* item = move.item(targetKey)) {
                caption = QStringLiteral("Ошибка перемешения 1");
                move.put(*item, quantity);
            } else {
                caption = QStringLiteral("Ошибка перемещения 2");
                // The new target item copies the source's column values, with ZCOUNT and ZSKLAD
                // entries added for the moved quantity and the target.
                ColumnValues values = source->values();
                values.push_back({"ZCOUNT", quantity});
                values.push_back({"ZSKLAD", target});
                move.add(values);
                result.targetCreated = true;
            }
            // The source is removed only after the target is written; for example, stock 3 moving
            // 3 leaves 0 and deletes the source.
            if (result.stockAfter.sign() <= 0) {
                caption = QStringLiteral("Ошибка удаления товара");
                move.remove(*source);
                result.sourceDeleted = true;
            }

            caption = QStringLiteral("Ошибка добавления в журнал перемещений");
            // The code and the source warehouse come from the locked row, not from the first look.
            move.addJournalRow("MOVES", {{"ZDATE", transfer.date},
                                         {"ZNAMES", (*source)["ZNAME"]},
                                         {"ZCODE", targetKey.code},
                                         {"ZCOUNT", quantity},
                                         {"NSKLAD", from},
                                         {"KSKLAD", target},
                                         {"PRIMECHANIE", transfer.note}});
            return result;
        });
    } catch (const DbError& e) {
        throw StockMoveError(caption, e.message(), false);
    }
}
