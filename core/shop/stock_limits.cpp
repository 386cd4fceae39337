#include "stock_limits.h"

#include "core/db/query.h"

// No "order" inside these conditions: the goods list re-sorts a statement by cutting it at its
// first "order".
QString BrokenLimitCondition(const QString& limit) {
    return "(coalesce((select first 1 S.ZCOUNT from MAINLIST S where (upper(S.ZCODE)=upper(" +
           limit + ".ZCODE)) and (upper(S.ZSKLAD)=upper(" + limit + ".SKLAD))), 0) < " + limit +
           ".MINLIMIT)";
}

QString BelowLimitCondition(const QString& goods) {
    return "exists (select L.ID from LIMITS L where (upper(L.ZCODE)=upper(" + goods +
           ".ZCODE)) and (upper(L.SKLAD)=upper(" + goods + ".ZSKLAD)) and " +
           BrokenLimitCondition("L") + ")";
}

bool AnyLimitBroken(Database& db) {
    Query q(db, "select first 1 L.ID from LIMITS L where " + BrokenLimitCondition("L"));
    return q.first().has_value();
}
