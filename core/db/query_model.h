#pragma once

#include "query.h"

#include <QAbstractTableModel>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// A query shown in a grid. Rows arrive in batches as the view scrolls (canFetchMore/fetchMore),
// over a read-only cursor that stays open until close() or the next open(), so a list of
// 100 000 goods opens as fast as a list of 100.
//
// Display role: the column's display hook when set, else the value's text. Qt::UserRole gives
// the raw value's text, Qt::EditRole the same.
//
// A batch that fails while the view scrolls (the connection dropped, a row the engine cannot
// compute) must not end the program: Qt's views call fetchMore() and cannot take an exception.
// The rows fetched so far stay, fetching stops (canFetchMore() is false until the next open()),
// and the failure is reported once control is back in the event loop, so that no message box
// opens inside the view's own scrolling or layout: fetchFailed() is emitted and the model's
// fetch-failure handler runs, or the process-wide default one the application installs (the
// program shows the message under the title "Ошибка чтения данных"). Without either, the
// message goes to qWarning(). open() and fetchAll(), which code calls, throw DbError instead.
//
// ID list: the rows of IDs known in advance (a search index gives them, already in the order to
// show), fetched in batches like any statement. The statement selects an "ID" column
// and has IdListMarker where the IDs go:
//
//   model.setSql("SELECT * FROM MAINLIST WHERE ID in (/*ID_LIST*/) and (ZCODE CONTAINING :p)");
//   model.setIdList(ids);
//   model.setParam("p", text);
//   model.open();
//
// Each batch runs the statement over the next chunk of the list (at most the batch size and
// never more than MaxIdChunk IDs: Firebird 3 refuses longer IN lists) and appends its rows in
// the order of the list. An ID without a row (deleted meanwhile, or no longer matching the rest
// of the statement) is left out; a chunk without any row goes on to the next one, so a batch
// ends the list only when the IDs run out. A chunk whose statement fails loses all its rows
// (they arrive unordered, so part of them cannot be placed) and the failure is handled as any
// other batch's. Parameters are read by every chunk: change them before open(), not between
// batches.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A display hook receives the whole row and the column's value and returns the cell text.
    using DisplayHook = std::function<QString(const Row& row, const Value& value)>;
    using FetchFailureHandler = std::function<void(const DbError& error)>;

    explicit QueryModel(Database& db, QObject* parent = nullptr);
    ~QueryModel() override;

    static const QString IdListMarker; // "/*ID_LIST*/"
    static constexpr int MaxIdChunk = 1000;

    // A new statement starts without an ID list: set the list after the statement it belongs
    // to. A statement with the marker opened without a list, or a list opened with a statement
    // without the marker, fails open() with DbError.
    void setSql(const QString& sql);
    const QString& sql() const; // as set, with the marker
    // The IDs whose rows the next open() shows, in this order (null: the statement's own rows).
    // An empty list opens with the statement's columns and no rows. The list is shared, not
    // copied, and the IDs are expected to be distinct.
    void setIdList(std::shared_ptr<const std::vector<qint64>> ids);
    // A list still growing (a search index hands out its hits a screen at a time): `more`
    // appends the next IDs to the list set (its owner holds it writable) and says whether more
    // may follow. The fill asks for them as it reaches the end of the list. Set after the list.
    void setIdListGrowth(std::function<bool()> more);
    // The whole list: a growing one is grown to its end first.
    const std::shared_ptr<const std::vector<qint64>>& idList();
    // Whether the rows are read by an ID list, without growing it.
    bool hasIdList() const { return idList_ != nullptr; }
    void setParam(const QString& name, const Value& value);
    void clearParams();

    // Runs the statement and fetches the first batch; onOpen (if set) runs first, once per fill,
    // for work a display hook would otherwise repeat for every cell (reading rates).
    void open();
    void close();
    bool isOpen() const;
    void fetchAll();

    void setBatchSize(int rows) { batchSize_ = rows; }
    void setOnOpen(std::function<void()> hook) { onOpen_ = std::move(hook); }
    void setDisplayHook(const QString& column, DisplayHook hook);
    void setHeaderTitle(const QString& column, const QString& title);
    // Who hears of a batch that failed while the view scrolled; an empty handler leaves it to
    // the default one.
    void setFetchFailureHandler(FetchFailureHandler handler) {
        fetchFailureHandler_ = std::move(handler);
    }
    static void setDefaultFetchFailureHandler(FetchFailureHandler handler);

    int columnIndex(const QString& name) const; // -1 when absent
    QString columnName(int column) const;
    const Row& rowAt(int row) const { return rows_.at(static_cast<size_t>(row)); }
    int fetchedRows() const { return static_cast<int>(rows_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

signals:
    // A batch failed while the view scrolled; message is DbError::message().
    void fetchFailed(const QString& message);

private:
    void endReset();
    // Fetches one batch; on a failure keeps the rows read before it, stops and throws DbError.
    void fetchBatch();
    std::vector<Row> readRows(std::exception_ptr& failure);
    std::vector<Row> readIdChunks(std::exception_ptr& failure);
    void openNextIdChunk();
    // Grows the list of the fill until it holds `size` IDs or ends.
    void growIdList(size_t size);
    void reportFetchFailure(const DbError& error);
    Query query_;
    QString sql_;
    std::shared_ptr<const std::vector<qint64>> idList_;
    std::function<bool()> growIdList_;
    // The list of the current fill, and where its next chunk starts.
    std::shared_ptr<const std::vector<qint64>> fillIds_;
    size_t fillNext_ = 0;
    std::vector<qint64> chunk_; // IDs of the chunk whose cursor is open
    std::vector<Row> rows_;
    std::shared_ptr<const Columns> columns_;
    std::vector<DisplayHook> hookByColumn_;
    std::map<QString, DisplayHook> hooks_; // upper-cased column name
    std::map<QString, QString> titles_;    // upper-cased column name
    std::function<void()> onOpen_;
    FetchFailureHandler fetchFailureHandler_;
    bool atEnd_ = true;
    bool notifying_ = false;
    int batchSize_ = 256;
};
