#pragma once

#include <QString>
#include <functional>

class Database;

// The one-time conversion of goods rows made before groups existed: every row whose ZNAMEPHOTOS
// still holds a picture name ("...jpg"), nothing, one space or "Нет" is put into the default group
// "Общая#Общая", and empty fields get the defaults of today's program (date today, stock 0,
// currency "Лей", warehouse "Главный склад"). Pictures stay as they are.

// "Выполнено: " + 100 * done / count to the nearest whole number + "%".
QString ConversionProgressText(int done, int count);

struct GroupConversionResult {
    int rows = 0;   // rows selected
    int failed = 0; // rows the database refused
};

// Rewrites the rows through PROCMAINLIST, all in one transaction committed at the end. After row
// i (from 0) `progress` gets ConversionProgressText(i, count); a row the database refuses goes to
// `rowFailed` with the database's message and the others go on (the statement is undone, the
// transaction stays usable). Throws DbError when the rows cannot be read or the commit fails;
// nothing is then changed.
GroupConversionResult ConvertGoodsGroups(Database& db,
                                         const std::function<void(const QString&)>& progress,
                                         const std::function<void(const QString&)>& rowFailed);
