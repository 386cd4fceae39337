/*
 * Runs stock movements, each in one TxKind::Stock transaction that changes goods rows, journal
 * rows and suppliers. Concurrent movements queue per item by locking a STOCK_KEYS row keyed by a
 * SHA-256 digest of the item's compared code, brand and warehouse, or of a supplier name. Keys are
 * taken in sorted order; the item's MAINLIST rows are then found and locked in ascending ID order
 * and cached with their stock. Writes go through each table's PROC procedure with statements
 * prepared once per movement. RunStockMovementBody runs a body in a fresh movement, creates
 * STOCK_KEYS when it is missing and retries lock conflicts after a growing random pause.
 */
#include "core/shop/stock_movement.h"

#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/goods_schema.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// A table a movement writes: its columns after ID in table order, and the call of its write
// procedure with the parameter of each column, made once for every movement.
struct StockTable {
    // The columns in table order, without ID. The column at place n is bound to NAME_PARAMn,
    // counting from 1.
    QStringList columns;
    QString writeSql;
    QStringList params;              // "NAME_PARAM1", ... as the statement's text is parsed
    std::map<QString, int> columnAt; // column -> its place in columns
};

// Built once, on first use. For MOVES, for example, the statement is "execute procedure
// PROCMOVES(:id,:Name_param1,...,:Name_param7)", and columnAt maps ZDATE to 0 and PRIMECHANIE to
// 6.
const std::map<QString, StockTable>& StockTables() {
    static const std::map<QString, StockTable> tables = [] {
        const std::map<QString, QStringList> columns = {
            {"MAINLIST", GoodsColumns()},
            {"SALES",
             {"ZDATE", "ZNAMES", "ZCODE", "ZBRAND", "ZCOUNT", "ZZAKCENA", "ZPRODCENA", "ZSUMA",
              "ZODOPLATI", "CLIENT", "FORMA", "PRODAVEC", "SKLAD", "DOLG", "PCENA", "RENT",
              "PRIMECHANIE"}},
            {"PRIHOD",
             {"NUMNKL", "ZCODE", "ZNAMES", "ZAUTO", "ZBRAND", "ZPOSTAVKA", "ZDATE", "ZCOUNT",
              "ZZAKCENA", "ZPRODCENA", "ZSUMA", "ZODOPLATI", "PRIMECHANIE", "ANALOGI", "SKLAD",
              "FORMA"}},
            {"MOVES", {"ZDATE", "ZNAMES", "ZCODE", "ZCOUNT", "NSKLAD", "KSKLAD", "PRIMECHANIE"}},
            {"VOZVRATS",
             {"VDATE", "VCLIENT", "ZNAMES", "ZBRAND", "ZCODE", "PRICHINA", "ZCOUNT", "ZPRODCENA",
              "SUMA", "ODOPLATI", "SKLAD"}},
            {"POSTAVKA",
             {"ZPOSTAVKA", "ADRESS", "MOBPHONE1", "MOBPHONE2", "ROBPHONE", "FAKS", "SITE",
              "SKYPEICQ", "EMAIL", "ZNIGKA", "REKVIZITI", "ODOPLATI"}},
        };
        std::map<QString, StockTable> made;
        for (const auto& [name, list] : columns) {
            StockTable& table = made[name];
            table.columns = list;
            QStringList placeholders;
            for (int i = 0; i < list.size(); ++i) {
                table.params << QStringLiteral("NAME_PARAM%1").arg(i + 1);
                placeholders << QStringLiteral(":Name_param%1").arg(i + 1);
                table.columnAt[list[i]] = i;
            }
            // The ID comes first, then one placeholder per column in the same order as columns and
            // params.
            table.writeSql = "execute procedure PROC" + name + "(:id," + placeholders.join(',');
            // PROCMAINLIST keeps the pictures it gets as NULL.
            if (name == "MAINLIST")
                table.writeSql += ",null,null,null,null";
            table.writeSql += ")";
        }
        return made;
    }();
    return tables;
}

// A table missing from this list throws before any statement is built. lockJournalRow and
// deleteJournalRow rely on this, through StockTableColumns, before they put the table name into
// their SQL text.
const StockTable& StockTableOf(const QString& table) {
    const auto found = StockTables().find(table);
    if (found == StockTables().end())
        throw DbError(QStringLiteral("Таблица %1 не пишется движением товара").arg(table));
    return found->second;
}

