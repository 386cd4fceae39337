/*
 * Turns a goods selection into SQL statements over MAINLIST and reads the price list and the tag
 * list from them. ReadPriceList reads the currency rates once, then converts each row's sale price
 * into the label's currency through PriceListPrice and applies the requested change. ReadTagList
 * makes a PriceTag from each row through TagOfGoods. Both skip zero-count rows when asked and
 * format numbers with AmountToText; the sheet titles carry the date as dd.MM.yyyy.
 */
#include "documents/price_lists.h"

#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/shop/goods_prices.h"

namespace {

// Every name in the statements is compared upper-cased.
GoodsStatement WarehouseStatement(const QString& sql, const QString& parameter,
                                  const GoodsSelection& selection) {
    // Takes one parameter, the warehouse upper-cased, and is used when no group is chosen.
    return {sql, {{parameter, selection.warehouse.toUpper()}}};
}

QString DateText(const QDate& day) {
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

// The two labels a price list prints beside its prices.
const QString Lei = QStringLiteral("Лей");
const QString Dollar = QStringLiteral("$");

} // namespace

GoodsStatement GoodsListStatement(const GoodsSelection& selection) {
    if (!selection.group)
        return WarehouseStatement(
            "select * from MAINLIST where upper(ZSKLAD)=:Param_name1 order by upper(ZNAME)",
            "Param_name1", selection);
    // For a group, the name goes in Param_name1 and the warehouse in Param_name2;
    // PriceListStatement binds them the other way round.
    return {"select * from MAINLIST where (upper(ZNAME)=:Param_name1) and "
            "(upper(ZSKLAD)=:Param_name2) order by upper(ZNAME)",
            {{"Param_name1", selection.name.toUpper()},
             {"Param_name2", selection.warehouse.toUpper()}}};
}

// The columns the price list prints from: a warehouse of a hundred thousand goods is read in
// full, and every other column would be read and converted for nothing.
const QString PriceListSelect =
    QStringLiteral("select ZNAME, ZCODE, ZBRAND, ZAUTO, ZANALOGI, ZSKLAD, ZSHTRIHCODE, ZCOUNT, "
                   "ZPRODCENA, ZODOPLATI from MAINLIST where ");

GoodsStatement PriceListStatement(const GoodsSelection& selection) {
    if (!selection.group)
        return WarehouseStatement(PriceListSelect +
                                      "upper(ZSKLAD)=:Param_name1 order by upper(ZNAME)",
                                  "Param_name1", selection);
    return {PriceListSelect + "(upper(ZSKLAD)=:Param_name1) and "
                              "(upper(ZNAME)=:Param_name2) order by upper(ZNAME)",
            {{"Param_name1", selection.warehouse.toUpper()},
             {"Param_name2", selection.name.toUpper()}}};
}

// The columns a tag is made of (TagOfGoods), as for the price list.
const QString TagListSelect =
    QStringLiteral("SELECT ZNAME, ZBRAND, ZCODE, ZAUTO, ZSHTRIHCODE, ZCOUNT, ZZAKCENA, ZPRODCENA, "
                   "ZODOPLATI FROM MAINLIST where ");

GoodsStatement TagListStatement(const GoodsSelection& selection) {
    // A whole warehouse is ordered by ZNAME as stored, not upper-cased; a group's tags are ordered
    // by ZBRAND.
    if (!selection.group)
        return WarehouseStatement(TagListSelect + "upper(ZSKLAD)=:Name_param1 order by ZNAME",
                                  "Name_param1", selection);
    return {TagListSelect + "(upper(ZSKLAD)=:Name_param1) and "
                            "(upper(ZNAME)=:Name_param2) order by ZBRAND",
            {{"Name_param1", selection.warehouse.toUpper()},
             {"Name_param2", selection.name.toUpper()}}};
}

const QStringList PriceListCurrencies = {QStringLiteral("Euro"), QStringLiteral("Доллар"),
                                         QStringLiteral("Евро")};

QString PriceListLabel(const QString& currency) {
    // Only "Доллар" gives "$"; every other text, including an unknown one, gives "Лей".
    return currency == QStringLiteral("Доллар") ? Dollar : Lei;
}

Decimal PriceListPrice(Decimal price, const QString& currency, const QString& label,
                       const CurrencyRates& rates, const PriceChange& change) {
    Decimal converted;
    // For dollars, a price whose stored currency is "$" passes as is. Any other price has its lei
    // price divided by the dollar rate, and with a zero rate, converted keeps its default value.
    if (label == Dollar) {
        if (currency == Dollar)
            converted = price;
        else if (!rates.dollar.isZero())
            converted = PriceInLei(price, currency, rates) / rates.dollar;
    } else {
        converted = PriceInLei(price, currency, rates);
    }
    // The price is cut to two decimals before the change and again after it. Example: 123.45 with
    // a 5% discount gives part 6.1725 and 117.2775, cut to 117.27; with round set, the result is
    // 117.
    converted = converted.truncated(2);
    if (!change.on)
        return converted;
    // part is the percentage of the cut price: 5 of 100.00 gives 5.00, so a markup makes 105.00.
    const Decimal part = converted * change.percent / Decimal(100);
    Decimal changed = (change.markup ? converted + part : converted - part).truncated(2);
    if (change.round)
        changed = RoundHalfEven(changed);
    return changed;
}

std::vector<PriceListLine> ReadPriceList(Database& db, const PriceListRequest& request) {
    const GoodsStatement statement = PriceListStatement(request.selection);
    // The label and the rates are fixed once, before the query opens, and used for every row.
    const QString label = PriceListLabel(request.currency);
    const CurrencyRates rates = ReadCurrencyRates(db);
    std::vector<PriceListLine> lines;
    Query q(db, statement.sql);
    q.setParams(statement.params);
    for (q.open(); q.next();) {
        const Row& row = q.row();
        const Decimal count = row["ZCOUNT"].toDecimal();
        // With "Только в наличии", a zero count drops the row before any other field is read.
        if (request.onlyInStock && count.isZero())
            continue;
        PriceListLine line;
        line.name = row["ZNAME"].toText();
        line.code = row["ZCODE"].toText();
        line.brand = row["ZBRAND"].toText();
        line.shelf = row["ZAUTO"].toText();
        line.analogues = row["ZANALOGI"].toText();
        line.warehouse = row["ZSKLAD"].toText();
        line.barcode = row["ZSHTRIHCODE"].toText();
        line.count = AmountToText(count);
        // ZODOPLATI holds the currency the sale price is stored in.
        line.price = AmountToText(PriceListPrice(
            row["ZPRODCENA"].toDecimal(), row["ZODOPLATI"].toText(), label, rates, request.change));
        line.label = label;
        lines.push_back(std::move(line));
    }
    return lines;
}

PriceTag TagOfGoods(const Row& row, const CurrencyRates& rates, bool round) {
    PriceTag tag;
    tag.name = row["ZNAME"].toText();
    tag.brand = row["ZBRAND"].toText();
    tag.code = row["ZCODE"].toText();
    tag.shelf = row["ZAUTO"].toText();
    tag.barcode = row["ZSHTRIHCODE"].toText();
    // Unlike the price list, tags ignore the currency choice and any percentage change.
    const Decimal price = GoodsPricesInLei(row, rates).sale;
    tag.price = AmountToText(round ? RoundHalfEven(price) : price);
    return tag;
}

std::vector<PriceTag> ReadTagList(Database& db, const GoodsSelection& selection, bool onlyInStock,
                                  bool round) {
    const GoodsStatement statement = TagListStatement(selection);
    const CurrencyRates rates = ReadCurrencyRates(db);
    std::vector<PriceTag> tags;
    Query q(db, statement.sql);
    q.setParams(statement.params);
    for (q.open(); q.next();) {
        // Uses the same skip as ReadPriceList, done before TagOfGoods reads the row.
        if (onlyInStock && q.row()["ZCOUNT"].toDecimal().isZero())
            continue;
        tags.push_back(TagOfGoods(q.row(), rates, round));
    }
    return tags;
}

QString GoodsListSheetTitle(const GoodsSelection& selection, const QDate& today) {
    // Only a group's title names the chosen goods name.
    if (selection.group)
        return "Список товара по группе: " + selection.name + ", на " + DateText(today) + "г.";
    return "Список товара на " + DateText(today) + "г.";
}

QString PriceListSheetTitle(const QDate& today) {
    return "Прайс товара на " + DateText(today) + "г.";
}
