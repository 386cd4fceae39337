#pragma once

#include "core/db/row.h"

#include <QString>
#include <optional>

class Query;
class Transaction;

// What the transfer and the return share: goods rows read on their lock and written back
// through PROCMAINLIST.

// The statement of PROCMAINLIST with the identifier as :id and the goods columns as
// :Name_param1 .. :Name_param18.
extern const char* const GoodsWriteSql;

// The goods row `id` read with its lock inside `tx`; nothing when it no longer exists.
std::optional<Row> LockGoodsRow(Transaction& tx, qint64 id);

// The identifier of the goods row of `code`, `brand` and `warehouse` (letter case ignored), not
// locked; nothing when there is none.
std::optional<qint64> FindGoodsItemId(Transaction& tx, const QString& code, const QString& brand,
                                      const QString& warehouse);

// The goods row of `code`, `brand` and `warehouse` (letter case ignored), read with its lock;
// nothing when there is none, or when the row found stopped being that item before its lock
// was granted (another workstation changed it meanwhile).
std::optional<Row> LockGoodsItem(Transaction& tx, const QString& code, const QString& brand,
                                 const QString& warehouse);

// Binds every goods column of `row` to GoodsWriteSql (the pictures stay NULL, which keeps them).
void BindGoodsRow(Query& write, const Row& row);
