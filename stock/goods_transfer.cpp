#include "stock/goods_transfer.h"

#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "stock/stock_move_error.h"
#include "stock/stock_move_rows.h"

namespace {

const QString Refused = QStringLiteral("Ошибка");

StockMoveError Refusal(const QString& text, std::optional<Decimal> stock = std::nullopt) {
    return StockMoveError(Refused, text, true, stock);
}

} // namespace

TransferResult PostTransfer(Database& db, const TransferRequest& transfer) {
    const Decimal quantity = transfer.quantity.truncated(2);
    if (quantity.sign() <= 0)
        throw Refusal(QStringLiteral("Укажите количество!"));
    const QString target = transfer.target.trimmed();
    if (target.isEmpty())
        throw Refusal(QStringLiteral("Укажите конечный склад!"));

    TransferResult result;
    QString caption = QStringLiteral("Ошибка обновления данных при перемещении");
    try {
        Transaction tx(db, TxKind::Stock);
        // The two rows are locked in the order of their identifiers, as a basket locks its
        // lines: two clerks moving the same goods between the same two warehouses in opposite
        // directions then wait for each other instead of deadlocking.
        Query peek(db, "select ZCODE, ZBRAND from MAINLIST where ID = :id");
        peek.setParam("id", transfer.goodsId);
        if (const std::optional<Row> seen = peek.first(&tx)) {
            const std::optional<qint64> there =
                FindGoodsItemId(tx, (*seen)["ZCODE"].toText(), (*seen)["ZBRAND"].toText(), target);
            if (there && *there < transfer.goodsId)
                LockGoodsRow(tx, *there);
        }
        const std::optional<Row> source = LockGoodsRow(tx, transfer.goodsId);
        const Decimal stock = source ? (*source)["ZCOUNT"].toDecimal() : Decimal();
        result.stockBefore = stock;
        if (stock.sign() <= 0)
            throw Refusal(QStringLiteral("Товара нет, перемещение запрещено!"), stock);
        const QString from = (*source)["ZSKLAD"].toText();
        if (from.toUpper() == target.toUpper())
            throw Refusal(QStringLiteral("Укажите конечный склад!"));
        if (quantity > stock)
            throw Refusal(QStringLiteral("Превышено количество! Автокорректировка"), stock);
        RunStockMovePause();

        const QString code = (*source)["ZCODE"].toText();
        const QString brand = (*source)["ZBRAND"].toText();
        result.stockAfter = ParseNumberText(AmountToText(stock - quantity));
        result.sourceDeleted = result.stockAfter.sign() <= 0;
        if (!result.sourceDeleted) {
            Query write(db, GoodsWriteSql);
            BindGoodsRow(write, *source);
            write.setParam("id", transfer.goodsId);
            write.setParam("Name_param8", result.stockAfter);
            write.execute(&tx);
        }

        if (const std::optional<Row> there = LockGoodsItem(tx, code, brand, target)) {
            caption = QStringLiteral("Ошибка перемешения 1");
            Query write(db, GoodsWriteSql);
            BindGoodsRow(write, *there);
            write.setParam("id", (*there)["ID"]);
            write.setParam("Name_param8", ParseNumberText(AmountToText(
                                              (*there)["ZCOUNT"].toDecimal() + quantity)));
            write.execute(&tx);
        } else {
            caption = QStringLiteral("Ошибка перемещения 2");
            Query write(db, GoodsWriteSql);
            BindGoodsRow(write, *source);
            write.setParam("id", -1);
            write.setParam("Name_param8", quantity);
            write.setParam("Name_param17", target);
            write.execute(&tx);
            result.targetCreated = true;
        }

        if (result.sourceDeleted) {
            caption = QStringLiteral("Ошибка удаления товара");
            Query remove(db,
                         "delete from MAINLIST where id = " + QString::number(transfer.goodsId));
            remove.execute(&tx);
        }

        caption = QStringLiteral("Ошибка добавления в журнал перемещений");
        Query journal(db, "execute procedure PROCMOVES(-1,:Name_param1,:Name_param2,:Name_param3,"
                          ":Name_param4,:Name_param5,:Name_param6,:Name_param7)");
        journal.setParams({{"Name_param1", transfer.date},
                           {"Name_param2", (*source)["ZNAME"]},
                           {"Name_param3", code},
                           {"Name_param4", quantity},
                           {"Name_param5", from},
                           {"Name_param6", target},
                           {"Name_param7", transfer.note}});
        journal.execute(&tx);
        tx.commit();
    } catch (const DbError& e) {
        throw StockMoveError(caption, e.message(), false);
    }
    return result;
}
