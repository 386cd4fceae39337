#pragma once

#include <QRectF>
#include <QString>
#include <vector>

class Band;

// The barcode a price tag carries, made by libzint: EAN-13 when the item's stored barcode is a
// valid one, else Code 128 of the stored barcode or, for an item without one, of its article.
enum class BarcodeKind { None, Ean13, Code128 };

struct TagBarcode {
    BarcodeKind kind = BarcodeKind::None;
    QString text;              // what the bars say
    std::vector<bool> modules; // dark or light, one per module, quiet zones not included
};

// Thirteen digits whose last is the check digit of the twelve before it.
bool IsValidEan13(const QString& text);

// The tag's barcode; kind None when there is nothing to encode or the text cannot be (Code 128
// holds Latin-1 characters only, so an article in Cyrillic gets no barcode).
TagBarcode EncodeTagBarcode(const QString& barcode, const QString& code);

// Module widths in dots of a 300 dpi printer: 4 dots (0,34 mm, EAN-13's nominal 0,33 mm) where
// the box is wide enough, else 3 (0,25 mm, still above what shop scanners resolve). A whole
// number of dots keeps every bar the same width on the printer's grid.
constexpr double PrinterDotMm = 25.4 / 300;
constexpr int WideModuleDots = 4;
constexpr int NarrowModuleDots = 3;

// The bars of `barcode` centred in `box` (from its top; the box's bottom part holds the text
// of the barcode under the bars when `withText`), with the quiet zones the scanners need
// beside them (EAN-13 11 and 7 modules, Code 128 10 each side). False, and nothing drawn, when
// it does not fit even with the narrow module: a barcode squeezed further would not scan.
bool DrawTagBarcode(Band& band, const TagBarcode& barcode, const QRectF& box, bool withText);
