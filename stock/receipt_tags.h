#pragma once

#include "core/shop/currency_rate.h"
#include "core/shop/price_tag_print.h"
#include "stock/receipt_lines.h"

#include <vector>

// "Печать ценников" of the goods receipt: one tag per present line (a line with a code or a
// name): name, maker, article, shelf, barcode, and the sale price (column 7) in lei, converted
// from the receipt's currency at the stored rates, since the tags say "Лей".
std::vector<PriceTag> ReceiptTags(const std::vector<ReceiptLine>& lines, const QString& currency,
                                  const CurrencyRates& rates);