// The goods rows of an item, the lowest ID first. Walked along the code's index alone and
// sorted: left to itself the engine walks the whole primary key for "order by ID" and reads the
// warehouse's index, which holds most goods, for every lookup; a sheet of thousands of lines
// then took minutes.
const QString ItemRowsWhere =
    QStringLiteral(" WHERE ((upper(ZCODE) = :Name_param1) AND (upper(ZBRAND) = :Name_param2) AND "
                   "(upper(ZSKLAD) =:Name_param3)) PLAN SORT (MAINLIST INDEX "
                   "(IDX_MAINLIST_ZCODE_UP)) order by ID");

} // namespace

const QStringList& StockTableColumns(const QString& table) {
    return StockTableOf(table).columns;
}

namespace {

// Joining the parts with QChar(1) keeps them apart, so ("AB","C") and ("A","BC") give different
// digests. The hex form of SHA-256 is 64 characters long, the width of STOCK_KEYS.ITEMKEY.
QString Digest(const QStringList& parts) {
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QChar(1)).toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}

// Looks the table up in the Firebird system catalogue. It is called after a failed key lock and
// before creating the table.
bool HasStockKeys(Database& db) {
    Query q(db, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'STOCK_KEYS'");
    return q.first().has_value();
}

// An older database without STOCK_KEYS: the movement is run again once the table is made.
struct MissingStockKeys {};

// Only a plain lock conflict is retried. A lock timeout or a lost connection goes back to the
// caller of RunStockMovementBody at once.
bool RetryableConflict(const DbError& e) {
    return e.isLockConflict() && !e.isLockTimeout() && !e.isConnectionLost();
}

// The hook that SetStockMovePause stores and RunStockMovePause calls; while it is empty,
// RunStockMovePause does nothing.
std::function<void()>& Pause() {
    static std::function<void()> pause;
    return pause;
}

} // namespace

// Cuts only trailing spaces, then upper-cases the text. For example, "ab  " gives "AB" and " ab"
// gives " AB", so leading spaces still count.
QString ComparedText(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end).toUpper();
}

// Recomputed only when nothing is cached yet or the code, brand or warehouse changed since the
// last call. The "G" part keeps item digests apart from supplier digests, which use "S".
QString GoodsItemKey::digest() const {
    DigestMemo& memo = digestMemo_;
    if (memo.digest.isEmpty() || memo.code != code || memo.brand != brand ||
        memo.warehouse != warehouse)
        memo = {code, brand, warehouse,
                Digest({"G", ComparedText(code), ComparedText(brand), ComparedText(warehouse)})};
    return memo.digest;
}

// Compared through ComparedText, so letter case and trailing spaces of the row's values do not
// matter.
bool GoodsItemKey::matches(const Row& goodsRow) const {
    return *this == GoodsItemKey{goodsRow["ZCODE"].toText(), goodsRow["ZBRAND"].toText(),
                                 goodsRow["ZSKLAD"].toText()};
}

// Uses the same rule as digest(), so keys that compare equal also give the same digest.
bool operator==(const GoodsItemKey& a, const GoodsItemKey& b) {
    return ComparedText(a.code) == ComparedText(b.code) &&
           ComparedText(a.brand) == ComparedText(b.brand) &&
           ComparedText(a.warehouse) == ComparedText(b.warehouse);
}

GoodsItemKey GoodsItem::key() const {
    return {row_["ZCODE"].toText(), row_["ZBRAND"].toText(), row_["ZSKLAD"].toText()};
}

// The values in GoodsColumns() order, read from the row as it was locked.
ColumnValues GoodsItem::values() const {
    ColumnValues values;
    for (const QString& column : GoodsColumns())
        values.push_back({column, row_[column]});
    return values;
}

StockShortage::StockShortage(const Decimal& stock)
    : AppError(QStringLiteral("Недостаточно товара на складе")), stock_(stock) {}

StockMovementCancelled::StockMovementCancelled()
    : AppError(QStringLiteral("Отменено: ничего не записано.")) {}

// The transaction starts here; the keys and rows locked through this object stay locked until that
// transaction ends.
StockMovement::StockMovement(Database& db) : db_(db), tx_(db, TxKind::Stock) {}

StockMovement::~StockMovement() = default;

// Each SQL text is prepared once per movement and then reused. Its parameters are cleared on every
// call, so a statement handed out earlier loses its values when the same text is asked for again.
// Each caller binds and runs before the next call.
Query& StockMovement::statement(const QString& sql) {
    std::unique_ptr<Query>& kept = statements_[sql];
    if (!kept)
        kept = std::make_unique<Query>(db_, sql);
    kept->clearParams();
    return *kept;
}

