#include "price_display.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/query_model.h"
#include "core/number_text.h"

#include <memory>

namespace {

// The rates a fill of the grid converts with. One statement reads both at the start of the
// fill; a grid of thousands of "$" rows would otherwise run a statement for every visible cell.
struct Rates {
    Decimal dollar;
    Decimal euro;
};

void ReadRates(Database& db, Rates& rates) {
    Query q(db, "select * from KURS");
    const auto row = q.first();
    // With no rates stored a foreign price shows as 0 rather than as some made-up amount.
    rates = row ? Rates{(*row)["DOLLAR"].toDecimal(), (*row)["EURO"].toDecimal()} : Rates{};
}

const QString Dollar = QStringLiteral("$");
const QString Euro = QStringLiteral("Euro");
const QString Lei = QStringLiteral("Лей");

// Text of a price in the row's currency, shown in the local one; the empty text for a currency
// the program does not know (or a statement that did not select the currency). A price that was
// never stored (NULL) shows nothing: there is no amount to convert, and "0" would read as a free
// item.
QString PriceText(const Rates& rates, const Row& row, const Value& value) {
    if (value.isNull() || !row.has(QStringLiteral("ZODOPLATI")))
        return {};
    const QString currency = row["ZODOPLATI"].toText();
    if (currency == Dollar)
        return AmountToText(ParseNumberText(value.toText()) * rates.dollar);
    if (currency == Euro)
        return AmountToText(ParseNumberText(value.toText()) * rates.euro);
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

    auto rates = std::make_shared<Rates>();
    model.setOnOpen([&db, rates] { ReadRates(db, *rates); });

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
