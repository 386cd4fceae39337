#include "startup.h"

#include "core/base/computer_name.h"
#include "core/base/settings.h"
#include "core/shop/data_module.h"
#include "core/shop/database_archive.h"
#include "core/shop/goods_index_lists.h"
#include "core/shop/goods_search_log.h"
#include "core/shop/group_conversion.h"
#include "core/shop/session.h"
#include "core/shop/stock_movement.h"
#include "core/startup/database_check.h"
#include "core/startup/group_conversion_run.h"
#include "core/startup/login_window.h"
#include "core/startup/splash_window.h"
#include "core/startup/startup_steps.h"
#include "core/startup/upgrade_scripts.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"

#include <QApplication>
#include <QDir>
#include <memory>
#include <optional>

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

// A file the engine cannot read ends the start with one message saying what to do; the
// connection is let go, and no archive copy of the file is made for the rest of the run, where
// it would replace the day's good copy.
StartupResult EndOnUnreadableDatabase(TDataModule11& dm, const QString& connection,
                                      const DbError& e) {
    SetDatabaseUnreadable(true);
    try {
        dm.Disconnect();
    } catch (const DbError&) {
        // The engine lets go of a connection that fails to close.
    }
    Session::SetConnected(false);
    ShowError(UnreadableDatabaseTitle, UnreadableDatabaseText(connection, e));
    return StartupResult::Terminated;
}

StartupResult EndOnUnwritableSettings(const QString& fileName) {
    ShowError(SettingsErrorTitle, UnwritableSettingsText(fileName));
    return StartupResult::Terminated;
}

enum class Connection { Made, Failed, Unreadable };

// Autonomous mode: the database file in the current directory.
Connection ConnectLocally(TDataModule11& dm, const QString& folder, std::optional<DbError>& error) {
    BusyCursor cursor;
    try {
        dm.Connect(LocalConnectionString(folder));
    } catch (const DbError& e) {
        cursor.restore();
        if (IsUnreadableDatabase(e)) {
            error = e;
            return Connection::Unreadable;
        }
        ShowWarning(ConnectionFailureTitle(e),
                    ConnectionFailureText(LocalConnectionString(folder), e));
        return Connection::Failed;
    }
    Session::SetConnected(true);
    return Connection::Made;
}

Connection ConnectAutomatically(TDataModule11& dm, const QString& folder,
                                std::optional<DbError>& error, QString& connection) {
    BusyCursor cursor;
    connection = ReadConfig("Path");
    try {
        dm.Connect(connection);
    } catch (const DbError& e) {
        cursor.restore();
        // Working alone would not mend the file, and a local copy is no answer to it.
        if (IsUnreadableDatabase(e)) {
            error = e;
            return Connection::Unreadable;
        }
        if (ReadConfig("NetMode") == "Client" && OffersAutonomousMode(e)) {
            if (!AskYesNo(QStringLiteral("Сетевое соединение"),
                          QStringLiteral("Нет связи с сервером. Включить автономный режим?"),
                          false))
                return Connection::Failed;
            connection = LocalConnectionString(folder);
            const Connection local = ConnectLocally(dm, folder, error);
            if (local != Connection::Made)
                return local;
            try {
                CheckDatabaseReadable(dm.IBDatabase1);
            } catch (const DbError& e) {
                error = e;
                return Connection::Unreadable;
            }
            // Only now: a workstation made a server without a database of its own (or with one
            // it cannot read) would fail the same way at every later start, and never ask for
            // its server again.
            if (!WriteConfig("NetMode", "Server")) {
                dm.Disconnect();
                Session::SetConnected(false);
                ShowError(SettingsErrorTitle, UnwritableSettingsText(ConfigFileName()));
                return Connection::Failed;
            }
            return Connection::Made;
        }
        // A server workstation, or a client whose server answered but refused, learns why it
        // cannot start.
        ShowWarning(ConnectionFailureTitle(e), ConnectionFailureText(connection, e));
        return Connection::Failed;
    }
    Session::SetConnected(true);
    Session::SetAccessLevel(1);
    return Connection::Made;
}

// A database error a later step does not handle itself is shown, and the start goes on: the
// main window is usable even when one list could not be filled. A file that cannot be read is
// kept in `unreadable` instead, for the start to end on; the steps after it are skipped.
template <class Step> void RunStep(Step&& step, std::optional<DbError>& unreadable) {
    if (unreadable)
        return;
    try {
        step();
    } catch (const DbError& e) {
        if (IsUnreadableDatabase(e))
            unreadable = e;
        else
            ShowError(StartupErrorTitle, e.message());
    }
}

} // namespace

StartupHooks& GetStartupHooks() {
    static StartupHooks hooks;
    return hooks;
}

