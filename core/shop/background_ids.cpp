#include "background_ids.h"

#include "core/db/query.h"

#include <chrono>
#include <mutex>

// What the thread and its owner share; the thread keeps it alive after the owner gave it up.
struct BackgroundIds::State {
    mutable std::mutex mutex;
    Database* db = nullptr; // while the thread has an attachment to cancel on
    bool stop = false;
    bool done = false;
    std::shared_ptr<const std::vector<qint64>> ids;
    std::optional<DbError> failure;
};

namespace {

using namespace std::chrono_literals;

// The connect timeout of a Database, with a margin: the longest a given-up thread may still
// be inside the engine, unless a server froze in the middle of a statement.
constexpr auto StragglerPatience = 30s;

// Threads given up on. The process waits for them at its end (once the engine lets go of them,
// which the connect timeout bounds), so that none is still inside the client library as it is
// unloaded. Made on first use, after the library's own objects, so it is destroyed before them.
class Stragglers {
public:
    static Stragglers& instance() {
        static Stragglers stragglers;
        return stragglers;
    }
    void adopt(std::thread thread, std::shared_ptr<BackgroundIds::State> state) {
        const std::lock_guard<std::mutex> lock(mutex_);
        reap();
        threads_.push_back({std::move(thread), std::move(state)});
    }
    ~Stragglers() {
        const auto deadline = std::chrono::steady_clock::now() + StragglerPatience;
        const std::lock_guard<std::mutex> lock(mutex_);
        while (reap() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        for (Entry& e : threads_)
            e.thread.detach(); // a server frozen mid-statement: the process ends without it
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<BackgroundIds::State> state;
    };
    // Joins the threads that are done (their last step was marking it); how many are not.
    int reap() {
        std::erase_if(threads_, [](Entry& e) {
            bool done = false;
            {
                const std::lock_guard<std::mutex> lock(e.state->mutex);
                done = e.state->done;
            }
            if (done)
                e.thread.join();
            return done;
        });
        return int(threads_.size());
    }
    std::mutex mutex_;
    std::vector<Entry> threads_;
};

void Run(const std::shared_ptr<BackgroundIds::State>& state, const QString& connectionString,
         const QString& user, const QString& password, const QString& sql, const Params& params) {
    auto stopped = [&state] {
        std::lock_guard<std::mutex> lock(state->mutex);
        return state->stop;
    };
    Database db;
    std::shared_ptr<std::vector<qint64>> ids;
    std::optional<DbError> failure;
    try {
        // Not under the lock: an attach may wait for a server up to the connect timeout, and
        // a cancel must never wait for it.
        db.connect(connectionString, user, password);
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->db = &db;
        }
        if (!stopped()) {
            ids = std::make_shared<std::vector<qint64>>();
            Query q(db, sql);
            q.setParams(params);
            for (q.open(); !stopped() && q.next();)
                ids->push_back(q.row()[0].toText().toLongLong());
        }
    } catch (const DbError& e) {
        failure = e;
    }
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->db = nullptr;
    }
    try {
        db.disconnect();
    } catch (const DbError&) {
    }
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->stop)
            state->failure = DbError(QStringLiteral("Поиск прерван"));
        else if (failure)
            state->failure = std::move(failure);
        else
            state->ids = std::move(ids);
        state->done = true;
    }
}

} // namespace

BackgroundIds::BackgroundIds(const QString& connectionString, const QString& user,
                             const QString& password, const QString& sql, const Params& params)
    : state_(std::make_shared<State>()) {
    // Made before any thread can be given up on, so that it outlives them all.
    Stragglers::instance();
    thread_ = std::thread([state = state_, connectionString, user, password, sql, params] {
        Run(state, connectionString, user, password, sql, params);
    });
}

BackgroundIds::~BackgroundIds() {
    // A statement the engine has cancelled ends at once; a cancel that came before the statement
    // started is asked again.
    const auto deadline = std::chrono::steady_clock::now() + 200ms;
    while (true) {
        cancel();
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            if (state_->done)
                break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            Stragglers::instance().adopt(std::move(thread_), state_);
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    thread_.join();
}

bool BackgroundIds::finished() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->done || state_->stop;
}

void BackgroundIds::cancel() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stop = true;
    // Quick whatever the thread does: Database::cancelOperation never waits for an attach.
    if (state_->db)
        state_->db->cancelOperation();
}

std::shared_ptr<const std::vector<qint64>> BackgroundIds::ids() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->done && !state_->stop ? state_->ids : nullptr;
}

std::optional<DbError> BackgroundIds::failure() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->stop)
        return DbError(QStringLiteral("Поиск прерван"));
    return state_->failure;
}
