#pragma once

#include "core/db/decimal.h"

#include <QString>
#include <vector>

class Database;

// "Рейтинг продаж": the articles of one month's sales by their amount, largest first.
// Articles are told apart by ZCODE exactly as written (two codes differing in letter case, or
// in a trailing blank, are two articles); each is named after its first sale (the lowest ID);
// articles of equal amounts come in the order of their first sale.

struct RatingLine {
    QString name; // ZNAMES of the article's first sale, as stored
    QString code;
    Decimal amount;
};

// The statement, with the first and the last day of the month as :Name_param1 and
// :Name_param2.
extern const char* const SalesRatingSql;

// The twenty largest at most. Throws DbError.
std::vector<RatingLine> SalesRating(Database& db, int month, int year);

// The name as the list shows it: the first letter upper-cased, the rest lower-cased.
QString RatingName(const QString& name);