StartupResult RunStartup(StartupHost& host, TDataModule11& dm) {
    SetDatabaseUnreadable(false);

    const QString configFile = ConfigFileName();
    if (const IniFileState state = CheckIniFile(configFile); state != IniFileState::Readable) {
        ShowError(SettingsErrorTitle, SettingsFileText(state, configFile));
        return StartupResult::Terminated;
    }
    if (!FillEmptyRkv())
        return EndOnUnwritableSettings(configFile);

    const QString folder = QDir::currentPath();
    Session::SetConnected(false);

    // Checked before anything is written: a refused start leaves the settings as they were.
    const QString netMode = ReadConfig("NetMode");
    const QString autoconnect = ReadConfig("AutoconnectServer");
    const QString security = ReadConfig("Security");
    const StartCase startCase = ChooseStartCase(netMode, autoconnect, security);
    if (startCase == StartCase::Unsupported) {
        // Nothing would connect, or the wrong database would, and the first query would fail
        // with a message that names no setting.
        ShowWarning(ConnectionTitle, UnsupportedStartText(netMode, autoconnect, security));
        return StartupResult::Terminated;
    }

    // The connection opens what Path holds afterwards. Path that cannot be written would still
    // name the database of before: for a server another folder's file (which "Архивация БД"
    // would then pack, reporting success), for a client its former server. A server could open
    // the file of the current folder regardless, but the one-time upgrade marks and the switch
    // to autonomous mode are written to the same file, so the upgrades would run again at every
    // start, each with a copy over the day's archive. So the start ends, naming the file the
    // clerk has to make writable, and no database is opened.
    if (const QString unwritable = WriteConnectionSettings(folder, ComputerName());
        !unwritable.isEmpty())
        return EndOnUnwritableSettings(unwritable);

    if (startCase == StartCase::Login) {
        ShowLoginWindow(dm);
        if (!Session::Connected())
            return StartupResult::Terminated;
    }

    host.SetAccessText(AccessText(Session::AccessLevel()));

    if (startCase == StartCase::Automatic) {
        std::optional<DbError> error;
        QString connection;
        switch (ConnectAutomatically(dm, folder, error, connection)) {
        case Connection::Made:
            break;
        case Connection::Failed:
            return StartupResult::Terminated;
        case Connection::Unreadable:
            return EndOnUnreadableDatabase(dm, connection, *error);
        }
    }

    Database& db = dm.IBDatabase1;
    // Before anything reads, writes or copies the file: a cut copy attaches without complaint.
    try {
        CheckDatabaseReadable(db);
    } catch (const DbError& e) {
        return EndOnUnreadableDatabase(dm, dm.DatabaseName(), e);
    }

    {
        TFormSplash splash;
        ShowModal(&splash);
    }

    host.ApplyStartLayout();

    std::optional<DbError> unreadable;
    const auto endOnUnreadable = [&] {
        return EndOnUnreadableDatabase(dm, dm.DatabaseName(), *unreadable);
    };
    if (ReadConfig("ChangeBD").isEmpty()) {
        RunStep([&] { RunGroupConversion(dm); }, unreadable);
        if (unreadable)
            return endOnUnreadable();
    }

    RunStep([&] { RunUpgradeScripts(db); }, unreadable);
    // A database made before the tree's index gets it once (a few seconds on a large catalogue);
    // without it the tree is read by sorting every goods row, as before.
    RunStep([&] { EnsureGoodsIndexes(db); }, unreadable);
    // The log the search index of each workstation follows; without it searches read every
    // goods row, as before.
    RunStep(
        [&] {
            if (!EnsureGoodsSearchLog(db))
                return;
            // The log is kept short: the changes of the last 200 000 transactions (a busy
            // day or two); a workstation away longer rebuilds its index. Another workstation
            // pruning at the same moment only leaves the work to the next start.
            try {
                PruneSearchLog(db);
            } catch (const DbError&) {
            }
        },
        unreadable);

    // The keys stock operations hold while they add goods items and suppliers; a movement that
    // misses them makes them too.
    RunStep([&] { EnsureStockKeys(db); }, unreadable);

    RunStep([&] { host.RefreshGoods(); }, unreadable);
    QStringList warehouses;
    RunStep([&] { warehouses = WarehouseNames(db); }, unreadable);
    if (unreadable)
        return endOnUnreadable();
    host.FillWarehouses(warehouses);
    // A missing or stale search index is built in the background while the clerk works.
    dm.SearchIndex.prepare();

    if (const auto& loadMarkup = GetStartupHooks().loadMarkup)
        RunStep(loadMarkup, unreadable);
    if (unreadable)
        return endOnUnreadable();

    if (Session::AccessLevel() == 2)
        host.DisableCardButton();

    if (ReadConfig("MaxWindow") == "1")
        host.Maximise();
    host.LoadNoPhoto();

    RunStep([&] { ShowStartupWarnings(db); }, unreadable);
    RunStep([&] { host.RestoreBasket(); }, unreadable);
    if (unreadable)
        return endOnUnreadable();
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

    // Taken while still connected: the backup mode of the engine holds the file unchanged for the
    // copy, whoever else works on it. A database the start-up could not read is never copied.
    if (ReadConfig("AutoArchive") == "1" && ReadConfig("NetMode") == "Server" &&
        !DatabaseUnreadable()) {
        ArchiveOptions options;
        // At the session's end nobody reads a box; the copy is sound either way.
        if (asked)
            options.othersAttached = [](int count) {
                QApplication::restoreOverrideCursor();
                ShowWarning(QStringLiteral("Внимание!"), OthersAttachedText(count));
                QApplication::setOverrideCursor(Qt::WaitCursor);
            };
        QString failure;
        try {
            BusyCursor cursor;
            ArchiveDatabase(dm, options);
        } catch (const AppError& e) {
            failure = e.message();
        }
        // A copy cut short leaves the earlier one of the day in place.
        if (!failure.isEmpty() && asked)
            ShowError(QStringLiteral("Ошибка архивации"), failure);
    }

    try {
        dm.Disconnect();
    } catch (const DbError&) {
        // The engine lets go of a connection that fails to close; the program ends anyway.
    }
    Session::SetConnected(false);
    return true;
}
