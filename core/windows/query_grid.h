#pragma once

#include "core/db/row.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QComboBox;
class QSpinBox;

class QTableView;
class QueryModel;

// What the lists share about their grid over a kept query (directories, expenses, invoices).

// A read-only grid of whole rows over `model`, with fixed row heights and column titles shown
// whole; the ID column is hidden once the model knows its columns (call HideIdColumn after each
// open).
void SetUpQueryGrid(QTableView* grid, QueryModel* model);
void HideIdColumn(QTableView* grid, QueryModel* model);

// The first row whose `column` reads exactly `text`, fetching further batches until it is
// found; -1 when no row does.
int FindFirstRow(QueryModel& model, const QString& column, const QString& text);

// Makes `row` the grid's current row (and scrolls to it); a negative row clears the selection.
void SelectGridRow(QTableView* grid, int row);

// The grid's current row, nothing when there is none.
std::optional<Row> CurrentGridRow(QTableView* grid, QueryModel* model);

// Every row of the model, fetching what is not fetched yet.
std::vector<Row> AllRows(QueryModel& model);

// Opens `model` with the hourglass showing; a failure is shown under "Ошибка чтения данных" and
// gives false.
bool OpenQueryGrid(QueryModel& model);

// The grid shows `columns` in their order and hides every other column of the model.
void ArrangeGridColumns(QTableView* grid, const QueryModel& model, const QStringList& columns);

// The month list and year field of a list window set to today's month, without the year field
// running its command on the way.
void SetToThisMonth(QComboBox* month, QSpinBox* year);
