#include "database_files.h"

QString LocalDatabaseFile(const QString& folder) {
    return folder + "/" + DatabaseFileName;
}

QString LocalConnectionString(const QString& folder) {
    return "localhost:" + LocalDatabaseFile(folder);
}

QString ClientConnectionString(const QString& folder, const QString& computerName) {
    return computerName + ":" + LocalDatabaseFile(folder);
}
