#include "price_display.h"

#include "core/base/number_text.h"
#include "core/db/database.h"
#include "core/db/query_model.h"
#include "core/shop/currency_rate.h"
#include "core/shop/goods_prices.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace {

const QString Lei = QStringLiteral("Лей");

// Text of a price in the row's currency, shown in the local one; the empty text for a currency
// the program does not know (or a statement that did not select the currency). A price that was
// never stored (NULL) shows nothing: there is no amount to convert, and "0" would read as a free
// item.
QString PriceText(const CurrencyRates& rates, const Row& row, const Value& value) {
    if (value.isNull() || !row.has(QStringLiteral("ZODOPLATI")))
        return {};
    const QString currency = row["ZODOPLATI"].toText();
    // The rule the sale window, the basket and the documents sell by.
    if (IsForeignCurrency(currency))
        return AmountToText(PriceInLei(value.toDecimal(), currency, rates));
    if (currency == Lei)
        return value.toText();
    return {};
}

QString Nothing(const Row&, const Value&) {
    return {};
}

// The grids showing converted prices, with the rates their hooks read.
struct PriceGridRates {
    QPointer<QueryModel> model;
    Database* db;
    std::shared_ptr<CurrencyRates> rates;
};
std::vector<PriceGridRates>& PriceGrids() {
    static std::vector<PriceGridRates> grids;
    return grids;
}

void Register(QueryModel& model, Database& db, std::shared_ptr<CurrencyRates> rates) {
    auto& grids = PriceGrids();
    std::erase_if(grids,
                  [&model](const PriceGridRates& g) { return !g.model || g.model == &model; });
    grids.push_back({&model, &db, std::move(rates)});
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
    Register(model, db, rates);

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
            return IsForeignCurrency(text) || text == Lei ? Lei : QString();
        };
        price = [rates](const Row& row, const Value& value) {
            return value.toDecimal().sign() > 0 ? PriceText(*rates, row, value) : QString();
        };
    }
    model.setDisplayHook("ZODOPLATI", currency);
    model.setDisplayHook("ZZAKCENA", price);
    model.setDisplayHook("ZPRODCENA", price);
}

void RefreshPriceDisplays() {
    auto& grids = PriceGrids();
    std::erase_if(grids, [](const PriceGridRates& g) { return !g.model; });
    for (const PriceGridRates& grid : grids) {
        if (!grid.model->isOpen())
            continue;
        *grid.rates = ReadCurrencyRates(*grid.db);
        const int rows = grid.model->rowCount();
        const int columns = grid.model->columnCount();
        if (rows > 0 && columns > 0)
            emit grid.model->dataChanged(grid.model->index(0, 0),
                                         grid.model->index(rows - 1, columns - 1));
    }
}
