#include "background_ids.h"

#include "core/db/query.h"

BackgroundIds::BackgroundIds(const QString& connectionString, const QString& user,
                             const QString& password, const QString& sql, const Params& params)
    : thread_([=, this] { run(connectionString, user, password, sql, params); }) {}

BackgroundIds::~BackgroundIds() {
    while (!finished_.load()) {
        cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    thread_.join();
}

void BackgroundIds::cancel() {
    stop_ = true;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (db_)
        db_->cancelOperation();
}

void BackgroundIds::run(const QString& connectionString, const QString& user,
                        const QString& password, const QString& sql, const Params& params) {
    Database db;
    try {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            db.connect(connectionString, user, password);
            db_ = &db;
        }
        auto ids = std::make_shared<std::vector<qint64>>();
        {
            Query q(db, sql);
            q.setParams(params);
            for (q.open(); !stop_.load() && q.next();)
                ids->push_back(q.row()[0].toText().toLongLong());
        }
        if (stop_.load())
            failure_ = DbError(QStringLiteral("Поиск прерван"));
        else
            ids_ = std::move(ids);
    } catch (const DbError& e) {
        failure_ = e;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        db_ = nullptr;
        try {
            db.disconnect();
        } catch (const DbError&) {
        }
    }
    finished_ = true;
}
