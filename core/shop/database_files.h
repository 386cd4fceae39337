#pragma once

#include <QString>

// The database file a workstation keeps in its current directory, and the connection string a
// server workstation (or one gone autonomous) opens it with.
inline constexpr const char* DatabaseFileName = "Korvex5.fdb";
QString LocalDatabaseFile(const QString& folder);     // folder + "/Korvex5.fdb"
QString LocalConnectionString(const QString& folder); // "localhost:" + folder + "/Korvex5.fdb"
QString ClientConnectionString(const QString& folder, const QString& computerName);
