/*
 * Gives the list windows a common way to drive a QTableView over a QueryModel that fetches its
 * rows in batches. SetUpQueryGrid configures the view once, and after each open of the model
 * HideIdColumn or ArrangeGridColumns decide which columns show. FindFirstRow and AllRows pull
 * further batches as needed, while CurrentGridRow reads only rows already fetched. SelectGridRow
 * moves the view's current row. OpenQueryGrid turns a DbError raised while opening into a message
 * and a false result.
 */
#include "query_grid.h"

#include "core/base/clock.h"
#include "core/db/db_error.h"
#include "core/db/query_model.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/column_titles.h"
#include "core/ui/messages.h"

#include <QComboBox>
#include <QSpinBox>
#include <QStringList>

#include <QHeaderView>
#include <QTableView>

void SetUpQueryGrid(QTableView* grid, QueryModel* model) {
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Fixed heights: a list of many thousand rows must open as fast as a short one.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height follows the grid's own font, so a 16-pixel font gives 22-pixel rows.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    KeepColumnTitlesWhole(grid->horizontalHeader());
}

void HideIdColumn(QTableView* grid, QueryModel* model) {
    const int id = model->columnIndex("ID");
    // Every column is set, not just ID, so a column hidden by an earlier call shows again. With no
    // ID column, id is -1 and every column shows.
    for (int c = 0; c < model->columnCount(); ++c)
        grid->setColumnHidden(c, c == id);
}

int FindFirstRow(QueryModel& model, const QString& column, const QString& text) {
    const int c = model.columnIndex(column);
    if (c < 0)
        return -1;
    // Rows are compared one by one, and a batch is fetched only when the scan reaches the end of
    // what is fetched. A match early in the list therefore costs no further fetches.
    for (int row = 0;; ++row) {
        while (row >= model.rowCount() && model.canFetchMore())
            model.fetchMore();
        if (row >= model.rowCount())
            return -1;
        if (model.rowAt(row)[c].toText() == text)
            return row;
    }
}

void SelectGridRow(QTableView* grid, int row) {
    if (row < 0) {
        grid->clearSelection();
        grid->setCurrentIndex({});
        return;
    }
    // The first column shown, as the clerk sees them: scrolling to a column that only comes first
    // in the query would open the grid scrolled to the right.
    const QHeaderView* header = grid->horizontalHeader();
    int column = 0;
    // This walks the visual positions. If every column is hidden, column ends up as the last one
    // checked.
    for (int visual = 0; visual < header->count(); ++visual) {
        column = header->logicalIndex(visual);
        if (!grid->isColumnHidden(column))
            break;
    }
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    // selectRow marks the whole row, in keeping with the SelectRows behaviour that SetUpQueryGrid
    // sets.
    grid->selectRow(row);
    grid->scrollTo(index);
}

std::optional<Row> CurrentGridRow(QTableView* grid, QueryModel* model) {
    const QModelIndex index = grid->currentIndex();
    // An index beyond fetchedRows gives nothing rather than reading a row that has not been
    // fetched.
    if (!index.isValid() || index.row() >= model->fetchedRows())
        return std::nullopt;
    return model->rowAt(index.row());
}

std::vector<Row> AllRows(QueryModel& model) {
    // Only an open model is fetched further. A closed one gives just the rows it already reports
    // as fetched.
    if (model.isOpen())
        model.fetchAll();
    std::vector<Row> rows;
    rows.reserve(size_t(model.fetchedRows()));
    for (int row = 0; row < model.fetchedRows(); ++row)
        rows.push_back(model.rowAt(row));
    return rows;
}

bool OpenQueryGrid(QueryModel& model) {
    BusyCursor cursor;
    try {
        model.open();
    } catch (const DbError& e) {
        // The hourglass is restored before the message box so that it does not stay over it.
        cursor.restore();
        ShowError("Ошибка чтения данных", e.message());
        return false;
    }
    return true;
}

void ArrangeGridColumns(QTableView* grid, const QueryModel& model, const QStringList& columns) {
    QHeaderView* header = grid->horizontalHeader();
    // Columns not named in columns are hidden. Names the model lacks are skipped in the reordering
    // below.
    for (int c = 0; c < model.columnCount(); ++c)
        grid->setColumnHidden(c, !columns.contains(model.columnName(c)));
    int visual = 0;
    for (const QString& column : columns) {
        const int logical = model.columnIndex(column);
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), visual++);
    }
}

void SetToThisMonth(QComboBox* month, QSpinBox* year) {
    const QDate today = Today();
    {
        // The blocker ends at the closing brace, so setting the year emits no valueChanged. The
        // month change below is not blocked, and January maps to index 0.
        const QSignalBlocker block(year);
        year->setValue(today.year());
    }
    month->setCurrentIndex(today.month() - 1);
}
