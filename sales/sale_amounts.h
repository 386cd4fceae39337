#pragma once

#include "core/db/decimal.h"

#include <QString>

// The sum of a sale: price x quantity, less discount % of it when the discount is applied. Not
// yet cut: the window shows it through AmountToText.
Decimal SaleSum(Decimal price, Decimal quantity, Decimal discountPercent, bool applyDiscount);

// The unit price the till receipt shows: the price less discount % of it when the discount is
// applied, else the price.
Decimal DiscountedUnitPrice(Decimal price, Decimal discountPercent, bool applyDiscount);

// Profitability in whole percent as stored in SALES.RENT: (sum - cost) / cost x 100 with cost =
// purchase price x quantity, 1 standing in for a cost of 0; rounded half to even.
QString SaleRent(Decimal sum, Decimal purchasePrice, Decimal quantity);

// Half to the even neighbour, to whole numbers.
Decimal RoundHalfEven(Decimal value);
