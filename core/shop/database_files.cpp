/*
 * Builds the connection strings for the workstation's database file and takes them apart the way
 * the engine does, to tell whether a string reaches a given file of this computer.
 */
#include "database_files.h"

#include <QFileInfo>

QString LocalDatabaseFile(const QString& folder) {
    return folder + "/" + DatabaseFileName;
}

QString LocalConnectionString(const QString& folder) {
    return "localhost:" + LocalDatabaseFile(folder);
}

QString ClientConnectionString(const QString& folder, const QString& computerName) {
    return computerName + ":" + LocalDatabaseFile(folder);
}

ConnectionTarget SplitConnectionString(const QString& connectionString) {
    const qsizetype colon = connectionString.indexOf(u':');
    // One letter before the colon is a drive, as the engine reads "C:\Shop\Korvex5.fdb".
    if (colon <= 1)
        return {QString(), connectionString};
    const QString host = connectionString.left(colon);
    // A path of the embedded engine never has a separator before its first colon.
    if (host.contains(u'\\') || host.startsWith(u'.') || host.startsWith(u'/'))
        return {QString(), connectionString};
    return {host, connectionString.mid(colon + 1)};
}

bool IsLocalConnection(const QString& connectionString) {
    const QString host = SplitConnectionString(connectionString).host;
    // "localhost/3050" compares as "localhost", so a port does not change the answer.
    const QString name = host.section(u'/', 0, 0);
    return host.isEmpty() || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           name == QLatin1String("127.0.0.1");
}

bool ConnectionOpensFile(const QString& connectionString, const QString& file) {
    if (!IsLocalConnection(connectionString))
        return false;
    const QString opened =
        QFileInfo(SplitConnectionString(connectionString).file).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so two missing files never count
    // as the same.
    return !opened.isEmpty() && opened == QFileInfo(file).canonicalFilePath();
}
