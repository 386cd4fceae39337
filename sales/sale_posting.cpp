/*
 * Posts one sale. It checks quantity and profitability first. Then, inside one stock movement, it
 * locks the goods row, checks its stock, lowers it and writes the SALES row. Refusals are
 * SaleErrors marked as refusals; database failures become SaleErrors captioned by the step that
 * was running.
 */
#include "sales/sale_posting.h"

#include "core/db/db_error.h"
#include "core/shop/stock_movement.h"
#include "sales/sale_amounts.h"

namespace {

const QString CaptionStock = QStringLiteral("Ошибка продажи");
const QString CaptionJournal = QStringLiteral("Ошибка добавления продажи");
const QString CaptionRefused = QStringLiteral("Внимание!");

} // namespace

SaleResult PostSale(Database& db, const SaleRequest& sale) {
    // The column keeps two decimals; the stock must fall by exactly what the journal shows.
    const Decimal quantity = sale.quantity.rounded(2);
    // Rounding comes first, so a quantity such as 0.004 becomes 0 and is refused here, and the
    // rent is computed from the quantity actually stored.
    if (quantity.sign() <= 0)
        throw SaleError(CaptionRefused, QStringLiteral("Укажите количество товара!"), true);
    const QString rent = SaleRent(sale.sum, sale.purchasePrice, quantity);
    if (const std::optional<QString> refusal = RentRefusal(rent))
        throw SaleError(CaptionRefused, *refusal, true);

    // caption names the step in progress. It is switched before each step, so a DbError from that
    // step, caught outside the movement, gets that step's title.
    QString caption;
    try {
        return RunStockMovement(db, [&](StockMovement& move) {
            caption = CaptionStock;
            GoodsItem* item = move.lockRow(sale.goodsId);
            // A row deleted meanwhile has no stock to sell.
            const Decimal stock = item ? item->stock() : Decimal();
            // The refusals carry the stock read so the window can show it. Being SaleErrors rather
            // than DbErrors, they pass the outer catch unchanged.
            if (stock.sign() <= 0)
                throw SaleError(CaptionRefused, QStringLiteral("Товара нет в наличии!"), true,
                                stock);
            if (quantity > stock)
                throw SaleError(CaptionRefused, QStringLiteral("Превышено допустимое количество!"),
                                true, stock);
            RunStockMovePause();

            SaleResult result;
            result.stockBefore = stock;
            // take returns the stock left, which the window shows after the sale.
            result.stockAfter = move.take(*item, quantity);
            caption = CaptionJournal;
            move.addJournalRow("SALES", {{"ZDATE", sale.date},
                                         {"ZNAMES", sale.name},
                                         {"ZCODE", sale.code},
                                         {"ZBRAND", sale.brand},
                                         {"ZCOUNT", quantity},
                                         {"ZZAKCENA", sale.purchasePrice},
                                         {"ZPRODCENA", sale.price},
                                         {"ZSUMA", sale.sum},
                                         {"ZODOPLATI", QStringLiteral("Лей")},
                                         {"CLIENT", sale.client},
                                         {"FORMA", sale.paymentForm},
                                         {"PRODAVEC", sale.seller},
                                         {"SKLAD", sale.warehouse},
                                         {"DOLG", sale.debt},
                                         {"PCENA", sale.listPrice},
                                         {"RENT", rent},
                                         {"PRIMECHANIE", sale.note}});
            return result; // a failed commit keeps the journal's caption
        });
    } catch (const DbError& e) {
        throw SaleError(caption, e.message(), false);
    }
}