// With `own`, every column starts from that row's values and `changes` override some of them.
// Without it, as for new rows with ID -1, only the changed columns are bound. A change's column is
// matched as given, then upper-cased, and an unknown column throws before anything is executed.
void StockMovement::writeRow(const QString& table, const Value& id, const Row* own,
                             const ColumnValues& changes) {
    const StockTable& t = StockTableOf(table);
    Query& write = statement(t.writeSql);
    write.setParam(QStringLiteral("ID"), id);
    if (own)
        for (int i = 0; i < t.columns.size(); ++i)
            write.setParam(t.params[i], (*own)[t.columns[i]]);
    for (const auto& [column, value] : changes) {
        auto at = t.columnAt.find(column);
        if (at == t.columnAt.end())
            at = t.columnAt.find(column.toUpper());
        if (at == t.columnAt.end())
            throw DbError(QStringLiteral("В таблице %1 нет столбца %2").arg(table, column));
        write.setParam(t.params[at->second], value);
    }
    write.execute(&tx_);
}

// --- Keys ----------------------------------------------------------------------------------------

void StockMovement::takeKey(const QString& digest) {
    // A key already held in this movement is not taken again; its lock lasts until the transaction
    // ends.
    if (keys_.count(digest))
        return;
    // A key inserted by another movement that is still running cannot be seen: the insert then
    // waits for that movement and fails once it has committed, and the key is there to lock.
    for (int tries = 0;; ++tries) {
        try {
            // If the key row exists, locking it is enough. Otherwise the insert creates the row
            // and holds it. A duplicate-key failure is tried again up to three more times, so at
            // most four passes are made.
            Query& lock = statement(
                QStringLiteral("select ITEMKEY from STOCK_KEYS where ITEMKEY = :key with lock"));
            lock.setParam(QStringLiteral("KEY"), digest);
            if (lock.first(&tx_))
                break;
            Query& insert =
                statement(QStringLiteral("insert into STOCK_KEYS (ITEMKEY) values (:key)"));
            insert.setParam(QStringLiteral("KEY"), digest);
            insert.execute(&tx_);
            break;
        } catch (const DbError& e) {
            if (e.isDuplicateKey() && tries < 3)
                continue;
            // Only an error that could come from a missing table leads to the STOCK_KEYS check.
            // Lock conflicts, cancels and network failures are rethrown unchanged for
            // RunStockMovementBody to judge.
            if (!e.isLockConflict() && !e.isCancelled() && !e.isNetworkFailure() &&
                !HasStockKeys(db_))
                throw MissingStockKeys();
            throw;
        }
    }
    keys_.insert(digest);
}

// Every movement takes its keys in the same sorted order, so two movements over shared items wait
// for each other instead of each holding a key the other needs. waitingFor_ names the index in
// `keys` being locked, and it is -1 once all keys are held. A repeated key is skipped by takeKey.
void StockMovement::lockKeys(const std::vector<GoodsItemKey>& keys) {
    std::vector<std::pair<QString, int>> digests;
    for (size_t i = 0; i < keys.size(); ++i)
        digests.push_back({keys[i].digest(), int(i)});
    std::sort(digests.begin(), digests.end());
    for (const auto& [digest, index] : digests) {
        waitingFor_ = index;
        takeKey(digest);
    }
    waitingFor_ = -1;
}

// Locks a key made of any parts, each compared as ComparedText before the parts are digested.
void StockMovement::lockKey(const QStringList& parts) {
    QStringList compared;
    for (const QString& part : parts)
        compared << ComparedText(part);
    takeKey(Digest(compared));
}

// --- Goods rows ----------------------------------------------------------------------------------

std::optional<GoodsItemKey> StockMovement::readKey(qint64 id) {
    // Reads without a lock and gives nullopt when no goods row has that ID.
    Query& read =
        statement(QStringLiteral("select ZCODE, ZBRAND, ZSKLAD from MAINLIST where ID = :id"));
    read.setParam(QStringLiteral("ID"), id);
    const std::optional<Row> row = read.first(&tx_);
    if (!row)
        return std::nullopt;
    return GoodsItemKey{(*row)["ZCODE"].toText(), (*row)["ZBRAND"].toText(),
                        (*row)["ZSKLAD"].toText()};
}

