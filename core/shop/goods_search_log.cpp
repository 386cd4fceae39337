#include "goods_search_log.h"

#include "core/db/query.h"

#include <QStringList>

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

const QString RowColumns = QStringLiteral(
    "ID, trim(trailing from upper(ZNAME)), upper(coalesce(ZCODE, '') || ascii_char(31) || "
    "coalesce(ZNAME, '') || ascii_char(31) || coalesce(ZBRAND, '') || ascii_char(31) || "
    "coalesce(ZANALOGI, '') || ascii_char(31) || coalesce(ZAUTO, '') || ascii_char(31) || "
    "coalesce(ZPRIMECHANIE, '')), trim(trailing from ZSHTRIHCODE)");

SearchRow ToSearchRow(const Row& r) {
    SearchRow row;
    row.id = r[0].toText().toLongLong();
    if (!r[1].isNull())
        row.nameKey = r[1].toText();
    row.body = r[2].toText();
    if (!r[3].isNull())
        row.barcode = r[3].toText();
    return row;
}

// Firebird 3 takes at most 1 500 values in one IN list.
constexpr size_t IdsPerStatement = 1000;

QString IdList(const std::vector<qint64>& ids, size_t from, size_t to) {
    QString list;
    for (size_t i = from; i < to; ++i) {
        if (i > from)
            list += ',';
        list += QString::number(ids[i]);
    }
    return list;
}

} // namespace

const QString GoodsSearchLogTable = QStringLiteral("MAINLIST_SEARCH_LOG");
const QStringList GoodsSearchLogDdl = {
    QStringLiteral("create table MAINLIST_SEARCH_LOG (TX bigint not null, ID integer not null)"),
    QStringLiteral("create index IDX_MAINLIST_SEARCH_LOG_TX on MAINLIST_SEARCH_LOG (TX)"),
    TriggerDdl,
};
const QChar SearchFieldSeparator = QChar(0x1F);

bool HasGoodsSearchLog(Database& db) {
    Query q(db, "select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'MAINLIST_SEARCH_LOG_AIUD' "
                "and coalesce(RDB$TRIGGER_INACTIVE, 0) = 0");
    return q.first().has_value();
}

bool EnsureGoodsSearchLog(Database& db) {
    if (HasGoodsSearchLog(db))
        return true;
    try {
        Query table(db, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = "
                        "'MAINLIST_SEARCH_LOG'");
        const bool hasTable = table.first().has_value();
        for (int i = hasTable ? 2 : 0; i < GoodsSearchLogDdl.size(); ++i)
            db.execute(GoodsSearchLogDdl[i]);
    } catch (const DbError&) {
        return false;
    }
    return true;
}

SearchLogMark ReadSearchLogMark(Database& db) {
    Query q(db, "select MON$CREATION_DATE, MON$OLDEST_ACTIVE, MON$NEXT_TRANSACTION from "
                "MON$DATABASE");
    const std::optional<Row> row = q.first();
    SearchLogMark mark;
    if (!row)
        return mark;
    mark.created = (*row)[0].toDateTime();
    mark.oldestActive = (*row)[1].toText().toLongLong();
    mark.nextTransaction = (*row)[2].toText().toLongLong();
    return mark;
}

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

std::vector<SearchRow> ReadSearchRows(Database& db, const std::vector<qint64>& ids) {
    std::vector<SearchRow> rows;
    for (size_t from = 0; from < ids.size(); from += IdsPerStatement) {
        const size_t to = std::min(ids.size(), from + IdsPerStatement);
        Query q(db, "select " + RowColumns + " from MAINLIST where ID in (" +
                        IdList(ids, from, to) + ")");
        for (q.open(); q.next();)
            rows.push_back(ToSearchRow(q.row()));
    }
    return rows;
}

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
