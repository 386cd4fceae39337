#pragma once

#include <QString>

// An installed program lives in a system folder that its user cannot write to, so the files a
// workstation keeps beside the program file (config.ini, client.ini, the database, Archive/,
// the upgrade scripts, nophoto.jpg) live in a shop folder of the user's own instead, made on
// the first start from what the package ships. A program run from its working folder (run.sh
// copies it there, beside its config.ini) keeps working as before.

// What the package ships, found from the program's folder: <folder>/../share/korvex with the
// database script db/create_database.sh, the schema, the upgrade scripts, the first config.ini,
// nophoto.jpg and example.xls. The empty text when the program does not run installed: no such
// folder, or a config.ini beside the program file.
QString InstalledShareFolder(const QString& programFolder);

// The user's own shop folder: korvex/shop in the user's data folder ($XDG_DATA_HOME, or
// ~/.local/share).
QString UserShopFolder();

// Makes what a shop folder lacks from the shipped files, as run.sh does for the repository's
// shop/: the folder with Archive/, the database (made by the shipped db/create_database.sh under
// another name and renamed when complete, so an interrupted start leaves no half-made database)
// and config.ini; an existing database and config.ini are kept. A database made for a kept
// config.ini empties its one-time upgrade keys there, so that the program runs the upgrades on
// the new database. The upgrade scripts and
// nophoto.jpg are copied afresh every time (the program runs each script once, by its key in
// config.ini); the sample sheet example.xls only when the shop has none. The empty text when
// done, else what went wrong.
QString PrepareShopFolder(const QString& shop, const QString& share);

// Debian's embedded engine keeps its lock files in one folder for every program of the machine,
// /tmp/firebird, open only to root and the firebird group: a user outside that group could open
// no database at all. The lock folder that user's engine should take instead (the user's own),
// or the empty text when the shared folder will do (it is usable, or missing and so made by the
// engine for this user). Safe because a database file is open in one engine at a time (the
// engine locks the file itself): engines of different lock folders never share a database.
QString EngineLockFolder(const QString& sharedFolder, const QString& ownFolder);

// For the program at start: when installed, prepares the user's shop folder and makes it the
// current folder and the folder of the settings files; a user outside the firebird group gets
// an engine lock folder of the user's own (FIREBIRD_LOCK, unless already set). False, after a
// message, when the folder could not be prepared; the program then ends.
bool UseInstalledShopFolder();
