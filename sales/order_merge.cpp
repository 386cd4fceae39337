/*
 * Decides, inside one stock-movement run, whether an order becomes a new ZAKAZ row or is folded
 * into the customer's stored order of the item, and reports which. The key is locked, the order
 * read with lock, and WriteOrder given -1 or the found ID; every AppError leaves as OrderError.
 * OrderMergeText builds the clerk's message from the outcome.
 */
#include "sales/order_merge.h"

#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/stock_movement.h"

OrderMerge MergeOrder(Database& db, const OrderAddition& addition) {
    const OrderValues& add = addition.values;
    const QString code = add[OrderCode].toText();
    const QString brand = add[OrderBrand].toText();
    const QString customer = add[OrderCustomer].toText();
    bool merging = false;
    try {
        return RunStockMovement(db, [&](StockMovement& move) {
            // Reset on each run of the lambda, so a rerun that finds no order does not carry over
            // a true from an earlier one.
            merging = false;
            move.lockKey({"ZAKAZ", code, brand, customer});
            Query find(db, "SELECT * FROM ZAKAZ WHERE ((upper(ZCODE) = :Name_param1) AND "
                           "(upper(ZBRAND) = :Name_param2) AND (upper(ZAMOVNIK) = :Name_param3)) "
                           "with lock");
            find.setParams({{"Name_param1", code.toUpper()},
                            {"Name_param2", brand.toUpper()},
                            {"Name_param3", customer.toUpper()}});
            const std::optional<Row> found = find.first(&move.transaction());
            RunStockMovePause();
            // A row whose stored code differs from the typed one under ComparedText counts as no
            // order, and a new row is written.
            if (!found || ComparedText((*found)["ZCODE"].toText()) != ComparedText(code)) {
                WriteOrder(db, move.transaction(), -1, add);
                return OrderMerge::Added;
            }
            merging = true;
            OrderValues merged = StoredOrderValues(*found);
            merged[OrderStock] = add[OrderStock];
            // Stored 2 and added 3 give 5; the prepayment adds up the same way.
            merged[OrderQuantity] =
                merged[OrderQuantity].toDecimal() + add[OrderQuantity].toDecimal();
            merged[OrderCustomer] = add[OrderCustomer];
            merged[OrderPrepayment] =
                merged[OrderPrepayment].toDecimal() + add[OrderPrepayment].toDecimal();
            if (addition.replacePhone)
                merged[OrderPhone] = add[OrderPhone];
            if (addition.replaceReorderDate)
                merged[OrderReorderDate] = add[OrderReorderDate];
            WriteOrder(db, move.transaction(), (*found)["ID"].toInt(), merged);
            return OrderMerge::Merged;
        });
    } catch (const StockMovementCancelled&) {
        // Rethrown untouched so callers tell a cancelled wait from a failed write.
        throw;
    } catch (const AppError& e) {
        // The database's refusal, or a number past what its column holds.
        throw OrderError(merging, e.message());
    }
}

QString OrderMergeText(const OrderValues& values, OrderMerge merge) {
    const QString item = values[OrderName].toText() + " " + values[OrderCode].toText();
    if (merge == OrderMerge::Added)
        return item + QStringLiteral(" добавлен в заказы");
    return item + QStringLiteral(" и клиент найден в заказах.") + QStringLiteral("\n\r") +
           QStringLiteral("Указанное количество добавлено");
}
