/*
 * Runs the operation on its own Database in a thread that the constructor starts. Cancellation is
 * coordinated through stop_, through db_ guarded by mutex_, and through finished_. run publishes
 * db_ only if no stop has been asked for yet, then records either cancellation or the exception
 * thrown. It clears db_ and disconnects, and sets finished_ last, so once finished() is true,
 * cancelled_ and failure_ are final.
 */
#include "core/shop/background_stock_operation.h"

#include "core/shop/stock_movement.h"

BackgroundStockOperation::BackgroundStockOperation(const QString& connectionString,
                                                   const QString& user, const QString& password,
                                                   int stockLockTimeout,
                                                   std::function<void(Database&)> operation)
    : operation_(std::move(operation)),
      thread_([=, this] { run(connectionString, user, password, stockLockTimeout); }) {}

BackgroundStockOperation::~BackgroundStockOperation() {
    // Waits with no deadline, asking for a cancel again every 10 ms until run sets finished_.
    while (!finished_.load()) {
        cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    thread_.join();
}

void BackgroundStockOperation::cancel() {
    // stop_ is set before taking the lock, and run checks it under that same lock before
    // publishing db_. So either this call sees db_ and cancels the statement, or run sees stop_
    // and never starts the operation.
    stop_ = true;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (db_)
        db_->cancelOperation();
}

void BackgroundStockOperation::rethrow() const {
    if (failure_)
        std::rethrow_exception(failure_);
}

void BackgroundStockOperation::run(const QString& connectionString, const QString& user,
                                   const QString& password, int stockLockTimeout) {
    Database db;
    db.setStockLockTimeout(stockLockTimeout);
    try {
        // Made without the mutex: a cancel meanwhile must not wait for a server that does not
        // answer.
        db.connect(connectionString, user, password);
        bool start = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!stop_.load()) {
                db_ = &db;
                start = true;
            }
        }
        if (start)
            operation_(db);
        else
            cancelled_ = true;
    } catch (const StockMovementCancelled&) {
        cancelled_ = true;
    } catch (...) {
        failure_ = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        db_ = nullptr;
    }
    try {
        db.disconnect();
    } catch (const DbError&) {
    }
    // Set only after disconnecting, so the destructor's join and readers of the result never race
    // with run.
    finished_ = true;
}
