#pragma once

#include "core/db/database.h"

#include <QString>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// A statement whose first column is a goods ID, run on a connection of its own in a thread of
// its own, so that the window waiting for it stays alive and the clerk can stop it: the
// engine is asked to cancel the statement (fb_cancel_operation), which then ends at once.
//
// The window never waits for the thread after a cancel: a thread the engine holds (an attach
// to a server that does not answer, a frozen server) is given up on. It ends by itself when
// the engine lets it go, with nothing of it used, and the program waits for it only at its
// very end.
class BackgroundIds {
public:
    BackgroundIds(const QString& connectionString, const QString& user, const QString& password,
                  const QString& sql, const Params& params);
    // Cancels the statement if it still runs; waits a moment for the thread, then gives it up.
    ~BackgroundIds();
    BackgroundIds(const BackgroundIds&) = delete;
    BackgroundIds& operator=(const BackgroundIds&) = delete;

    // The statement ended, or was cancelled.
    bool finished() const;
    // Asks the statement to stop; never waits for the engine. May be called again and again.
    void cancel();

    // Once finished: the IDs in the statement's order, or what failed (a cancelled statement
    // fails as "Поиск прерван", or with DbError::isCancelled() from the engine).
    std::shared_ptr<const std::vector<qint64>> ids() const;
    std::optional<DbError> failure() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread thread_;
};
