/*
 * Converts MAINLIST prices to lei. A missing ZODOPLATI reads as lei and a missing price as zero,
 * and the database overload reads rates only for foreign prices.
 */
#include "goods_prices.h"

#include "core/db/row.h"

namespace {

QString CurrencyOf(const Row& goods) {
    return goods.has(QStringLiteral("ZODOPLATI")) ? goods["ZODOPLATI"].toText() : QString();
}

Decimal PriceOf(const Row& goods, const char* column) {
    return goods.has(QLatin1String(column)) ? goods[column].toDecimal() : Decimal();
}

} // namespace

Decimal PriceInLei(Decimal price, const QString& currency, const CurrencyRates& rates) {
    if (!IsForeignCurrency(currency))
        return price;
    // For example, 12.345 $ at a rate of 17.8 gives 219.741, which is cut (not rounded) to 219.74.
    return (price * rates.of(currency)).truncated(2);
}

LeiPrices GoodsPricesInLei(const Row& goods, const CurrencyRates& rates) {
    const QString currency = CurrencyOf(goods);
    return {PriceInLei(PriceOf(goods, "ZZAKCENA"), currency, rates),
            PriceInLei(PriceOf(goods, "ZPRODCENA"), currency, rates)};
}

LeiPrices GoodsPricesInLei(Database& db, const Row& goods) {
    // Lei rows get empty rates, which PriceInLei never reads.
    return GoodsPricesInLei(goods, IsForeignCurrency(CurrencyOf(goods)) ? ReadCurrencyRates(db)
                                                                        : CurrencyRates{});
}
