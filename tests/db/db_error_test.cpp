/*
 * These tests check how DbError classifies a failure and what message it gives. OpenFailures makes
 * real broken files next to the fixture's database and attaches to them through Database.
 * EngineStatuses builds DbError from status vectors for failures a test machine cannot produce.
 * Both compare the exact set of classification predicates through KindsOf, and expect the message
 * to be a Russian sentence, a line break and the engine's text, or that text alone. The last two
 * tests cover errors made outside the engine and catching DbError as AppError.
 */
#include "core/db/app_error.h"
#include "core/db/database.h"
#include "core/db/database_shutdown.h"
#include "db_fixture.h"
#include "holding_program.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <functional>
#include <ibase.h>
#include <optional>

namespace {

// Which classification predicates hold, as one value a table can name.
enum Kind {
    // Each value is its own bit, so a case can expect several predicates at once, as
    // ShutDownForARestore expects three.
    None = 0,
    FileMissing = 1,
    NotADatabase = 2,
    AccessDenied = 4,
    OpenedByAnotherProgram = 8,
    NetworkFailure = 16,
    ConnectionLost = 32,
    LockConflict = 64,
    ShutDown = 128,
    InUse = 256,
};

// All nine predicates go into one mask, so a test fails on any predicate that holds beyond the
// expected ones, not only on a missing one.
int KindsOf(const DbError& e) {
    return (e.isFileMissing() ? FileMissing : 0) | (e.isNotADatabase() ? NotADatabase : 0) |
           (e.isAccessDenied() ? AccessDenied : 0) |
           (e.isOpenedByAnotherProgram() ? OpenedByAnotherProgram : 0) |
           (e.isNetworkFailure() ? NetworkFailure : 0) |
           (e.isConnectionLost() ? ConnectionLost : 0) | (e.isLockConflict() ? LockConflict : 0) |
           (e.isShutDown() ? ShutDown : 0) | (e.isInUse() ? InUse : 0);
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct OpenFailure {
    const char* name;
    // Makes the failure in the test's folder (next to the fixture's Korvex5.fdb) and returns
    // the path to open.
    std::function<QString(const QString& folder, const QString& database)> make;
    // The exact mask of predicates that must hold; every other predicate must be false.
    int kinds;
    const char* sentence; // the first line of message()
    friend void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.name; }
};

class OpenFailures : public DbTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailures, SayWhatWentWrongInRussianAboveTheEngineText) {
    const OpenFailure& c = GetParam();
    // The fixture's attachment goes first, so the shutdown and read-only cases act on a database
    // nobody holds open.
    db.disconnect();
    const QString path = c.make(dir.path(), dbPath);
    // Only the read-only case returns an empty path, when the probe could open the file for
    // writing anyway.
    if (path.isEmpty())
        GTEST_SKIP() << "this user may write any file (root), so the engine opens a read-only one";
    HoldingProgram holder;
    // The holder starts only in the case that expects OpenedByAnotherProgram; if it cannot attach
    // there is nothing to test.
    if (c.kinds == OpenedByAnotherProgram && !holder.start(path))
        GTEST_SKIP() << "isql-fb is not installed or did not attach";
    Database other;
    try {
        other.connect(path);
        FAIL() << "opened";
    } catch (const DbError& e) {
        EXPECT_EQ(KindsOf(e), c.kinds) << e.message().toStdString();
        // The sentence, a line break and the engine's own text, with neither part left out.
        EXPECT_EQ(e.message(), QString::fromUtf8(c.sentence) + "\n" + e.engineText());
        EXPECT_FALSE(e.engineText().isEmpty());
        EXPECT_NE(e.code(), 0);
    }
    // A failed connect leaves the Database unconnected.
    EXPECT_FALSE(other.isConnected());
}

