#pragma once

#include <QAbstractProxyModel>
#include <QString>
#include <vector>

class QueryModel;

// The columns of a goods grid of the main window over one of the shared goods queries: a fixed
// list of fields, in their own order and under their own titles, whatever the statement selects
// ("select *" brings pictures and columns the grid does not show). The columns stay while the
// query is closed and reopened, so a hidden column stays hidden and widths stay as set. Rows are
// the query's own, fetched in batches as the view scrolls.
class GoodsGridModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
    };
    // What a drag of goods rows carries: the row number of the grid.
    static const QString MimeType;

    explicit GoodsGridModel(std::vector<Column> columns, QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    QueryModel* queryModel() const;

    const std::vector<Column>& gridColumns() const { return columns_; }
    QString fieldName(int column) const;
    int columnOf(const QString& field) const; // -1 when the grid has no such column

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    void remap();
    void beginReset();
    void endReset();

    std::vector<Column> columns_;
    std::vector<int> sourceColumn_; // per grid column; -1 when the statement lacks the field
};

// The columns of the goods grid (DBGrid1) and of the analogues grid (DBGrid2): ID (hidden),
// ZNAME "Наименование", ZCODE "Артикул", ZBRAND "Производитель", ZANALOGI "Доп.инфо", ZAUTO
// "Полка", ZCOUNT "Количество", ZZAKCENA "Зак.цена", ZPRODCENA "Прод.цена", ZODOPLATI "Валюта",
// ZPRIMECHANIE "Примечание", ZSKLAD "Склад", ZSHTRIHCODE "Штрихкод" ("Штрих-код" in the
// analogues grid).
enum class GoodsGrid { Goods, Analogues };
std::vector<GoodsGridModel::Column> GoodsGridColumns(GoodsGrid grid);
// Grid column indexes every window relies on.
constexpr int GoodsIdColumn = 0;
constexpr int GoodsCountColumn = 6;    // ZCOUNT
constexpr int GoodsPurchaseColumn = 7; // ZZAKCENA
