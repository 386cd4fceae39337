/*
 * Classifies Firebird failures for DbError. An EngineStatus carries the engine's codes, text,
 * first argument and system error; the file-local predicates test these, and each DbError query
 * method hands its status to one of them. A DbError built from an engine status puts a sentence
 * for shop staff, chosen by Explain, before the engine's text. A DbError built from a message
 * keeps that message as its whole text and carries at most one code.
 */
#include "db_error.h"

#include <algorithm>
#include <cerrno>
#include <ibase.h>
#include <initializer_list>

namespace {

// This is true when any code of the status is in the list, so a status with no codes matches
// nothing.
bool HasAny(const EngineStatus& s, std::initializer_list<long> codes) {
    return std::any_of(s.codes.begin(), s.codes.end(), [&](long c) {
        return std::find(codes.begin(), codes.end(), c) != codes.end();
    });
}

// Windows error numbers, so that the same tests hold for a client on Windows.
constexpr int WinFileNotFound = 2;
constexpr int WinPathNotFound = 3;
constexpr int WinAccessDenied = 5;

// The windowsError flag chooses which list the number is looked up in, and a system error of 0
// never matches.
bool SystemErrorIs(const EngineStatus& s, std::initializer_list<int> posix,
                   std::initializer_list<int> windows) {
    const auto& list = s.windowsError ? windows : posix;
    return s.systemError != 0 && std::find(list.begin(), list.end(), s.systemError) != list.end();
}

// The texts a server on Linux (glibc) or on an English Windows sends for these errors. A server
// in another language sends its own, and the failure stays unclassified.
bool SystemTextIs(const EngineStatus& s, std::initializer_list<const char*> texts) {
    // One trailing dot is dropped before a case-insensitive compare, so "Access is denied."
    // matches "Access is denied"; an empty text never matches.
    QString text = s.systemText.trimmed();
    if (text.endsWith('.'))
        text.chop(1);
    return !text.isEmpty() && std::any_of(texts.begin(), texts.end(), [&](const char* t) {
        return text.compare(QLatin1String(t), Qt::CaseInsensitive) == 0;
    });
}

bool IsIoError(const EngineStatus& s) {
    return HasAny(s, {isc_io_error});
}

bool IsConnectionLost(const EngineStatus& s) {
    return HasAny(s, {isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_lost_db_connection,
                      isc_att_shutdown, isc_shutdown, isc_net_server_shutdown});
}

bool IsNetworkFailure(const EngineStatus& s) {
    return IsConnectionLost(s) ||
           HasAny(s, {isc_network_error, isc_net_connect_err, isc_net_connect_listen_err,
                      isc_net_lookup_err, isc_net_init_error, isc_net_event_connect_err,
                      isc_net_event_listen_err, isc_net_event_connect_timeout, isc_connect_reject});
}

bool IsOpenedByAnotherProgram(const EngineStatus& s) {
    // Besides isc_already_opened, an I/O error whose first argument is "lock" counts too.
    return HasAny(s, {isc_already_opened}) || (IsIoError(s) && s.firstArgument == "lock");
}

bool IsFileMissing(const EngineStatus& s) {
    return IsIoError(s) &&
           (SystemErrorIs(s, {ENOENT, ENOTDIR}, {WinFileNotFound, WinPathNotFound}) ||
            SystemTextIs(s, {"No such file or directory", "Not a directory",
                             "The system cannot find the file specified",
                             "The system cannot find the path specified"}));
}

bool IsLoginRefused(const EngineStatus& s) {
    return HasAny(s, {isc_login});
}

bool IsFileAccessDenied(const EngineStatus& s) {
    // A file the engine may read but not write is refused as "no permission for read-write
    // access to database".
    return (IsIoError(s) && (SystemErrorIs(s, {EACCES, EPERM, EROFS}, {WinAccessDenied}) ||
                             SystemTextIs(s, {"Permission denied", "Operation not permitted",
                                              "Read-only file system", "Access is denied"}))) ||
           (HasAny(s, {isc_no_priv}) && s.firstArgument == "read-write");
}

bool IsAccessDenied(const EngineStatus& s) {
    // Any isc_no_priv counts here, so a file refused for "read-write" is the narrower case, and
    // Explain tests it first.
    return IsLoginRefused(s) || IsFileAccessDenied(s) || HasAny(s, {isc_no_priv});
}

// A file shorter than its header promises fails a "read" ("File size is less than expected"),
// a folder in place of the file as well; any other file fails the header check.
bool IsNotADatabase(const EngineStatus& s) {
    // A "read" failure caused by permissions stays access denied rather than being taken for a
    // broken file.
    return HasAny(s, {isc_bad_db_format, isc_wrong_ods, isc_db_corrupt, isc_badpage,
                      isc_bad_checksum}) ||
           (IsIoError(s) && s.firstArgument == "read" && !IsFileAccessDenied(s));
}

bool IsLockConflict(const EngineStatus& s) {
    return HasAny(s, {isc_deadlock, isc_lock_conflict, isc_update_conflict, isc_lock_timeout});
}

bool IsShutDown(const EngineStatus& s) {
    return HasAny(s, {isc_shutdown});
}

// The sentence for shop staff, or nothing when the engine's text is all there is to say.
QString Explain(const EngineStatus& s) {
    // The first matching test wins, so narrower tests come first. isc_shutdown is also in the
    // connection-lost list, a lost connection is also a network failure, a refused login is also
    // access denied, and isc_lock_timeout is also a lock conflict. A status holding isc_shutdown
    // therefore gets the shutdown sentence, not the lost-connection one.
    if (IsShutDown(s))
        return QStringLiteral("База данных сейчас закрыта для подключений: её восстанавливают из "
                              "архива или обслуживают на компьютере-сервере. Повторите позже.");
    if (IsConnectionLost(s))
        return QStringLiteral("Потеряна связь с сервером базы данных. Команда не выполнена; при "
                              "следующей команде программа подключится заново.");
    if (IsNetworkFailure(s))
        return QStringLiteral(
            "Нет связи с сервером базы данных: сервер не отвечает или недоступен по сети.");
    if (IsOpenedByAnotherProgram(s))
        return QStringLiteral("Файл базы данных уже открыт другой программой: другой копией этой "
                              "программы или сервером базы данных.");
    if (IsFileMissing(s))
        return QStringLiteral("Файл базы данных не найден.");
    if (IsLoginRefused(s))
        return QStringLiteral("Сервер базы данных не принял имя пользователя и пароль.");
    if (IsFileAccessDenied(s))
        return QStringLiteral("Нет прав доступа к файлу базы данных.");
    if (IsAccessDenied(s))
        return QStringLiteral("Недостаточно прав для этого действия в базе данных.");
    if (IsNotADatabase(s))
        return QStringLiteral("Файл не является базой данных программы или повреждён.");
    if (HasAny(s, {isc_lock_timeout}))
        return QStringLiteral("Запись занята другим рабочим местом дольше, чем программа может "
                              "ждать. Повторите позже.");
    if (IsLockConflict(s))
        return QStringLiteral("Запись сейчас изменяет другое рабочее место. Повторите позже.");
    if (HasAny(s, {isc_string_truncation}))
        return QStringLiteral("Текст длиннее, чем вмещает поле базы данных.");
    return {};
}

QString Compose(const EngineStatus& s) {
    const QString sentence = Explain(s);
    // The sentence goes on its own line above the engine's text, and without a sentence the text
    // stands alone, so the engine's wording is always kept.
    return sentence.isEmpty() ? s.text : sentence + '\n' + s.text;
}

EngineStatus OwnStatus(const QString& message, long code) {
    EngineStatus s;
    s.text = message;
    // Code 0 adds no code, so every code test on such an error is false.
    if (code != 0)
        s.codes.push_back(code);
    return s;
}

} // namespace

