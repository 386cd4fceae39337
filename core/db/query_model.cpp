/*
 * Backs a Qt table view with rows read in batches from a Query, either straight from its cursor
 * or, when an ID list is set, by running the statement once per chunk of IDs put in place of
 * IdListMarker. open() resets the model, checks the list against the marker, opens the first
 * cursor or chunk and fetches one batch. fetchMore() and fetchAll() then call fetchBatch(), which
 * picks readRows() or readIdChunks() by whether fillIds_ is set. atEnd_ and notifying_ gate every
 * fetch: the first stops it after the end or a failure, the second keeps inserts from nesting
 * inside another notification.
 */
#include "query_model.h"

#include <QMetaObject>
#include <QtDebug>
#include <algorithm>
#include <exception>
#include <limits>
#include <unordered_map>

namespace {

// A function-local static, so one default handler is shared by every model in the process.
QueryModel::FetchFailureHandler& DefaultFetchFailureHandler() {
    static QueryModel::FetchFailureHandler handler;
    return handler;
}

} // namespace

const QString QueryModel::IdListMarker = QStringLiteral("/*ID_LIST*/");

void QueryModel::setDefaultFetchFailureHandler(FetchFailureHandler handler) {
    DefaultFetchFailureHandler() = std::move(handler);
}

QueryModel::QueryModel(Database& db, QObject* parent) : QAbstractTableModel(parent), query_(db) {}

QueryModel::~QueryModel() = default;

// A list left from the statement before would silently pick the rows of the new one, so a new
// statement forgets it; a fill of the old list ends here as an ordinary fill's cursor does.
void QueryModel::setSql(const QString& sql) {
    sql_ = sql;
    idList_.reset();
    growIdList_ = nullptr;
    fillIds_.reset();
    chunk_.clear();
    // The query keeps the statement with the marker in it; open() and openNextIdChunk() give it a
    // substituted copy, which is why open() compares query_.sql() with sql_ before a plain open.
    query_.setSql(sql);
}

const QString& QueryModel::sql() const {
    return sql_;
}

void QueryModel::setIdList(std::shared_ptr<const std::vector<qint64>> ids) {
    idList_ = std::move(ids);
    // Growth belongs to the list it came with, so a new list drops it and setIdListGrowth() must
    // follow setIdList().
    growIdList_ = nullptr;
}

void QueryModel::setIdListGrowth(std::function<bool()> more) {
    growIdList_ = std::move(more);
}

const std::shared_ptr<const std::vector<qint64>>& QueryModel::idList() {
    // Growing toward SIZE_MAX keeps asking until the growth callback returns false, so the caller
    // gets the complete list.
    if (idList_)
        growIdList(std::numeric_limits<size_t>::max());
    return idList_;
}

