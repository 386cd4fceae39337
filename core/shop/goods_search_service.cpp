/*
 * Runs one workstation's goods search index for an attached database, and at most one background
 * thread that builds the index or catches it up. The caller's thread opens the index and reads
 * small catch-ups itself in ready(); larger work goes to a thread that connects on its own
 * Database with the stored connection string, user and password. The thread writes result_ and
 * failure_ before setting finished_, and join() moves result_ into index_ on the caller's side. A
 * failed build sets buildFailed_, which stops further build attempts until detach or discard
 * clears it.
 */
#include "goods_search_service.h"

#include "core/db/database.h"
#include "core/shop/goods_search_index.h"
#include "core/shop/goods_search_log.h"

#include <QFile>
#include <stdexcept>

GoodsSearchService::GoodsSearchService() = default;

// A std::thread still joinable at destruction terminates the program, and the thread uses this
// object's members, so it is stopped and joined first.
GoodsSearchService::~GoodsSearchService() {
    detach();
}

void GoodsSearchService::attach(Database& db, const QString& indexFile, const QString& user,
                                const QString& password) {
    // The old database's thread must end before file_, user_ and password_, which it reads, are
    // replaced.
    detach();
    db_ = &db;
    file_ = indexFile;
    user_ = user;
    password_ = password;
}

void GoodsSearchService::detach() {
    stopBackground();
    index_.reset();
    db_ = nullptr;
    // Forgets the cached answer so the next database attached is asked afresh.
    usable_.reset();
    buildFailed_ = false;
}

void GoodsSearchService::join() {
    if (thread_.joinable()) {
        // result_ is taken even after a stop: a stopped catch-up leaves its unchanged index there.
        // Only an unstopped build counts as a failure.
        thread_.join();
        // A failed build is not tried again on every search: the next connect tries again.
        if (!stop_.load() && job_.load() == Job::Build)
            buildFailed_ = !failure_.isEmpty();
        index_ = std::move(result_);
    }
    stop_ = false;
    finished_ = false;
}

void GoodsSearchService::discard() {
    stopBackground();
    index_.reset();
    buildFailed_ = false;
    // The SQLite write-ahead and shared-memory files go along with the index file. The thread is
    // stopped first, so none of them is being written.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file_ + suffix);
}

bool GoodsSearchService::usable() {
    if (!db_)
        return false;
    if (!usable_) {
        try {
            // Only an answer is cached; a DbError leaves usable_ empty, so the next call asks
            // again.
            usable_ = HasGoodsSearchLog(*db_);
        } catch (const DbError&) {
            return false;
        }
    }
    return *usable_;
}

void GoodsSearchService::prepare() {
    if (!usable() || thread_.joinable() || index_ || buildFailed_)
        return;
    // A thread started with no index opens the file itself, and builds when that fails or when its
    // catch-up says Rebuild.
    startBackground(nullptr, false);
}

GoodsSearchIndex* GoodsSearchService::ready() {
    if (!usable())
        return nullptr;
    if (thread_.joinable()) {
        if (!finished_.load())
            return nullptr;
        join();
    }
    if (!index_)
        index_ = GoodsSearchIndex::open(file_);
    if (index_) {
        try {
            // Reads up to 300 changes here. For TooMany the index moves into the thread, which
            // catches up with CatchUpLimit, leaving index_ empty meanwhile. Rebuild, Stopped, and
            // a file that cannot be written all drop the index and start a build.
            switch (index_->catchUp(*db_, ChangesReadAtOnce)) {
            case GoodsSearchIndex::CatchUp::Done:
                return index_.get();
            case GoodsSearchIndex::CatchUp::TooMany:
                startBackground(std::move(index_), false);
                return nullptr;
            case GoodsSearchIndex::CatchUp::Rebuild:
            case GoodsSearchIndex::CatchUp::Stopped:
                break;
            }
        } catch (const DbError&) {
            return nullptr; // the search itself then says what the database says
        } catch (const std::runtime_error&) {
            // an index file that cannot be written is built anew
        }
        index_.reset();
    }
    if (!buildFailed_)
        startBackground(nullptr, true);
    return nullptr;
}

void GoodsSearchService::startBackground(std::unique_ptr<GoodsSearchIndex> index, bool rebuild) {
    percent_ = 0;
    finished_ = false;
    stop_ = false;
    failure_.clear();
    result_.reset();
    job_ = rebuild ? Job::Build : Job::CatchUp;
    // Read here because the thread never touches db_, which belongs to the caller's connection.
    const QString connection = db_->connectionString();
    thread_ = std::thread([this, connection, rebuild, given = std::move(index)]() mutable {
        std::unique_ptr<GoodsSearchIndex> index = std::move(given);
        auto progress = [this](qint64 done, qint64 total) {
            // For example, 250 of 1000 rows gives 25; a total of 0 counts as 100.
            percent_ = total > 0 ? int(done * 100 / total) : 100;
        };
        QString failure;
        try {
            Database db;
            db.connect(connection, user_, password_);
            bool build = rebuild;
            if (!build) {
                if (!index)
                    index = GoodsSearchIndex::open(file_);
                try {
                    build = !index || index->catchUp(db, GoodsSearchIndex::CatchUpLimit, progress,
                                                     &stop_) == GoodsSearchIndex::CatchUp::Rebuild;
                } catch (const DbError&) {
                    // A database failure is recorded as the failure rather than triggering a
                    // rebuild, which would need the same database.
                    throw;
                } catch (const std::runtime_error&) {
                    build = true; // an index file that cannot be written is built anew
                }
            }
            if (build && !stop_.load()) {
                index.reset();
                percent_ = 0;
                job_ = Job::Build;
                // build() returns false when stopped, and the index then stays empty.
                if (GoodsSearchIndex::build(db, file_, progress, &stop_))
                    index = GoodsSearchIndex::open(file_);
            }
            db.disconnect();
        } catch (const DbError& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        // These are written before finished_ is set, so a caller that sees finished_ true reads
        // them complete.
        result_ = std::move(index);
        failure_ = failure;
        finished_ = true;
    });
}

void GoodsSearchService::waitForBackground() {
    join();
}

void GoodsSearchService::stopBackground() {
    stop_ = true;
    join();
}

QString GoodsSearchService::lastFailure() const {
    // failure_ is read only when the thread no longer writes it; while it runs, the result is
    // empty.
    return finished_.load() || !thread_.joinable() ? failure_ : QString();
}