// Copies the first bytes of the database into target. Returns an empty path when the database
// cannot be read.
QString CopyPrefix(const QString& database, const QString& target, qint64 bytes) {
    QFile f(database);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    WriteFile(target, f.read(bytes));
    return target;
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, OpenFailures,
    ::testing::Values(
        OpenFailure{"MissingFile", [](const QString& d, const QString&) { return d + "/no.fdb"; },
                    FileMissing, "Файл базы данных не найден."},
        OpenFailure{"MissingFolder",
                    [](const QString& d, const QString&) { return d + "/Нет папки/Korvex5.fdb"; },
                    FileMissing, "Файл базы данных не найден."},
        OpenFailure{"ShortTextFile",
                    [](const QString& d, const QString&) {
                        // A few bytes of text are not a database.
                        WriteFile(d + "/notes.fdb", "список дел\n");
                        return d + "/notes.fdb";
                    },
                    NotADatabase, "Файл не является базой данных программы или повреждён."},
        OpenFailure{"TextFile",
                    [](const QString& d, const QString&) {
                        // 3000 lines give a text file far larger than the short one, and it is
                        // still reported as no database.
                        QByteArray text;
                        for (int i = 0; i < 3000; ++i)
                            text += "Строка текстового файла " + QByteArray::number(i) + "\n";
                        WriteFile(d + "/notes.fdb", text);
                        return d + "/notes.fdb";
                    },
                    NotADatabase, "Файл не является базой данных программы или повреждён."},
        OpenFailure{"TruncatedCopy",
                    [](const QString& d, const QString& db) {
                        // A file that starts as the real database does but stops after 40000
                        // bytes.
                        return CopyPrefix(db, d + "/copy.fdb", 40000);
                    },
                    NotADatabase, "Файл не является базой данных программы или повреждён."},
        OpenFailure{"FolderInPlaceOfTheFile",
                    [](const QString& d, const QString&) {
                        // A folder standing under the file's name is reported as no database, not
                        // as missing.
                        QDir(d).mkdir("folder.fdb");
                        return d + "/folder.fdb";
                    },
                    NotADatabase, "Файл не является базой данных программы или повреждён."},
        // A user who may write every file (root) opens a read-only file anyway: then the case
        // is skipped.
        OpenFailure{"ReadOnlyFile",
                    [](const QString&, const QString& db) {
                        // Write permission is removed for everyone. If the probe can still open
                        // the file for writing, the user ignores permissions and the case is
                        // skipped.
                        QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup |
                                                      QFile::ReadOther);
                        QFile probe(db);
                        return probe.open(QIODevice::ReadWrite) ? QString() : db;
                    },
                    AccessDenied, "Нет прав доступа к файлу базы данных."},
        // The restore of an archive keeps everyone out while it replaces the file; an attachment
        // that was in counts as lost, and attaches again once the file is back online.
        OpenFailure{"ShutDownForARestore",
                    [](const QString&, const QString& db) {
                        // Static, so the shutdown is still held while the test attaches after make
                        // has returned. emplace replaces a shutdown left from an earlier run of
                        // the lambda.
                        static std::optional<DatabaseShutdown> held;
                        held.emplace(QString(), db, "SYSDBA", "tallowbox");
                        return db;
                    },
                    ShutDown | ConnectionLost | NetworkFailure,
                    "База данных сейчас закрыта для подключений: её восстанавливают из архива или "
                    "обслуживают на компьютере-сервере. Повторите позже."},
        OpenFailure{"OpenedByAnotherProgram", [](const QString&, const QString& db) { return db; },
                    OpenedByAnotherProgram,
                    "Файл базы данных уже открыт другой программой: другой копией этой программы "
                    "или сервером базы данных."}),
    [](const auto& info) { return std::string(info.param.name); });

