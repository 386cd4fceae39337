#include "shop_folder.h"

#include "core/base/settings.h"
#include "core/ui/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const char* const DatabaseName = "Korvex5.fdb";
const char* const UpgradeScripts[] = {"sprv.sql", "korzina.sql", "TRASHOD.sql", "LGROUPS.sql"};

// Replaces target with a copy of source through a temporary name, so that a failed copy leaves
// the previous file.
bool copyFresh(const QString& source, const QString& target) {
    const QString temporary = target + ".new";
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary))
        return false;
    // The shipped files are read-only; the user's copies are the user's to change.
    QFile::setPermissions(temporary, QFile::permissions(temporary) | QFileDevice::WriteOwner);
    QFile::remove(target);
    return QFile::rename(temporary, target);
}

QString makeDatabase(const QString& shop, const QString& share) {
    const QString script = QDir(share).filePath("db/create_database.sh");
    // Starts with a dot: the name run.sh's demonstration fill uses for the same reason.
    const QString partial = QDir(shop).filePath(".Korvex5.new.fdb");
    QFile::remove(partial);

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"), {script, partial});
    const bool finished = process.waitForFinished(-1);
    const QString output = QString::fromUtf8(process.readAll()).trimmed();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QFile::remove(partial);
        const QString reason = output.isEmpty() ? process.errorString() : output;
        return QStringLiteral("Не удалось создать базу данных %1:\n%2")
            .arg(QDir(shop).filePath(DatabaseName), reason);
    }
    if (!QFile::rename(partial, QDir(shop).filePath(DatabaseName))) {
        QFile::remove(partial);
        return QStringLiteral("Не удалось создать базу данных %1.")
            .arg(QDir(shop).filePath(DatabaseName));
    }
    return {};
}

} // namespace

QString EngineLockFolder(const QString& sharedFolder, const QString& ownFolder) {
    const QFileInfo shared(sharedFolder);
    if (!shared.exists())
        return {};
    if (shared.isDir() && shared.isReadable() && shared.isWritable() && shared.isExecutable())
        return {};
    return ownFolder;
}

QString InstalledShareFolder(const QString& programFolder) {
    const QDir program(programFolder);
    if (program.exists(QStringLiteral("config.ini")))
        return {};
    const QString share = QDir::cleanPath(program.filePath("../share/korvex"));
    if (!QFileInfo(QDir(share).filePath("db/schema.sql")).isFile())
        return {};
    return share;
}

QString UserShopFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath("korvex/shop");
}

QString PrepareShopFolder(const QString& shop, const QString& share) {
    const QDir folder(shop);
    if (!QDir().mkpath(folder.filePath("Archive")))
        return QStringLiteral("Не удалось создать папку %1.").arg(folder.filePath("Archive"));

    const QString config = folder.filePath("config.ini");
    if (!folder.exists(DatabaseName)) {
        if (QString error = makeDatabase(shop, share); !error.isEmpty())
            return error;
        // The keys of the one-time upgrades tell what was done to the database that is gone:
        // kept, they would leave the new one without the tables the upgrades make.
        const IniValues undone = {
            {"ChangeBD", ""}, {"sprv", ""}, {"korzina", ""}, {"TRASHOD", ""}, {"LGROUPS2", ""}};
        if (QFileInfo::exists(config) && !WriteIniValues(config, QStringLiteral("Main"), undone))
            return QStringLiteral("Не удалось записать файл %1.").arg(config);
    }

    const QDir shipped(share);
    if (!QFileInfo::exists(config) && !copyFresh(shipped.filePath("config.ini"), config))
        return QStringLiteral("Не удалось создать файл %1.").arg(config);

    for (const char* script : UpgradeScripts) {
        if (!copyFresh(shipped.filePath(QStringLiteral("db/") + script), folder.filePath(script)))
            return QStringLiteral("Не удалось скопировать файл %1.").arg(folder.filePath(script));
    }
    const QString picture = shipped.filePath("nophoto.jpg");
    if (QFileInfo::exists(picture) && !copyFresh(picture, folder.filePath("nophoto.jpg")))
        return QStringLiteral("Не удалось скопировать файл %1.")
            .arg(folder.filePath("nophoto.jpg"));
    // The sample sheet of the spreadsheet receipt: a copy the shop has changed is its own.
    const QString example = shipped.filePath("example.xls");
    if (QFileInfo::exists(example) && !folder.exists("example.xls") &&
        !copyFresh(example, folder.filePath("example.xls")))
        return QStringLiteral("Не удалось скопировать файл %1.")
            .arg(folder.filePath("example.xls"));
    return {};
}

bool UseInstalledShopFolder() {
    const QString share = InstalledShareFolder(QCoreApplication::applicationDirPath());
    if (share.isEmpty())
        return true;
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        const QString own = QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                                .filePath("firebird");
        const QString lock = EngineLockFolder(QStringLiteral("/tmp/firebird"), own);
        // Before the engine first loads, which reads it once; the database script inherits it.
        if (!lock.isEmpty() && QDir().mkpath(lock))
            qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    }
    const QString shop = UserShopFolder();
    if (const QString error = PrepareShopFolder(shop, share); !error.isEmpty()) {
        ShowError(QStringLiteral("Папка магазина"), error);
        return false;
    }
    SetSettingsFolder(shop);
    // Data files, archives and scripts are named relative to the current folder.
    if (!QDir::setCurrent(shop)) {
        ShowError(QStringLiteral("Папка магазина"),
                  QStringLiteral("Не удалось перейти в папку %1.").arg(shop));
        return false;
    }
    return true;
}
