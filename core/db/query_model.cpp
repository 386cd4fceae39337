#include "query_model.h"

#include <QMetaObject>
#include <QtDebug>
#include <exception>

namespace {

QueryModel::FetchFailureHandler& DefaultFetchFailureHandler() {
    static QueryModel::FetchFailureHandler handler;
    return handler;
}

} // namespace

void QueryModel::setDefaultFetchFailureHandler(FetchFailureHandler handler) {
    DefaultFetchFailureHandler() = std::move(handler);
}

QueryModel::QueryModel(Database& db, QObject* parent) : QAbstractTableModel(parent), query_(db) {}

QueryModel::~QueryModel() = default;

void QueryModel::setSql(const QString& sql) {
    query_.setSql(sql);
}

const QString& QueryModel::sql() const {
    return query_.sql();
}

void QueryModel::setParam(const QString& name, const Value& value) {
    query_.setParam(name, value);
}

void QueryModel::clearParams() {
    query_.clearParams();
}

void QueryModel::open() {
    beginResetModel();
    query_.close();
    rows_.clear();
    atEnd_ = true;
    try {
        if (onOpen_)
            onOpen_();
        query_.open();
        columns_ = query_.columns();
        atEnd_ = false;
    } catch (...) {
        columns_ = query_.columns();
        endReset();
        throw;
    }
    hookByColumn_.assign(size_t(columns_ ? columns_->count() : 0), DisplayHook());
    for (const auto& [name, hook] : hooks_) {
        const int i = columnIndex(name);
        if (i >= 0)
            hookByColumn_[size_t(i)] = hook;
    }
    endReset();
    fetchBatch();
}

void QueryModel::close() {
    beginResetModel();
    query_.close();
    rows_.clear();
    columns_.reset();
    atEnd_ = true;
    endReset();
}

// Views and testers that react to a reset or an insertion by asking for more rows at once are
// answered later (the first batch follows the reset; the view asks again as it scrolls):
// inserting rows inside the notification of another change would nest one in the other.
void QueryModel::endReset() {
    notifying_ = true;
    endResetModel();
    notifying_ = false;
}

bool QueryModel::isOpen() const {
    return columns_ != nullptr && (query_.isOpen() || atEnd_);
}

void QueryModel::fetchAll() {
    while (canFetchMore())
        fetchBatch();
}

void QueryModel::setDisplayHook(const QString& column, DisplayHook hook) {
    hooks_[column.toUpper()] = hook;
    const int i = columnIndex(column);
    if (i >= 0 && size_t(i) < hookByColumn_.size())
        hookByColumn_[size_t(i)] = std::move(hook);
}

void QueryModel::setHeaderTitle(const QString& column, const QString& title) {
    titles_[column.toUpper()] = title;
    const int i = columnIndex(column);
    if (i >= 0)
        emit headerDataChanged(Qt::Horizontal, i, i);
}

int QueryModel::columnIndex(const QString& name) const {
    return columns_ ? columns_->indexOf(name) : -1;
}

QString QueryModel::columnName(int column) const {
    return columns_ && column >= 0 && column < columns_->count() ? columns_->names()[column]
                                                                 : QString();
}

int QueryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int QueryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !columns_ ? 0 : columns_->count();
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Row& row = rows_[size_t(index.row())];
    const Value& value = row[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        const DisplayHook& hook = hookByColumn_[size_t(index.column())];
        return hook ? hook(row, value) : value.toText();
    }
    case Qt::EditRole:
    case Qt::UserRole:
        return value.type() == Value::Type::Blob ? QVariant() : QVariant(value.toText());
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString name = columnName(section);
    auto it = titles_.find(name.toUpper());
    return it != titles_.end() ? it->second : name;
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !atEnd_;
}

void QueryModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || atEnd_ || notifying_)
        return;
    try {
        fetchBatch();
    } catch (const DbError& e) {
        reportFetchFailure(e);
    } catch (const std::exception& e) {
        reportFetchFailure(DbError(QString::fromUtf8(e.what())));
    }
}

void QueryModel::fetchBatch() {
    if (atEnd_ || notifying_)
        return;
    std::vector<Row> batch;
    batch.reserve(size_t(batchSize_));
    std::exception_ptr failure;
    while (int(batch.size()) < batchSize_) {
        try {
            if (!query_.next()) {
                atEnd_ = true;
                query_.close();
                break;
            }
        } catch (...) {
            failure = std::current_exception();
            atEnd_ = true;
            query_.close();
            break;
        }
        batch.push_back(query_.takeRow());
    }
    if (!batch.empty()) {
        const int first = rowCount();
        notifying_ = true;
        beginInsertRows({}, first, first + int(batch.size()) - 1);
        for (Row& r : batch)
            rows_.push_back(std::move(r));
        endInsertRows();
        notifying_ = false;
    }
    if (failure)
        std::rethrow_exception(failure);
}

void QueryModel::reportFetchFailure(const DbError& error) {
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            emit fetchFailed(error.message());
            const FetchFailureHandler& handler =
                fetchFailureHandler_ ? fetchFailureHandler_ : DefaultFetchFailureHandler();
            if (handler)
                handler(error);
            else
                qWarning().noquote() << "QueryModel: a batch of rows failed:" << error.message();
        },
        Qt::QueuedConnection);
}