// Failures that need a broken network or another operating system, from the status vectors the
// engine reports for them.
struct StatusCase {
    const char* name;
    EngineStatus status;
    int kinds;
    // For an empty sentence the test expects the message to be the engine's text alone, with no
    // line break.
    const char* sentence; // empty: the message is the engine's text alone
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

class EngineStatuses : public ::testing::TestWithParam<StatusCase> {};

TEST_P(EngineStatuses, AreClassified) {
    const StatusCase& c = GetParam();
    // Built from the status alone, with no connection.
    const DbError e(c.status);
    EXPECT_EQ(KindsOf(e), c.kinds);
    EXPECT_EQ(e.engineText(), c.status.text);
    // The code is the first entry of the status vector, not a later one.
    EXPECT_EQ(e.code(), c.status.codes.front());
    const QString sentence = QString::fromUtf8(c.sentence);
    EXPECT_EQ(e.message(), sentence.isEmpty() ? c.status.text : sentence + "\n" + c.status.text);
}

// Fills EngineStatus in its field order: text, codes, argument, system error, Windows flag and the
// server's system text. The defaults mean no system error on a non-Windows client.
EngineStatus Status(std::vector<long> codes, const char* text, const char* argument = "",
                    int systemError = 0, bool windows = false, const char* systemText = "") {
    return {QString::fromUtf8(text),
            std::move(codes),
            QString::fromUtf8(argument),
            systemError,
            windows,
            QString::fromUtf8(systemText)};
}

// Shared by the read, write and ended-attachment cases: each counts as a lost connection, not only
// a network failure.
const char* const Lost = "Потеряна связь с сервером базы данных. Команда не выполнена; при "
                         "следующей команде программа подключится заново.";

// The same code can lead to different sentences. isc_no_priv with "read-write" names the file and
// with "INSERT" names a privilege. isc_io_error cases are told apart by the system error with the
// Windows flag, or by the server's English system text. German text gives no kind and the engine's
// text alone. A lock timeout and a lock conflict share one kind but differ in sentence.
INSTANTIATE_TEST_SUITE_P(
    Vectors, EngineStatuses,
    ::testing::Values(
        StatusCase{"ServerStoppedRead",
                   Status({isc_net_read_err}, "Error reading data from the connection."),
                   NetworkFailure | ConnectionLost, Lost},
        StatusCase{"ServerStoppedWrite",
                   Status({isc_net_write_err}, "Error writing data to the connection."),
                   NetworkFailure | ConnectionLost, Lost},
        StatusCase{"AttachmentEnded", Status({isc_att_shutdown}, "connection shutdown"),
                   NetworkFailure | ConnectionLost, Lost},
        StatusCase{"NoServer",
                   Status({isc_network_error, isc_net_connect_err},
                          "Unable to complete network request to host \"shop\".\n"
                          "-Failed to establish a connection.",
                          "shop"),
                   NetworkFailure,
                   "Нет связи с сервером базы данных: сервер не отвечает или недоступен по сети."},
        StatusCase{"WrongPassword",
                   Status({isc_login}, "Your user name and password are not defined."),
                   AccessDenied, "Сервер базы данных не принял имя пользователя и пароль."},
        StatusCase{"FileRefused",
                   Status({isc_io_error, isc_io_open_err},
                          "I/O error during \"open\" operation for file \"/x.fdb\"", "open",
                          EACCES),
                   AccessDenied, "Нет прав доступа к файлу базы данных."},
        StatusCase{"FileNotWritable",
                   Status({isc_no_priv}, "no permission for read-write access to database /x.fdb",
                          "read-write"),
                   AccessDenied, "Нет прав доступа к файлу базы данных."},
        StatusCase{"NoPrivilege",
                   Status({isc_no_priv}, "no permission for INSERT access to TABLE KURS", "INSERT"),
                   AccessDenied, "Недостаточно прав для этого действия в базе данных."},
        StatusCase{"WindowsFileMissing",
                   Status({isc_io_error, isc_io_open_err}, "I/O error during \"CreateFile (open)\"",
                          "CreateFile (open)", 3, true),
                   FileMissing, "Файл базы данных не найден."},
        StatusCase{"WindowsAccessDenied",
                   Status({isc_io_error, isc_io_open_err}, "I/O error during \"CreateFile (open)\"",
                          "CreateFile (open)", 5, true),
                   AccessDenied, "Нет прав доступа к файлу базы данных."},
        // A server sends the system's error as text, in its own words.
        StatusCase{"WindowsServerFileMissing",
                   Status({isc_io_error, isc_io_open_err}, "I/O error during \"CreateFile (open)\"",
                          "CreateFile (open)", 0, false,
                          "The system cannot find the file specified."),
                   FileMissing, "Файл базы данных не найден."},
        StatusCase{"LinuxServerAccessDenied",
                   Status({isc_io_error, isc_io_open_err}, "I/O error during \"open\"", "open", 0,
                          false, "Permission denied"),
                   AccessDenied, "Нет прав доступа к файлу базы данных."},
        StatusCase{"ServerInAnotherLanguage",
                   Status({isc_io_error, isc_io_open_err}, "I/O error during \"open\"", "open", 0,
                          false, "Datei nicht gefunden"),
                   None, ""},
        StatusCase{"LockConflict",
                   Status({isc_lock_conflict, isc_concurrent_transaction},
                          "lock conflict on no wait transaction"),
                   LockConflict, "Запись сейчас изменяет другое рабочее место. Повторите позже."},
        StatusCase{"LockTimeout",
                   Status({isc_lock_timeout, isc_concurrent_transaction},
                          "lock time-out on wait transaction"),
                   LockConflict,
                   "Запись занята другим рабочим местом дольше, чем программа может ждать. "
                   "Повторите позже."},
        StatusCase{"ShutdownRefusedWhileAttached",
                   Status({isc_shutfail}, "database shutdown unsuccessful"), InUse, ""},
        StatusCase{"Other",
                   Status({isc_dsql_error, isc_sqlerr, isc_dsql_relation_err},
                          "Dynamic SQL Error\n-Table unknown\n-NO_SUCH_TABLE"),
                   None, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DbErrorTest, ErrorsMadeOutsideTheEngineKeepTheirMessage) {
    // Built from a message and a code, not from the engine: the message has no sentence added and
    // stands as the engine text too.
    const DbError e("Нет таблицы наценок", isc_lock_conflict);
    EXPECT_EQ(e.message(), "Нет таблицы наценок");
    EXPECT_EQ(e.engineText(), "Нет таблицы наценок");
    EXPECT_EQ(e.code(), isc_lock_conflict);
    // The predicates follow the code given, so isc_lock_conflict makes this a lock conflict.
    EXPECT_TRUE(e.isLockConflict());
    EXPECT_EQ(DbError("x").code(), 0);
    // Without a code the value is 0 and no predicate holds.
    EXPECT_EQ(KindsOf(DbError("x")), None);
}

TEST(DbErrorTest, IsAnAppErrorWithTheSameMessage) {
    try {
        // Thrown as DbError and caught through its AppError base.
        throw DbError(Status({isc_net_read_err}, "Error reading data from the connection."));
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith("Потеряна связь"));
        // what() carries the same message as message(), in UTF-8.
        EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
    }
}

} // namespace
