#pragma once

#include "spreadsheet/sheet_writer.h"

#include <memory>

class Database;

// "Склад" → "Экспорт товара" → "В таблицу Ms Excel": the sheet "Список товара" with the 18
// goods columns (code first, quantity and the three money columns as numbers).
SheetLayout GoodsSheetLayout();

// Every goods row of every warehouse, ordered by name, for that sheet. Reads the rows one by one
// while the sheet is written; throws DbError.
class GoodsSheetRows {
public:
    explicit GoodsSheetRows(Database& db);
    ~GoodsSheetRows();
    GoodsSheetRows(const GoodsSheetRows&) = delete;
    GoodsSheetRows& operator=(const GoodsSheetRows&) = delete;

    // The number of goods rows, for the progress count.
    int count();
    // The row source the writer pulls; opens the list on its first call.
    bool next(QStringList& row);

private:
    struct State;
    Database& db_;
    std::unique_ptr<State> state_;
};