// Upper-cases the three key values to match the upper(...) comparisons of ItemRowsWhere.
Query& StockMovement::itemRows(const QString& select, const GoodsItemKey& key) {
    Query& rows = statement(select);
    rows.setParam(QStringLiteral("NAME_PARAM1"), key.code.toUpper());
    rows.setParam(QStringLiteral("NAME_PARAM2"), key.brand.toUpper());
    rows.setParam(QStringLiteral("NAME_PARAM3"), key.warehouse.toUpper());
    return rows;
}

std::optional<qint64> StockMovement::findItem(const GoodsItemKey& key) {
    // The select is sorted by ID, so its first row is the item's lowest ID.
    static const QString find = "SELECT ID FROM MAINLIST" + ItemRowsWhere;
    const std::optional<Row> found = itemRows(find, key).first(&tx_);
    if (!found)
        return std::nullopt;
    return (*found)["ID"].toInt();
}

GoodsItem* StockMovement::lockGoodsRow(qint64 id) {
    // Each ID is locked once per movement. Later calls go through row(), which gives null for a
    // missing or removed row.
    if (rows_.count(id))
        return row(id);
    Query& lock = statement(QStringLiteral("select * from MAINLIST where ID = :id with lock"));
    lock.setParam(QStringLiteral("ID"), id);
    std::optional<Row> row = lock.first(&tx_);
    std::unique_ptr<GoodsItem> item;
    if (row) {
        item = std::make_unique<GoodsItem>();
        item->id_ = id;
        item->stock_ = (*row)["ZCOUNT"].toDecimal();
        item->row_ = std::move(*row);
    }
    // A missing row is cached as null too, so it is not looked up again in this movement.
    return rows_.emplace(id, std::move(item)).first->second.get();
}

// Works in three phases. It first finds the row of each key not yet looked up or added, without
// locking. It then locks those rows and `ids` in ascending ID order. Finally it checks that each
// locked row still belongs to its key.
void StockMovement::lockItems(const std::vector<GoodsItemKey>& keys,
                              const std::vector<qint64>& ids) {
    std::vector<std::pair<QString, int>> wanted; // digest, index in keys
    std::set<qint64> order(ids.begin(), ids.end());
    for (size_t i = 0; i < keys.size(); ++i) {
        const QString digest = keys[i].digest();
        if (items_.count(digest) || added_.count(digest))
            continue;
        const std::optional<qint64> id = findItem(keys[i]);
        // nullopt is cached as well, so an item absent from the catalogue is not searched for
        // again by later calls.
        items_[digest] = id;
        if (id)
            order.insert(*id);
        wanted.push_back({digest, int(i)});
    }
    // Which key each row is locked for, found once: a receipt of thousands of lines would
    // otherwise look through every key for every row.
    std::map<qint64, int> keyOf;
    // With duplicate keys for one row, emplace keeps the first key's index.
    for (const auto& [digest, index] : wanted)
        if (const std::optional<qint64>& id = items_[digest])
            keyOf.emplace(*id, index);
    for (qint64 id : order) {
        const auto key = keyOf.find(id);
        // An ID from `ids` that belongs to none of the keys shows as -1 while its lock is taken.
        waitingFor_ = key != keyOf.end() ? key->second : -1;
        lockGoodsRow(id);
    }
    // Between the lookup and the lock another workstation may have deleted the row or changed
    // its code, brand or warehouse: it is then no longer the item, which is looked up again.
    for (const auto& [digest, index] : wanted) {
        const GoodsItemKey& key = keys[size_t(index)];
        std::optional<qint64>& id = items_[digest];
        waitingFor_ = index;
        // There are at most three fresh lookups. Each new ID found is locked by lockGoodsRow on
        // the next pass or in the check below.
        for (int tries = 0; id && tries < 3; ++tries) {
            const GoodsItem* locked = lockGoodsRow(*id);
            if (locked && key.matches(locked->row()))
                break;
            id = findItem(key);
        }
        if (id) {
            const GoodsItem* locked = lockGoodsRow(*id);
            // If the row still does not match after the tries, the key is left with no row, and
            // item() returns null for it.
            if (!locked || !key.matches(locked->row()))
                id.reset();
        }
    }
    waitingFor_ = -1;
}

// An item added in this movement is read back on the first call after add; after that it is served
// from items_. The result is null for a key never looked up, a key with no row, or a removed row.
GoodsItem* StockMovement::item(const GoodsItemKey& key) {
    const QString digest = key.digest();
    if (added_.count(digest))
        return readAdded(key, digest);
    const auto found = items_.find(digest);
    if (found == items_.end() || !found->second)
        return nullptr;
    return row(*found->second);
}

