#include "database_archive.h"

#include "core/base/clock.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/database_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

bool& unreadableFlag() {
    static bool unreadable = false;
    return unreadable;
}

QString shown(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

// The connection the copy is taken over: the data module's when it has this file open (a second
// connection of the same program would only add an attachment to count), else one of its own
// for the length of the copy.
class CopyConnection {
public:
    CopyConnection(TDataModule11& dm, const QString& file, const QString& folder) {
        if (dm.Connected() && ConnectionOpensFile(dm.DatabaseName(), file)) {
            db_ = &dm.IBDatabase1;
            return;
        }
        own_.emplace();
        try {
            own_->connect(LocalConnectionString(folder), TDataModule11::User,
                          TDataModule11::Password);
        } catch (const DbError& e) {
            throw ArchiveError(QStringLiteral("Не удалось открыть базу данных %1 для копирования:"
                                              "\n\n%2")
                                   .arg(shown(file), e.message()));
        }
        db_ = &*own_;
    }
    Database& db() { return *db_; }

private:
    std::optional<Database> own_;
    Database* db_ = nullptr;
};

// The file is held unchanged from begin() until end() or the end of the scope, whichever comes
// first; a copy that fails still lets the database go back to normal work.
class BackupMode {
public:
    explicit BackupMode(Database& db) : db_(db) {
        try {
            db_.execute(QStringLiteral("alter database begin backup"));
        } catch (const DbError& e) {
            throw ArchiveError(
                QStringLiteral("Не удалось подготовить базу данных к копированию:\n\n%1")
                    .arg(e.message()));
        }
        active_ = true;
    }
    ~BackupMode() {
        if (!active_)
            return;
        try {
            db_.execute(QStringLiteral("alter database end backup"));
        } catch (const DbError&) {
            // Already leaving with the copy's own failure; the engine ends the mode with the
            // next "end backup" of any connection.
        }
    }
    BackupMode(const BackupMode&) = delete;
    BackupMode& operator=(const BackupMode&) = delete;

    void end() {
        active_ = false;
        try {
            db_.execute(QStringLiteral("alter database end backup"));
        } catch (const DbError& e) {
            throw ArchiveError(QStringLiteral("Копия базы данных снята, но база данных осталась "
                                              "в режиме копирования:\n\n%1")
                                   .arg(e.message()));
        }
    }

private:
    Database& db_;
    bool active_ = false;
};

// A file packed under the backup mode still says so in its header, and the engine would refuse to
// open it without the delta file of the original. The archive gets the header with the mode
// cleared, what the engine's own tool does to such a copy ("nbackup -F"); the held file itself is
// never written. Header page (page 0, native byte order): page type 1 at offset 0, the on-disk
// structure version at 18 (0x8000 marks a Firebird one, 12 is Firebird 3's), the flags at 42,
// whose bits 0x0C00 hold the backup mode (0x0400: held).
void releaseHeldHeader(const QString& source, qint64 offset, char* data, qint64 size) {
    if (offset != 0)
        return;
    constexpr qint64 odsOffset = 18;
    constexpr qint64 flagsOffset = 42;
    constexpr quint16 backupMask = 0x0C00;
    constexpr quint16 backupHeld = 0x0400;
    const auto* bytes = reinterpret_cast<unsigned char*>(data);
    auto word = [bytes](qint64 at) { return static_cast<quint16>(bytes[at] | bytes[at + 1] << 8); };
    if (size < 64 || bytes[0] != 1 || !(word(odsOffset) & 0x8000) ||
        (word(odsOffset) & 0x7FFF) < 12)
        throw ArchiveError(QStringLiteral("Файл «%1» не похож на базу данных: архив не создан")
                               .arg(shown(source)));
    const quint16 flags = word(flagsOffset);
    if ((flags & backupMask) != backupHeld)
        throw ArchiveError(QStringLiteral("Файл «%1» не в режиме копирования базы данных: "
                                          "архив не создан")
                               .arg(shown(source)));
    const quint16 released = flags & ~backupMask;
    data[flagsOffset] = static_cast<char>(released & 0xFF);
    data[flagsOffset + 1] = static_cast<char>(released >> 8);
}

} // namespace

QString ArchiveFileName(const QDate& date) {
    return "Archive/" + date.toString(QStringLiteral("dd.MM.yyyy")) + ".zip";
}

void SetDatabaseUnreadable(bool unreadable) {
    unreadableFlag() = unreadable;
}

bool DatabaseUnreadable() {
    return unreadableFlag();
}

int OtherAttachmentCount(Database& db) {
    Query q(db, QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                               "current_connection and MON$SYSTEM_FLAG = 0"));
    const auto row = q.first();
    return row ? static_cast<int>((*row)[0].toInt()) : 0;
}

void ArchiveDatabase(TDataModule11& dm, const ArchiveOptions& options) {
    if (DatabaseUnreadable())
        throw ArchiveError(QStringLiteral("Копия базы данных не сделана: при запуске программы "
                                          "базу данных не удалось прочитать."));
    // The search index's own connection is no other workstation.
    dm.SearchIndex.stopBackground();
    const QString folder = QDir::currentPath();
    const QString source = LocalDatabaseFile(folder);
    if (!QFileInfo(source).isFile())
        throw ArchiveError(QStringLiteral("Файл базы данных %1 не найден в папке %2")
                               .arg(QString::fromLatin1(DatabaseFileName), shown(folder)));

    const QString target = ArchiveFileName(Today());
    const QString archiveFolder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(archiveFolder))
        throw ArchiveError(
            QStringLiteral("Не удалось создать папку «%1»").arg(shown(archiveFolder)));
    {
        CopyConnection connection(dm, source, folder);
        if (options.othersAttached) {
            if (const int others = OtherAttachmentCount(connection.db()); others > 0)
                options.othersAttached(others);
        }
        // The file is packed straight from where it lies while the backup mode holds it: the
        // other workstations' writes pile up in the delta file meanwhile, merged back at the end.
        // The archive replaces the day's earlier one only once it is whole (PackFile), and its
        // length is checked against the held file's.
        BackupMode held(connection.db());
        PackFile(source, target, options.copyProgress,
                 [&source](qint64 offset, char* data, qint64 size) {
                     releaseHeldHeader(source, offset, data, size);
                 });
        held.end();
    }
}
