/*
 * Decimal arithmetic for the sale window and PostSale: the sum, the discounted unit price, the
 * profitability text and its length check.
 */
#include "sales/sale_amounts.h"

#include "core/base/number_text.h"

Decimal SaleSum(Decimal price, Decimal quantity, Decimal discountPercent, bool applyDiscount) {
    const Decimal gross = price * quantity;
    const Decimal discount = applyDiscount ? discountPercent * gross / Decimal(100) : Decimal();
    return gross - discount;
}

Decimal DiscountedUnitPrice(Decimal price, Decimal discountPercent, bool applyDiscount) {
    if (!applyDiscount)
        return price;
    return price - discountPercent * price / Decimal(100);
}

QString SaleRent(Decimal sum, Decimal purchasePrice, Decimal quantity) {
    Decimal cost = purchasePrice * quantity;
    // Example: sum 285, purchase price 60, quantity 3. The cost is 180, and (285 - 180) / 180 x
    // 100 = 58.33, stored as 58.
    if (cost.isZero())
        cost = Decimal(1);
    return AmountToText(RoundHalfEven((sum - cost) / cost * Decimal(100)));
}

std::optional<QString> RentRefusal(const QString& rent) {
    if (rent.size() <= 10)
        return std::nullopt;
    return QStringLiteral("Рентабельность продажи %1% не помещается в журнал продаж. Проверьте "
                          "продажную цену, сумму и закупочную цену.")
        .arg(rent);
}
