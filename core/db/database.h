#pragma once

#include "db_error.h"
#include "value.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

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
//  - "localhost:path" (or "127.0.0.1:path"): a local server, falling back to the embedded
//    engine on the same file when no server answers.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void connect(const QString& connectionString, const QString& user = QStringLiteral("SYSDBA"),
                 const QString& password = QStringLiteral("tallowbox"));
    void disconnect();
    bool isConnected() const;

    // The string given to connect(), and whether the embedded engine had to stand in for an
    // unreachable local server.
    const QString& connectionString() const { return connectionString_; }
    bool usedEmbeddedFallback() const { return embeddedFallback_; }

    // Seconds a stock operation's transaction waits for a goods row locked by another
    // workstation before giving up with the database's message.
    int stockLockTimeout() const { return stockLockTimeout_; }
    void setStockLockTimeout(int seconds) { stockLockTimeout_ = seconds; }

    // Runs one statement in a write transaction of its own and commits it.
    void execute(const QString& sql, const Params& params = {});

    // For core/db itself.
    Firebird::IAttachment* attachment() const;
    static Firebird::IMaster* master();
    // Lives as long as the current attachment: what outlives a fill of a grid (a picture read
    // later) checks it before touching the attachment.
    std::weak_ptr<const int> aliveToken() const { return alive_; }

private:
    Firebird::IAttachment* attachment_ = nullptr;
    std::shared_ptr<const int> alive_;
    QString connectionString_;
    bool embeddedFallback_ = false;
    int stockLockTimeout_ = 5;
};
