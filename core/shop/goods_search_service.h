#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class Database;
class GoodsSearchIndex;

// The goods search index of this workstation for the connected database: opened and brought up
// to date when a search asks for it, and built anew in the background (on a connection of its
// own) when it is missing or stale, while searches go the way they went without it.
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
    // Stops a build and forgets the database (before its connection goes).
    void detach();

    // Throws the index away (the database was replaced); the next search builds it anew.
    void discard();
    // Opens, or starts building, the index without waiting for it.
    void prepare();
    // The index, up to date with the database; nothing while it is being built or when it
    // cannot be used (then a build is started when that helps).
    GoodsSearchIndex* ready();
    // Waits for a build under way to end.
    void waitForBuild();
    // Stops a build under way and waits for it; the next search starts it again.
    void stopBuild();

    bool building() const { return thread_.joinable() && !finished_.load(); }
    // Percent of the goods a build under way has indexed.
    int buildPercent() const { return percent_.load(); }
    // The message of the last build that failed (empty when none did).
    QString lastFailure() const;

private:
    void startBuild();
    void join();

    Database* db_ = nullptr;
    QString file_;
    QString user_;
    QString password_;
    std::optional<bool> usable_; // whether the database keeps the log, once asked
    bool buildFailed_ = false;
    std::unique_ptr<GoodsSearchIndex> index_;
    std::thread thread_;
    std::atomic_bool stop_{false};
    std::atomic_bool finished_{false};
    std::atomic_int percent_{0};
    QString failure_; // written by the build thread before `finished_`
};
