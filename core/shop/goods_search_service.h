#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class Database;
class GoodsSearchIndex;

// The goods search index of this workstation for the connected database: opened and brought up
// to date when a search asks for it. What takes long runs in the background on a connection of
// its own: building the index anew when it is missing or stale, and catching up with many
// changes of other workstations (after a day away, an import). Meanwhile searches go the way
// they went without the index, or wait for it (catchingUp()), and the window stays live.
class GoodsSearchService {
public:
    GoodsSearchService();
    ~GoodsSearchService();
    GoodsSearchService(const GoodsSearchService&) = delete;
    GoodsSearchService& operator=(const GoodsSearchService&) = delete;

    // The database the index is of (after a connect); `indexFile` where it is kept. An index
    // is used only when the database keeps the log of changed goods.
    void attach(Database& db, const QString& indexFile, const QString& user,
                const QString& password);
    // Stops the work in the background and forgets the database (before its connection goes).
    void detach();

    // Throws the index away (the database was replaced); the next search builds it anew.
    void discard();
    // Opens the index and brings it up to date, or builds it, in the background: nothing of it
    // runs in the caller's thread (the start-up's window is live at once).
    void prepare();
    // The index, up to date with the database; nothing while it is built or caught up in the
    // background, or when it cannot be used (then a build is started when that helps). A few
    // changes are read at once; more start the catch-up in the background.
    GoodsSearchIndex* ready();
    // Waits for the work in the background (a build or a catch-up) to end.
    void waitForBackground();
    // Stops the work in the background and waits for it; the next search starts it again.
    void stopBackground();

    // Building the index in the background.
    bool building() const { return working() && job_ == Job::Build; }
    // Catching up with many changes in the background: a search is better off waiting for it
    // than reading every goods row.
    bool catchingUp() const { return working() && job_ == Job::CatchUp; }
    // Percent of the work in the background done.
    int percent() const { return percent_.load(); }
    // The message of the last build that failed (empty when none did).
    QString lastFailure() const;

    // Most changed goods read in the caller's thread; more are read in the background.
    static constexpr int ChangesReadAtOnce = 300;

private:
    enum class Job { Build, CatchUp };
    bool working() const { return thread_.joinable() && !finished_.load(); }
    bool usable();
    // Catches `index` up (opened from the file when none is given), or builds the index anew
    // when asked to or when the catch-up finds that it must, on a connection of its own.
    void startBackground(std::unique_ptr<GoodsSearchIndex> index, bool rebuild);
    void join();

    Database* db_ = nullptr;
    QString file_;
    QString user_;
    QString password_;
    std::optional<bool> usable_; // whether the database keeps the log, once asked
    bool buildFailed_ = false;
    std::unique_ptr<GoodsSearchIndex> index_;
    std::thread thread_;
    std::atomic<Job> job_{Job::Build};
    std::atomic_bool stop_{false};
    std::atomic_bool finished_{false};
    std::atomic_int percent_{0};
    // Written by the thread before `finished_`: what failed, and the index it leaves (nothing
    // when it must be built anew), taken over by join().
    QString failure_;
    std::unique_ptr<GoodsSearchIndex> result_;
};