// Returns null for an ID never locked, a row that did not exist, or a row removed in this
// movement.
GoodsItem* StockMovement::row(qint64 id) {
    const auto found = rows_.find(id);
    if (found == rows_.end() || !found->second || found->second->removed_)
        return nullptr;
    return found->second.get();
}

void StockMovement::writeStock(GoodsItem& item, const Decimal& stock, const ColumnValues& changes) {
    // With `changes`, the whole row is rewritten from its locked values plus those changes and the
    // new ZCOUNT. The cached stock is updated only after the write has run without throwing.
    if (changes.empty()) {
        // Only the stock changes: the rest of the row stays as another workstation may just
        // have saved it.
        Query& write =
            statement(QStringLiteral("update MAINLIST set ZCOUNT = :count where ID = :id"));
        write.setParams({{"count", stock}, {"id", item.id_}});
        write.execute(&tx_);
    } else {
        ColumnValues values = changes;
        values.push_back({"ZCOUNT", stock});
        writeRow("MAINLIST", item.id_, &item.row_, values);
    }
    item.stock_ = stock;
}

// With a stock of 5, taking 2 writes 3 and returns it. Taking 6 throws StockShortage carrying 5,
// and nothing is written.
Decimal StockMovement::take(GoodsItem& item, const Decimal& quantity) {
    if (quantity > item.stock_)
        throw StockShortage(item.stock_);
    writeStock(item, (item.stock_ - quantity).truncated(2), {});
    return item.stock_;
}

// Adds without any stock check and can write other columns in the same statement. For example, a
// stock of 5 with a quantity of 2 writes 7.
Decimal StockMovement::put(GoodsItem& item, const Decimal& quantity, const ColumnValues& changes) {
    writeStock(item, (item.stock_ + quantity).truncated(2), changes);
    return item.stock_;
}

// The item's key must already be held in this movement through lockKeys or lockKey; otherwise this
// throws before writing. The new row is written with ID -1, and the digest is marked as added so
// that the next item(key) reads the new row back.
void StockMovement::add(const ColumnValues& values) {
    GoodsItemKey key;
    for (const auto& [column, value] : values) {
        const QString name = column.toUpper();
        if (name == "ZCODE")
            key.code = value.toText();
        else if (name == "ZBRAND")
            key.brand = value.toText();
        else if (name == "ZSKLAD")
            key.warehouse = value.toText();
    }
    const QString digest = key.digest();
    if (!keys_.count(digest))
        throw DbError(QStringLiteral("Товар добавляется без ключа: ") + key.code);
    writeRow("MAINLIST", -1, nullptr, values);
    items_.erase(digest);
    added_.insert(digest);
}

GoodsItem* StockMovement::readAdded(const GoodsItemKey& key, const QString& digest) {
    // The digest leaves added_ first, so after this read, item() finds the row through items_.
    added_.erase(digest);
    // Found and locked at once: under the key nobody else adds the item, and the new row is
    // this movement's own until it commits, so no order of locks is at stake.
    static const QString lock = "select * from MAINLIST" + ItemRowsWhere + " with lock";
    std::optional<Row> row = itemRows(lock, key).first(&tx_);
    if (!row || !key.matches(*row))
        throw DbError(QStringLiteral("Добавленный товар не найден: ") + key.code);
    const qint64 id = (*row)["ID"].toInt();
    std::unique_ptr<GoodsItem>& kept = rows_[id];
    // A row already cached and not removed is kept as it is; a missing or removed entry is
    // replaced by the row just read.
    if (!kept || kept->removed_) {
        kept = std::make_unique<GoodsItem>();
        kept->id_ = id;
        kept->stock_ = (*row)["ZCOUNT"].toDecimal();
        kept->row_ = std::move(*row);
    }
    items_[digest] = id;
    return kept.get();
}

// Deletes the row and clears every key that pointed to it, so item() returns null for them. The
// GoodsItem object is only marked removed and stays in rows_, so pointers already handed out still
// point to a live object.
void StockMovement::remove(GoodsItem& item) {
    Query remove(db_, "delete from MAINLIST where id = " + QString::number(item.id_));
    remove.execute(&tx_);
    for (auto& [digest, id] : items_)
        if (id == item.id_)
            id.reset();
    item.removed_ = true;
}

// --- Journal rows --------------------------------------------------------------------------------

