#pragma once

#include <QString>

// The database file a workstation keeps in its current directory, and the connection string a
// server workstation (or one gone autonomous) opens it with.
inline constexpr const char* DatabaseFileName = "Korvex5.fdb";
QString LocalDatabaseFile(const QString& folder);     // folder + "/Korvex5.fdb"
QString LocalConnectionString(const QString& folder); // "localhost:" + folder + "/Korvex5.fdb"
QString ClientConnectionString(const QString& folder, const QString& computerName);

// A connection string taken apart the way the engine reads it: "host:path" or
// "host/port:path" name a server, a plain path (a drive letter such as "C:" included) the
// embedded engine. `host` is empty for the embedded engine.
struct ConnectionTarget {
    QString host;
    QString file;
};
ConnectionTarget SplitConnectionString(const QString& connectionString);

// Whether the string opens a file of this computer: no host, "localhost" or "127.0.0.1", with
// or without a port.
bool IsLocalConnection(const QString& connectionString);

// Whether the string opens `file` (an existing file of this computer).
bool ConnectionOpensFile(const QString& connectionString, const QString& file);
