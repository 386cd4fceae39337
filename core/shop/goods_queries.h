#pragma once

#include "core/db/database.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A statement of the goods grids and its named parameters.
struct GoodsStatement {
    QString sql;
    Params params;
    // The statement a click on a column title re-sorts, when `sql` is a faster form of it that
    // cannot be cut at its "order" (an execute block). Empty: `sql` itself.
    QString sortSql = {};
    // Goods IDs in the order the list shows them: `sql` then reads the rows of some of them
    // at a time, with QueryModel::IdListMarker where they go. Empty: an ordinary statement.
    std::shared_ptr<const std::vector<qint64>> ids = {};
    // With `ids`: a list still growing, see QueryModel::setIdListGrowth. Empty: `ids` is whole.
    std::function<bool()> moreIds = {};
};

// The first entry of the warehouse list: goods of every warehouse.
extern const QString AllWarehouses; // "Все склады"
// A warehouse counts as chosen when the list shows anything but "Все склады".
bool WarehouseChosen(const QString& warehouse);

// The text the search box starts with.
extern const QString SearchPrompt; // "Поиск..."
// Something to search for: neither empty nor the starting text.
bool IsSearchText(const QString& text);

// The filling commands of the goods grid. Warehouse and goods-name parameters go upper-cased
// (the columns are compared through upper()); CONTAINING ignores letter case by itself.
GoodsStatement NameListStatement(const QString& name, const QString& warehouse);
GoodsStatement SearchStatement(const QString& text);
GoodsStatement TreeNameStatement(const QString& name, const QString& warehouse);
GoodsStatement GoodsListStatement(const QString& warehouse);

// The analogues grid: the items that list the code among their analogues and bear the same name.
GoodsStatement AnaloguesStatement(const QString& code, const QString& name);

// The statement re-sorted by one column: its text up to the word "order" (in any letter case,
// spaces before it dropped) followed by " order by " and the field. Nothing for a statement
// without "order": such a list keeps the order it has.
std::optional<QString> SortedSql(const QString& sql, const QString& field);

// The goods names of the name list, and the name as the list shows it: the first character as
// it comes, the rest in lower case.
extern const QString GoodsNamesSql;
QString GoodsNameCaption(const QString& upperName);

// Names and groups of every goods item, for the group tree.
extern const QString GroupTreeSql;
