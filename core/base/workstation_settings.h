#pragma once

#include <QString>
#include <array>
#include <optional>

// What the settings window edits in config.ini, as plain values: a tick box per flag key
// (ticked "1", unticked "0"), the workstation's role, the two login passwords and the texts
// printed on till receipts, sales receipts and price tags.
inline constexpr std::array<const char*, 12> SettingsFlagKeys = {
    "MaxPrihod",    "ShowPanel",         "ShowAnalogi",   "WarningOstatok",
    "WarningDolgi", "MaxWindow",         "WarningLimits", "GraphNull",
    "Security",     "AutoconnectServer", "AutoArchive",   "AutoprintChek"};

struct WorkstationSettings {
    QString netMode; // "Server" or "Client"
    // By SettingsFlagKeys; a stored value other than "1"/"0" reads as nothing, and the window
    // keeps its box as designed.
    std::array<std::optional<bool>, SettingsFlagKeys.size()> flags;
    QString userPassword, userConfirmation;
    QString adminPassword, adminConfirmation;
    QString check1Row, check2Row, check3Row; // till receipt lines
    QString cennik1Row;                      // price tag line
    // The sales receipt's printout: its layout and the shop's own lines (receipt_settings_keys.h).
    bool latvianReceipt = false;
    QString shopName, shopAddress, shopRegNumber, shopPhone, shopPicture;

    std::optional<bool>& flag(const char* key);
    const std::optional<bool>& flag(const char* key) const;
};

WorkstationSettings ReadWorkstationSettings();

// The heading of the 10-tag sheet until the clerk saves another: what the settings window
// shows in its input then.
inline const QString DefaultTagHeading = QStringLiteral("Ценник");
// config.ini's "Cennik1Row", DefaultTagHeading when it was never saved or saved empty.
QString TagHeading();

enum class PasswordInput { User, UserConfirmation, Admin, AdminConfirmation };

struct SettingsProblem {
    QString message;
    PasswordInput input; // the input that gets the focus
};

// With logging in by password on, the passwords must be filled, confirmed and differ; the first
// fault in the order the clerk is asked about them.
std::optional<SettingsProblem> CheckWorkstationSettings(const WorkstationSettings& settings);

// Writes NetMode, every flag, the passwords only when logging in by password is on (so turning
// it off keeps them), then the print lines: all in one rewrite of config.ini, so a crash while
// saving leaves the old file whole. False when config.ini could not be written.
bool SaveWorkstationSettings(const WorkstationSettings& settings);
