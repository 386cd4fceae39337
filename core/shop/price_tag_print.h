#pragma once

#include <QString>
#include <vector>

class QWidget;

// One price tag as the tag sheets print it: name, maker (ZBRAND), article (ZCODE), shelf (ZAUTO),
// the price in lei as text, and the item's barcode (ZSHTRIHCODE; empty when it has none, and the
// tag's barcode is then made of the article).
struct PriceTag {
    QString name;
    QString brand;
    QString code;
    QString shelf;
    QString price;
    QString barcode;
};

// The two tag sheets: 40 small tags a sheet (window 19) or 10 large ones (window 18).
enum class TagSheet { Forty, Ten };

// The tag sheets belong to the documents; the goods receipt prints its lines on them through
// this, installed by app/, without knowing the documents' classes.
class PriceTagPrinter {
public:
    virtual ~PriceTagPrinter() = default;
    // The print preview of `tags` on `sheet`, modal over `parent`.
    virtual void PreviewTags(const std::vector<PriceTag>& tags, TagSheet sheet,
                             QWidget* parent) = 0;
};

// The installed tag sheets; null, nothing prints tags.
PriceTagPrinter* InstalledPriceTagPrinter();
void SetPriceTagPrinter(PriceTagPrinter* printer);

// Whether the tags carry the item's barcode: config.ini, section "Main", key "CennikBarcode",
// "1" (also when missing: a shop that scans wants it) or "0"; the tag window switches it.
bool TagBarcodesOn();
void SetTagBarcodesOn(bool on);
