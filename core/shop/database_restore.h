#pragma once

#include "core/base/archive.h"

#include <QString>
#include <QStringList>

class TDataModule11;

// The dated archives of "Archive/" (relative to the current directory) as the restore window
// lists them: the first 10 characters of each "*.zip" file name, oldest first by that date; a
// name that is no date keeps its place after the dated ones.
QStringList ListArchives();
// "Archive/" + text + ".zip".
QString ArchiveFileOf(const QString& text);

// Puts the archive of `text` in place of "Korvex5.fdb" of the current directory and reconnects
// the data module to it.
//
// Refused (ArchiveError, nothing touched) on a client workstation, whose database lies on the
// server, and while other workstations are attached to the database. From the count of the
// others to the end of the replacement the engine that serves the file keeps every other
// attachment out (DatabaseShutdown: the server's, or the embedded engine's): a workstation that
// attached after the count makes the restore refused, one that tries later is refused itself,
// and none can go on working in the file that is put aside. The archive is unpacked into a
// temporary file beside the database and checked (its length, its checksum, a database
// header) and given the mode, owner and group of the current file; right before the current
// file is put aside the engine is asked once more whether it still keeps everyone out. The
// current file is then kept beside it as "Korvex5.fdb.<date>-<time>.bak", brought back online,
// and the unpacked one takes its name. When the restored file cannot be opened, the kept file is
// put back and the program reconnects to it. A damaged current file, which opens for nobody, is
// replaced without the lock-out. Returns the name of the kept copy.
QString RestoreDatabase(TDataModule11& dm, const QString& text,
                        const ArchiveProgress& progress = {});
