#pragma once

#include "core/shop/goods_queries.h"
#include "core/shop/goods_tree.h"

#include <QStringList>
#include <vector>

class Database;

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
// Adds the indexes the lists jump over when they are missing; false when the database refused
// (another workstation holding MAINLIST in use, or no right to change the schema).
bool EnsureGoodsIndexes(Database& db);

// One row per distinct group text and upper-cased name, in the order of GroupTreeSql; fed to
// BuildGoodsTree they give the nodes the statement's rows give. Without the index, the rows of
// the statement itself.
std::vector<GoodsTreeRow> ReadGroupTreeRows(Database& db);

// The upper-cased names of GoodsNamesSql (NULL as the empty text), in its order.
QStringList ReadGoodsNames(Database& db);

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
