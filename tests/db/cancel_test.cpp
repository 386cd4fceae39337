// A long statement stopped from another thread, as the clerk's "cancel" does while the window's
// thread waits in the engine.
#include "core/db/query.h"
#include "db_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using CancelTest = DbTest;

// Counts far past what a test may take: only a cancel ends it in time.
const char* const LongStatement =
    "execute block returns (N bigint) as declare i bigint = 0; begin while (i < 2000000000) do "
    "i = i + 1; N = i; suspend; end";

TEST_F(CancelTest, AStatementCancelledFromAnotherThreadFailsAsCancelledAndTheConnectionStays) {
    std::atomic<bool> running{true};
    std::atomic<bool> cancelled{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Until the statement has started and the engine takes the cancel.
        while (running && !cancelled) {
            cancelled = db.cancelOperation();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    try {
        Query q(db, LongStatement);
        q.first();
        ADD_FAILURE() << "the statement ran to its end";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isCancelled()) << e.message().toStdString();
        EXPECT_FALSE(e.isConnectionLost());
    }
    running = false;
    canceller.join();
    EXPECT_TRUE(cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    // The same connection goes on.
    Query after(db, "select count(*) from MAINLIST");
    ASSERT_TRUE(after.first().has_value());
    EXPECT_FALSE(db.isLost());
}

TEST_F(CancelTest, NothingRunningNothingToCancel) {
    EXPECT_FALSE(db.cancelOperation());
    Query q(db, "select 1 from RDB$DATABASE");
    EXPECT_TRUE(q.first().has_value()) << "a cancel with nothing running leaves nothing behind";
    Database unconnected;
    EXPECT_FALSE(unconnected.cancelOperation());
}

} // namespace
