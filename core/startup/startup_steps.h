#pragma once

#include "core/base/settings.h"
#include "core/shop/database_files.h"

#include <QString>
#include <QStringList>

class Database;
class DbError;

// The pieces of the start-up sequence that need no window, each testable on its own.

// Title of the boxes about config.ini and client.ini themselves.
inline constexpr const char* SettingsErrorTitle = "Ошибка настроек";

// config.ini must be there and readable before anything is read from it: read as empty, a lost
// file would send the start down a path nobody chose.
QString SettingsFileText(IniFileState state, const QString& fileName);
// A settings file the start-up must write but cannot.
QString UnwritableSettingsText(const QString& fileName);

// Rkv1 .. Rkv6 that read empty get one space, so the waybill window finds its fields set. False
// when config.ini could not be written.
bool FillEmptyRkv();

// The database path by the workstation's role: a server writes its own file into config.ini and
// publishes it in client.ini for the clients (Path, IP, BD); a client takes the Path its server
// published. Returns the full name of a file it could not write, the empty text when everything
// was written (a value already in place counts as written).
QString WriteConnectionSettings(const QString& folder, const QString& computerName);

// How the workstation connects: AutoconnectServer "0" or Security "1" shows the login window;
// AutoconnectServer "1" with Security "0" connects at once. Any other pair matches neither, and
// neither does a NetMode other than "Server" and "Client" (letter case counts, as everywhere
// else it is read): with any other role the start would open whatever Path was left from
// before, publish nothing and archive nothing, without a word.
enum class StartCase { Login, Automatic, Unsupported };
StartCase ChooseStartCase(const QString& netMode, const QString& autoconnectServer,
                          const QString& security);
// For settings that match no case: which keys are wrong and the values each may take.
QString UnsupportedStartText(const QString& netMode, const QString& autoconnectServer,
                             const QString& security);

// Whether a client that cannot reach its database is offered the autonomous mode: only when its
// server does not answer. Working alone does not help with a refused login or a file missing on
// the server; those are told as they are.
bool OffersAutonomousMode(const DbError& e);

// A connection that failed, told the way a clerk can act on it. A second copy of the program on
// the same database gets a title of its own, since no setting is wrong then; every other failure
// keeps "Проверьте настройки подключения!". The text names the database and keeps the engine's
// text below.
QString ConnectionFailureTitle(const DbError& e);
QString ConnectionFailureText(const QString& connectionString, const DbError& e);

// The warning before the exit's archive copy when other workstations still work on the database.
QString OthersAttachedText(int count);

// Status bar text of the access level: level 2 is the user, 0 and 1 the administrator.
QString AccessText(int level);

// Title of the box that shows a database error of the later start-up steps.
inline constexpr const char* StartupErrorTitle = "Ошибка запуска";

// SKLAD of every warehouse in the order the database gives them.
QStringList WarehouseNames(Database& db);

// The three start-up checks.
bool HasClientDebts(Database& db);  // a sale on credit
bool HasZeroStock(Database& db);    // a goods row with no stock
bool HasBrokenLimits(Database& db); // an item below its minimum (missing items count as 0)

// The start-up warnings, each only when its key (WarningDolgi, WarningOstatok, WarningLimits) is
// "1" and its check finds something. A check the database cannot answer shows the database's
// message under StartupErrorTitle, and the others still run; a database that cannot be read at
// all (IsUnreadableDatabase) throws its DbError for the start-up to end on.
void ShowStartupWarnings(Database& db);
