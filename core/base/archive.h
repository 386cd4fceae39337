#pragma once

#include "core/db/app_error.h"

#include <QString>

#include <functional>
#include <stdexcept>

// The program's archive format, used for the dated copies of the database file in "Archive"
// (named ".zip", but no ZIP archive): a 32-bit little-endian signed length of the original
// file, then the file's bytes as one zlib stream (zlib header, deflate, adler32). Any zlib can
// read and write it, whatever the level: archives packed at the maximum level, 9, by earlier
// versions unpack as they always did. Packing now uses level 1 (about nine times less work on a
// database file than level 9, for an archive about a fifth larger), in pieces of 4 MB packed side
// by side on every core and joined into the one stream, so that the daily copy of a big database
// holds the file for seconds instead of minutes.
//
// Both routines stream the file in pieces, since a database file is big, and both write their
// target through a temporary file beside it that replaces the target only when everything
// succeeded: a failed pack keeps the day's earlier copy, and a failed unpack leaves the target
// as it was (no half-written database). The target's folder is created when missing.
//
// Failures throw ArchiveError with a Russian message for the box the caller shows; nothing is
// reported as a return value, so a failed copy can never pass for a good one.

class ArchiveError : public AppError {
public:
    using AppError::AppError;
};

// Called after each piece with the bytes of the original file done so far and its length;
// lets a window show progress and process its pending messages during a long copy.
using ArchiveProgress = std::function<void(qint64 done, qint64 total)>;

// Sees each piece of the file before it is packed, at its offset in the file, and may change it:
// what goes into the archive then differs from the file without the file being written (the
// header of a database held for a copy). Throws ArchiveError to refuse the file.
using ArchivePieceFilter = std::function<void(qint64 offset, char* data, qint64 size)>;

// Packs `source` into `target` (created or overwritten). A file of 2 GiB or more is refused
// before anything is read or written, since the format's length field cannot hold its length.
void PackFile(const QString& source, const QString& target, const ArchiveProgress& progress = {},
              const ArchivePieceFilter& filter = {});

// Unpacks `source` into `target` (created or overwritten). The stream must give exactly as
// many bytes as the length says and end there with a correct checksum; a length of 0 gives an
// empty file. A negative length, a damaged or cut stream, or a length that does not match is
// an error and leaves `target` untouched. Bytes after the end of the stream are ignored.
void UnpackFile(const QString& source, const QString& target, const ArchiveProgress& progress = {});
