/*
 * Reads the receipt settings from the config. The language is Latvian when the value, trimmed and
 * compared ignoring case, equals the Latvian layout name or "LV"; any other value, including an
 * empty one, gives Russian. Each shop field is trimmed, an empty name falls back to the default,
 * and the picture is loaded from the path given.
 */
#include "receipt_settings.h"

#include "core/base/settings.h"

ReceiptLanguage ReadReceiptLanguage() {
    const QString value = ReadConfig(ReceiptSettings::PrintLanguageKey).trimmed();
    if (value.compare(QString::fromUtf8(ReceiptSettings::LatvianLayout), Qt::CaseInsensitive) ==
            0 ||
        value.compare("LV", Qt::CaseInsensitive) == 0)
        return ReceiptLanguage::Latvian;
    return ReceiptLanguage::Russian;
}

ShopDetails ReadShopDetails() {
    ShopDetails shop;
    shop.name = ReadConfig(ReceiptSettings::ShopNameKey).trimmed();
    if (shop.name.isEmpty())
        shop.name = ReceiptSettings::DefaultShopName;
    shop.address = ReadConfig(ReceiptSettings::ShopAddressKey).trimmed();
    shop.regNumber = ReadConfig(ReceiptSettings::ShopRegNumberKey).trimmed();
    shop.phone = ReadConfig(ReceiptSettings::ShopPhoneKey).trimmed();
    const QString picture = ReadConfig(ReceiptSettings::ShopPictureKey).trimmed();
    if (!picture.isEmpty())
        shop.picture = QImage(picture);
    return shop;
}
