/*
 * Turns the stock view's selections into goods statements and runs its warehouse list and
 * zero-stock delete. StockStatement picks one of eight SQL texts by mode and by whether the name
 * filter applies, binding values by parameter name. ZeroStockIds collects the rows;
 * ZeroStockQuestion names their count before DeleteZeroStock removes them in one transaction.
 */
#include "stock_view.h"

#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "stock_limits.h"

const QStringList& StockModeCaptions() {
    static const QStringList captions = {"Нулевой остаток", "Нарушенные лимиты", "Диапазон",
                                         "Больше 0"};
    return captions;
}

GoodsStatement StockStatement(const StockSelection& s) {
    // Both bounds are parsed for every mode, but only Range binds them.
    const Value from = ParseNumberText(s.from);
    const Value to = ParseNumberText(s.to);
    switch (s.mode) {
    case StockMode::ZeroStock:
        // With group set, the name is matched exactly as stored, in addition to the warehouse.
        if (s.group)
            return {"select * from MAINLIST where (ZCOUNT=0) and (ZNAME=:Param_name1) and "
                    "(ZSKLAD=:Param_name2) order by upper(ZNAME)",
                    {{"Param_name1", s.name}, {"Param_name2", s.warehouse}}};
        return {"select * from MAINLIST where (ZCOUNT=0) and (ZSKLAD=:Param_name1) order by "
                "upper(ZNAME)",
                {{"Param_name1", s.warehouse}}};
    case StockMode::BrokenLimits:
        if (s.group)
            return {"select * from MAINLIST M where " + BelowLimitCondition("M") +
                        " and (M.ZNAME=:Param_name1) and (M.ZSKLAD=:Param_name2) order by "
                        "upper(M.ZNAME)",
                    {{"Param_name1", s.name}, {"Param_name2", s.warehouse}}};
        return {"select * from MAINLIST M where " + BelowLimitCondition("M") +
                    " and (M.ZSKLAD=:Param_name1) order by upper(M.ZNAME)",
                {{"Param_name1", s.warehouse}}};
    case StockMode::Range:
        if (s.group)
            return {"select * from MAINLIST where (:Param_name1<=ZCOUNT) and "
                    "(ZCOUNT<=:Param_name2) and (ZNAME=:Param_name3) and (ZSKLAD=:Param_name4) "
                    "order by upper(ZCOUNT)",
                    {{"Param_name1", from},
                     {"Param_name2", to},
                     {"Param_name3", s.name},
                     {"Param_name4", s.warehouse}}};
        return {"select * from MAINLIST where (:Param_name1<=ZCOUNT) and (ZCOUNT<=:Param_name2) "
                "and (ZSKLAD=:Param_name3) order by upper(ZCOUNT)",
                {{"Param_name1", from}, {"Param_name2", to}, {"Param_name3", s.warehouse}}};
    case StockMode::InStock:
        if (s.group)
            return {"select * from MAINLIST where (ZCOUNT>0) and (:Param_name1=ZNAME) and "
                    "(ZSKLAD=:Param_name2) order by upper(ZCOUNT)",
                    {{"Param_name1", s.name}, {"Param_name2", s.warehouse}}};
        return {"select * from MAINLIST where (ZCOUNT>0) and (ZSKLAD=:Param_name1) order by "
                "upper(ZCOUNT)",
                {{"Param_name1", s.warehouse}}};
    }
    // Reached only for a mode value outside the enum; the statement is empty.
    return {};
}

QStringList StockWarehouses(Database& db) {
    Query q(db, "select * from SKLADS");
    QStringList names;
    // Rows come in the engine's order, since the query has no order by.
    for (q.open(); q.next();)
        names << q.row()["SKLAD"].toText();
    return names;
}

std::vector<qint64> ZeroStockIds(Database& db) {
    Query q(db, "select ID from MAINLIST where ZCOUNT = 0 order by ID");
    std::vector<qint64> ids;
    for (q.open(); q.next();)
        ids.push_back(q.row()[0].toInt());
    return ids;
}

int DeleteZeroStock(Database& db, const std::vector<qint64>& ids) {
    Transaction tx(db);
    // The stock is checked again at delete time, so a row that received goods after the listing
    // stays and is not counted.
    Query q(db, "delete from MAINLIST where (ID = :Param_name1) and (ZCOUNT = 0)");
    int deleted = 0;
    for (qint64 id : ids) {
        q.setParam("Param_name1", id);
        q.execute(&tx);
        // Each ID adds 0 or 1, so a repeated ID is counted once.
        deleted += q.rowsAffected();
    }
    tx.commit();
    return deleted;
}

QString ZeroStockQuestion(int count) {
    // For 3 rows the question ends "(позиций: 3)?".
    return "Удалить товар с нулевым остатком (позиций: " + QString::number(count) + ")?";
}
