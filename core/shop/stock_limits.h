#pragma once

#include <QString>

class Database;

// The minimum stock levels of LIMITS. A limit is held against the stock of its item: ZCOUNT of
// the first goods row with the limit's code and warehouse (letter case ignored), 0 when the
// catalogue has no such row; it is broken when that stock is below MINLIMIT. The start-up warning
// and the stock view's "Нарушенные лимиты" both use this one rule.

// The condition "the limit row `limit` is broken", for a statement over LIMITS under that alias.
QString BrokenLimitCondition(const QString& limit);
// The condition "the goods row `goods` is the item of a broken limit", for a statement over
// MAINLIST under that alias. Items missing from the catalogue have no row to list.
QString BelowLimitCondition(const QString& goods);

// True when at least one limit is broken. Throws DbError.
bool AnyLimitBroken(Database& db);
