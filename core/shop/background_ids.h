#pragma once

#include "core/db/database.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A statement whose first column is a goods ID, run on a connection of its own in a thread of
// its own, so that the window waiting for it stays alive and the clerk can stop it: the
// engine is asked to cancel the statement (fb_cancel_operation), which then ends at once.
class BackgroundIds {
public:
    BackgroundIds(const QString& connectionString, const QString& user, const QString& password,
                  const QString& sql, const Params& params);
    // Cancels the statement if it still runs, and waits for its thread.
    ~BackgroundIds();
    BackgroundIds(const BackgroundIds&) = delete;
    BackgroundIds& operator=(const BackgroundIds&) = delete;

    bool finished() const { return finished_.load(); }
    // Asks the statement to stop; may be called again and again until finished().
    void cancel();

    // Once finished: the IDs in the statement's order, or what failed (a cancelled statement
    // fails with DbError::isCancelled()).
    std::shared_ptr<const std::vector<qint64>> ids() const { return ids_; }
    const std::optional<DbError>& failure() const { return failure_; }

private:
    void run(const QString& connectionString, const QString& user, const QString& password,
             const QString& sql, const Params& params);

    std::mutex mutex_; // held while the connection is made or let go, and while cancelling
    Database* db_ = nullptr;
    std::atomic_bool stop_{false};
    std::atomic_bool finished_{false};
    std::shared_ptr<const std::vector<qint64>> ids_;
    std::optional<DbError> failure_;
    std::thread thread_;
};