// Explain is not applied here: the given message is the whole text, even when the code would match
// one of its sentences.
DbError::DbError(const QString& message, long code)
    : AppError(message), status_(OwnStatus(message, code)) {}

DbError::DbError(const EngineStatus& status) : AppError(Compose(status)), status_(status) {}

bool DbError::hasCode(long code) const {
    return HasAny(status_, {code});
}

bool DbError::isFileMissing() const {
    return IsFileMissing(status_);
}

bool DbError::isNotADatabase() const {
    return IsNotADatabase(status_);
}

bool DbError::isAccessDenied() const {
    return IsAccessDenied(status_);
}

bool DbError::isOpenedByAnotherProgram() const {
    return IsOpenedByAnotherProgram(status_);
}

bool DbError::isNetworkFailure() const {
    return IsNetworkFailure(status_);
}

bool DbError::isConnectionLost() const {
    return IsConnectionLost(status_);
}

bool DbError::isLockConflict() const {
    return IsLockConflict(status_);
}

// This is narrower than isLockConflict, which also holds for deadlocks and update conflicts.
bool DbError::isLockTimeout() const {
    return hasCode(isc_lock_timeout);
}

// Either of the two duplicate codes counts.
bool DbError::isDuplicateKey() const {
    return HasAny(status_, {isc_unique_key_violation, isc_no_dup});
}

bool DbError::isCancelled() const {
    return hasCode(isc_cancelled);
}

bool DbError::isShutDown() const {
    return IsShutDown(status_);
}

// isc_shutfail is the engine's refusal of a shutdown while attachments remain, which
// DatabaseShutdown reports as in use.
bool DbError::isInUse() const {
    return hasCode(isc_shutfail);
}
