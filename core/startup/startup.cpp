#include "startup.h"

#include "core/base/archive.h"
#include "core/base/clock.h"
#include "core/base/computer_name.h"
#include "core/base/settings.h"
#include "core/shop/data_module.h"
#include "core/shop/database_archive.h"
#include "core/shop/group_conversion.h"
#include "core/shop/session.h"
#include "core/startup/group_conversion_run.h"
#include "core/startup/login_window.h"
#include "core/startup/splash_window.h"
#include "core/startup/startup_steps.h"
#include "core/startup/upgrade_scripts.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"

#include <QDir>
#include <memory>

namespace {

const QString ConnectionTitle = QStringLiteral("Проверьте настройки подключения!");

// The login window app/ made, or one of our own when the program runs without it.
void ShowLoginWindow(TDataModule11& dm) {
    std::unique_ptr<TForm29> own;
    TForm29* form = Forms::As<TForm29>(29);
    if (!form) {
        own = std::make_unique<TForm29>(dm);
        form = own.get();
    }
    ShowModal(form);
}

// Autonomous mode: the database file in the current directory.
bool ConnectLocally(TDataModule11& dm, const QString& folder) {
    BusyCursor cursor;
    try {
        dm.Connect(LocalConnectionString(folder));
    } catch (const DbError& e) {
        cursor.restore();
        ShowWarning(ConnectionTitle, e.message());
        return false;
    }
    Session::SetConnected(true);
    return true;
}

bool ConnectAutomatically(TDataModule11& dm, const QString& folder) {
    BusyCursor cursor;
    try {
        dm.Connect(ReadConfig("Path"));
    } catch (const DbError& e) {
        cursor.restore();
        if (ReadConfig("NetMode") == "Client") {
            if (!AskYesNo(QStringLiteral("Сетевое соединение"),
                          QStringLiteral("Нет связи с сервером. Включить автономный режим?"),
                          false))
                return false;
            WriteConfig("NetMode", "Server");
            return ConnectLocally(dm, folder);
        }
        // A workstation of any role but a client learns why it cannot start.
        ShowWarning(ConnectionTitle, e.message());
        return false;
    }
    Session::SetConnected(true);
    Session::SetAccessLevel(1);
    return true;
}

// A database error a later step does not handle itself is shown, and the start goes on: the
// main window is usable even when one list could not be filled.
template <class Step> void RunStep(Step&& step) {
    try {
        step();
    } catch (const DbError& e) {
        ShowError(StartupErrorTitle, e.message());
    }
}

} // namespace

StartupHooks& GetStartupHooks() {
    static StartupHooks hooks;
    return hooks;
}

StartupResult RunStartup(StartupHost& host, TDataModule11& dm) {
    FillEmptyRkv();

    const QString folder = QDir::currentPath();
    Session::SetConnected(false);

    WriteConnectionSettings(folder, ComputerName());

    const QString autoconnect = ReadConfig("AutoconnectServer");
    const QString security = ReadConfig("Security");
    const StartCase startCase = ChooseStartCase(autoconnect, security);
    if (startCase == StartCase::Unsupported) {
        // Nothing would connect, and the first query would fail with a message that names no
        // setting.
        ShowWarning(ConnectionTitle, UnsupportedStartText(autoconnect, security));
        return StartupResult::Terminated;
    }
    if (startCase == StartCase::Login) {
        ShowLoginWindow(dm);
        if (!Session::Connected())
            return StartupResult::Terminated;
    }

    host.SetAccessText(AccessText(Session::AccessLevel()));

    if (startCase == StartCase::Automatic && !ConnectAutomatically(dm, folder))
        return StartupResult::Terminated;

    {
        TFormSplash splash;
        ShowModal(&splash);
    }

    host.ApplyStartLayout();

    Database& db = dm.IBDatabase1;
    if (ReadConfig("ChangeBD").isEmpty()) {
        RunStep([&] { RunGroupConversion(dm); });
        // The copy made before the conversion lets go of the connection; when it could not be
        // opened again (the message is shown), nothing more can work.
        if (!dm.Connected())
            return StartupResult::Terminated;
    }

    RunStep([&] { RunUpgradeScripts(db); });

    RunStep([&] { host.RefreshGoods(); });
    QStringList warehouses;
    RunStep([&] { warehouses = WarehouseNames(db); });
    host.FillWarehouses(warehouses);

    if (const auto& loadMarkup = GetStartupHooks().loadMarkup)
        RunStep(loadMarkup);

    if (Session::AccessLevel() == 2)
        host.DisableCardButton();

    if (ReadConfig("MaxWindow") == "1")
        host.Maximise();
    host.LoadNoPhoto();

    ShowStartupWarnings(db);

    RunStep([&] { host.RestoreBasket(); });
    host.FocusSearch();
    return StartupResult::Ready;
}

bool RunShutdown(TDataModule11& dm, ShutdownKind kind) {
    const bool asked = kind == ShutdownKind::Asked;
    if (asked &&
        !AskYesNo(QStringLiteral("Выход"), QStringLiteral("Завершить работу с программой?"), false))
        return false;

    std::vector<BasketLine> lines;
    if (const auto& basketLines = GetStartupHooks().basketLines)
        lines = basketLines();
    try {
        BusyCursor cursor;
        SaveBasket(dm, lines);
    } catch (const DbError& e) {
        if (asked) {
            ShowError(QStringLiteral("Ошибка сохранения корзины"), e.message());
            // The basket lives only in this window now: leaving would lose it.
            if (!AskYesNo(QStringLiteral("Выход"),
                          QStringLiteral("Корзина не сохранена и будет потеряна.\n"
                                         "Всё равно завершить работу с программой?"),
                          false))
                return false;
        }
    }

    try {
        dm.Disconnect();
    } catch (const DbError&) {
        // The engine lets go of a connection that fails to close; the program ends anyway.
    }
    Session::SetConnected(false);

    if (ReadConfig("AutoArchive") == "1" && ReadConfig("NetMode") == "Server") {
        try {
            BusyCursor cursor;
            PackFile(QString::fromLatin1(DatabaseFileName), ArchiveFileName(Today()));
        } catch (const ArchiveError& e) {
            // A copy cut short by the session's end leaves the earlier one of the day in place.
            if (asked)
                ShowError(QStringLiteral("Ошибка архивации"), e.message());
        }
    }
    return true;
}
