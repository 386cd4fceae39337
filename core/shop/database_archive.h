#pragma once

#include <QDate>
#include <QString>

class TDataModule11;

// "Archive/" + the date in the short date format + ".zip", relative to the current directory.
QString ArchiveFileName(const QDate& date);

// Packs "Korvex5.fdb" of the current directory into ArchiveFileName(Today()), creating the
// folder when needed; a copy made earlier the same day is replaced. The connection is closed
// while the file is packed and opened again afterwards with the same connection string, also
// when packing fails. Throws ArchiveError or DbError with a message for the user.
void ArchiveDatabase(TDataModule11& dm);
