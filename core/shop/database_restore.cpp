#include "database_restore.h"

#include "core/base/clock.h"
#include "core/base/file_access.h"
#include "core/base/settings.h"
#include "core/db/database_shutdown.h"
#include "core/shop/data_module.h"
#include "core/shop/database_archive.h"
#include "core/shop/database_files.h"
#include "core/shop/goods_search_log.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <optional>

namespace {

QString shown(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

// The first page of a Firebird database: page type 1 (header), an on-disk structure version
// with its Firebird mark (0x8000) at offset 18.
bool looksLikeDatabase(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(64);
    if (header.size() < 64 || static_cast<unsigned char>(header[0]) != 1)
        return false;
    const auto ods = static_cast<quint16>(static_cast<unsigned char>(header[18]) |
                                          static_cast<unsigned char>(header[19]) << 8);
    return (ods & 0x8000) != 0;
}

// Others attached to the file, counted over the data module's connection when it has this
// file open, else over a short one of its own; a file nobody can open has nobody attached.
int othersAttached(TDataModule11& dm, const QString& file, const QString& folder) {
    if (dm.Connected() && ConnectionOpensFile(dm.DatabaseName(), file))
        return OtherAttachmentCount(dm.IBDatabase1);
    if (!QFileInfo(file).isFile())
        return 0;
    Database own;
    try {
        own.connect(LocalConnectionString(folder), TDataModule11::User, TDataModule11::Password);
    } catch (const DbError&) {
        return 0;
    }
    return OtherAttachmentCount(own);
}

ArchiveError othersAttachedError(int count) {
    return ArchiveError(
        QStringLiteral("К базе данных подключены другие рабочие места%1. Восстановление БД "
                       "возможно, когда все они завершат работу с программой.")
            .arg(count > 0 ? QStringLiteral(" (%1)").arg(count) : QString()));
}

// The engine the workstations reach the file through, as the host part of a connection string:
// the data module's server when it has this file open through one, the embedded engine when it
// stood in for a local server that did not answer, else a local server if one answers.
QString engineHost(TDataModule11& dm, const QString& file, const QString& folder) {
    if (dm.Connected() && ConnectionOpensFile(dm.DatabaseName(), file))
        return dm.IBDatabase1.usedEmbeddedFallback()
                   ? QString()
                   : SplitConnectionString(dm.DatabaseName()).host;
    return SplitConnectionString(LocalConnectionString(folder)).host;
}

} // namespace

QString ArchiveFileOf(const QString& text) {
    return QStringLiteral("Archive/") + text + QStringLiteral(".zip");
}

QStringList ListArchives() {
    const QDir dir(QStringLiteral("Archive"));
    QStringList dated, undated;
    const QStringList files =
        dir.entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : files) {
        if (!name.endsWith(QLatin1String("zip")))
            continue;
        const QString text = name.left(10);
        (QDate::fromString(text, QStringLiteral("dd.MM.yyyy")).isValid() ? dated : undated) << text;
    }
    std::stable_sort(dated.begin(), dated.end(), [](const QString& a, const QString& b) {
        return QDate::fromString(a, QStringLiteral("dd.MM.yyyy")) <
               QDate::fromString(b, QStringLiteral("dd.MM.yyyy"));
    });
    return dated + undated;
}

