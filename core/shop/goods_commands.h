#pragma once

#include "core/base/list_export.h"

#include <QString>
#include <QStringList>
#include <vector>

class Database;
class Row;

// Deletes one goods row by its identifier in a transaction of its own. Throws DbError with the
// database's message; nothing is deleted then.
void DeleteGoodsRow(Database& db, qint64 id);

// The items of "Сервис" → "Очистить": each empties one table in one committed statement.
struct ClearingItem {
    QString caption;      // the menu item
    QString question;     // asked first (title "Внимание!")
    QString statement;    // the statement that empties the table
    QString confirmation; // shown afterwards (title "Информация")
};
const std::vector<ClearingItem>& ClearingItems();
// Throws DbError; a failed statement leaves every row in place.
void ClearTable(Database& db, const ClearingItem& item);

// The 18 columns of the goods lists that leave the program (web export, stock export), as stored:
// ZCODE first, then ZNAME, ZANALOGI, ZAUTO, ZBRAND, ZPOSTAVKA, ZDATE, ZCOUNT, ZZAKCENA,
// ZPRODCENA, ZSUMA, ZODOPLATI, ZPRIMECHANIE, ZPHOTOS, ZNAMEPHOTOS, ZNUMNKL, ZSKLAD, ZSHTRIHCODE.
const QStringList& GoodsExportFields();
QStringList GoodsExportRow(const Row& row);

// Every goods item of every warehouse, ordered by upper(ZNAME) (by name without regard to case), no
// currency conversion; 18 empty header titles. Throws DbError.
ListData GoodsWebList(Database& db);
// "Список товара.html" in the current directory.
QString GoodsWebFileName();
