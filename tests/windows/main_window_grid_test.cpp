/*
 * Checks GoodsGridModel, the proxy that lays a QueryModel's result out in the fixed thirteen
 * goods-grid columns. Columns are matched by field name, so a statement that selects fewer
 * columns, or the same ones in another order, leaves the rest invalid while mapping between source
 * and grid works both ways. Rows arrive in the query's batches through canFetchMore and fetchMore.
 * QAbstractItemModelTester aborts on any inconsistent model change.
 */
#include "core/db/query_model.h"
#include "core/shop/goods_grid_model.h"
#include "db_fixture.h"

#include <QAbstractItemModelTester>
#include <QMimeData>

namespace {

class GoodsGridModelTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The counts are id − 1, so row 1 has a stock of 0.
        for (int id = 1; id <= 3; ++id)
            db.execute(
                "insert into MAINLIST (ID, ZCODE, ZNAME, ZCOUNT, ZSKLAD) values (:Id, :Code, "
                ":Name, :Count, 'Главный склад')",
                {{"Id", id},
                 {"Code", QString("C%1").arg(id)},
                 {"Name", QString("Товар %1").arg(id)},
                 {"Count", id - 1}});
    }
};

TEST_F(GoodsGridModelTest, KeepsItsColumnsInItsOwnOrderWhateverTheStatementSelects) {
    QueryModel query(db);
    // With batches of 2, opening the query shows two of the three rows; fetchMore brings in the
    // third.
    query.setBatchSize(2);
    GoodsGridModel grid(GoodsGridColumns(GoodsGrid::Goods));
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.setSourceModel(&query);
    EXPECT_EQ(grid.columnCount(), 13);
    EXPECT_EQ(grid.rowCount(), 0);

    query.setSql("select * from MAINLIST order by ID");
    query.open();
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_TRUE(grid.canFetchMore({}));
    grid.fetchMore({});
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.index(2, grid.columnOf("ZCODE")).data().toString(), "C3");
    EXPECT_EQ(grid.index(2, 1).data().toString(), "Товар 3");
    EXPECT_EQ(grid.index(0, 6).data(Qt::UserRole).toString(), "0");
    EXPECT_EQ(grid.headerData(2, Qt::Horizontal).toString(), "Артикул");

    // A statement with fewer columns in another order: the missing ones stay empty.
    query.setSql("select ZSKLAD, ZCODE from MAINLIST order by ZCODE desc");
    query.open();
    EXPECT_EQ(grid.columnCount(), 13);
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.index(0, 2).data().toString(), "C3");
    EXPECT_EQ(grid.index(0, 11).data().toString(), "Главный склад");
    EXPECT_FALSE(grid.index(0, 1).data().isValid());
    // Source column 1 is ZCODE, which maps to grid column 2. Grid column 1 (the name) has no
    // source column, so it maps to an invalid index.
    const QModelIndex source = query.index(0, 1);
    EXPECT_EQ(grid.mapFromSource(source), grid.index(0, 2));
    EXPECT_EQ(grid.mapToSource(grid.index(0, 2)), source);
    EXPECT_FALSE(grid.mapToSource(grid.index(0, 1)).isValid());

    // Closing empties the rows but keeps all thirteen columns.
    query.close();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.columnCount(), 13);
    EXPECT_FALSE(query.isOpen());
}

TEST_F(GoodsGridModelTest, RowsCanBeDraggedAsTheirRowNumber) {
    QueryModel query(db);
    GoodsGridModel grid(GoodsGridColumns(GoodsGrid::Analogues));
    grid.setSourceModel(&query);
    query.setSql("select * from MAINLIST order by ID");
    query.open();
    EXPECT_EQ(grid.headerData(12, Qt::Horizontal).toString(), "Штрих-код");
    EXPECT_TRUE(grid.flags(grid.index(1, 2)) & Qt::ItemIsDragEnabled);
    // The drag data is the row number, not the ID: row 1 holds ID 2 but carries "1".
    std::unique_ptr<QMimeData> data(grid.mimeData({grid.index(1, 2)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(GoodsGridModel::MimeType), "1");
}

} // namespace
