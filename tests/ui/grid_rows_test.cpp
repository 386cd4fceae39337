/*
 * Tests DeleteGridRow on two-column QTableWidget grids. makeGrid builds a grid from rows of texts,
 * the call deletes one row, and textsOf reads every cell back as text so results compare as plain
 * lists. The cases cover the first, middle and last rows, indexes out of range, the lone row, and
 * cells holding no item. Two further tests check an empty or null grid, and that only texts move
 * up while other data in a cell stays where it is.
 */
#include "core/ui/grid_rows.h"

#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Rows = QList<QStringList>;

// A grid of two columns; a null entry of a row (an absent QString) leaves that cell without
// an item, as cells nobody has typed into.
QTableWidget* makeGrid(const Rows& rows) {
    // Every row must have at least two entries, since entries 0 and 1 are read unchecked.
    auto* grid = new QTableWidget(static_cast<int>(rows.size()), 2);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 2; ++c) {
            if (!rows[r][c].isNull())
                grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
        }
    }
    return grid;
}

Rows textsOf(const QTableWidget& grid) {
    Rows rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.columnCount(); ++c)
            row.append(grid.item(r, c) ? grid.item(r, c)->text() : QString(""));
        rows.append(row);
    }
    return rows;
}

struct DeleteCase {
    const char* name;
    Rows before;
    int row;
    Rows after;
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

class DeleteGridRowTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteGridRowTest, MovesTheFollowingRowsUp) {
    const DeleteCase& c = GetParam();
    // makeGrid returns a grid with no parent; the unique_ptr deletes it, together with its items,
    // at the end of the test.
    std::unique_ptr<QTableWidget> grid(makeGrid(c.before));
    DeleteGridRow(grid.get(), c.row);
    EXPECT_EQ(textsOf(*grid), c.after);
}

const Rows three = {{"1", "a"}, {"2", "b"}, {"3", "c"}};

// For example, Middle deletes row 1 of three and must leave the rows 1 a and 3 c, in that order.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteGridRowTest,
    ::testing::Values(DeleteCase{"First", three, 0, {{"2", "b"}, {"3", "c"}}},
                      DeleteCase{"Middle", three, 1, {{"1", "a"}, {"3", "c"}}},
                      DeleteCase{"Last", three, 2, {{"1", "a"}, {"2", "b"}}},
                      // Out of range: nothing changes.
                      DeleteCase{"BeforeTheFirst", three, -1, three},
                      DeleteCase{"PastTheLast", three, 3, three},
                      // The only row is emptied, not removed.
                      DeleteCase{"OnlyRow", {{"1", "a"}}, 0, {{"", ""}}},
                      // A cell without an item moves up as an empty text.
                      DeleteCase{"CellsWithoutItems",
                                 {{"1", "a"}, {"2", QString()}, {QString(), "c"}},
                                 0,
                                 {{"2", ""}, {"", "c"}}}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return info.param.name; });

TEST(DeleteGridRowTest, EmptyOrNullGridIsLeftAlone) {
    QTableWidget empty(0, 3);
    DeleteGridRow(&empty, 0);
    EXPECT_EQ(empty.rowCount(), 0);
    // Passes as long as the call returns: a null grid must be tolerated.
    DeleteGridRow(nullptr, 0);
}

TEST(DeleteGridRowTest, OnlyTextsMoveWhatElseACellHoldsStays) {
    QTableWidget grid(2, 1);
    auto* first = new QTableWidgetItem("1");
    // A UserRole value that moving the texts must not carry along: after the delete, the item at
    // row 0 still holds 42 although its text is now 2.
    first->setData(Qt::UserRole, 42);
    grid.setItem(0, 0, first);
    grid.setItem(1, 0, new QTableWidgetItem("2"));
    DeleteGridRow(&grid, 0);
    // The row count drops from two to one, unlike the lone-row case, where the row stays.
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.item(0, 0)->text(), "2");
    EXPECT_EQ(grid.item(0, 0)->data(Qt::UserRole).toInt(), 42);
}

} // namespace
