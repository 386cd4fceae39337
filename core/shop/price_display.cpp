#include "price_display.h"

#include "core/base/number_text.h"
#include "core/db/database.h"
#include "core/db/query_model.h"
#include "core/shop/currency_rate.h"

#include <memory>

namespace {

const QString Dollar = QStringLiteral("$");
const QString Euro = QStringLiteral("Euro");
const QString Lei = QStringLiteral("Лей");

// Text of a price in the row's currency, shown in the local one; the empty text for a currency
// the program does not know (or a statement that did not select the currency). A price that was
// never stored (NULL) shows nothing: there is no amount to convert, and "0" would read as a free
// item.
QString PriceText(const CurrencyRates& rates, const Row& row, const Value& value) {
    if (value.isNull() || !row.has(QStringLiteral("ZODOPLATI")))
        return {};
    const QString currency = row["ZODOPLATI"].toText();
    if (currency == Dollar || currency == Euro)
        return AmountToText(ParseNumberText(value.toText()) * rates.of(currency));
    if (currency == Lei)
        return value.toText();
    return {};
}

QString Nothing(const Row&, const Value&) {
    return {};
}

} // namespace

void InstallPriceDisplay(QueryModel& model, Database& db, PriceGrid grid) {
    if (grid == PriceGrid::SalesJournal) {
        model.setDisplayHook("ZPRODCENA", Nothing);
        model.setDisplayHook("ZSUMA", Nothing);
        return;
    }

    // One statement reads both rates at the start of each fill; a grid of thousands of "$" rows
    // would otherwise run a statement for every visible cell.
    auto rates = std::make_shared<CurrencyRates>();
    model.setOnOpen([&db, rates] { *rates = ReadCurrencyRates(db); });

    QueryModel::DisplayHook currency;
    QueryModel::DisplayHook price;
    if (grid == PriceGrid::Goods) {
        currency = [](const Row&, const Value& value) {
            return value.toText().isEmpty() ? QString() : Lei;
        };
        price = [rates](const Row& row, const Value& value) {
            return value.toDecimal().isNegative() ? QString() : PriceText(*rates, row, value);
        };
    } else {
        currency = [](const Row&, const Value& value) {
            const QString text = value.toText();
            return text == Dollar || text == Euro || text == Lei ? Lei : QString();
        };
        price = [rates](const Row& row, const Value& value) {
            return value.toDecimal().sign() > 0 ? PriceText(*rates, row, value) : QString();
        };
    }
    model.setDisplayHook("ZODOPLATI", currency);
    model.setDisplayHook("ZZAKCENA", price);
    model.setDisplayHook("ZPRODCENA", price);
}
