#pragma once

#include "core/db/decimal.h"
#include "core/shop/currency_rate.h"
#include "core/shop/goods_queries.h"
#include "core/shop/price_tag_print.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;
class Row;

// The goods list, the price list and the tag list without their windows: which goods rows they
// read and what they print of each.

// What the three windows read: the goods of one warehouse, or of one goods name in it.
struct GoodsSelection {
    QString warehouse;
    bool group = false; // "Группа товаров:"
    QString name;       // the chosen name, as the group list shows it
};

// "Печать списка товара": the goods of the warehouse by name.
GoodsStatement GoodsListStatement(const GoodsSelection& selection);
// "Прайс товара": the same rows.
GoodsStatement PriceListStatement(const GoodsSelection& selection);
// "Ценники": by name, or the goods of one name by maker.
GoodsStatement TagListStatement(const GoodsSelection& selection);

// " Денежная единица ": "Euro" and "Евро" print lei, "Доллар" dollars. The label beside each
// price: "Лей" or "$".
extern const QStringList PriceListCurrencies; // "Euro", "Доллар", "Евро"
QString PriceListLabel(const QString& currency);

// " Режим изменения цен ": the sale price less (discount) or plus (markup) the percentage,
// then, when asked, rounded to whole units (a half to the even neighbour). Off: the price as
// stored, converted.
struct PriceChange {
    bool on = false; // "Изменить прод.цену на ... %"
    bool markup = false;
    Decimal percent;
    bool round = false; // "Округлить прод.цену"
};

// The price a price list prints for a stored sale price in `currency`: converted into the
// label's currency at the stored rates (into lei as the goods grid shows it, PriceInLei; into
// dollars: a dollar price as stored, any other its lei price / the dollar rate, 0 without a
// rate), then changed as `change` says; cut after two decimals.
Decimal PriceListPrice(Decimal price, const QString& currency, const QString& label,
                       const CurrencyRates& rates, const PriceChange& change);

// One line of the price list and its export.
struct PriceListLine {
    QString name;
    QString code;
    QString brand;
    QString shelf;
    QString analogues;
    QString warehouse;
    QString barcode;
    QString count; // AmountToText
    QString price; // AmountToText of PriceListPrice
    QString label;
};

struct PriceListRequest {
    GoodsSelection selection;
    bool onlyInStock = false; // "Только в наличии": rows with ZCOUNT = 0 are left out
    QString currency = QStringLiteral("Euro");
    PriceChange change;
};

// Throws DbError.
std::vector<PriceListLine> ReadPriceList(Database& db, const PriceListRequest& request);

// The tag list of "Ценники": each row's sale price in lei (as the goods grid shows it), with
// `round` rounded to whole lei, a half to the even neighbour (12,5 gives 12, 13,5 gives 14).
// Throws DbError.
std::vector<PriceTag> ReadTagList(Database& db, const GoodsSelection& selection, bool onlyInStock,
                                  bool round);
// The tag of one goods row.
PriceTag TagOfGoods(const Row& row, const CurrencyRates& rates, bool round);

// The export titles: "Список товара на 01.03.2025г.", "Список товара по группе: Фильтр, на
// 01.03.2025г.", "Прайс товара на 01.03.2025г.".
QString GoodsListSheetTitle(const GoodsSelection& selection, const QDate& today);
QString PriceListSheetTitle(const QDate& today);
