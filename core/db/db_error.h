#pragma once

#include "app_error.h"

#include <QString>
#include <vector>

// What the engine's status vector says, in a form that needs no Firebird header.
struct EngineStatus {
    QString text;              // the engine's own message, one line per entry
    std::vector<long> codes;   // every ISC error code of the vector, in order
    QString firstArgument;     // first text argument: the operation of an I/O error ("open")
    int systemError = 0;       // the operating system's error number of an I/O error, 0 if none
    bool windowsError = false; // systemError is a Windows error code, not an errno
    // A server sends the operating system's error as its text instead ("No such file or
    // directory").
    QString systemText;
};

// A failure reported by the database (or by this layer on its behalf).
//
// For the common failures message() is a Russian sentence for shop staff with the engine's own
// text on the lines below it; engineText() keeps the engine's text alone. For any other failure
// message() is the engine's text. The predicates let start-up code choose its own wording and
// title ("the file is missing: choose another folder") instead of parsing texts.
class DbError : public AppError {
public:
    // A failure of this layer or of its callers, with an ISC code when one applies.
    explicit DbError(const QString& message, long code = 0);
    // A failure of the engine.
    explicit DbError(const EngineStatus& status);

    // The engine's own text (for a failure made outside the engine, the message itself).
    const QString& engineText() const { return status_.text; }
    // First ISC error code of the status vector (0 when not from the engine), e.g. 335544345
    // for a lock conflict; codes() holds all of them.
    long code() const { return status_.codes.empty() ? 0 : status_.codes.front(); }
    const std::vector<long>& codes() const { return status_.codes; }
    bool hasCode(long code) const;

    // The database file (or its folder) does not exist.
    bool isFileMissing() const;
    // The file is no database of this engine: another kind of file, a truncated or damaged
    // copy, a folder.
    bool isNotADatabase() const;
    // The system refused the file, or the server refused the user name and password or an
    // action on the database.
    bool isAccessDenied() const;
    // Another program holds the file: a second copy of this program on the same computer (the
    // embedded engine locks the file for itself) or a database server.
    bool isOpenedByAnotherProgram() const;
    // No server answers, or an established connection broke (isConnectionLost()).
    bool isNetworkFailure() const;
    // An established connection is gone: the server stopped, the network broke, or an
    // administrator ended the attachment. The Database reconnects at its next command.
    bool isConnectionLost() const;
    // Another workstation holds the row: a write met its lock, or a waiting one timed out.
    // The engine reports these as "deadlock" (with "update conflicts with concurrent update"
    // or "lock time-out on wait transaction" below it) or as a lock or update conflict.
    bool isLockConflict() const;
    // Of those, the one where a waiting transaction gave up after its lock timeout.
    bool isLockTimeout() const;
    // An insert met a row of the same primary or unique key (committed, or committed while the
    // insert waited for it).
    bool isDuplicateKey() const;
    // The statement was stopped by Database::cancelOperation() (the user's "cancel").
    bool isCancelled() const;
    // The database is shut down (the restore of an archive holds it so): an attach is refused,
    // and an established attachment counts as lost (isConnectionLost()), to attach again once
    // the database is back online.
    bool isShutDown() const;
    // A shutdown was refused because someone is attached to the database.
    bool isInUse() const;

private:
    EngineStatus status_;
};
