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

Decimal RoundHalfEven(Decimal value) {
    const Decimal whole = value.truncated(0);
    const Decimal rest = (value - whole).abs();
    const Decimal half = Decimal::fromRaw(Decimal::Unit / 2);
    const Decimal step = value.isNegative() ? Decimal(-1) : Decimal(1);
    if (rest > half)
        return whole + step;
    if (rest < half)
        return whole;
    // Exactly a half: the even one of the two neighbours.
    return whole.integerPart() % 2 == 0 ? whole : whole + step;
}

QString SaleRent(Decimal sum, Decimal purchasePrice, Decimal quantity) {
    Decimal cost = purchasePrice * quantity;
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
