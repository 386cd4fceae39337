#pragma once

#include <QString>
#include <vector>

// One entry of a markup list: a goods name, a brand or a purchase-price threshold, and its
// percent, both as the clerk typed or the table gave them.
struct MarkupEntry {
    QString caption;
    QString percent;
    friend bool operator==(const MarkupEntry&, const MarkupEntry&) = default;
};

// The three lists of the markup window. `prices` is kept in ascending order of the threshold's
// number (SortPriceBands), since the band lookup stops at the first threshold above the price.
struct MarkupLists {
    std::vector<MarkupEntry> names;
    std::vector<MarkupEntry> brands;
    std::vector<MarkupEntry> prices;
};

// The markup keys of config.ini: AutonacenkaMode ("1" fixed, "2" by name, "3" by brand, "4" by
// purchase price), Autonacenka (the fixed percent), RoundPrice and RoundCel.
struct MarkupSettings {
    QString mode;
    QString fixedPercent;
    QString roundPrice;
    QString roundCel;
};
MarkupSettings ReadMarkupSettings();

// The lists of this run: loaded at start-up, edited by the markup window, read by every markup.
// Edits count at once, before they are saved.
MarkupLists& CurrentMarkupLists();

// Orders price bands by the number of their threshold; bands of an equal threshold keep their
// order. The table's own order is by the threshold's text, where "500" comes after "1000".
void SortPriceBands(std::vector<MarkupEntry>& bands);

// The percent of the active mode as text ("0" when the mode gives none). Mode 4 walks the bands
// in ascending order of the threshold: the last band whose threshold is not above the price wins.
QString MarkupPercent(const MarkupSettings& settings, const MarkupLists& lists, const QString& name,
                      const QString& brand, const QString& purchasePrice);
QString MarkupPercent(const QString& name, const QString& brand, const QString& purchasePrice);

// The sale price of a purchase price with its markup. RoundPrice "0": the price cut to two
// decimals; "1": the whole part brought down to a multiple of 5 and 5 added (104,99 gives 105,
// 105 gives 110). With any other RoundPrice no price is computed: the empty text, and the caller
// keeps the sale price it had.
QString MarkupPrice(const MarkupSettings& settings, const MarkupLists& lists,
                    const QString& purchasePrice, const QString& name, const QString& brand);
QString MarkupPrice(const QString& purchasePrice, const QString& name, const QString& brand);

// The invoice imports' variant: with RoundCel "1" the price with markup is then rounded to whole
// units by the 40-kopeck rule (below 40 kopecks down, 40 or more up).
QString MarkupPriceImport(const MarkupSettings& settings, const MarkupLists& lists,
                          const QString& purchasePrice, const QString& name, const QString& brand);
QString MarkupPriceImport(const QString& purchasePrice, const QString& name, const QString& brand);
