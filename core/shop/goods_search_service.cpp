#include "goods_search_service.h"

#include "core/db/database.h"
#include "core/shop/goods_search_index.h"
#include "core/shop/goods_search_log.h"

#include <QFile>
#include <stdexcept>

GoodsSearchService::GoodsSearchService() = default;

GoodsSearchService::~GoodsSearchService() {
    detach();
}

void GoodsSearchService::attach(Database& db, const QString& indexFile, const QString& user,
                                const QString& password) {
    detach();
    db_ = &db;
    file_ = indexFile;
    user_ = user;
    password_ = password;
}

void GoodsSearchService::detach() {
    stopBuild();
    index_.reset();
    db_ = nullptr;
    usable_.reset();
    buildFailed_ = false;
}

void GoodsSearchService::join() {
    if (thread_.joinable()) {
        thread_.join();
        // A failed build is not tried again on every search: the next connect tries again.
        if (!stop_.load())
            buildFailed_ = !failure_.isEmpty();
    }
    stop_ = false;
    finished_ = false;
}

void GoodsSearchService::discard() {
    stopBuild();
    index_.reset();
    buildFailed_ = false;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file_ + suffix);
}

void GoodsSearchService::prepare() {
    if (!index_ && !thread_.joinable())
        ready();
}

GoodsSearchIndex* GoodsSearchService::ready() {
    if (!db_)
        return nullptr;
    if (!usable_) {
        try {
            usable_ = HasGoodsSearchLog(*db_);
        } catch (const DbError&) {
            return nullptr;
        }
    }
    if (!*usable_)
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
            if (index_->catchUp(*db_))
                return index_.get();
        } catch (const DbError&) {
            return nullptr; // the search itself then says what the database says
        } catch (const std::runtime_error&) {
            // an index file that cannot be written is built anew
        }
        index_.reset();
    }
    if (!buildFailed_)
        startBuild();
    return nullptr;
}

void GoodsSearchService::startBuild() {
    percent_ = 0;
    finished_ = false;
    stop_ = false;
    failure_.clear();
    const QString connection = db_->connectionString();
    thread_ = std::thread([this, connection] {
        QString failure;
        try {
            Database db;
            db.connect(connection, user_, password_);
            GoodsSearchIndex::build(
                db, file_,
                [this](qint64 done, qint64 total) {
                    percent_ = total > 0 ? int(done * 100 / total) : 100;
                },
                &stop_);
            db.disconnect();
        } catch (const DbError& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        failure_ = failure;
        finished_ = true;
    });
}

void GoodsSearchService::waitForBuild() {
    join();
}

void GoodsSearchService::stopBuild() {
    stop_ = true;
    join();
}

QString GoodsSearchService::lastFailure() const {
    return finished_.load() || !thread_.joinable() ? failure_ : QString();
}