QString RestoreDatabase(TDataModule11& dm, const QString& text, const ArchiveProgress& progress) {
    if (ReadConfig(QStringLiteral("NetMode")) == QLatin1String("Client"))
        throw ArchiveError(QStringLiteral(
            "Восстановление БД выполняется только на сервере: база данных этого рабочего места "
            "находится на другом компьютере."));
    // The search index's own connection is no other workstation.
    dm.SearchIndex.stopBackground();
    const QString folder = QDir::currentPath();
    const QString target = LocalDatabaseFile(folder);
    const QString archive = QDir(folder).absoluteFilePath(ArchiveFileOf(text));
    if (!QFileInfo(archive).isFile())
        throw ArchiveError(QStringLiteral("Архив «%1» не найден").arg(shown(archive)));

    try {
        if (const int others = othersAttached(dm, target, folder); others > 0)
            throw othersAttachedError(others);
    } catch (const DbError& e) {
        throw ArchiveError(QStringLiteral("Не удалось проверить подключения к базе данных:\n\n%1")
                               .arg(e.message()));
    }

    const QString connection = dm.Connected() ? dm.DatabaseName() : LocalConnectionString(folder);
    const QString host = engineHost(dm, target, folder);
    const QString kept = target + QStringLiteral(".") +
                         Now().toString(QStringLiteral("dd.MM.yyyy-HH.mm.ss")) +
                         QStringLiteral(".bak");
    const bool hadFile = QFileInfo::exists(target);
    dm.Disconnect();

    // Every other workstation is kept out by the engine from here until the file is replaced: one
    // that attached after the count above is refused here, one that tries later is refused by
    // the engine, and none goes on working in the file that is put aside.
    std::optional<DatabaseShutdown> shutdown;
    auto reconnect = [&dm, &connection] {
        try {
            dm.Connect(connection);
        } catch (const DbError&) {
        }
    };
    // Back online first, so that the reconnection gets in.
    auto giveUp = [&] {
        shutdown.reset();
        reconnect();
    };
    if (hadFile) {
        try {
            shutdown.emplace(host, target, TDataModule11::User, TDataModule11::Password);
        } catch (const DbError& e) {
            // A damaged file opens for nobody: there is nobody to keep out, and the archive is
            // what mends it.
            if (!e.isNotADatabase()) {
                reconnect();
                if (e.isInUse())
                    throw othersAttachedError(0);
                throw ArchiveError(QStringLiteral("Не удалось закрыть базу данных для "
                                                  "восстановления: база данных не изменена.\n\n%1")
                                       .arg(e.message()));
            }
        }
    }

    // Beside the database, on the same disk, so that putting it in place is a rename.
    QTemporaryFile unpacked(QDir(folder).filePath(QStringLiteral(".Korvex5-restore-XXXXXX.fdb")));
    if (!unpacked.open()) {
        giveUp();
        throw ArchiveError(QStringLiteral("Не удалось создать файл в папке «%1»: %2")
                               .arg(shown(folder), unpacked.errorString()));
    }
    unpacked.close();
    try {
        UnpackFile(archive, unpacked.fileName(), progress);
    } catch (const ArchiveError&) {
        giveUp();
        throw;
    }
    if (QFileInfo(unpacked.fileName()).size() == 0 || !looksLikeDatabase(unpacked.fileName())) {
        giveUp();
        throw ArchiveError(QStringLiteral("Архив «%1» не содержит базы данных: база данных не "
                                          "изменена")
                               .arg(shown(archive)));
    }
    // A server's engine opens the file as its own user: the restored file must open for it as
    // the replaced one did.
    if (QString reason; hadFile && !CopyFileAccess(target, unpacked.fileName(), &reason)) {
        giveUp();
        throw ArchiveError(
            QStringLiteral("Не удалось дать восстановленному файлу владельца и права "
                           "доступа файла «%1» (%2): база данных не изменена")
                .arg(shown(target), reason));
    }
    // Once more, right before the file is put aside: the engine still keeps everyone out.
    if (shutdown && !shutdown->holds()) {
        giveUp();
        throw ArchiveError(QStringLiteral("База данных снова открылась для подключений во время "
                                          "восстановления: база данных не изменена. Повторите "
                                          "восстановление, когда все рабочие места завершат "
                                          "работу с программой."));
    }

    if (hadFile && !QFile::rename(target, kept)) {
        giveUp();
        throw ArchiveError(QStringLiteral("Не удалось переименовать файл «%1»: база данных не "
                                          "изменена")
                               .arg(shown(target)));
    }
    if (shutdown)
        shutdown->moved(kept);
    if (!QFile::rename(unpacked.fileName(), target)) {
        if (hadFile && QFile::rename(kept, target))
            shutdown->moved(target);
        giveUp();
        throw ArchiveError(QStringLiteral("Не удалось записать файл «%1»: база данных не изменена")
                               .arg(shown(target)));
    }
    unpacked.setAutoRemove(false);
    // The kept copy is a working database again, should it have to be put back.
    shutdown.reset();
    try {
        dm.Connect(connection);
    } catch (const DbError& e) {
        // The archive's file does not open: the database goes back to what it was.
        dm.Disconnect();
        QFile::remove(target);
        if (hadFile)
            QFile::rename(kept, target);
        reconnect();
        throw ArchiveError(QStringLiteral("База данных из архива «%1» не открывается, прежняя "
                                          "база данных оставлена:\n\n%2")
                               .arg(shown(archive), e.message()));
    }
    // Every workstation's search index followed the database that was replaced.
    try {
        NewSearchLogEpoch(dm.IBDatabase1);
    } catch (const DbError&) {
        // a database without the log: no workstation keeps an index of it
    }
    dm.SearchIndex.discard();
    return hadFile ? kept : QString();
}
