#include "stock/goods_return.h"

#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "stock/stock_move_error.h"
#include "stock/stock_move_rows.h"

namespace {

const QString Refused = QStringLiteral("Ошибка");

// The SALES columns after ID, in the order PROCSALES takes them.
const QStringList& SaleColumns() {
    static const QStringList columns = {"ZDATE",    "ZNAMES",     "ZCODE", "ZBRAND",    "ZCOUNT",
                                        "ZZAKCENA", "ZPRODCENA",  "ZSUMA", "ZODOPLATI", "CLIENT",
                                        "FORMA",    "PRODAVEC",   "SKLAD", "DOLG",      "PCENA",
                                        "RENT",     "PRIMECHANIE"};
    return columns;
}

} // namespace

ReturnResult PostReturn(Database& db, const ReturnRequest& ret) {
    const Decimal quantity = ret.quantity.truncated(2);
    if (quantity.sign() <= 0)
        throw StockMoveError(Refused, QStringLiteral("Укажите количество!"), true);

    ReturnResult result;
    QString caption = QStringLiteral("Ошибка обновления данных при возврате");
    try {
        Transaction tx(db, TxKind::Stock);
        Query lock(db, "select * from SALES where ID = :id with lock");
        lock.setParam("id", ret.saleId);
        const std::optional<Row> sale = lock.first(&tx);
        if (!sale)
            throw StockMoveError(Refused,
                                 QStringLiteral("Продажа не найдена: ее уже вернули или удалили "
                                                "на другом рабочем месте."),
                                 true, Decimal());
        const Decimal sold = (*sale)["ZCOUNT"].toDecimal();
        result.soldBefore = sold;
        if (quantity > sold)
            throw StockMoveError(
                Refused, QStringLiteral("Превышено допустимое количество! Автокорректировка"), true,
                sold);
        RunStockMovePause();

        const QString code = (*sale)["ZCODE"].toText();
        const QString brand = (*sale)["ZBRAND"].toText();
        const QString warehouse = (*sale)["SKLAD"].toText();
        if (const std::optional<Row> goods = LockGoodsItem(tx, code, brand, warehouse)) {
            Query write(db, GoodsWriteSql);
            BindGoodsRow(write, *goods);
            write.setParam("id", (*goods)["ID"]);
            write.setParam("Name_param8", ParseNumberText(AmountToText(
                                              (*goods)["ZCOUNT"].toDecimal() + quantity)));
            write.execute(&tx);
        } else {
            caption = QStringLiteral("Ошибка добавления данных при возврате");
            Query write(db, GoodsWriteSql);
            write.setParams({{"id", -1},
                             {"Name_param1", code},
                             {"Name_param2", (*sale)["ZNAMES"]},
                             {"Name_param3", QString()},
                             {"Name_param4", QString()},
                             {"Name_param5", brand},
                             {"Name_param6", QStringLiteral("Возврат")},
                             {"Name_param7", Today()},
                             {"Name_param8", quantity},
                             {"Name_param9", (*sale)["ZZAKCENA"]},
                             {"Name_param10", ret.price},
                             {"Name_param11", ret.sum},
                             {"Name_param12", QStringLiteral("Лей")},
                             {"Name_param13", QString()},
                             {"Name_param14", QStringLiteral("нет")},
                             {"Name_param15", QStringLiteral("****")},
                             {"Name_param16", QStringLiteral("1")},
                             {"Name_param17", warehouse},
                             {"Name_param18", QString()}});
            write.execute(&tx);
            result.goodsCreated = true;
        }

        result.soldAfter = ParseNumberText(AmountToText(sold - quantity));
        if (result.soldAfter.sign() <= 0) {
            caption = QStringLiteral("Ошибка полного удаления из журнала");
            Query remove(db, "delete from SALES where id = " + QString::number(ret.saleId));
            remove.execute(&tx);
        } else {
            caption = QStringLiteral("Ошибка обновления продаж при возврате");
            Query write(db, "execute procedure PROCSALES(:id,:Name_param1,:Name_param2,"
                            ":Name_param3,:Name_param4,:Name_param5,:Name_param6,:Name_param7,"
                            ":Name_param8,:Name_param9,:Name_param10,:Name_param11,"
                            ":Name_param12,:Name_param13,:Name_param14,:Name_param15,"
                            ":Name_param16,:Name_param17)");
            const QStringList& columns = SaleColumns();
            for (int i = 0; i < columns.size(); ++i)
                write.setParam(QString("Name_param%1").arg(i + 1), (*sale)[columns[i]]);
            write.setParam("id", ret.saleId);
            write.setParam("Name_param5", result.soldAfter);
            write.execute(&tx);
        }

        caption = QStringLiteral("Ошибка добавления в журнал возвратов");
        Query journal(db, "execute procedure PROCVOZVRATS(-1,:Name_param1,:Name_param2,"
                          ":Name_param3,:Name_param4,:Name_param5,:Name_param6,:Name_param7,"
                          ":Name_param8,:Name_param9,:Name_param10,:Name_param11)");
        journal.setParams({{"Name_param1", ret.date},
                           {"Name_param2", (*sale)["CLIENT"]},
                           {"Name_param3", (*sale)["ZNAMES"]},
                           {"Name_param4", brand},
                           {"Name_param5", code},
                           {"Name_param6", ret.reason},
                           {"Name_param7", quantity},
                           {"Name_param8", ret.price},
                           {"Name_param9", ret.sum},
                           {"Name_param10", QStringLiteral("Лей")},
                           {"Name_param11", warehouse}});
        journal.execute(&tx);
        tx.commit();
    } catch (const DbError& e) {
        throw StockMoveError(caption, e.message(), false);
    }
    return result;
}
