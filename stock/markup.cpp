/*
 * Prices goods from their purchase price and a configured markup. The short overloads read the
 * settings from the configuration on every call and use one process-wide set of lists.
 * MarkupPercent picks the percent by mode: "1" fixed, "2" by name list, "3" by brand list, "4" by
 * price bands, and "0" for any other mode. MarkupPrice adds the percent and may round up to a step
 * of 5. MarkupPriceImport can instead round to whole units at 40 hundredths.
 */
#include "markup.h"

#include "core/base/number_text.h"
#include "core/base/settings.h"

#include <algorithm>

MarkupSettings ReadMarkupSettings() {
    return {ReadConfig(QStringLiteral("AutonacenkaMode")),
            ReadConfig(QStringLiteral("Autonacenka")), ReadConfig(QStringLiteral("RoundPrice")),
            ReadConfig(QStringLiteral("RoundCel"))};
}

MarkupLists& CurrentMarkupLists() {
    // One static instance is shared by every caller of the short overloads.
    static MarkupLists lists;
    return lists;
}

void SortPriceBands(std::vector<MarkupEntry>& bands) {
    // Captions are compared as numbers, so "100" sorts after "20". The stable sort keeps equal
    // captions in their list order.
    std::stable_sort(bands.begin(), bands.end(), [](const MarkupEntry& a, const MarkupEntry& b) {
        return ParseNumberText(a.caption) < ParseNumberText(b.caption);
    });
}

namespace {

// The whole caption is compared case-insensitively and the first match wins. Without a match the
// percent is "0".
QString PercentByCaption(const std::vector<MarkupEntry>& list, const QString& caption) {
    const QString wanted = caption.toLower();
    for (const MarkupEntry& entry : list)
        if (entry.caption.toLower() == wanted)
            return entry.percent;
    return QStringLiteral("0");
}

// The price with its markup, before any rounding.
Decimal PriceWithMarkup(const MarkupSettings& settings, const MarkupLists& lists,
                        const QString& purchasePrice, const QString& name, const QString& brand) {
    const Decimal p = ParseNumberText(purchasePrice);
    const Decimal percent =
        ParseNumberText(MarkupPercent(settings, lists, name, brand, purchasePrice));
    // For example, a price of 200 with 15 percent gives 200 + 30 = 230.
    return p + p * percent / Decimal(100);
}

QString WholeText(std::int64_t value) {
    return QString::number(value);
}

} // namespace

QString MarkupPercent(const MarkupSettings& settings, const MarkupLists& lists, const QString& name,
                      const QString& brand, const QString& purchasePrice) {
    if (settings.mode == QLatin1String("1"))
        return settings.fixedPercent;
    if (settings.mode == QLatin1String("2"))
        return PercentByCaption(lists.names, name);
    if (settings.mode == QLatin1String("3"))
        return PercentByCaption(lists.brands, brand);
    if (settings.mode == QLatin1String("4")) {
        // Sorted here as well: a list filled by hand need not be in order.
        std::vector<MarkupEntry> bands = lists.prices;
        SortPriceBands(bands);
        const Decimal price = ParseNumberText(purchasePrice);
        QString result = QStringLiteral("0");
        // The result is the percent of the last band whose caption is not above the price. With
        // bands 0→30, 100→20 and 500→10, a price of 250 gives 20, and exactly 100 also gives 20. A
        // price below every caption gives "0".
        for (const MarkupEntry& band : bands) {
            if (ParseNumberText(band.caption) > price)
                break;
            result = band.percent;
        }
        return result;
    }
    return QStringLiteral("0");
}

QString MarkupPercent(const QString& name, const QString& brand, const QString& purchasePrice) {
    return MarkupPercent(ReadMarkupSettings(), CurrentMarkupLists(), name, brand, purchasePrice);
}

QString MarkupPrice(const MarkupSettings& settings, const MarkupLists& lists,
                    const QString& purchasePrice, const QString& name, const QString& brand) {
    const Decimal price = PriceWithMarkup(settings, lists, purchasePrice, name, brand);
    if (settings.roundPrice == QLatin1String("0"))
        return AmountToText(price);
    if (settings.roundPrice == QLatin1String("1"))
        return WholeText(price.integerPart() / 5 * 5 + 5);
    // Any other rounding setting gives an empty price.
    return {};
}

QString MarkupPrice(const QString& purchasePrice, const QString& name, const QString& brand) {
    return MarkupPrice(ReadMarkupSettings(), CurrentMarkupLists(), purchasePrice, name, brand);
}

QString MarkupPriceImport(const MarkupSettings& settings, const MarkupLists& lists,
                          const QString& purchasePrice, const QString& name, const QString& brand) {
    // Without this setting the import price is the same as MarkupPrice.
    if (settings.roundCel != QLatin1String("1"))
        return MarkupPrice(settings, lists, purchasePrice, name, brand);
    const Decimal price = PriceWithMarkup(settings, lists, purchasePrice, name, brand);
    const std::int64_t whole = price.integerPart();
    const std::int64_t kopecks = ((price - Decimal(whole)) * Decimal(100)).integerPart();
    // The hundredths decide the rounding: 230.39 gives 230 and 230.40 gives 231.
    return WholeText(kopecks < 40 ? whole : whole + 1);
}

QString MarkupPriceImport(const QString& purchasePrice, const QString& name, const QString& brand) {
    return MarkupPriceImport(ReadMarkupSettings(), CurrentMarkupLists(), purchasePrice, name,
                             brand);
}
