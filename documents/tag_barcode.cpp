/*
 * Turns a price tag's barcode or article into bar modules through libzint, and draws them into a
 * report band. EncodeTagBarcode chooses EAN-13 or Code 128 and keeps the text the bars encode.
 * DrawTagBarcode then picks a whole-dot module width that fits the box with the quiet zones,
 * centres the bars and can add the text under them.
 */
#include "documents/tag_barcode.h"

#include "report/band.h"

#include <memory>
#include <zint.h>

namespace {

// The unique_ptr frees the zint symbol on every return from Encode.
struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// Returns an empty vector when the symbol cannot be created, when encoding reports an error
// (warnings below ZINT_ERROR are accepted), or when the symbol has no rows or columns.
// UNICODE_MODE makes libzint read the bytes as UTF-8.
std::vector<bool> Encode(int symbology, const QByteArray& data) {
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return {};
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    const int result = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    if (result >= ZINT_ERROR || symbol->rows < 1 || symbol->width < 1)
        return {};
    // Row 0 of a linear symbol holds its modules, eight to a byte, the first in the lowest bit.
    std::vector<bool> modules(size_t(symbol->width));
    for (int x = 0; x < symbol->width; ++x)
        modules[size_t(x)] = (symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1;
    return modules;
}

struct QuietZones {
    int left;
    int right;
};

QuietZones QuietZonesOf(BarcodeKind kind) {
    return kind == BarcodeKind::Ean13 ? QuietZones{11, 7} : QuietZones{10, 10};
}

constexpr double TextHeight = 2.6;

} // namespace

// isDigit also accepts non-ASCII digits, so the second test keeps only '0' to '9'. The weights
// alternate 1, 3 from the first digit. For "4006381333931" the sum of the first twelve is 89, and
// (10 − 9) % 10 = 1 matches the last digit.
bool IsValidEan13(const QString& text) {
    if (text.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return false;
        if (i < 12)
            sum += (text[i].unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    return (10 - sum % 10) % 10 == text[12].unicode() - '0';
}

// A valid EAN-13 is encoded only as EAN-13. If libzint rejects it, the result stays None and does
// not fall back to Code 128.
TagBarcode EncodeTagBarcode(const QString& barcode, const QString& code) {
    TagBarcode result;
    const QString stored = barcode.trimmed();
    if (IsValidEan13(stored)) {
        // libzint adds the check digit itself.
        result.modules = Encode(BARCODE_EANX, stored.left(12).toLatin1());
        if (!result.modules.empty()) {
            result.kind = BarcodeKind::Ean13;
            result.text = stored;
        }
        return result;
    }
    // A stored barcode that is not a valid EAN-13 is still used, encoded as Code 128. The article
    // is used only when nothing is stored.
    const QString text = stored.isEmpty() ? code.trimmed() : stored;
    if (text.isEmpty())
        return result;
    result.modules = Encode(BARCODE_CODE128, text.toUtf8());
    if (!result.modules.empty()) {
        result.kind = BarcodeKind::Code128;
        result.text = text;
    }
    return result;
}

// The quiet zones must fit in the box but are not drawn. Only the bars are placed, centred, so the
// zones fall in the box's margins either side.
bool DrawTagBarcode(Band& band, const TagBarcode& barcode, const QRectF& box, bool withText) {
    if (barcode.kind == BarcodeKind::None || barcode.modules.empty())
        return false;
    const QuietZones quiet = QuietZonesOf(barcode.kind);
    const int total = quiet.left + int(barcode.modules.size()) + quiet.right;
    double module = 0;
    // The wide module is tried first. For a 95-module EAN-13 the total is 11+95+7 = 113 modules,
    // which needs 113·4·0.0847 ≈ 38.3 mm wide or 113·3·0.0847 ≈ 28.7 mm narrow. A 30 mm box
    // therefore gets the narrow module, and a 25 mm box gets no barcode.
    for (int dots : {WideModuleDots, NarrowModuleDots}) {
        if (total * dots * PrinterDotMm <= box.width()) {
            module = dots * PrinterDotMm;
            break;
        }
    }
    const double barHeight = box.height() - (withText ? TextHeight : 0);
    if (module == 0 || barHeight <= 0)
        return false;
    const double symbolWidth = double(barcode.modules.size()) * module;
    const double left = box.left() + (box.width() - symbolWidth) / 2;
    // The band takes one byte per module, 1 for dark and 0 for light.
    QByteArray modules(qsizetype(barcode.modules.size()), '\0');
    for (size_t x = 0; x < barcode.modules.size(); ++x)
        modules[qsizetype(x)] = barcode.modules[x] ? 1 : 0;
    band.barcode(QRectF(left, box.top(), symbolWidth, barHeight), modules);
    if (withText) {
        TextStyle style;
        style.pointSize = 6;
        style.alignment = Qt::AlignHCenter | Qt::AlignTop;
        band.text(QRectF(box.left(), box.top() + barHeight, box.width(), TextHeight), barcode.text,
                  style);
    }
    return true;
}
