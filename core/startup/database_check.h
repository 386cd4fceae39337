#pragma once

#include <QString>

class Database;
class DbError;

// Recognising a database file the engine cannot read: a damaged or cut copy of Korvex5.fdb, or a
// file that is no database at all. Such a file may even attach (a cut copy does, and fails on the
// first page past its end), so the start-up checks both the connection and its first reads, and
// ends with one message that tells the clerk what to do instead of a series of the engine's
// English texts over an empty window.

// Whether the failure says the file itself cannot be read as a database. A missing file, a
// refused login or an unreachable server are other failures, with messages of their own.
bool IsUnreadableDatabase(const DbError& e);

// The first reads of the start-up, made right after the connection and before anything is
// written or copied: a row of each table the start-up reads. Throws the DbError of a read that
// fails with IsUnreadableDatabase; any other failure (a table an upgrade script has not made
// yet) is left to the step that uses the table.
void CheckDatabaseReadable(Database& db);

inline constexpr const char* UnreadableDatabaseTitle = "Ошибка базы данных";
// Names the file of the connection string, says what to do, and gives the engine's text below.
QString UnreadableDatabaseText(const QString& connectionString, const DbError& e);
