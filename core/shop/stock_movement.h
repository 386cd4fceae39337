#pragma once

#include "core/db/app_error.h"
#include "core/db/database.h"
#include "core/db/decimal.h"
#include "core/db/row.h"
#include "core/db/transaction.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class Query;

// Every change of MAINLIST.ZCOUNT, and the journal rows that go with it, is a stock movement: one
// transaction that waits for locked rows (TxKind::Stock), in which goods rows are found, locked,
// lowered or raised, added or removed, and the journal rows written, all or nothing. The sale,
// the basket sale, the receipt posting, the transfer, the return and the spreadsheet receipt are
// compositions of it run through RunStockMovement:
//
//   const Decimal left = RunStockMovement(db, [&](StockMovement& move) {
//       GoodsItem* item = move.lockRow(goodsId);
//       if (!item || quantity > item->stock())
//           throw MyRefusal(...);               // anything but DbError ends the movement as is
//       move.take(*item, quantity);
//       move.addJournalRow("SALES", {{"ZDATE", date}, {"ZCOUNT", quantity}, ...});
//       return item->stock();
//   });
//
// Quantities stay Decimal from the row read to the row written; a new stock is cut to two
// decimals (a stock that is already negative, as an older database may hold, adds up too).

// Column values by column name; a column left out is written as NULL.
using ColumnValues = std::vector<std::pair<QString, Value>>;

// A goods item: code, brand and warehouse, compared upper-cased with the blanks at their end
// dropped, as the lookup "upper(ZCODE) = :code ..." compares them.
struct GoodsItemKey {
    QString code;
    QString brand;
    QString warehouse;

    // The item's key in STOCK_KEYS.
    QString digest() const;
    // The goods row is this item.
    bool matches(const Row& goodsRow) const;
    // The same item.
    friend bool operator==(const GoodsItemKey& a, const GoodsItemKey& b);

    // The last digest and the texts it was made of: a movement asks for an item's key several
    // times (to take it, to find the row, to write), and a receipt has thousands. A key is used
    // by one thread at a time.
    struct DigestMemo {
        QString code, brand, warehouse, digest;
    };
    mutable DigestMemo digestMemo_ = {};
};

// The columns after ID, in table order, of the tables a movement writes through their write
// procedures PROC<table> (MAINLIST, SALES, PRIHOD, MOVES, VOZVRATS, POSTAVKA): what binds a value
// named by its column to its place. Another table is refused with DbError.
const QStringList& StockTableColumns(const QString& table);

// A text as the lookups compare it: upper-cased, the blanks at its end dropped.
QString ComparedText(const QString& text);

// A goods row read with its lock inside a movement, owned by the movement.
class GoodsItem {
public:
    qint64 id() const { return id_; }
    // Every column as read on the lock.
    const Row& row() const { return row_; }
    const Value& operator[](const QString& column) const { return row_[column]; }
    // ZCOUNT as this movement has left it so far.
    const Decimal& stock() const { return stock_; }
    GoodsItemKey key() const;
    // The goods columns of the row by name (GoodsColumns(), pictures left out): a copy of the
    // item to add elsewhere.
    ColumnValues values() const;

private:
    friend class StockMovement;
    qint64 id_ = 0;
    Row row_;
    Decimal stock_;
    bool removed_ = false;
};

// A take of more than the locked row holds. The operations check with their own words first;
// this keeps any caller from driving a stock below zero.
class StockShortage : public AppError {
public:
    explicit StockShortage(const Decimal& stock);
    const Decimal& stock() const { return stock_; }

private:
    Decimal stock_;
};

// The statement running in the engine was cancelled (the clerk's "Отмена"): the movement rolled
// back and stored nothing.
class StockMovementCancelled : public AppError {
public:
    StockMovementCancelled();
};

// One stock movement; RunStockMovement makes it, runs the composition and commits. Locks are
// taken in one order everywhere, so that two movements never each hold what the other waits for:
// first the keys of the items a movement may add (lockKeys, sorted), then goods rows in
// ascending ID order (lockItems).
class StockMovement {
public:
    explicit StockMovement(Database& db);
    ~StockMovement();
    StockMovement(const StockMovement&) = delete;
    StockMovement& operator=(const StockMovement&) = delete;

    Database& database() const { return db_; }
    Transaction& transaction() { return tx_; }

    // --- Finding and locking ---

    // The item of the goods row `id` as committed now, not locked: the key to take before a
    // movement locks that row. Nothing when the row is gone.
    std::optional<GoodsItemKey> readKey(qint64 id);

    // Takes the keys of items this movement may add: each key is inserted into STOCK_KEYS, or
    // locked when it is there. Until this movement ends, another one taking the same key waits,
    // so no two add the same item. Call it before any lockItems; add() refuses an item whose key
    // was not taken.
    void lockKeys(const std::vector<GoodsItemKey>& keys);
    // The same for something other than a goods item that the movement may add (a customer's
    // order of an item): `parts`, a kind first and then its texts, each compared as
    // ComparedText compares it.
    void lockKey(const QStringList& parts);

    // Finds the goods row of each of `keys` (the one of the lowest ID, should an older database
    // hold several) and locks those rows and the rows `ids`, all in ascending ID order. A row
    // that is no longer its item when its lock is granted (changed or deleted meanwhile) is looked
    // up again. Then item() and row() give them.
    void lockItems(const std::vector<GoodsItemKey>& keys, const std::vector<qint64>& ids = {});
    // After lockItems or add(): the item's locked row; nullptr when there is none.
    GoodsItem* item(const GoodsItemKey& key);
    // After lockItems: the locked row; nullptr when it is gone.
    GoodsItem* row(qint64 id);

