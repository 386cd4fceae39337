/*
 * Moves WorkstationSettings between config.ini and the struct. ReadWorkstationSettings fills each
 * field from its key, turning a flag into true, false or nothing and the print language into one
 * bool. SaveWorkstationSettings writes them all back in one WriteConfigValues batch, so a save
 * lands whole or not at all. A flag's slot is its key's position in SettingsFlagKeys, the index
 * that both loops and flag() share. CheckWorkstationSettings reads only the struct, never the
 * file.
 */
#include "workstation_settings.h"

#include "receipt_settings_keys.h"
#include "settings.h"

#include <cstring>
#include <stdexcept>

namespace {

// The search compares each key with strcmp, so the key must match a SettingsFlagKeys entry
// exactly, including case. A mistyped key still compiles and throws std::invalid_argument at its
// first use.
std::size_t flagIndex(const char* key) {
    for (std::size_t i = 0; i < SettingsFlagKeys.size(); ++i)
        if (std::strcmp(SettingsFlagKeys[i], key) == 0)
            return i;
    throw std::invalid_argument(std::string("no settings flag ") + key);
}

// A flag with no value, such as one read from a stored "yes", is saved as "0". The next read then
// gives false rather than nothing.
QString flagText(const std::optional<bool>& on) {
    return on.value_or(false) ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

std::optional<bool>& WorkstationSettings::flag(const char* key) {
    return flags[flagIndex(key)];
}

const std::optional<bool>& WorkstationSettings::flag(const char* key) const {
    return flags[flagIndex(key)];
}

QString TagHeading() {
    const QString heading = ReadConfig(QStringLiteral("Cennik1Row"));
    return heading.isEmpty() ? DefaultTagHeading : heading;
}

WorkstationSettings ReadWorkstationSettings() {
    WorkstationSettings s;
    // NetMode is taken as stored, with no check that it is "Server" or "Client"; a missing key
    // gives the empty text.
    s.netMode = ReadConfig(QStringLiteral("NetMode"));
    for (std::size_t i = 0; i < SettingsFlagKeys.size(); ++i) {
        const QString value = ReadConfig(QString::fromLatin1(SettingsFlagKeys[i]));
        // Only the exact texts "1" and "0" set the slot. "true", "2" or a missing key leave it
        // empty.
        if (value == QLatin1String("1"))
            s.flags[i] = true;
        else if (value == QLatin1String("0"))
            s.flags[i] = false;
    }
    // Each confirmation starts equal to its password, so settings opened and saved without
    // touching the password inputs pass the match checks.
    s.userPassword = s.userConfirmation = ReadConfig(QStringLiteral("UserPassword"));
    s.adminPassword = s.adminConfirmation = ReadConfig(QStringLiteral("AdminPassword"));
    s.check1Row = ReadConfig(QStringLiteral("Check1Row"));
    s.check2Row = ReadConfig(QStringLiteral("Check2Row"));
    s.check3Row = ReadConfig(QStringLiteral("Check3Row"));
    s.cennik1Row = ReadConfig(QStringLiteral("Cennik1Row"));
    // The value is trimmed and compared without regard to case, and either the LatvianLayout text
    // or "LV" selects the Latvian layout; anything else, a missing key included, gives false. A
    // stored "lv" therefore reads as true and is written back as the LatvianLayout text at the
    // next save.
    const QString layout = ReadConfig(ReceiptSettings::PrintLanguageKey).trimmed();
    s.latvianReceipt = layout.compare(QString::fromUtf8(ReceiptSettings::LatvianLayout),
                                      Qt::CaseInsensitive) == 0 ||
                       layout.compare(QLatin1String("LV"), Qt::CaseInsensitive) == 0;
    s.shopName = ReadConfig(ReceiptSettings::ShopNameKey);
    s.shopAddress = ReadConfig(ReceiptSettings::ShopAddressKey);
    s.shopRegNumber = ReadConfig(ReceiptSettings::ShopRegNumberKey);
    s.shopPhone = ReadConfig(ReceiptSettings::ShopPhoneKey);
    s.shopPicture = ReadConfig(ReceiptSettings::ShopPictureKey);
    return s;
}

// A Security flag that is false or unset skips every check.
std::optional<SettingsProblem> CheckWorkstationSettings(const WorkstationSettings& s) {
    if (!s.flag("Security").value_or(false))
        return std::nullopt;
    if (s.userPassword.isEmpty())
        return SettingsProblem{QStringLiteral("Введите пароль пользователя!"), PasswordInput::User};
    if (s.userConfirmation.isEmpty())
        return SettingsProblem{QStringLiteral("Подтвердите пароль пользователя!"),
                               PasswordInput::UserConfirmation};
    if (s.adminPassword.isEmpty())
        return SettingsProblem{QStringLiteral("Введите пароль администратора!"),
                               PasswordInput::Admin};
    if (s.adminConfirmation.isEmpty())
        return SettingsProblem{QStringLiteral("Подтвердите пароль администратора!"),
                               PasswordInput::AdminConfirmation};
    // This is reached only with all four inputs filled, so an empty input is reported before any
    // mismatch. For example, an empty admin password is reported before two different user texts.
    if (s.userPassword != s.userConfirmation)
        return SettingsProblem{QStringLiteral("Пароли пользователя не совпадают!"),
                               PasswordInput::UserConfirmation};
    if (s.adminPassword != s.adminConfirmation)
        return SettingsProblem{QStringLiteral("Пароли администратора не совпадают!"),
                               PasswordInput::AdminConfirmation};
    // Both sides are non-empty here, and equal passwords put the focus on the admin input.
    if (s.userPassword == s.adminPassword)
        return SettingsProblem{
            QStringLiteral("Пароли администратора и пользователя должны быть разными!"),
            PasswordInput::Admin};
    return std::nullopt;
}

bool SaveWorkstationSettings(const WorkstationSettings& s) {
    IniValues values;
    values.emplace_back(QStringLiteral("NetMode"), s.netMode);
    for (std::size_t i = 0; i < SettingsFlagKeys.size(); ++i)
        values.emplace_back(QString::fromLatin1(SettingsFlagKeys[i]), flagText(s.flags[i]));
    if (s.flag("Security").value_or(false)) {
        // This writes the confirmation text, which equals the password whenever
        // CheckWorkstationSettings returned nothing for these settings.
        values.emplace_back(QStringLiteral("UserPassword"), s.userConfirmation);
        values.emplace_back(QStringLiteral("AdminPassword"), s.adminConfirmation);
    }
    values.emplace_back(QStringLiteral("Check1Row"), s.check1Row);
    values.emplace_back(QStringLiteral("Check2Row"), s.check2Row);
    values.emplace_back(QStringLiteral("Check3Row"), s.check3Row);
    values.emplace_back(QStringLiteral("Cennik1Row"), s.cennik1Row);
    values.emplace_back(QString::fromLatin1(ReceiptSettings::PrintLanguageKey),
                        QString::fromUtf8(s.latvianReceipt ? ReceiptSettings::LatvianLayout
                                                           : ReceiptSettings::RussianLayout));
    values.emplace_back(QString::fromLatin1(ReceiptSettings::ShopNameKey), s.shopName);
    values.emplace_back(QString::fromLatin1(ReceiptSettings::ShopAddressKey), s.shopAddress);
    values.emplace_back(QString::fromLatin1(ReceiptSettings::ShopRegNumberKey), s.shopRegNumber);
    values.emplace_back(QString::fromLatin1(ReceiptSettings::ShopPhoneKey), s.shopPhone);
    values.emplace_back(QString::fromLatin1(ReceiptSettings::ShopPictureKey), s.shopPicture);
    return WriteConfigValues(values);
}
