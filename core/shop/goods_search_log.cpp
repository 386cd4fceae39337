/*
 * Keeps the database side of the goods search index: the schema of a change log, which a trigger
 * on MAINLIST fills with the transaction number and ID of each goods row whose searched texts
 * change, plus two sequences, one naming the database's epoch and one marking how far the log was
 * pruned. The readers report where the database stands, which IDs were logged from a transaction
 * on, and the rows themselves as the engine computes them through RowColumnsOf, so upper-casing
 * matches what "CONTAINING" compares. EnsureGoodsSearchLog must have succeeded, or
 * HasGoodsSearchLog be true, before the other calls can find the table and sequences.
 */
#include "goods_search_log.h"

#include "core/db/query.h"

#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>

namespace {

// Changes of other columns (stock counts, prices) leave the searched texts as they were and
// are not logged: a sale adds nothing to the log.
const QString TriggerDdl = QStringLiteral(
    "create trigger MAINLIST_SEARCH_LOG_AIUD for MAINLIST active after insert or update or "
    "delete position 100 as "
    "begin "
    "  if (deleting) then "
    "    insert into MAINLIST_SEARCH_LOG (TX, ID) values (current_transaction, old.ID); "
    "  else if (inserting) then "
    "    insert into MAINLIST_SEARCH_LOG (TX, ID) values (current_transaction, new.ID); "
    "  else if (new.ID is distinct from old.ID or new.ZCODE is distinct from old.ZCODE or "
    "new.ZNAME is distinct from old.ZNAME or new.ZBRAND is distinct from old.ZBRAND or "
    "new.ZANALOGI is distinct from old.ZANALOGI or new.ZAUTO is distinct from old.ZAUTO or "
    "new.ZPRIMECHANIE is distinct from old.ZPRIMECHANIE or new.ZSHTRIHCODE is distinct from "
    "old.ZSHTRIHCODE) then begin "
    "    insert into MAINLIST_SEARCH_LOG (TX, ID) values (current_transaction, new.ID); "
    "    if (new.ID is distinct from old.ID) then "
    "      insert into MAINLIST_SEARCH_LOG (TX, ID) values (current_transaction, old.ID); "
    "  end "
    "end");

// What the index keeps of a row of MAINLIST under `alias` (with its dot, or empty).
QString RowColumnsOf(const QString& alias) {
    // Yields four columns in a fixed order that ToSearchRow reads by position: ID, the trimmed
    // upper-cased name, the six texts joined by ascii_char(31), and the trimmed barcode. coalesce
    // keeps every separator in place, so with ZCODE 'a1', ZNAME 'Bolt ' and the rest NULL the body
    // is 'A1', separator, 'BOLT ', then four more separators; the body is never NULL, while the
    // name key is NULL for a NULL name.
    return QStringLiteral(
               "%1ID, trim(trailing from upper(%1ZNAME)), upper(coalesce(%1ZCODE, '') || "
               "ascii_char(31) || coalesce(%1ZNAME, '') || ascii_char(31) || coalesce(%1ZBRAND, "
               "'') "
               "|| ascii_char(31) || coalesce(%1ZANALOGI, '') || ascii_char(31) || "
               "coalesce(%1ZAUTO, '') || ascii_char(31) || coalesce(%1ZPRIMECHANIE, '')), "
               "trim(trailing from %1ZSHTRIHCODE)")
        .arg(alias);
}

// The empty alias suits the unaliased select over MAINLIST in ReadAllSearchRows.
const QString RowColumns = RowColumnsOf(QString());

// The row's columns from `first` on, as RowColumnsOf gives them.
SearchRow ToSearchRow(const Row& r, int first = 0) {
    // Reads the four columns from `first` on. Numbers arrive through their text form; the name key
    // and barcode stay empty for NULL. ReadLoggedGoods passes 1 because its column 0 is the log's
    // ID.
    SearchRow row;
    row.id = r[first].toText().toLongLong();
    if (!r[first + 1].isNull())
        row.nameKey = r[first + 1].toText();
    row.body = r[first + 2].toText();
    if (!r[first + 3].isNull())
        row.barcode = r[first + 3].toText();
    return row;
}

} // namespace

