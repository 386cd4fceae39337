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
// server, and while other workstations are attached to the database. The archive is unpacked
// into a temporary file beside the database and checked (its length, its checksum, a database
// header) before anything else happens; the current file is then kept beside it as
// "Korvex5.fdb.<date>-<time>.bak" and the unpacked one takes its name. When the restored
// file cannot be opened, the kept file is put back and the program reconnects to it. Returns
// the name of the kept copy.
QString RestoreDatabase(TDataModule11& dm, const QString& text,
                        const ArchiveProgress& progress = {});
