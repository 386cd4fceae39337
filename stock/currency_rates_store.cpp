/*
 * Stores the dollar and euro rates with a single PROCKURS call, with 1 as the first argument.
 */
#include "currency_rates_store.h"

#include "core/db/query.h"

void SaveCurrencyRates(Database& db, Decimal dollar, Decimal euro) {
    Query q(db, "execute procedure PROCKURS(1,:Name_param1,:Name_param2)");
    q.setParam("Name_param1", dollar);
    q.setParam("Name_param2", euro);
    q.execute();
}