void QueryModel::growIdList(size_t size) {
    // One call may add any number of IDs; the loop stops once size is reached, and a callback that
    // reports no more is dropped so later calls skip it.
    while (growIdList_ && idList_ && idList_->size() < size)
        if (!growIdList_())
            growIdList_ = nullptr;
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
    // atEnd_ stays true until a cursor or chunk is open, so a throw below leaves canFetchMore()
    // false.
    atEnd_ = true;
    fillIds_.reset();
    chunk_.clear();
    try {
        if (onOpen_)
            onOpen_();
        const bool marked = sql_.contains(IdListMarker);
        if (idList_ && !marked)
            throw DbError(
                QStringLiteral("Для списка кодов в операторе нет места %1.").arg(IdListMarker));
        if (!idList_ && marked)
            throw DbError(
                QStringLiteral("Оператор ждёт список кодов на месте %1, а список не задан.")
                    .arg(IdListMarker));
        // A growing list that is still empty gets one chance to produce its first ID before it is
        // taken as empty.
        if (idList_)
            growIdList(1);
        if (!idList_) {
            // An earlier chunked fill left substituted text in the query, so the plain statement
            // is restored.
            if (query_.sql() != sql_)
                query_.setSql(sql_);
            query_.open();
            columns_ = query_.columns();
            atEnd_ = false;
        } else if (idList_->empty()) {
            // The grid still lays out its columns: the statement runs once and matches nothing.
            query_.setSql(QString(sql_).replace(IdListMarker, QStringLiteral("null")));
            query_.open();
            query_.close();
            columns_ = query_.columns();
        } else {
            // A set fillIds_ is what sends fetchBatch() to readIdChunks(); the fill starts at the
            // list's first ID.
            fillIds_ = idList_;
            fillNext_ = 0;
            openNextIdChunk();
            columns_ = query_.columns();
            atEnd_ = false;
        }
    } catch (...) {
        // The reset begun above must end before the exception leaves, so the view sees a model
        // with no rows.
        columns_ = query_.columns();
        query_.close();
        fillIds_.reset();
        atEnd_ = true;
        endReset();
        throw;
    }
    // Hooks are kept by upper-cased name and resolved to positions once per open, so data() reads
    // a vector per cell instead of searching a map.
    hookByColumn_.assign(size_t(columns_ ? columns_->count() : 0), DisplayHook());
    for (const auto& [name, hook] : hooks_) {
        const int i = columnIndex(name);
        if (i >= 0)
            hookByColumn_[size_t(i)] = hook;
    }
    endReset();
    // The first batch comes after the reset ends, because fetchBatch() returns at once while
    // notifying_ is set; a failure here reaches open()'s caller.
    fetchBatch();
}

void QueryModel::close() {
    beginResetModel();
    query_.close();
    rows_.clear();
    columns_.reset();
    fillIds_.reset();
    chunk_.clear();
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
    // Between the batches of a list no cursor is open: each chunk is read whole.
    return columns_ != nullptr && (query_.isOpen() || atEnd_ || fillIds_ != nullptr);
}

void QueryModel::fetchAll() {
    while (canFetchMore())
        fetchBatch();
}

void QueryModel::setDisplayHook(const QString& column, DisplayHook hook) {
    // Stored by name so the next open() applies it again, and installed at once when the current
    // result has the column.
    hooks_[column.toUpper()] = hook;
    const int i = columnIndex(column);
    if (i >= 0 && size_t(i) < hookByColumn_.size())
        hookByColumn_[size_t(i)] = std::move(hook);
}

void QueryModel::setHeaderTitle(const QString& column, const QString& title) {
    titles_[column.toUpper()] = title;
    const int i = columnIndex(column);
    // Titles are read only through headerData(), so the view is told to repaint just that section.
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
    // Rows not yet fetched and columns outside the current result give an empty value instead of
    // an out-of-range access.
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
    // Exceptions stop here because views call this; the rows inserted before the failure stay, and
    // the reader has already set atEnd_, so no further batch is tried.
    try {
        fetchBatch();
    } catch (const DbError& e) {
        reportFetchFailure(e);
    } catch (const std::exception& e) {
        // Other standard exceptions are wrapped in a DbError built from what(), so handlers see
        // one type.
        reportFetchFailure(DbError(QString::fromUtf8(e.what())));
    }
}

