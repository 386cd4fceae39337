#pragma once

#include "db_error.h"
#include "value.h"

#include <QString>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QThread;

namespace Firebird {
class IAttachment;
class IMaster;
class IUtil;
} // namespace Firebird

// Named parameters of a statement: {"Name_param1", value}, ...
using Params = std::vector<std::pair<QString, Value>>;

// One attachment to a Firebird database.
//  - "path/to/file.fdb": the file through the embedded engine;
//  - "host:path" or "host/port:path": a server;
//  - "localhost:path" or "127.0.0.1:path" (no port): a local server, falling back to the
//    embedded engine on the same file when no server answers.
//
// A Database, and everything made over it (transactions, queries, models), is used from the
// thread that created it; debug builds assert it.
//
// A lost connection (the server stopped, the network broke, an administrator ended the
// attachment) fails the command that met it with DbError::isConnectionLost(); the Database lets
// go of the attachment and the next command attaches again with the same connection string,
// user and password. Transactions and open cursors of the lost attachment stay dead.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Replaces any current attachment (a failure to close the old one does not stop the new).
    void connect(const QString& connectionString, const QString& user = QStringLiteral("SYSDBA"),
                 const QString& password = QStringLiteral("tallowbox"));
    // Throws DbError when the engine fails to close the attachment, which is let go anyway.
    void disconnect();
    // Connected, or lost and waiting to attach again at the next command.
    bool isConnected() const;
    // The connection was lost and the next command attaches again.
    bool isLost() const { return lost_; }

    // The string given to connect(), and whether the embedded engine had to stand in for an
    // unreachable local server.
    const QString& connectionString() const { return connectionString_; }
    bool usedEmbeddedFallback() const { return embeddedFallback_; }

    // Seconds a stock operation's transaction waits for a goods row locked by another
    // workstation before giving up with the database's message.
    int stockLockTimeout() const { return stockLockTimeout_; }
    void setStockLockTimeout(int seconds) { stockLockTimeout_ = seconds; }

    // Seconds an attach to a server waits for the server's answer (the engine's own default
    // is 180). Takes effect at the next connect.
    int connectTimeout() const { return connectTimeout_; }
    void setConnectTimeout(int seconds) { connectTimeout_ = seconds; }

    // Stops the statement this Database is running now (Firebird's fb_cancel_operation): it
    // fails with DbError::isCancelled() and the attachment stays usable. The one call that may
    // come from another thread, while the owner thread waits in the engine, and at any moment
    // of the owner's: while it attaches or attaches again (nothing to cancel yet), or lets a
    // lost attachment go (the handle is held for the call, never freed under it). It never
    // waits for an attach. False when nothing was running or there is no attachment.
    bool cancelOperation() noexcept;

    // Runs one statement in a write transaction of its own and commits it.
    void execute(const QString& sql, const Params& params = {});

    // For core/db itself.
    // The current attachment; after a lost connection, a new one.
    Firebird::IAttachment* attachment();
    static Firebird::IMaster* master();
    // Lives as long as the current attachment: what outlives a fill of a grid (a picture read
    // later), a transaction or a prepared statement checks it before touching the attachment.
    std::weak_ptr<const int> aliveToken() const { return alive_; }
    // Every failed engine call of a command passes here with the alive token of the attachment
    // it ran on: a lost connection lets go of that attachment (if it is still the current one)
    // without asking the engine for anything more.
    void noteFailure(const DbError& error, const std::weak_ptr<const int>& attachmentToken);
    void assertOwnThread() const;

private:
    void attachTo(const QString& connectionString);
    void dropAttachment() noexcept;
    // attachment_, now null, under handleMutex_.
    Firebird::IAttachment* takeAttachment() noexcept;

    // Takes attachment_ from the owner thread (attach, detach, letting a lost one go) and
    // reads it for cancelOperation() from another; never held during a call into the engine.
    mutable std::mutex handleMutex_;
    Firebird::IAttachment* attachment_ = nullptr;
    std::shared_ptr<const int> alive_;
    QString connectionString_;
    QString user_;
    QString password_;
    QThread* thread_;
    bool embeddedFallback_ = false;
    bool lost_ = false;
    int stockLockTimeout_ = 5;
    int connectTimeout_ = 15;
};
