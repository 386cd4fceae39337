#pragma once

#include "core/base/number_text.h"
#include "core/db/decimal.h"

#include <QString>
#include <optional>

// The sum of a sale: price x quantity, less discount % of it when the discount is applied. Not
// yet cut: the window shows it through AmountToText.
Decimal SaleSum(Decimal price, Decimal quantity, Decimal discountPercent, bool applyDiscount);

// The unit price the till receipt shows: the price less discount % of it when the discount is
// applied, else the price.
Decimal DiscountedUnitPrice(Decimal price, Decimal discountPercent, bool applyDiscount);

// Profitability in whole percent as stored in SALES.RENT: (sum - cost) / cost x 100 with cost =
// purchase price x quantity, 1 standing in for a cost of 0; rounded half to even.
QString SaleRent(Decimal sum, Decimal purchasePrice, Decimal quantity);

// SALES.RENT holds 10 characters. A profitability longer than that (a sum some hundred million
// times the cost: a price typed with too many digits, or a purchase price of next to nothing)
// refuses the sale before anything is written: the text saying so, nothing when it fits.
std::optional<QString> RentRefusal(const QString& rent);
