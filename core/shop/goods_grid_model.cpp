/*
 * Shows a fixed list of fields over a QueryModel, whatever columns its statement selects.
 * setSourceModel wires the source's signals: top-level row inserts, removals and data changes pass
 * through with the same row numbers, while column changes, moves and layout changes become a full
 * reset. remap runs on every reset and looks up each grid field's source column by name.
 * mapToSource and mapFromSource translate through that table, and a field the statement lacks
 * shows as empty cells. A drag carries only a row number.
 */
#include "goods_grid_model.h"

#include "core/db/query_model.h"

#include <QMimeData>

const QString GoodsGridModel::MimeType = QStringLiteral("application/x-korvex-goods-row");

// The two grids differ only in the last title. This order fixes GoodsIdColumn 0, GoodsCountColumn
// 6 and GoodsPurchaseColumn 7.
std::vector<GoodsGridModel::Column> GoodsGridColumns(GoodsGrid grid) {
    return {{"ID", "ID"},
            {"ZNAME", "Наименование"},
            {"ZCODE", "Артикул"},
            {"ZBRAND", "Производитель"},
            {"ZANALOGI", "Доп.инфо"},
            {"ZAUTO", "Полка"},
            {"ZCOUNT", "Количество"},
            {"ZZAKCENA", "Зак.цена"},
            {"ZPRODCENA", "Прод.цена"},
            {"ZODOPLATI", "Валюта"},
            {"ZPRIMECHANIE", "Примечание"},
            {"ZSKLAD", "Склад"},
            {"ZSHTRIHCODE", grid == GoodsGrid::Goods ? "Штрихкод" : "Штрих-код"}};
}

// Every grid column starts at -1, so until remap runs, no cell maps to a source index.
GoodsGridModel::GoodsGridModel(std::vector<Column> columns, QObject* parent)
    : QAbstractProxyModel(parent), columns_(std::move(columns)),
      sourceColumn_(columns_.size(), -1) {}

QueryModel* GoodsGridModel::queryModel() const {
    return qobject_cast<QueryModel*>(sourceModel());
}

void GoodsGridModel::setSourceModel(QAbstractItemModel* source) {
    // All of the rewiring happens inside one reset, so views never query the new source through
    // the old mapping.
    beginResetModel();
    // Drops every connection from the old source to this proxy, so a replaced source no longer
    // drives it.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                &GoodsGridModel::beginReset);
        connect(source, &QAbstractItemModel::modelReset, this, &GoodsGridModel::endReset);
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    // The source is flat, so only top-level changes matter, and the proxy's row
                    // numbers equal the source's; the range passes through unchanged.
                    if (!parent.isValid())
                        beginInsertRows({}, first, last);
                });
        connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
            if (!parent.isValid())
                endInsertRows();
        });
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid())
                        beginRemoveRows({}, first, last);
                });
        connect(source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent) {
            if (!parent.isValid())
                endRemoveRows();
        });
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                       const QList<int>& roles) {
                    // A change in any source columns repaints all grid columns of the affected
                    // rows, keeping the roles. This needs no translation of a column range through
                    // sourceColumn_.
                    if (topLeft.isValid() && bottomRight.isValid() && columnCount() > 0)
                        emit dataChanged(index(topLeft.row(), 0),
                                         index(bottomRight.row(), columnCount() - 1), roles);
                });
        connect(source, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation, int first, int last) {
                    // Only vertical headers pass through, because the horizontal titles come from
                    // columns_, not the source.
                    if (orientation == Qt::Vertical)
                        emit headerDataChanged(orientation, first, last);
                });
        // Anything that moves columns or rearranges rows changes the mapping: start afresh.
        for (auto aboutTo : {&QAbstractItemModel::columnsAboutToBeInserted,
                             &QAbstractItemModel::columnsAboutToBeRemoved})
            connect(source, aboutTo, this, &GoodsGridModel::beginReset);
        for (auto done :
             {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(source, done, this, &GoodsGridModel::endReset);
        connect(source, &QAbstractItemModel::columnsAboutToBeMoved, this,
                &GoodsGridModel::beginReset);
        connect(source, &QAbstractItemModel::columnsMoved, this, &GoodsGridModel::endReset);
        connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, &GoodsGridModel::beginReset);
        connect(source, &QAbstractItemModel::rowsMoved, this, &GoodsGridModel::endReset);
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
                &GoodsGridModel::beginReset);
        connect(source, &QAbstractItemModel::layoutChanged, this, &GoodsGridModel::endReset);
    }
    // remap runs after the new source is set. A source that is not a QueryModel leaves every grid
    // column at -1.
    remap();
    endResetModel();
}

