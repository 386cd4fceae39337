/*
 * Sells a basket in one stock movement. CheckBasketHeader and the checks on each line run first,
 * with no database access. Inside RunStockMovement the goods rows are locked and each line's item
 * is found. The stock is then checked for all lines before the stock falls, SALES rows are added
 * and this workstation's KORZINA rows are deleted. The variables line and caption record the step
 * in progress, so any DbError is rethrown as a BasketSaleError naming that step and that line.
 */
#include "sales/basket_posting.h"

#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/goods_prices.h"
#include "core/shop/stock_movement.h"
#include "sales/sale_amounts.h"

#include <map>

namespace {

const QString CaptionError = QStringLiteral("Ошибка");
const QString CaptionWarning = QStringLiteral("Внимание!");
const QString CaptionStock = QStringLiteral("Ошибка продажи из корзины");
const QString CaptionJournal = QStringLiteral("Ошибка добавления продажи из корзины");
const QString CaptionClear = QStringLiteral("Ошибка сохранения корзины");

// Empty text and a single space both count as missing.
bool Blank(const QString& text) {
    return text.isEmpty() || text == " ";
}

QString LineName(const BasketSaleLine& line) {
    return line.name + " " + line.code;
}

} // namespace

void CheckBasketHeader(const BasketSaleHeader& header) {
    // The fields are checked in the order payment form, client, seller. Only the first one missing
    // is reported, with its field for the focus.
    if (Blank(header.paymentForm))
        throw BasketSaleError(CaptionWarning, QStringLiteral("Укажите форму оплаты!"), 0,
                              BasketField::PaymentForm);
    if (Blank(header.client))
        throw BasketSaleError(CaptionWarning, QStringLiteral("Укажите клиента!"), 0,
                              BasketField::Client);
    if (Blank(header.seller))
        throw BasketSaleError(CaptionWarning, QStringLiteral("Укажите продавца!"), 0,
                              BasketField::Seller);
}

void SellBasket(Database& db, const BasketSaleHeader& header,
                const std::vector<BasketSaleLine>& lines, const QString& workstation) {
    CheckBasketHeader(header);
    if (lines.empty())
        throw BasketSaleError(CaptionError, QStringLiteral("Корзина пуста!"), 0);
    // The columns keep two decimals; stock and journal must agree on what was sold.
    std::vector<Decimal> quantities;
    std::vector<QString> rents;
    std::vector<GoodsItemKey> keys;
    for (size_t i = 0; i < lines.size(); ++i) {
        const BasketSaleLine& l = lines[i];
        // The quantity is checked after rounding, so 0.004 becomes 0 and is refused. Stock and
        // SALES both use the rounded value.
        quantities.push_back(l.quantity.rounded(2));
        if (quantities.back().sign() <= 0)
            throw BasketSaleError(CaptionError,
                                  QStringLiteral("Укажите количество: ") + LineName(l) + "!",
                                  int(i) + 1);
        // The profitability uses the rounded quantity, and any refusal names the line before the
        // database is touched.
        rents.push_back(SaleRent(l.sum, l.purchasePrice, quantities.back()));
        if (const std::optional<QString> refusal = RentRefusal(rents.back()))
            throw BasketSaleError(CaptionWarning, LineName(l) + ":\n" + *refusal, int(i) + 1);
        keys.push_back({l.code, l.brand, l.warehouse});
    }

    int line = 0;
    QString caption;
    try {
        // PCENA keeps the list price as the sale window writes it: in lei, at the rates the
        // basket was sold at, whatever currency the goods row keeps its price in.
        const CurrencyRates rates = ReadCurrencyRates(db);
        RunStockMovement(db, [&](StockMovement& move) {
            // The callback starts by resetting line and caption, so a failure while locking
            // reports the stock caption.
            line = 0;
            caption = CaptionStock;
            try {
                // Rows locked in the order of their identifiers: never one basket holding A and
                // waiting for B while another holds B and waits for A.
                move.lockItems(keys);
            } catch (const DbError&) {
                // Adding one turns waitingFor() into the 1-based line of BasketSaleError.
                line = move.waitingFor() + 1;
                throw;
            }
            std::vector<GoodsItem*> items;
            for (size_t i = 0; i < lines.size(); ++i) {
                items.push_back(move.item(keys[i]));
                // A BasketSaleError is not a DbError, so it passes the outer catch unchanged.
                if (!items.back())
                    throw BasketSaleError(CaptionError, LineName(lines[i]) + " не найден!",
                                          int(i) + 1);
            }
            // Every line is checked before anything is written, lines of one item together.
            std::map<qint64, Decimal> sold;
            for (size_t i = 0; i < lines.size(); ++i) {
                // The quantities add up per item id. Two lines of one item, 3 and 4, against a
                // stock of 6 give 7 on the second line, which is refused as 1 too many.
                Decimal& total = sold[items[i]->id()];
                total += quantities[i];
                if (total > items[i]->stock())
                    throw BasketSaleError(
                        CaptionError,
                        QStringLiteral("Превышено количество ") + lines[i].name.toLower() + " " +
                            lines[i].code + QStringLiteral(" на ") +
                            AmountToText(total - items[i]->stock()) + QStringLiteral(" шт!"),
                        int(i) + 1);
            }
            RunStockMovePause();

            for (size_t i = 0; i < lines.size(); ++i) {
                // The line is set before each step, so a DbError from take or addJournalRow names
                // that line.
                line = int(i) + 1;
                move.take(*items[i], quantities[i]);
            }
            caption = CaptionJournal;
            for (size_t i = 0; i < lines.size(); ++i) {
                line = int(i) + 1;
                const BasketSaleLine& l = lines[i];
                // The list price comes from the locked row at the rates read before the movement
                // began.
                const Decimal listPrice = GoodsPricesInLei(items[i]->row(), rates).sale;
                move.addJournalRow("SALES", {{"ZDATE", header.date},
                                             {"ZNAMES", l.name},
                                             {"ZCODE", l.code},
                                             {"ZBRAND", l.brand},
                                             {"ZCOUNT", quantities[i]},
                                             {"ZZAKCENA", l.purchasePrice},
                                             {"ZPRODCENA", l.price},
                                             {"ZSUMA", l.sum},
                                             {"ZODOPLATI", QStringLiteral("Лей")},
                                             {"CLIENT", header.client},
                                             {"FORMA", header.paymentForm},
                                             {"PRODAVEC", header.seller},
                                             {"SKLAD", l.warehouse},
                                             {"DOLG", header.debt},
                                             {"PCENA", listPrice},
                                             {"RENT", rents[i]},
                                             {"PRIMECHANIE", header.note}});
            }

            // Clearing the basket concerns no single line, so a failure here carries no line.
            line = 0;
            caption = CaptionClear;
            Query clear(db, "delete from KORZINA where WORKSTATION = :ws");
            clear.setParam("ws", workstation);
            // The delete runs in the movement's own transaction, together with the stock and SALES
            // rows.
            clear.execute(&move.transaction());
            // Any later failure of the movement is reported under the stock caption.
            caption = CaptionStock;
        });
    } catch (const DbError& e) {
        // With no line, the message is left without a line name.
        const QString where = line > 0 ? LineName(lines[size_t(line - 1)]) + ":\n" : QString();
        throw BasketSaleError(caption, where + e.message(), line);
    }
}
