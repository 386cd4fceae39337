#include "database_archive.h"

#include "core/base/archive.h"
#include "core/base/clock.h"
#include "core/shop/data_module.h"
#include "core/shop/database_files.h"

#include <QDir>
#include <QFile>

QString ArchiveFileName(const QDate& date) {
    return "Archive/" + date.toString(QStringLiteral("dd.MM.yyyy")) + ".zip";
}

void ArchiveDatabase(TDataModule11& dm) {
    const QString source = QString::fromLatin1(DatabaseFileName);
    if (!QFile::exists(source))
        throw ArchiveError(QStringLiteral("Файл базы данных %1 не найден в папке %2")
                               .arg(source, QDir::toNativeSeparators(QDir::currentPath())));

    // The engine must let go of the file, or the copy may catch pages half written.
    const bool wasConnected = dm.Connected();
    const QString connection = dm.DatabaseName();
    dm.Disconnect();

    QString packFailure;
    try {
        PackFile(source, ArchiveFileName(Today()));
    } catch (const ArchiveError& e) {
        packFailure = e.message();
    }
    if (wasConnected) {
        try {
            dm.Connect(connection);
        } catch (const DbError& e) {
            // Without a connection nothing else works: that failure is the one to report, with
            // the copy's own failure beside it.
            if (packFailure.isEmpty())
                throw;
            throw DbError(packFailure + "\n\n" + e.message(), e.code());
        }
    }
    if (!packFailure.isEmpty())
        throw ArchiveError(packFailure);
}
