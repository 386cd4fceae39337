#pragma once

#include "sales/basket_grid.h"
#include "spreadsheet/sheet_writer.h"

#include <QDate>

// The basket as a shopping list: sheet "Список покупок", the client and date above the titles.
SheetLayout BasketSheetLayout(const QString& client, const QDate& date);
// One sheet row per line: code, name and brand as text, quantity and prices as numbers.
std::vector<QStringList> BasketSheetRows(const BasketGrid& grid);