const QString GoodsSearchLogTable = QStringLiteral("MAINLIST_SEARCH_LOG");
// SearchLogParts checks these parts in the same order and EnsureGoodsSearchLog picks the statement
// by that position, so both lists must change together. The trigger comes last because it inserts
// into the table.
const QStringList GoodsSearchLogDdl = {
    QStringLiteral("create table MAINLIST_SEARCH_LOG (TX bigint not null, ID integer not null)"),
    QStringLiteral("create index IDX_MAINLIST_SEARCH_LOG_TX on MAINLIST_SEARCH_LOG (TX)"),
    QStringLiteral("create sequence GEN_MAINLIST_SEARCH_EPOCH"),
    QStringLiteral("create sequence GEN_MAINLIST_SEARCH_PRUNED"),
    TriggerDdl,
};
// Must be the same character as ascii_char(31) in RowColumnsOf, or the body's fields could not be
// told apart.
const QChar SearchFieldSeparator = QChar(0x1F);

namespace {

// Which of the log's parts the database has, in the order of GoodsSearchLogDdl.
std::vector<bool> SearchLogParts(Database& db) {
    // Each check returns a row only when its part exists; the trigger counts only while active,
    // with a NULL inactive flag taken as active.
    const char* const checks[] = {
        "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'MAINLIST_SEARCH_LOG'",
        "select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IDX_MAINLIST_SEARCH_LOG_TX'",
        "select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_MAINLIST_SEARCH_EPOCH'",
        "select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_MAINLIST_SEARCH_PRUNED'",
        "select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'MAINLIST_SEARCH_LOG_AIUD' and "
        "coalesce(RDB$TRIGGER_INACTIVE, 0) = 0",
    };
    std::vector<bool> parts;
    for (const char* check : checks) {
        Query q(db, check);
        parts.push_back(q.first().has_value());
    }
    return parts;
}

} // namespace

bool HasGoodsSearchLog(Database& db) {
    const std::vector<bool> parts = SearchLogParts(db);
    return std::all_of(parts.begin(), parts.end(), [](bool part) { return part; });
}

// Creates only the missing parts, in schema order, so the table exists before its index and
// trigger. The first DbError ends the loop and yields false.
bool EnsureGoodsSearchLog(Database& db) {
    try {
        const std::vector<bool> parts = SearchLogParts(db);
        for (size_t i = 0; i < parts.size(); ++i)
            if (!parts[i])
                db.execute(GoodsSearchLogDdl[int(i)]);
    } catch (const DbError&) {
        return false;
    }
    return true;
}

void NewSearchLogEpoch(Database& db) {
    // Shifting by two keeps at most 62 bits, and adding 1 gives an epoch from 1 to 2^62: positive,
    // and never 0, the epoch a default SearchLogMark holds.
    const qint64 epoch = qint64(QRandomGenerator::global()->generate64() >> 2) + 1;
    db.execute(
        QStringLiteral("alter sequence GEN_MAINLIST_SEARCH_EPOCH restart with %1").arg(epoch));
}

// Without a row the mark keeps its defaults: a null time and zeros.
SearchLogMark ReadSearchLogMark(Database& db) {
    Query q(db, "select MON$CREATION_DATE, MON$OLDEST_ACTIVE, gen_id(GEN_MAINLIST_SEARCH_EPOCH, "
                "0) from MON$DATABASE");
    const std::optional<Row> row = q.first();
    SearchLogMark mark;
    if (!row)
        return mark;
    mark.created = (*row)[0].toDateTime();
    mark.oldestActive = (*row)[1].toText().toLongLong();
    mark.epoch = (*row)[2].toText().toLongLong();
    return mark;
}

// gen_id with 0 reads the sequence without moving it; RDB$DATABASE always has one row, so value()
// finds one.
qint64 SearchLogPrunedBelow(Database& db) {
    Query q(db, "select gen_id(GEN_MAINLIST_SEARCH_PRUNED, 0) from RDB$DATABASE");
    return q.first().value()[0].toText().toLongLong();
}

