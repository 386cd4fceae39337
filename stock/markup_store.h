#pragma once

#include "markup.h"

#include <QString>
#include <vector>

class Database;

// The three markup tables: NACINKANAMES, NACINKABRAND, NACINKAZAKCENA.
enum class MarkupTable { Names, Brands, Prices };

// The lists as stored, each in the order of its load statement; the price bands then sorted by
// their number. Throws DbError.
MarkupLists LoadMarkupLists(Database& db);

// Loads the lists into CurrentMarkupLists(): the start-up's markup step.
void LoadCurrentMarkupLists(Database& db);

// Rewrites one table with `entries` in list order through its write procedure, the delete and
// every insert in one transaction: a failing insert leaves the table as it was. Numbers go
// through ParseNumberText. Throws DbError.
void SaveMarkupTable(Database& db, MarkupTable table, const std::vector<MarkupEntry>& entries);

// The caption of a failed save of that table ("Ошибка добавления наименование-наценка", ...).
QString MarkupSaveErrorCaption(MarkupTable table);
