/*
 * Changes `count` goods rows in ID order through two updates on the given connection: goods whose
 * ID divides by ten get a suffix on ZNAME, the others text added to ZPRIMECHANIE and ZAUTO.
 */
#include "goods_changes.h"

#include "core/db/database.h"

#include <QString>

void ChangeGoodsAsOtherWorkstations(Database& db, int count) {
    // With count 25, the first 2 IDs divisible by ten are renamed and the first 23 others changed;
    // coalesce keeps null texts from staying null.
    db.execute(QStringLiteral("update MAINLIST set ZNAME = ZNAME || ' (н)' where mod(ID, 10) = 0 "
                              "order by ID rows %1")
                   .arg(count / 10));
    db.execute(QStringLiteral("update MAINLIST set ZPRIMECHANIE = coalesce(ZPRIMECHANIE, '') || "
                              "' изм.', ZAUTO = coalesce(ZAUTO, '') || '/2' where mod(ID, 10) <> 0 "
                              "order by ID rows %1")
                   .arg(count - count / 10));
}
