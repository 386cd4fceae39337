#pragma once

#include "core/shop/goods_queries.h"
#include "core/shop/goods_tree.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QueryModel;

class Database;
class GoodsSearchIndex;
class Row;

// The group tree, the goods names and the goods-name list read from the distinct keys of an
// index, one jump per key, instead of sorting every goods row: a few milliseconds where the
// sort of a million rows takes half a minute and gigabytes of temporary files. What they give
// is what the statements they replace give, row for row and in the same order:
//   GroupTreeSql               -> ReadGroupTreeRows (rows that add the same nodes)
//   GoodsNamesSql              -> ReadGoodsNames
//   NameListStatement(...)     -> IndexedNameListStatement(...)
// Rows that tie in the replaced statement's order (the same text but for letter case or blanks
// at its end) come in an order of their own, which the replaced statement could equally give.

// The index the tree walks: group text as stored, then the upper-cased name, NULL marked apart
// from the empty text. Created by EnsureGoodsIndexes on a database made before it existed.
extern const QString GoodsTreeIndexName; // "IDX_MAINLIST_TREE"
extern const QString GoodsTreeIndexDdl;

// Whether the tree's index exists (a database whose upgrade could not add it is read by the
// sorting statement instead).
bool HasGoodsTreeIndex(Database& db);
// Adds the indexes the lists jump over and the sorts walk when they are missing; false when the
// database refused one (another workstation holding MAINLIST in use, or no right to change the
// schema).
bool EnsureGoodsIndexes(Database& db);

// One row per distinct group text and upper-cased name, in the order of GroupTreeSql; fed to
// BuildGoodsTree they give the nodes the statement's rows give. Without the index, the rows of
// the statement itself.
std::vector<GoodsTreeRow> ReadGroupTreeRows(Database& db);

// The rows of ReadGroupTreeRows with the names of each group left to be read when the clerk
// opens it: one `later` row per group text (one jump per group), except where group texts differ
// only in letter case or blanks at the end (their names interleave in the tree's order, so theirs
// are read at once). Fed to BuildGoodsTree they give the same groups and subgroups. Without the
// index, the rows of the statement itself.
std::vector<GoodsTreeRow> ReadGroupTreeRowsLater(Database& db);

// The names of a subgroup BuildGoodsTree left for later (GoodsTreeNode::later): what
// BuildGoodsTree over ReadGroupTreeRows puts under it.
std::vector<GoodsTreeNode> ReadSubgroupNames(Database& db, const std::vector<GoodsTreeRow>& later);

// The upper-cased names of GoodsNamesSql (NULL as the empty text), in its order.
QStringList ReadGoodsNames(Database& db);
// The same a part at a time: `count` of them (the first part: and the NULL name) from the first
// (`after` null) or from the one after the name `after` (the last name of the part before); a
// few more where names that go on after a common beginning with a character below the blank
// would otherwise fall on both sides of the part's end. A part with fewer is the last.
QStringList ReadGoodsNamesPart(Database& db, const QString* after, int count);

// A goods statement of the form "SELECT * FROM MAINLIST [WHERE ...] order by <key>" (one
// column or upper(column), ascending) as an ID list in its order: the IDs and keys of its rows
// are read without the order and sorted here as the engine orders them (NULL first, texts by
// their UTF-8 bytes with blanks at the end not counting, padded as a sort pads them unless the
// statement's plan walks an index for the order; numbers and dates by value), then the
// grid reads the rows of a screen at a time. The engine would otherwise sort the rows at the
// full declared width of every column they carry: hundreds of megabytes of temporary files for
// a few ten thousand goods. Rows that tie come by ID, an order the statement could equally
// give. `sortSql` is the statement itself. Nothing for a statement of another form.
std::optional<GoodsStatement> SortedIdListStatement(Database& db, const GoodsStatement& statement);

// The indexes a sort by a price or the stock walks: the column, then the ID, so that they give
// the order of "order by <column>" with ties by ID. Created by EnsureGoodsIndexes.
struct WalkedColumn {
    const char* column;
    const char* index;
};
extern const WalkedColumn WalkedGoodsColumns[3]; // ZPRODCENA, ZZAKCENA, ZCOUNT

// When SortGoodsIds shows the first part of a long list before it has sorted the rest.
struct GoodsSortWalk {
    size_t fewestHits = 20000; // fewer are sorted whole at once (a few ten milliseconds)
    size_t firstPart = 600;    // hits the walk gathers: a few screens of the grid
    size_t mostVisits = 40000; // goods the walk may pass before it gives up
};

// The goods IDs in the order of `orderedSql` (a statement of the form above), reading only the
// key of these IDs and sorting them here; an ID without a row is left out. The keys of the
// columns the search index keeps (GoodsSearchIndex::SortColumns) come from `index` when one is
// given, caught up with the database (a search's hundred thousand goods in a few ten
// milliseconds, where the engine takes seconds to find their rows); an order by the ID reads
// nothing (and keeps them all: the grid leaves out an ID without a row). The IDs are expected
// to be distinct. Nothing for a statement of another form.
//
// The keys of a price or the stock change with every sale and are read from the database, at
// some microseconds a goods row. For many IDs the list begins with its first part instead, found
// by walking the column's index (WalkedGoodsColumns) until `walk.firstPart` of them are passed,
// and `more` (see QueryModel::setIdListGrowth) sorts the rest when the grid reaches its end; a
// walk that passes `walk.mostVisits` goods first (the IDs lie far along the order) gives way to
// the whole sort at once.
struct SortedGoodsIds {
    std::shared_ptr<std::vector<qint64>> ids;
    std::function<bool()> more; // empty: `ids` is whole
};
std::optional<SortedGoodsIds> SortGoodsIds(Database& db, const std::vector<qint64>& ids,
                                           const QString& orderedSql,
                                           GoodsSearchIndex* index = nullptr,
                                           const GoodsSortWalk& walk = {});

// The rows "ID, <columns>" (columns of MAINLIST, or upper() of one) of the goods `ids` that
// exist, handed to `take` in the order of their IDs. Throws DbError when the database fails.
void ReadGoodsByIds(Database& db, const std::vector<qint64>& ids, const QStringList& columns,
                    const std::function<void(const Row&)>& take);

// The goods-name list (NameListStatement) as an "execute block" over the distinct names: only
// the rows of names that contain the typed text are read. Same columns, rows and order.
GoodsStatement IndexedNameListStatement(const QString& name, const QString& warehouse);

// The search (SearchStatement) walking the name index in order, so a word found in many goods
// fills the first screen after reading a few thousand rows instead of after reading and sorting
// all of them; a rare text reads the whole index instead (slower than the sort). Same rows, same
// order; a click on a column title re-sorts the search's own statement.
GoodsStatement FirstScreenSearchStatement(const QString& text);

// The search's rows found through indexes: the barcode equal to the text (upper-cased, as the
// search passes it) or the code equal to it in any letter case. Every one of them is also a row
// of SearchStatement(text); ordered as it orders.
GoodsStatement ExactSearchStatement(const QString& text);

// `model` set to read `statement`: its SQL, its IDs and how their list grows, its parameters;
// not opened.
void SetGoodsStatement(QueryModel& model, const GoodsStatement& statement);
