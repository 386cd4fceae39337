#pragma once

#include "core/shop/goods_queries.h"

#include <optional>

class Database;
class GoodsSearchIndex;

// The search (SearchStatement) over the goods the workstation's search index names: their rows
// are read with the search's own test, in the order the index gives (that of the search), a
// screen at a time. The list of IDs grows as the grid reads it (`moreIds`): the first screen
// waits for its own hits only. Nothing for a blank text, which the index does not look for.
std::optional<GoodsStatement> StreamedSearchStatement(Database& db, GoodsSearchIndex& index,
                                                      const QString& text);
// The same with the whole list of IDs at once.
std::optional<GoodsStatement> IndexedSearchStatement(Database& db, GoodsSearchIndex& index,
                                                     const QString& text);

// The statement reading the search's rows of some goods IDs.
QString SearchByIdsSql();

// A goods statement ("SELECT * FROM MAINLIST ... WHERE ...") giving only the IDs of its rows;
// with `among`, only of those of these IDs (at most QueryModel::MaxIdChunk of them).
QString IdsSql(const QString& goodsSql, const std::vector<qint64>& among = {});

// The IDs a statement of goods IDs gives, in its order.
std::vector<qint64> ReadGoodsIds(Database& db, const QString& sql, const Params& params);

// The search (SearchStatement) giving only the IDs of its rows, in its order; `sortSql` is the
// search itself.
GoodsStatement SearchIdsStatement(const QString& text);
