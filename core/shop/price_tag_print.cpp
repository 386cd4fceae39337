/*
 * Keeps the installed tag sheets in one pointer and keeps the tag barcode switch in the config
 * under the key CennikBarcode.
 */
#include "price_tag_print.h"

#include "core/base/settings.h"

namespace {
PriceTagPrinter* installed = nullptr;
const QString BarcodeKey = QStringLiteral("CennikBarcode");
} // namespace

PriceTagPrinter* InstalledPriceTagPrinter() {
    return installed;
}

void SetPriceTagPrinter(PriceTagPrinter* printer) {
    installed = printer;
}

bool TagBarcodesOn() {
    // Only the stored text "0" turns the barcode off; a missing key or any other text counts as
    // on.
    return ReadConfig(BarcodeKey) != QLatin1String("0");
}

void SetTagBarcodesOn(bool on) {
    WriteConfig(BarcodeKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}
