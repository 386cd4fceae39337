#pragma once

#include "directory_table.h"

#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The statements of one directory and the checks of its card, on plain values: the windows
// only read their fields into a list of texts (one per column of the table, in procedure
// order) and show what comes back.

// "execute procedure PROCCLIENTS(-1,:Name_param1,...)" for a new entry, and with the entry's
// identifier in place of -1 (followed by ", ") to overwrite it.
QString DirectorySaveSql(const DirectoryTable& table, std::optional<qint64> id);

// Why a card cannot be saved: the message (titled "Ошибка") and the column whose field takes
// the focus.
struct CardRefusal {
    QString message;
    QString column;
};

// The required fields in their order, then the discount range; nothing when the card may be
// saved. `values` holds one text per column.
std::optional<CardRefusal> CheckDirectoryCard(const DirectoryTable& table,
                                              const QStringList& values);

// Writes one entry through the table's procedure in a transaction of its own: a new one
// without `id`. Number columns are read with ParseNumberText (empty gives 0). Throws DbError
// with the database's message; nothing is stored then.
void SaveDirectoryEntry(Database& db, const DirectoryTable& table, std::optional<qint64> id,
                        const QStringList& values);

// "delete from CLIENTS where id = " + id, committed. Throws DbError.
void DeleteDirectoryEntry(Database& db, const DirectoryTable& table, qint64 id);

// "delete from CLIENTS": the whole directory in one transaction. Throws DbError.
void ClearDirectory(Database& db, const DirectoryTable& table);
