#include "sales/sale_posting.h"

#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "sales/sale_amounts.h"

namespace {

const QString CaptionStock = QStringLiteral("Ошибка продажи");
const QString CaptionJournal = QStringLiteral("Ошибка добавления продажи");
const QString CaptionRefused = QStringLiteral("Внимание!");

std::function<void()>& Pause() {
    static std::function<void()> pause;
    return pause;
}

} // namespace

void SetPostingPause(std::function<void()> pause) {
    Pause() = std::move(pause);
}

void RunPostingPause() {
    if (const auto& pause = Pause())
        pause();
}

SaleResult PostSale(Database& db, const SaleRequest& sale) {
    // The column keeps two decimals; the stock must fall by exactly what the journal shows.
    const Decimal quantity = sale.quantity.rounded(2);
    if (quantity.sign() <= 0)
        throw SaleError(CaptionRefused, QStringLiteral("Укажите количество товара!"), true);

    QString caption = CaptionStock;
    SaleResult result;
    try {
        Transaction tx(db, TxKind::Stock);
        Query lock(db, "select ZCOUNT, ZPRODCENA from MAINLIST where ID = :id with lock");
        lock.setParam("id", sale.goodsId);
        const std::optional<Row> row = lock.first(&tx);
        // A row deleted meanwhile has no stock to sell.
        const Decimal stock = row ? (*row)["ZCOUNT"].toDecimal() : Decimal();
        result.stockBefore = stock;
        if (stock.sign() <= 0)
            throw SaleError(CaptionRefused, QStringLiteral("Товара нет в наличии!"), true, stock);
        if (quantity > stock)
            throw SaleError(CaptionRefused, QStringLiteral("Превышено допустимое количество!"),
                            true, stock);
        RunPostingPause();

        result.stockAfter = ParseNumberText(AmountToText(stock - quantity));
        // Only the stock changes: the rest of the row may have been edited on another workstation
        // since this window read it.
        Query stockWrite(db, "update MAINLIST set ZCOUNT = :Name_param1 where ID = :id");
        stockWrite.setParams({{"Name_param1", result.stockAfter}, {"id", sale.goodsId}});
        stockWrite.execute(&tx);

        caption = CaptionJournal;
        Query journal(db, "execute procedure PROCSALES(-1,:Name_param1,:Name_param2,:Name_param3,"
                          ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                          ":Name_param9,:Name_param10,:Name_param11,:Name_param12,"
                          ":Name_param13,:Name_param14,:Name_param15,:Name_param16,"
                          ":Name_param17)");
        journal.setParams({{"Name_param1", sale.date},
                           {"Name_param2", sale.name},
                           {"Name_param3", sale.code},
                           {"Name_param4", sale.brand},
                           {"Name_param5", quantity},
                           {"Name_param6", sale.purchasePrice},
                           {"Name_param7", sale.price},
                           {"Name_param8", sale.sum},
                           {"Name_param9", QStringLiteral("Лей")},
                           {"Name_param10", sale.client},
                           {"Name_param11", sale.paymentForm},
                           {"Name_param12", sale.seller},
                           {"Name_param13", sale.warehouse},
                           {"Name_param14", sale.debt},
                           {"Name_param15", sale.listPrice},
                           {"Name_param16", SaleRent(sale.sum, sale.purchasePrice, quantity)},
                           {"Name_param17", sale.note}});
        journal.execute(&tx);
        tx.commit();
    } catch (const DbError& e) {
        throw SaleError(caption, e.message(), false);
    }
    return result;
}