void QueryModel::fetchBatch() {
    if (atEnd_ || notifying_)
        return;
    std::exception_ptr failure;
    // The readers hand back a failure instead of throwing, so the rows read before it are inserted
    // first and the failure is rethrown afterwards.
    std::vector<Row> batch = fillIds_ ? readIdChunks(failure) : readRows(failure);
    if (!batch.empty()) {
        const int first = rowCount();
        // With 256 rows fetched and a batch of 10, rows 256 to 265 are announced; notifying_ keeps
        // a view reacting to the insert from starting another batch inside it.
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

std::vector<Row> QueryModel::readRows(std::exception_ptr& failure) {
    std::vector<Row> batch;
    batch.reserve(size_t(batchSize_));
    while (int(batch.size()) < batchSize_) {
        try {
            // End of data and failure both set atEnd_ and close the cursor, so canFetchMore()
            // turns false either way.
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
    return batch;
}

// Reads whole chunks until one gives rows or the list ends. The engine returns a chunk's rows in
// its own order; they are put in the order of the list here.
std::vector<Row> QueryModel::readIdChunks(std::exception_ptr& failure) {
    std::vector<std::pair<size_t, Row>> placed;
    try {
        // Chunks that match no rows are passed over, so one batch may read several chunks; the
        // loop breaks only when the list is used up.
        while (placed.empty()) {
            if (!query_.isOpen()) {
                // A growing list is asked for one ID past fillNext_, so the check below sees new
                // IDs instead of ending early.
                growIdList(fillNext_ + 1);
                if (fillNext_ >= fillIds_->size())
                    break;
                openNextIdChunk();
            }
            // Each chunk is a separate open, so its result is searched for the ID column again.
            const int idColumn = query_.columns() ? query_.columns()->indexOf("ID") : -1;
            if (idColumn < 0)
                throw DbError(QStringLiteral("Оператор списка кодов не выбирает поле ID."));
            // Each ID maps to its place in the chunk: chunk {42, 7, 19} gives 42→0, 7→1, 19→2, so
            // rows arriving as 19, 42 are sorted back to 42, 19.
            std::unordered_map<qint64, size_t> place;
            place.reserve(chunk_.size());
            for (size_t i = 0; i < chunk_.size(); ++i)
                place.emplace(chunk_[i], i);
            while (query_.next()) {
                Row row = query_.takeRow();
                const Value& id = row[idColumn];
                // Rows with a null ID or an ID outside the chunk are skipped; emplace keeps the
                // first place of a repeated ID.
                if (id.isNull())
                    continue;
                const auto it = place.find(id.toInt());
                if (it != place.end())
                    placed.emplace_back(it->second, std::move(row));
            }
            // The chunk is read whole before returning, so no cursor stays open between batches.
            query_.close();
        }
    } catch (...) {
        // Every row of the failed chunk is dropped, including any already placed, and reading
        // stops.
        failure = std::current_exception();
        placed.clear();
        query_.close();
        atEnd_ = true;
    }
    // Growing once more lets the end check below see IDs added after the last chunk, so atEnd_ is
    // not set while more may come.
    if (!query_.isOpen())
        growIdList(fillNext_ + 1);
    if (fillNext_ >= fillIds_->size() && !query_.isOpen())
        atEnd_ = true;
    // A stable sort by chunk place puts the rows back in list order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Row> rows;
    rows.reserve(placed.size());
    for (auto& p : placed)
        rows.push_back(std::move(p.second));
    return rows;
}

void QueryModel::openNextIdChunk() {
    // With batchSize_ 256 and 600 IDs, chunks cover 0–255, 256–511 and 512–599.
    const size_t size = size_t(std::clamp(batchSize_, 1, MaxIdChunk));
    // The list grows first, so a full chunk can be taken when the growth source has more.
    growIdList(fillNext_ + size);
    const size_t end = std::min(fillIds_->size(), fillNext_ + size);
    chunk_.assign(fillIds_->begin() + std::ptrdiff_t(fillNext_),
                  fillIds_->begin() + std::ptrdiff_t(end));
    fillNext_ = end;
    QString list;
    list.reserve(qsizetype(chunk_.size()) * 8);
    // IDs are written as decimals joined by commas ({5, 12} gives 5,12) into a copy of sql_, which
    // keeps its marker for the next chunk.
    for (const qint64 id : chunk_) {
        if (!list.isEmpty())
            list += QLatin1Char(',');
        list += QString::number(id);
    }
    query_.setSql(QString(sql_).replace(IdListMarker, list));
    query_.open();
}

void QueryModel::reportFetchFailure(const DbError& error) {
    // The queued call runs the signal and the handler from the event loop after the fetch has
    // returned; the error is captured by value because the caller's object does not outlive the
    // call.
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
