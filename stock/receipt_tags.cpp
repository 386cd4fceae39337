/*
 * Builds one price tag for each receipt line that has a code or a name; the sale-price text is
 * parsed, converted to lei by PriceInLei from the receipt's currency, and formatted back as amount
 * text.
 */
#include "stock/receipt_tags.h"

#include "core/base/number_text.h"
#include "core/shop/goods_prices.h"

std::vector<PriceTag> ReceiptTags(const std::vector<ReceiptLine>& lines, const QString& currency,
                                  const CurrencyRates& rates) {
    std::vector<PriceTag> tags;
    for (const ReceiptLine& line : lines) {
        if (line[ColCode].isEmpty() && line[ColName].isEmpty())
            continue;
        const Decimal price = PriceInLei(ParseNumberText(line[ColSalePrice]), currency, rates);
        tags.push_back({line[ColName], line[ColBrand], line[ColCode], line[ColShelf],
                        AmountToText(price), line[ColBarcode]});
    }
    return tags;
}
