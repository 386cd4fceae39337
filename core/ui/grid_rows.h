#pragma once

class QTableWidget;

// Removes one row of a string grid: the cell texts of every following row move up one place
// and the grid loses its last row. Only texts move; what else a cell holds (its colours, a
// check box, a widget) stays with its place, as in a string grid whose rows are just texts.
// A row outside the grid (or a null grid) changes nothing. The grid's last remaining row is
// not removed but emptied: windows write the next line into the grid's current row, so a
// grid of no rows would silently drop what is written into it.
void DeleteGridRow(QTableWidget* grid, int row);
