/*
 * Builds a year's monthly purchases or sales from the database. Each public function picks one of
 * the five statements and passes it to BucketYear. BucketYear binds the first and last day of the
 * year and, for a filtered choice, the upper-cased key. It then fills the twelve points, the month
 * entries in month order and their total. The text helpers format a month number and the two
 * totals.
 */
#include "year_figures.h"

#include "core/base/number_text.h"
#include "core/db/query.h"

#include <QDate>
#include <algorithm>
#include <optional>

// Each statement reads the year's rows through the date index and sorts them by month; there is
// no index on the month to walk instead.
const char* const PurchasesYearSql =
    "select extract(month from ZDATE) as ZMONTH, sum(ZSUMA) as ZSUMA from PRIHOD where "
    "(:Name_param1<=ZDATE) and (ZDATE<=:Name_param2) group by extract(month from ZDATE)";
const char* const SupplierPurchasesYearSql =
    "select extract(month from ZDATE) as ZMONTH, sum(ZSUMA) as ZSUMA from PRIHOD where "
    "(:Name_param1<=ZDATE) and (ZDATE<=:Name_param2) and (upper(ZPOSTAVKA)=:Name_param3) "
    "group by extract(month from ZDATE)";
const char* const CodePurchasesYearSql =
    "select extract(month from ZDATE) as ZMONTH, sum(ZSUMA) as ZSUMA from PRIHOD where "
    "(:Name_param1<=ZDATE) and (ZDATE<=:Name_param2) and (upper(ZCODE)=:Name_param3) "
    "group by extract(month from ZDATE)";
const char* const NamePurchasesYearSql =
    "select extract(month from ZDATE) as ZMONTH, sum(ZSUMA) as ZSUMA from PRIHOD where "
    "(:Name_param1<=ZDATE) and (ZDATE<=:Name_param2) and (upper(ZNAMES)=:Name_param3) "
    "group by extract(month from ZDATE)";
const char* const SalesYearSql =
    "select extract(month from ZDATE) as ZMONTH, sum(ZSUMA) as ZSUMA from SALES where "
    "(:Name_param1<=ZDATE) and (ZDATE<=:Name_param2) group by extract(month from ZDATE)";

namespace {

YearFigures BucketYear(Database& db, const char* sql, int year, const std::optional<QString>& key) {
    Query q(db, sql);
    // 1 January and 31 December are both inclusive bounds.
    q.setParam("Name_param1", QDate(year, 1, 1));
    q.setParam("Name_param2", QDate(year, 12, 31));
    // The statement upper-cases the column and the key is upper-cased here, so "abc" and "ABC"
    // select the same rows.
    if (key)
        q.setParam("Name_param3", key->toUpper());
    YearFigures figures;
    // A month whose rows hold no sum (NULL) still has its entry, with 0.
    for (q.open(); q.next();) {
        const int month = int(q.row()["ZMONTH"].toInt());
        // Skipping any month outside 1..12 keeps the index into points within 0..11.
        if (month < 1 || month > 12)
            continue;
        figures.points[size_t(month - 1)] = q.row()["ZSUMA"].toDecimal();
        figures.entries.push_back({month, q.row()["ZSUMA"].toDecimal()});
    }
    // The statements have no order by, so rows may come in any order. Sorting puts January first:
    // months 5, 1, 3 become 1, 3, 5.
    std::sort(figures.entries.begin(), figures.entries.end(),
              [](const MonthAmount& a, const MonthAmount& b) { return a.month < b.month; });
    // The total adds only the entries. It equals the sum of the points, because a month without
    // rows stays 0 there.
    for (const MonthAmount& entry : figures.entries)
        figures.total += entry.amount;
    return figures;
}

} // namespace

YearFigures PurchasesYear(Database& db, int year, PurchasesOf of, const QString& key) {
    switch (of) {
    case PurchasesOf::Supplier:
        return BucketYear(db, SupplierPurchasesYearSql, year, key);
    case PurchasesOf::Code:
        return BucketYear(db, CodePurchasesYearSql, year, key);
    case PurchasesOf::Name:
        return BucketYear(db, NamePurchasesYearSql, year, key);
    case PurchasesOf::All:
        break;
    }
    // All falls through to the unfiltered statement with no key, so a key given with All is
    // ignored.
    return BucketYear(db, PurchasesYearSql, year, std::nullopt);
}

YearFigures SalesYear(Database& db, int year) {
    return BucketYear(db, SalesYearSql, year, std::nullopt);
}

QString MonthEntryText(int month) {
    // Width 2 in base 10, padded with '0': 3 gives "03" and 11 gives "11".
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

QString YearPurchasesTotalText(Decimal total) {
    return "Общая сумма закупок: " + AmountToText(total) + " Лей";
}

QString YearSalesTotalText(Decimal total) {
    return "Общая сумма продаж: " + AmountToText(total) + " Лей";
}
