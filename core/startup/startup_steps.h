#pragma once

#include "core/shop/database_files.h"

#include <QString>
#include <QStringList>

class Database;

// The pieces of the start-up sequence that need no window, each testable on its own.

// Rkv1 .. Rkv6 that read empty get one space, so the waybill window finds its fields set.
void FillEmptyRkv();

// The database path by the workstation's role: a server writes its own file into config.ini and
// publishes it in client.ini for the clients (Path, IP, BD); a client takes the Path its server
// published. Any other role leaves Path as it is.
void WriteConnectionSettings(const QString& folder, const QString& computerName);

// How the workstation connects: AutoconnectServer "0" or Security "1" shows the login window;
// AutoconnectServer "1" with Security "0" connects at once. Any other pair matches neither.
enum class StartCase { Login, Automatic, Unsupported };
StartCase ChooseStartCase(const QString& autoconnectServer, const QString& security);
// For a pair that matches neither: which setting is wrong and what it should be.
QString UnsupportedStartText(const QString& autoconnectServer, const QString& security);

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
// message under StartupErrorTitle, and the others still run.
void ShowStartupWarnings(Database& db);
