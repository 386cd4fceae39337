#include "sales/basket_posting.h"

#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "sales/sale_amounts.h"
#include "sales/sale_posting.h"

#include <algorithm>
#include <map>

namespace {

const QString CaptionError = QStringLiteral("Ошибка");
const QString CaptionWarning = QStringLiteral("Внимание!");
const QString CaptionStock = QStringLiteral("Ошибка продажи из корзины");
const QString CaptionJournal = QStringLiteral("Ошибка добавления продажи из корзины");
const QString CaptionClear = QStringLiteral("Ошибка сохранения корзины");

bool Blank(const QString& text) {
    return text.isEmpty() || text == " ";
}

QString LineName(const BasketSaleLine& line) {
    return line.name + " " + line.code;
}

struct Item {
    Decimal stock;
    Decimal listPrice;
    Decimal sold;
};

} // namespace

void CheckBasketHeader(const BasketSaleHeader& header) {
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
    for (size_t i = 0; i < lines.size(); ++i) {
        quantities.push_back(lines[i].quantity.rounded(2));
        if (quantities.back().sign() <= 0)
            throw BasketSaleError(CaptionError,
                                  QStringLiteral("Укажите количество: ") + LineName(lines[i]) + "!",
                                  int(i) + 1);
    }

    int line = 0;
    QString caption = CaptionStock;
    try {
        Transaction tx(db, TxKind::Stock);
        Query find(db, "SELECT ID, ZCODE FROM MAINLIST WHERE ((upper(ZCODE) = :Name_param1) AND "
                       "(upper(ZBRAND) = :Name_param2) AND (upper(ZSKLAD) =:Name_param3))");
        std::vector<qint64> ids;
        for (size_t i = 0; i < lines.size(); ++i) {
            line = int(i) + 1;
            const QString code = lines[i].code.toUpper();
            find.setParams({{"Name_param1", code},
                            {"Name_param2", lines[i].brand.toUpper()},
                            {"Name_param3", lines[i].warehouse.toUpper()}});
            const std::optional<Row> found = find.first(&tx);
            if (!found || (*found)["ZCODE"].toText().toUpper() != code)
                throw BasketSaleError(CaptionError, LineName(lines[i]) + " не найден!", line);
            ids.push_back((*found)["ID"].toInt());
        }

        // Locked in the order of their identifiers: never one basket holding A and waiting for B
        // while another holds B and waits for A.
        std::map<qint64, Item> items;
        for (qint64 id : ids)
            items[id];
        Query lock(db, "select ZCOUNT, ZPRODCENA from MAINLIST where ID = :id with lock");
        for (auto& [id, item] : items) {
            line = int(std::find(ids.begin(), ids.end(), id) - ids.begin()) + 1;
            lock.setParam("id", id);
            const std::optional<Row> row = lock.first(&tx);
            item.stock = row ? (*row)["ZCOUNT"].toDecimal() : Decimal();
            item.listPrice = row ? (*row)["ZPRODCENA"].toDecimal() : Decimal();
        }

        for (size_t i = 0; i < lines.size(); ++i) {
            Item& item = items[ids[i]];
            item.sold += quantities[i];
            if (item.sold > item.stock)
                throw BasketSaleError(
                    CaptionError,
                    QStringLiteral("Превышено количество ") + lines[i].name.toLower() + " " +
                        lines[i].code + QStringLiteral(" на ") +
                        AmountToText(item.sold - item.stock) + QStringLiteral(" шт!"),
                    int(i) + 1);
        }
        RunPostingPause();

        Query stockWrite(db, "update MAINLIST set ZCOUNT = :Name_param1 where ID = :id");
        for (auto& [id, item] : items) {
            stockWrite.setParams(
                {{"Name_param1", ParseNumberText(AmountToText(item.stock - item.sold))},
                 {"id", id}});
            stockWrite.execute(&tx);
        }

        caption = CaptionJournal;
        Query journal(db, "execute procedure PROCSALES(-1,:Name_param1,:Name_param2,:Name_param3,"
                          ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                          ":Name_param9,:Name_param10,:Name_param11,:Name_param12,"
                          ":Name_param13,:Name_param14,:Name_param15,:Name_param16,"
                          ":Name_param17)");
        for (size_t i = 0; i < lines.size(); ++i) {
            line = int(i) + 1;
            const BasketSaleLine& l = lines[i];
            journal.setParams({{"Name_param1", header.date},
                               {"Name_param2", l.name},
                               {"Name_param3", l.code},
                               {"Name_param4", l.brand},
                               {"Name_param5", quantities[i]},
                               {"Name_param6", l.purchasePrice},
                               {"Name_param7", l.price},
                               {"Name_param8", l.sum},
                               {"Name_param9", QStringLiteral("Лей")},
                               {"Name_param10", header.client},
                               {"Name_param11", header.paymentForm},
                               {"Name_param12", header.seller},
                               {"Name_param13", l.warehouse},
                               {"Name_param14", header.debt},
                               {"Name_param15", items[ids[i]].listPrice},
                               {"Name_param16", SaleRent(l.sum, l.purchasePrice, quantities[i])},
                               {"Name_param17", header.note}});
            journal.execute(&tx);
        }

        line = 0;
        caption = CaptionClear;
        Query clear(db, "delete from KORZINA where WORKSTATION = :ws");
        clear.setParam("ws", workstation);
        clear.execute(&tx);
        caption = CaptionStock;
        tx.commit();
    } catch (const DbError& e) {
        const QString where = line > 0 ? LineName(lines[size_t(line - 1)]) + ":\n" : QString();
        throw BasketSaleError(caption, where + e.message(), line);
    }
}
