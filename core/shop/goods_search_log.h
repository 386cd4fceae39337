#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Database;

// The database's side of the goods search index every workstation keeps: a log of the goods rows
// whose searched texts changed, written by a trigger of MAINLIST with the transaction that made
// the change, and what the index stores of each row, computed by the engine itself so that its
// letter case matches what "CONTAINING" compares.

extern const QString GoodsSearchLogTable; // "MAINLIST_SEARCH_LOG"
// Table, index, epoch and pruning sequences, trigger: in this order.
extern const QStringList GoodsSearchLogDdl;

bool HasGoodsSearchLog(Database& db);
// Adds what is missing of the log to a database made before it existed; false when the database
// refused (another workstation holding MAINLIST in use, or no right to change the schema): the
// search then reads the goods the way it always did.
bool EnsureGoodsSearchLog(Database& db);
// Marks the database as another one for every search index: after an archive was put in place
// of it, the indexes of the workstations hold what the replaced database held.
void NewSearchLogEpoch(Database& db);

// Where the database stands: which database it is (its creation time, new after a restore from
// a backup; its epoch, new after an archive was put in place) and the oldest transaction still
// running. Every transaction older than that one has ended, so every change it logged is visible
// to a statement started after this reading.
struct SearchLogMark {
    QDateTime created;
    qint64 oldestActive = 0;
    qint64 epoch = 0;
};
SearchLogMark ReadSearchLogMark(Database& db);

// Log rows of transactions below this one may have been deleted: an index that last looked
// before it must be rebuilt. Read after the log rows it is to vouch for.
qint64 SearchLogPrunedBelow(Database& db);
// Deletes at most `most` log rows of transactions more than `keepTransactions` older than the
// oldest one running (after raising the mark above); how many it deleted. A workstation away
// longer than that rebuilds its index.
int PruneSearchLog(Database& db, qint64 keepTransactions = 200000, int most = 20000);

// The goods IDs logged by transactions from `fromTransaction` on (those still running when the
// index last looked included), each once, at most `limit` + 1 of them: more than `limit` tells
// that rebuilding is quicker than catching up.
std::vector<qint64> LoggedGoodsSince(Database& db, qint64 fromTransaction, int limit);

// What the index keeps of a goods row: the upper-cased name without its blanks at the end (how
// "order by upper(ZNAME)" compares) and the upper-cased texts "CONTAINING" looks into, joined by
// a character nobody types; and the barcode without its blanks at the end, which the search
// compares whole.
struct SearchRow {
    qint64 id = 0;
    std::optional<QString> nameKey; // nothing for a NULL name, which sorts first
    QString body;
    std::optional<QString> barcode;
};
extern const QChar SearchFieldSeparator; // U+001F

// How many log rows transactions from `fromTransaction` on wrote, counted up to `limit` + 1 at
// most: a quick upper bound of the goods a catch-up would read.
qint64 CountSearchLogRows(Database& db, qint64 fromTransaction, qint64 limit);

// A goods ID the log names, with what the index keeps of its row; no row when it was deleted.
struct LoggedGoods {
    qint64 id = 0;
    std::optional<SearchRow> row;
};
// The goods logged by transactions from `fromTransaction` on, each once with its row, read in one
// statement and handed on one at a time (false from `take` stops the reading).
void ReadLoggedGoods(Database& db, qint64 fromTransaction,
                     const std::function<bool(LoggedGoods&&)>& take);

// Every goods row, handed on one at a time (false from `take` stops the reading).
void ReadAllSearchRows(Database& db, const std::function<bool(SearchRow&&)>& take);
// How many goods rows there are, for the progress of a rebuild.
qint64 CountGoods(Database& db);