    // After lockKeys or lockItems failed (a lock timeout, a conflict): the index, in the keys it
    // was given, of the item it was waiting for; -1 when it was none of them.
    int waitingFor() const { return waitingFor_; }

    GoodsItem* lockItem(const GoodsItemKey& key) {
        lockItems({key});
        return item(key);
    }
    GoodsItem* lockRow(qint64 id) {
        lockItems({}, {id});
        return row(id);
    }

    // --- Stock ---

    // Lowers the stock by `quantity` (StockShortage when that is more than the stock) and writes
    // it; the new stock.
    Decimal take(GoodsItem& item, const Decimal& quantity);
    // Raises the stock by `quantity` and writes it, with `changes` written over the row's other
    // columns at the same time (a receipt's prices and supplier); the new stock.
    Decimal put(GoodsItem& item, const Decimal& quantity, const ColumnValues& changes = {});
    // Adds a goods row with `values` (ZCOUNT among them; columns left out NULL) under a key taken
    // by lockKeys. item() gives its row afterwards, read when first asked for: most receipts add
    // an item once and never touch it again in the same movement.
    void add(const ColumnValues& values);
    // Deletes the goods row; `item` stays readable, but item() and row() no longer give it.
    void remove(GoodsItem& item);

    // --- Journal rows: SALES, PRIHOD, MOVES, VOZVRATS ---

    // Through the table's write procedure with -1; columns bound by name, the rest NULL.
    void addJournalRow(const QString& table, const ColumnValues& values);
    // The journal row read with its lock; nothing when it is gone.
    std::optional<Row> lockJournalRow(const QString& table, qint64 id);
    // The row `locked` written back with `changes` over its own values.
    void rewriteJournalRow(const QString& table, const Row& locked, const ColumnValues& changes);
    void deleteJournalRow(const QString& table, qint64 id);

    // --- Suppliers ---

    // The supplier `name` (letter case and blanks at the end ignored) is in POSTAVKA, added with
    // `currency` when it was not: its key is taken first, so two movements never both add it.
    // True when this call added it.
    bool ensureSupplier(const QString& name, const QString& currency);

    void commit() { tx_.commit(); }

private:
    // Prepared once per movement, parameters cleared.
    Query& statement(const QString& sql);
    // PROC<table> with `id`, every column bound by its name: the row's own values under
    // `changes`, NULL for what neither names.
    void writeRow(const QString& table, const Value& id, const Row* own,
                  const ColumnValues& changes);
    void takeKey(const QString& digest);
    // `select` (with the item's conditions) with the item's texts bound.
    Query& itemRows(const QString& select, const GoodsItemKey& key);
    std::optional<qint64> findItem(const GoodsItemKey& key);
    GoodsItem* lockGoodsRow(qint64 id);
    // The row add() wrote for `key`, found and locked now.
    GoodsItem* readAdded(const GoodsItemKey& key, const QString& digest);
    void writeStock(GoodsItem& item, const Decimal& stock, const ColumnValues& changes);

    Database& db_;
    Transaction tx_;
    std::map<QString, std::unique_ptr<Query>> statements_;
    int waitingFor_ = -1;
    std::unordered_set<QString> keys_;                         // digests taken
    std::unordered_map<QString, std::optional<qint64>> items_; // digest -> row of the item
    std::unordered_set<QString> added_; // digests of items added and not read back yet
    std::map<qint64, std::unique_ptr<GoodsItem>> rows_; // locked rows (nullptr: gone)
};

// STOCK_KEYS is there; an older database gets it (start-up, and a movement that misses it, as
// after the restore of an older archive). False when it could not be made.
bool EnsureStockKeys(Database& db);

// How often a movement that met another transaction's change is run, and the pause before the
// second run (growing with each further one).
constexpr int StockMovementAttempts = 5;
constexpr int StockMovementRetryPauseMs = 60;

// Runs `body` in a new movement and commits. A movement that meets a conflict with another
// transaction (an update conflict, a deadlock the engine broke, a lock conflict: not the lock
// timeout, which has already waited) is rolled back and run again from the start, up to
// StockMovementAttempts times with a short pause, before anything reaches the clerk ("Запись
// сейчас изменяет другое рабочее место."). A cancelled statement ends with StockMovementCancelled;
// any other failure is thrown as it came (a DbError of the last run). `body` may run several times:
// it keeps its results in what it returns, which comes from the run that was committed.
void RunStockMovementBody(Database& db, const std::function<void(StockMovement&)>& body);

template <class Body> auto RunStockMovement(Database& db, Body&& body) {
    using Result = std::invoke_result_t<Body&, StockMovement&>;
    if constexpr (std::is_void_v<Result>) {
        RunStockMovementBody(db, [&](StockMovement& move) { body(move); });
    } else {
        std::optional<Result> result;
        RunStockMovementBody(db, [&](StockMovement& move) { result.emplace(body(move)); });
        return std::move(*result);
    }
}

// Runs between the locked reads and the writes of every stock operation, on its thread. Unset in
// the program; tests widen the gap that a missing lock would show in.
void SetStockMovePause(std::function<void()> pause);
void RunStockMovePause();