void GoodsGridModel::beginReset() {
    beginResetModel();
}

void GoodsGridModel::endReset() {
    // The mapping is rebuilt before endResetModel, so views read the new columns when they query
    // again.
    remap();
    endResetModel();
}

void GoodsGridModel::remap() {
    const QueryModel* query = queryModel();
    for (size_t c = 0; c < columns_.size(); ++c)
        sourceColumn_[c] = query ? query->columnIndex(columns_[c].field) : -1;
}

QString GoodsGridModel::fieldName(int column) const {
    return column >= 0 && column < int(columns_.size()) ? columns_[size_t(column)].field
                                                        : QString();
}

int GoodsGridModel::columnOf(const QString& field) const {
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

QModelIndex GoodsGridModel::index(int row, int column, const QModelIndex& parent) const {
    // Columns are bounded by columns_, not by the source's column count; rows are bounded by the
    // source's.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GoodsGridModel::parent(const QModelIndex&) const {
    return {};
}

QModelIndex GoodsGridModel::sibling(int row, int column, const QModelIndex& idx) const {
    return idx.isValid() ? index(row, column) : QModelIndex();
}

int GoodsGridModel::rowCount(const QModelIndex& parent) const {
    // With no source the grid has no rows, though its columns and titles remain.
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->rowCount();
}

int GoodsGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

bool GoodsGridModel::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QModelIndex GoodsGridModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.column() >= int(columns_.size()))
        return {};
    // A -1 entry yields an invalid index, which data turns into an empty QVariant.
    const int column = sourceColumn_[size_t(proxyIndex.column())];
    return column < 0 ? QModelIndex() : sourceModel()->index(proxyIndex.row(), column);
}

QModelIndex GoodsGridModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return {};
    // Source columns that no grid field uses give an invalid index. If two grid fields map to one
    // source column, the first one wins.
    for (size_t c = 0; c < sourceColumn_.size(); ++c)
        if (sourceColumn_[c] == sourceIndex.column())
            return index(sourceIndex.row(), int(c));
    return {};
}

QVariant GoodsGridModel::data(const QModelIndex& idx, int role) const {
    const QModelIndex source = mapToSource(idx);
    return source.isValid() ? sourceModel()->data(source, role) : QVariant();
}

QVariant GoodsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < int(columns_.size())
               ? QVariant(columns_[size_t(section)].title)
               : QVariant();
}

Qt::ItemFlags GoodsGridModel::flags(const QModelIndex& idx) const {
    if (!idx.isValid())
        return Qt::NoItemFlags;
    // No ItemIsEditable flag, so the grid cannot be edited in place; ItemIsDragEnabled lets a row
    // start a drag handled by mimeData.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}

QStringList GoodsGridModel::mimeTypes() const {
    return {MimeType};
}

QMimeData* GoodsGridModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // Only the first index's row goes into the data, as decimal text, so row 12 gives "12" and any
    // further indexes are not carried.
    data->setData(MimeType, QByteArray::number(indexes.first().row()));
    return data;
}

Qt::DropActions GoodsGridModel::supportedDragActions() const {
    // A drag of goods rows only copies; it never offers to move or remove the source row.
    return Qt::CopyAction;
}
