#pragma once

#include "core/base/archive.h"

#include <QDate>
#include <QString>

#include <functional>

class Database;
class TDataModule11;

// "Archive/" + the date in the short date format + ".zip", relative to the current directory.
QString ArchiveFileName(const QDate& date);

struct ArchiveOptions {
    // Called before the copy with the number of other workstations attached to the database,
    // only when there are any: the caller tells the clerk (or, with nobody there, does not).
    std::function<void(int count)> othersAttached;
    // Progress of the copy taken while the database is held for it.
    ArchiveProgress copyProgress;
};

// Packs "Korvex5.fdb" of the current directory into ArchiveFileName(Today()), creating the
// folder when needed; a copy made earlier the same day is replaced only by a complete copy.
//
// The file stays in use meanwhile: other workstations, and this one, go on working. The copy is
// taken under the engine's own physical backup mode ("alter database begin backup" ... "alter
// database end backup"), which keeps the file unchanged while it is copied and sends every
// write to "Korvex5.fdb.delta" until the end merges it back, so the copy is the database as
// committed when the copy began. The data module's connection is used when it is to this file,
// a short connection of its own otherwise; either way the connection stays as it was.
//
// Throws ArchiveError or DbError with a message for the user; the day's earlier copy is then
// left as it was.
void ArchiveDatabase(TDataModule11& dm, const ArchiveOptions& options = {});

// Other workstations attached to the database of `db` (this connection and the engine's own
// workers not counted).
int OtherAttachmentCount(Database& db);

// A database this run could not read is never copied into the archive, where it would replace
// the day's good copy: the start-up marks it, and ArchiveDatabase refuses it for the rest of the
// run.
void SetDatabaseUnreadable(bool unreadable);
bool DatabaseUnreadable();
