#pragma once

// The config.ini keys of the sales receipt's printout: read by the documents that print it and
// edited in the settings window.
namespace ReceiptSettings {
// Which layout "Печать чека" shows: "Латвийский" (or "LV") the Latvian one, anything else
// (the default) the Russian "Печать тов.чека".
constexpr const char* PrintLanguageKey = "ReceiptPrintLanguage";
constexpr const char* RussianLayout = "Русский";
constexpr const char* LatvianLayout = "Латвийский";
// The shop's own lines of the Latvian layout: its name, address, registration number, phone.
constexpr const char* ShopNameKey = "ShopName";
constexpr const char* ShopAddressKey = "ShopAddress";
constexpr const char* ShopRegNumberKey = "ShopRegNumber";
constexpr const char* ShopPhoneKey = "ShopPhone";
// A picture file (relative to the current folder, or a full path) printed at the head of each
// copy of the receipt; none when empty or unreadable.
constexpr const char* ShopPictureKey = "ShopPicture";

// What a key that is missing or empty stands for.
constexpr const char* DefaultShopName = "Магазин автозапчастей";
} // namespace ReceiptSettings
