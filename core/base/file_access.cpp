/*
 * Copies owner, group and permission bits from one file to another with POSIX calls on Unix, or
 * Qt's permission flags elsewhere, reporting the first failure in `error`.
 */
#include "file_access.h"

#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool CopyFileAccess(const QString& from, const QString& to, QString* error) {
#ifdef Q_OS_UNIX
    struct stat source {};
    struct stat target {};
    const QByteArray fromPath = QFile::encodeName(from);
    const QByteArray toPath = QFile::encodeName(to);
    // Both files must already exist; `error` is written without a check, so it must not be null.
    if (::stat(fromPath.constData(), &source) != 0 || ::stat(toPath.constData(), &target) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The owner first: giving a file away may clear its set-id bits, which the mode then sets.
    if ((source.st_uid != target.st_uid || source.st_gid != target.st_gid) &&
        ::chown(toPath.constData(), source.st_uid, source.st_gid) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type bits
    // of st_mode.
    if (::chmod(toPath.constData(), source.st_mode & 07777) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
#else
    if (!QFile::setPermissions(to, QFile::permissions(from))) {
        *error = QStringLiteral("права доступа не установлены");
        return false;
    }
    return true;
#endif
}
