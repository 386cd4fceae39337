#pragma once

#include <QString>

class Database;

// The one-time upgrades of a database made by an older version: each script adds a table the
// program needs (SPRV, KORZINA, TRASHOD, LGROUPS2) with its write procedure. A script runs when
// its key in config.ini reads empty, and the key is then written "1" whether or not the file
// existed or the script succeeded, so the upgrade is never tried twice on this workstation.

// Runs the script file `fileName` (relative to the current directory, read as UTF-8) when it
// exists. Every error is swallowed: a script meets a database that already has its table, and
// then its first statement fails and nothing changes. True when the whole script ran.
bool RunUpgradeScriptFile(Database& db, const QString& fileName);

// Seeds SPRV with its first row. Throws DbError with the database's message.
void SeedSprv(Database& db);

// The four upgrades in order: sprv (then the SPRV seed; a failed seed shows the database's
// message under "Ошибка добавления"), korzina, TRASHOD, LGROUPS2.
void RunUpgradeScripts(Database& db);
