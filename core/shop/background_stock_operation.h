#pragma once

#include "core/db/database.h"

#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// A stock operation (a plain function over a Database, such as PostSale) run on a connection of
// its own in a thread of its own, so that the window waiting for it stays alive and the clerk can
// stop it: the engine is asked to cancel the running statement, the operation's transaction rolls
// back and nothing of it is stored. The window that waits is WaitStockOperation
// (core/windows/stock_operation_wait.h).
class BackgroundStockOperation {
public:
    // `stockLockTimeout`: the seconds the operation waits for a row another workstation holds,
    // as the window's own connection would.
    BackgroundStockOperation(const QString& connectionString, const QString& user,
                             const QString& password, int stockLockTimeout,
                             std::function<void(Database&)> operation);
    // Cancels the operation if it still runs, and waits for its thread.
    ~BackgroundStockOperation();
    BackgroundStockOperation(const BackgroundStockOperation&) = delete;
    BackgroundStockOperation& operator=(const BackgroundStockOperation&) = delete;

    bool finished() const { return finished_.load(); }
    // Asks the running statement to stop; may be called again and again until finished(). Never
    // waits: while the connection is still being made, the operation is only told not to start.
    void cancel();

    // Once finished: the operation stored nothing because it was cancelled.
    bool cancelled() const { return cancelled_; }
    // Once finished: throws what the operation (or the connection) threw, if anything.
    void rethrow() const;

private:
    void run(const QString& connectionString, const QString& user, const QString& password,
             int stockLockTimeout);

    std::function<void(Database&)> operation_;
    std::mutex mutex_; // held while db_ is set or cleared, and while cancelling
    Database* db_ = nullptr;
    std::atomic_bool stop_{false};
    std::atomic_bool finished_{false};
    bool cancelled_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};