// For example, with oldest active 1,000,000 and keepTransactions 200,000 the horizon is 800,000;
// with the mark at 750,000, gen_id adds 50,000, raising it to 800,000, and then at most `most`
// rows with TX below 800,000 are deleted. It returns 0 without deleting when the horizon is not
// above the mark.
int PruneSearchLog(Database& db, qint64 keepTransactions, int most) {
    const qint64 horizon = ReadSearchLogMark(db).oldestActive - keepTransactions;
    const qint64 pruned = SearchLogPrunedBelow(db);
    if (horizon <= pruned)
        return 0;
    // The mark first, then the rows: an index that reads the mark after the log knows whether
    // rows it needed may have gone. The mark only moves up, whoever else prunes meanwhile.
    Query raise(db, "select gen_id(GEN_MAINLIST_SEARCH_PRUNED, cast(:Name_param1 as bigint)) from "
                    "RDB$DATABASE");
    raise.setParam("Name_param1", Value(horizon - pruned));
    raise.first();
    Query remove(db, QStringLiteral("delete from MAINLIST_SEARCH_LOG where TX < :Name_param1 "
                                    "rows %1")
                         .arg(most));
    remove.setParam("Name_param1", Value(horizon));
    remove.execute();
    return remove.rowsAffected();
}

// "rows limit + 1" allows one ID past the limit, so with a limit of 300 a result of 301 tells the
// caller that there are too many to catch up. distinct lists a goods row logged several times only
// once.
std::vector<qint64> LoggedGoodsSince(Database& db, qint64 fromTransaction, int limit) {
    Query q(db, QStringLiteral("select distinct ID from MAINLIST_SEARCH_LOG where TX >= "
                               ":Name_param1 rows %1")
                    .arg(limit + 1));
    q.setParam("Name_param1", Value(fromTransaction));
    std::vector<qint64> ids;
    for (q.open(); q.next();)
        ids.push_back(q.row()[0].toText().toLongLong());
    return ids;
}

// Counts raw log rows, not distinct IDs, so a goods row changed twice counts twice. That makes the
// count an upper bound on the goods that would be read, capped at limit + 1.
qint64 CountSearchLogRows(Database& db, qint64 fromTransaction, qint64 limit) {
    Query q(db,
            QStringLiteral("select count(*) from (select ID from MAINLIST_SEARCH_LOG where TX >= "
                           ":Name_param1 rows %1)")
                .arg(limit + 1));
    q.setParam("Name_param1", Value(fromTransaction));
    return q.first().value()[0].toText().toLongLong();
}

void ReadLoggedGoods(Database& db, qint64 fromTransaction,
                     const std::function<bool(LoggedGoods&&)>& take) {
    // The log's goods each once, then their rows through the primary key: no list of IDs to
    // send, one statement for all of them.
    Query q(db, "select l.ID, " + RowColumnsOf(QStringLiteral("m.")) +
                    " from (select distinct ID from MAINLIST_SEARCH_LOG where TX >= :Name_param1) "
                    "l left join MAINLIST m on m.ID = l.ID");
    q.setParam("Name_param1", Value(fromTransaction));
    for (q.open(); q.next();) {
        const Row& r = q.row();
        LoggedGoods goods;
        goods.id = r[0].toText().toLongLong();
        // Column 1 is m.ID, which the left join leaves NULL when the goods row no longer exists;
        // the goods are then handed on without a row, as deleted.
        if (!r[1].isNull())
            goods.row = ToSearchRow(r, 1);
        if (!take(std::move(goods)))
            return;
    }
}

// Used for a full rebuild; it reads the whole table in one statement.
void ReadAllSearchRows(Database& db, const std::function<bool(SearchRow&&)>& take) {
    Query q(db, "select " + RowColumns + " from MAINLIST");
    for (q.open(); q.next();)
        if (!take(ToSearchRow(q.row())))
            return;
}

qint64 CountGoods(Database& db) {
    Query q(db, "select count(*) from MAINLIST");
    return q.first().value()[0].toText().toLongLong();
}
