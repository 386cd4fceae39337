/*
 * Converts old goods rows into the default group. The conversion selects, inside one write
 * transaction, the MAINLIST rows whose ZNAMEPHOTOS holds "jpg", an empty text, one space or "Нет".
 * It then passes each row to PROCMAINLIST under its own ID, with every goods column run through
 * ConvertedValue. It reports progress after each row, counts and reports the rows the database
 * refuses, and commits once at the end.
 */
#include "group_conversion.h"

#include "core/base/clock.h"
#include "core/db/query.h"
#include "core/shop/goods_schema.h"

namespace {

// Picks the new value of one goods column. A null ZDATE becomes today and a null ZCOUNT becomes 0.
// An empty ZODOPLATI or ZSKLAD text gets the default currency or warehouse. ZPHOTOS goes as NULL,
// ZNAMEPHOTOS becomes "Общая#Общая" whatever it held, and every other column passes unchanged.
Value ConvertedValue(const Row& row, const QString& column) {
    const Value& v = row[column];
    if (column == "ZDATE")
        return v.isNull() ? Value(Today()) : v;
    if (column == "ZCOUNT")
        return v.isNull() ? Value(Decimal(0)) : v;
    if (column == "ZODOPLATI")
        return v.toText().isEmpty() ? Value(QStringLiteral("Лей")) : v;
    if (column == "ZPHOTOS")
        return Value();
    if (column == "ZNAMEPHOTOS")
        return Value(QStringLiteral("Общая#Общая"));
    if (column == "ZSKLAD")
        return v.toText().isEmpty() ? Value(QStringLiteral("Главный склад")) : v;
    return v;
}

} // namespace

QString ConversionProgressText(int done, int count) {
    // Rounds to the nearest whole percent by adding half the divisor before dividing. For example,
    // done 1 and count 3 give (200 + 3) / 6 = 33, and done 2 and count 3 give 403 / 6 = 67. The
    // qint64 keeps 200 * done within range, and a count of 0 or less shows 100.
    const qint64 percent =
        count > 0 ? (200 * static_cast<qint64>(done) + count) / (2 * static_cast<qint64>(count))
                  : 100;
    return QStringLiteral("Выполнено: %1%").arg(percent);
}

GroupConversionResult ConvertGoodsGroups(Database& db,
                                         const std::function<void(const QString&)>& progress,
                                         const std::function<void(const QString&)>& rowFailed) {
    GroupConversionResult result;
    Transaction tx(db, TxKind::Write);
    Query select(db, "SELECT * FROM MAINLIST WHERE (ZNAMEPHOTOS CONTAINING :Name_param1) or "
                     "(ZNAMEPHOTOS=:Name_param2) or (ZNAMEPHOTOS=:Name_param3) or "
                     "(ZNAMEPHOTOS=:Name_param4)");
    select.setParam("Name_param1", QStringLiteral("jpg"));
    select.setParam("Name_param2", QString());
    select.setParam("Name_param3", QStringLiteral(" "));
    select.setParam("Name_param4", QStringLiteral("Нет"));
    // The rows are read inside the same transaction that rewrites them, so the commit at the end
    // covers the whole conversion.
    const std::vector<Row> rows = select.fetchAll(&tx);
    result.rows = static_cast<int>(rows.size());

    // Prepared once for every row: the identifier is a parameter like the columns (preparing
    // anew per row took most of the conversion's time on a large catalogue).
    QString sql = QStringLiteral("execute procedure PROCMAINLIST(:Name_id");
    // The 22 placeholders are bound in GoodsColumns() order by the loop below, so their count has
    // to match that list.
    for (int p = 1; p <= 22; ++p)
        sql += QStringLiteral(",:Name_param%1").arg(p);
    sql += ")";
    Query write(db, sql);
    for (int i = 0; i < result.rows; ++i) {
        const Row& row = rows[static_cast<size_t>(i)];
        write.setParam("Name_id", row["ID"]);
        int p = 1;
        for (const QString& column : GoodsColumns())
            write.setParam(QStringLiteral("Name_param%1").arg(p++), ConvertedValue(row, column));
        // A refused row is only counted and reported; the loop goes on with the next row in the
        // same transaction.
        try {
            write.execute(&tx);
        } catch (const DbError& e) {
            ++result.failed;
            if (rowFailed)
                rowFailed(e.message());
        }
        if (progress)
            progress(ConversionProgressText(i, result.rows));
    }
    // Nothing is committed until every row has been tried; a failing commit throws out of this
    // function.
    tx.commit();
    return result;
}
