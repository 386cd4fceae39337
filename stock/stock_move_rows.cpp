/*
 * Locks and rewrites MAINLIST goods rows for the transfer and the return, and holds an optional
 * pause hook that SetStockMovePause sets and RunStockMovePause runs. FindGoodsItemId finds a row
 * by code, brand and warehouse without a lock. LockGoodsItem then locks that row by its identifier
 * and compares the three texts again. BindGoodsRow fills GoodsWriteSql's :Name_paramN from
 * GoodsColumns in order, so that list and the procedure's parameter order must agree.
 */
#include "stock/stock_move_rows.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/shop/goods_schema.h"
#include "stock/stock_move_error.h"

namespace {

// The hook is a function-local static, so it exists before any caller sets it and is shared by
// every caller. It stays empty until SetStockMovePause gives it a function.
std::function<void()>& Pause() {
    static std::function<void()> pause;
    return pause;
}

// Letter case is ignored here, as the lookup's SQL ignores it with upper().
bool SameText(const QString& a, const QString& b) {
    return a.toUpper() == b.toUpper();
}

} // namespace

void SetStockMovePause(std::function<void()> pause) {
    Pause() = std::move(pause);
}

// Does nothing while no pause is set.
void RunStockMovePause() {
    if (const auto& pause = Pause())
        pause();
}

const char* const GoodsWriteSql =
    "execute procedure PROCMAINLIST(:id,:Name_param1,:Name_param2,:Name_param3,:Name_param4,"
    ":Name_param5,:Name_param6,:Name_param7,:Name_param8,:Name_param9,:Name_param10,"
    ":Name_param11,:Name_param12,:Name_param13,:Name_param14,:Name_param15,:Name_param16,"
    ":Name_param17,:Name_param18,null,null,null,null)";

std::optional<Row> LockGoodsRow(Transaction& tx, qint64 id) {
    Query lock(tx.database(), "select * from MAINLIST where ID = :id with lock");
    lock.setParam("id", id);
    return lock.first(&tx);
}

std::optional<qint64> FindGoodsItemId(Transaction& tx, const QString& code, const QString& brand,
                                      const QString& warehouse) {
    Query find(tx.database(), "SELECT * FROM MAINLIST WHERE ((upper(ZCODE) = :Name_param1) AND "
                              "(upper(ZBRAND) = :Name_param2) AND (upper(ZSKLAD) =:Name_param3))");
    find.setParams({{"Name_param1", code.toUpper()},
                    {"Name_param2", brand.toUpper()},
                    {"Name_param3", warehouse.toUpper()}});
    const std::optional<Row> found = find.first(&tx);
    if (!found)
        return std::nullopt;
    return (*found)["ID"].toInt();
}

std::optional<Row> LockGoodsItem(Transaction& tx, const QString& code, const QString& brand,
                                 const QString& warehouse) {
    const std::optional<qint64> id = FindGoodsItemId(tx, code, brand, warehouse);
    if (!id)
        return std::nullopt;
    // The search took no lock, so another transaction may have changed the row's code, brand or
    // warehouse before this lock was granted. The three texts are therefore compared again, and
    // any mismatch returns nothing.
    std::optional<Row> locked = LockGoodsRow(tx, *id);
    if (!locked || !SameText((*locked)["ZCODE"].toText(), code) ||
        !SameText((*locked)["ZBRAND"].toText(), brand) ||
        !SameText((*locked)["ZSKLAD"].toText(), warehouse))
        return std::nullopt;
    return locked;
}

void BindGoodsRow(Query& write, const Row& row) {
    const QStringList& columns = GoodsColumns();
    // Column i binds to :Name_param(i+1): the first goods column goes to :Name_param1, the
    // eighteenth to :Name_param18.
    for (int i = 0; i < columns.size(); ++i)
        write.setParam(QString("Name_param%1").arg(i + 1), row[columns[i]]);
}
