#include "sales_rating.h"

#include "core/base/month_period.h"
#include "core/db/query.h"

// The database compares texts as if padded with blanks, so "A" and "A " would fall into one
// group; grouping by the length too keeps them apart. A code never written (NULL) is the empty
// text. The month's rows come through the date index; the groups are sorted, not read along an
// index. Only the twenty shown names are read, each by its row's key.
const char* const SalesRatingSql =
    "select first 20 G.ZCODE, G.ZSUMA, (select S.ZNAMES from SALES S where S.ID = G.ZFIRST) "
    "as ZNAMES from (select coalesce(ZCODE, '') as ZCODE, coalesce(sum(ZSUMA), 0) as ZSUMA, "
    "min(ID) as ZFIRST from SALES where (:Name_param1<=ZDATE) and (ZDATE<=:Name_param2) group "
    "by coalesce(ZCODE, ''), char_length(coalesce(ZCODE, ''))) G order by G.ZSUMA desc, "
    "G.ZFIRST";

std::vector<RatingLine> SalesRating(Database& db, int month, int year) {
    const Period period = MonthPeriod(month, year);
    Query q(db, SalesRatingSql);
    q.setParams({{"Name_param1", period.from}, {"Name_param2", period.to}});
    std::vector<RatingLine> lines;
    for (q.open(); q.next();)
        lines.push_back(
            {q.row()["ZNAMES"].toText(), q.row()["ZCODE"].toText(), q.row()["ZSUMA"].toDecimal()});
    return lines;
}

QString RatingName(const QString& name) {
    return name.left(1).toUpper() + name.mid(1).toLower();
}