void StockMovement::addJournalRow(const QString& table, const ColumnValues& values) {
    // The row is written with ID -1 and only the given columns bound.
    writeRow(table, -1, nullptr, values);
}

std::optional<Row> StockMovement::lockJournalRow(const QString& table, qint64 id) {
    // Called only to throw for a table outside the list before the name goes into the SQL text.
    // This statement is built anew on each call, not kept.
    StockTableColumns(table);
    Query lock(db_, "select * from " + table + " where ID = :id with lock");
    lock.setParam("id", id);
    return lock.first(&tx_);
}

void StockMovement::rewriteJournalRow(const QString& table, const Row& locked,
                                      const ColumnValues& changes) {
    // The ID comes from the locked row, and every column not in `changes` keeps that row's value.
    writeRow(table, locked["ID"], &locked, changes);
}

void StockMovement::deleteJournalRow(const QString& table, qint64 id) {
    // Called only to check the table name before it goes into the delete statement.
    StockTableColumns(table);
    Query remove(db_, "delete from " + table + " where id = " + QString::number(id));
    remove.execute(&tx_);
}

// --- Suppliers -----------------------------------------------------------------------------------

bool StockMovement::ensureSupplier(const QString& name, const QString& currency) {
    // The supplier key serializes movements that might add the same supplier. The lookup ignores
    // letter case. It returns true only when this call wrote a new supplier.
    takeKey(Digest({"S", ComparedText(name)}));
    Query& find = statement(
        QStringLiteral("SELECT ZPOSTAVKA FROM POSTAVKA WHERE upper(ZPOSTAVKA) = :Name_param1"));
    find.setParam("Name_param1", name.toUpper());
    if (find.first(&tx_))
        return false;
    // Every POSTAVKA column is given a value, so no parameter of the procedure is left unbound.
    ColumnValues values = {{"ZPOSTAVKA", name}, {"ZNIGKA", Decimal(0)}, {"ODOPLATI", currency},
                           {"ADRESS", ""},      {"MOBPHONE1", ""},      {"MOBPHONE2", ""},
                           {"ROBPHONE", ""},    {"FAKS", ""},           {"SITE", ""},
                           {"SKYPEICQ", ""},    {"EMAIL", ""},          {"REKVIZITI", ""}};
    writeRow("POSTAVKA", -1, nullptr, values);
    return true;
}

// --- Running -------------------------------------------------------------------------------------

bool EnsureStockKeys(Database& db) {
    // Any DbError, including one from the check itself, gives false; the caller then reports that
    // the table could not be added.
    try {
        if (!HasStockKeys(db))
            db.execute("create table STOCK_KEYS (ITEMKEY char(64) character set ASCII not null, "
                       "constraint PK_STOCK_KEYS primary key (ITEMKEY))");
    } catch (const DbError&) {
        return false;
    }
    return true;
}

// Each attempt builds a new StockMovement, so nothing cached by a failed attempt carries over. A
// missing STOCK_KEYS is created once and the attempt is run again without counting. StockShortage
// and other non-database errors go straight to the caller.
void RunStockMovementBody(Database& db, const std::function<void(StockMovement&)>& body) {
    bool keysMade = false;
    for (int attempt = 1;; ++attempt) {
        try {
            StockMovement move(db);
            body(move);
            move.commit();
            return;
        } catch (const MissingStockKeys&) {
            if (keysMade || !EnsureStockKeys(db))
                throw DbError(
                    QStringLiteral("Не удалось добавить в базу данных таблицу STOCK_KEYS"));
            keysMade = true;
            // The decrement undoes the loop's increment, so the rerun after creating the table
            // does not use up one of the StockMovementAttempts.
            --attempt;
            continue;
        } catch (const DbError& e) {
            if (e.isCancelled())
                throw StockMovementCancelled();
            // A cancel becomes StockMovementCancelled, and other errors are rethrown. A plain lock
            // conflict is retried until StockMovementAttempts attempts have been made.
            if (!RetryableConflict(e) || attempt >= StockMovementAttempts)
                throw;
        }
        // Two workstations that met each other do not meet again at once.
        const int pause = StockMovementRetryPauseMs * attempt +
                          int(QRandomGenerator::global()->bounded(StockMovementRetryPauseMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}

void SetStockMovePause(std::function<void()> pause) {
    // Replaces any earlier hook; an empty function makes RunStockMovePause do nothing.
    Pause() = std::move(pause);
}

void RunStockMovePause() {
    if (const auto& pause = Pause())
        pause();
}
