// The clerk's cancel comes from another thread than the one the connection works in: it must
// neither wait for that thread's attach nor touch an attachment that thread lets go.
#include "core/db/query.h"
#include "db_fixture.h"
#include "loopback_proxy.h"
#include "loopback_server.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A workstation reaching the server through a relay that can break and hang.
class CancelOverServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        target = QString("127.0.0.1/%1:%2").arg(proxy.port()).arg(CopyTemplateDatabase(dir.path()));
        db.setConnectTimeout(10);
        db.connect(target);
    }

    QTemporaryDir dir;
    LoopbackProxy proxy{ServerPort()};
    QString target;
    Database db;
};

TEST_F(CancelOverServer, ACancelDuringAReconnectReturnsAtOnce) {
    Query q(db, "select count(*) from MAINLIST");
    ASSERT_TRUE(q.first());
    // The server stops, and the one that comes back hangs.
    proxy.freeze();
    proxy.cut();
    try {
        q.first();
        FAIL() << "ran over a broken connection";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.message().toStdString();
    }
    ASSERT_TRUE(db.isLost());

    // The next command attaches again and waits for the server; the clerk cancels meanwhile.
    std::atomic<bool> attaching{true};
    std::atomic<long long> longestCancelUs{0};
    std::atomic<int> cancels{0};
    std::thread clerk([&] {
        while (attaching) {
            const auto start = std::chrono::steady_clock::now();
            db.cancelOperation();
            const long long us = std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count();
            longestCancelUs = std::max(longestCancelUs.load(), us);
            ++cancels;
            std::this_thread::sleep_for(2ms);
        }
    });
    std::thread server([&] {
        for (int i = 0; i < 1000 && proxy.accepted() < 2; ++i)
            std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(300ms);
        proxy.thaw();
    });
    const auto row = q.first();
    attaching = false;
    clerk.join();
    server.join();
    ASSERT_TRUE(row);
    EXPECT_FALSE(db.isLost());
    EXPECT_GE(cancels.load(), 20) << "the clerk cancelled while the attach waited";
    EXPECT_LT(longestCancelUs.load(), 200000) << "a cancel waited for the attach";
}

// Counts for a fraction of a second on the server, so that a round ends even when neither the
// cancel nor the broken cable reaches it: with a cancel every millisecond the server was seen to
// run a statement to its end now and then.
const char* const SecondStatement =
    "execute block returns (N bigint) as declare i bigint = 0; begin while (i < 5000000) do "
    "i = i + 1; N = i; suspend; end";

// The connection breaks under running statements again and again while the clerk cancels: each
// statement ends, cancelled, lost or done, the lost attachment is let go under the clerk's
// cancels, and the next statement attaches again.
TEST_F(CancelOverServer, CancelsWhileLostAttachmentsAreLetGo) {
    std::atomic<bool> running{true};
    std::thread clerk([&] {
        while (running) {
            db.cancelOperation();
            std::this_thread::sleep_for(1ms);
        }
    });
    std::mt19937 random(22);
    int lost = 0;
    for (int round = 0; round < 20; ++round) {
        std::thread cable([&, wait = std::chrono::milliseconds(random() % 15)] {
            std::this_thread::sleep_for(wait);
            proxy.cut();
        });
        try {
            Query q(db, SecondStatement);
            q.first();
        } catch (const DbError& e) {
            // A cable cut while attaching again is refused as the network's failure.
            EXPECT_TRUE(e.isCancelled() || e.isNetworkFailure()) << e.message().toStdString();
            lost += e.isConnectionLost() ? 1 : 0;
        }
        cable.join();
    }
    running = false;
    clerk.join();
    EXPECT_GT(lost, 0);
    Query after(db, "select count(*) from MAINLIST");
    EXPECT_TRUE(after.first());
}

} // namespace
