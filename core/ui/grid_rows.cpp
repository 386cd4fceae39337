/*
 * Moves the cell texts of a QTableWidget up over a deleted row through two helpers: one reads a
 * cell with no item as empty text, the other writes a text without creating items for empty texts.
 */
#include "grid_rows.h"

#include <QTableWidget>

namespace {

// An empty text written into a cell with no item adds nothing, since that cell already reads as
// empty.
void setCellText(QTableWidget* grid, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, column)) {
        item->setText(text);
    } else if (!text.isEmpty()) {
        grid->setItem(row, column, new QTableWidgetItem(text));
    }
}

QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

void DeleteGridRow(QTableWidget* grid, int row) {
    if (!grid || row < 0 || row >= grid->rowCount())
        return;
    const int rows = grid->rowCount();
    const int columns = grid->columnCount();
    for (int r = row; r + 1 < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            setCellText(grid, r, c, cellText(grid, r + 1, c));
    }
    // A one-row grid keeps its row and only has its texts cleared.
    if (rows > 1) {
        grid->setRowCount(rows - 1);
    } else {
        for (int c = 0; c < columns; ++c)
            setCellText(grid, 0, c, QString());
    }
}
