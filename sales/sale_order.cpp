/*
 * Writes a customer order for the sale window's item through the PROCZAKAZ procedure. It first
 * looks for the client's order of the same code and brand, comparing all three in upper case. If
 * none is found it adds a new order; if one is found it adds the ordered quantity to it. Every
 * database error becomes an OrderError whose caption names the step, and the returned text is the
 * confirmation to show.
 */
#include "sales/sale_order.h"

#include "core/base/clock.h"
#include "core/db/db_error.h"
#include "core/db/query.h"

namespace {

// The seventeen placeholders that follow the first PROCZAKAZ argument. The add and the update
// share them, so both pass the same parameter list.
const QString Params17 = QStringLiteral(
    ":Name_param1,:Name_param2,:Name_param3,:Name_param4,:Name_param5,:Name_param6,:Name_param7,"
    ":Name_param8,:Name_param9,:Name_param10,:Name_param11,:Name_param12,:Name_param13,"
    ":Name_param14,:Name_param15,:Name_param16,:Name_param17");

} // namespace

QString OrderFromSale(Database& db, const SaleOrder& order) {
    std::optional<Row> found;
    try {
        Query find(db, "SELECT * FROM ZAKAZ WHERE ((upper(ZCODE) = :Name_param1) AND "
                       "(upper(ZBRAND) = :Name_param2) AND (upper(ZAMOVNIK) = :Name_param3))");
        find.setParams({{"Name_param1", order.code.toUpper()},
                        {"Name_param2", order.brand.toUpper()},
                        {"Name_param3", order.client.toUpper()}});
        // Only the first matching order is used when the client has several of the item.
        found = find.first();
    } catch (const DbError& e) {
        throw OrderError(QStringLiteral("Ошибка добавления в заказы из продаж"), e.message());
    }
    const QDate today = Today();
    if (!found || (*found)["ZCODE"].toText().toUpper() != order.code.toUpper()) {
        try {
            // The first argument is -1 here and the found row's ID in the update.
            Query add(db, "execute procedure PROCZAKAZ(-1," + Params17 + ")");
            // The new order: sum = price x quantity (10 x 3 = 30), currency lei, ordered and
            // re-ordered today, no phone and no prepayment.
            add.setParams({{"Name_param1", order.code},
                           {"Name_param2", order.supplier},
                           {"Name_param3", order.brand},
                           {"Name_param4", order.name},
                           {"Name_param5", order.shelf},
                           {"Name_param6", order.analogues},
                           {"Name_param7", order.stock},
                           {"Name_param8", order.quantity},
                           {"Name_param9", order.purchasePrice},
                           {"Name_param10", order.price},
                           {"Name_param11", order.price * order.quantity},
                           {"Name_param12", QStringLiteral("Лей")},
                           {"Name_param13", today},
                           {"Name_param14", order.client},
                           {"Name_param15", QString("")},
                           {"Name_param16", Decimal()},
                           {"Name_param17", today}});
            add.execute();
        } catch (const DbError& e) {
            throw OrderError(QStringLiteral("Ошибка добавления в заказы из продаж"), e.message());
        }
        return order.name + " " + order.code + QStringLiteral(" добавлен в заказы");
    }

    const Row& r = *found;
    try {
        // The found row's own values are passed back unchanged except the stock, the quantity, the
        // client and the re-order date, which becomes today. Example: ZAMCOUNT 2 and an order of 3
        // store 5.
        Query update(db, "execute procedure PROCZAKAZ(" + r["ID"].toText() + ", " + Params17 + ")");
        update.setParams({{"Name_param1", r["ZCODE"]},
                          {"Name_param2", r["ZPOSTAVKA"]},
                          {"Name_param3", r["ZBRAND"]},
                          {"Name_param4", r["ZNAMES"]},
                          {"Name_param5", r["ZAUTO"]},
                          {"Name_param6", r["ANALOGI"]},
                          {"Name_param7", order.stock},
                          {"Name_param8", r["ZAMCOUNT"].toDecimal() + order.quantity},
                          {"Name_param9", r["ZAKCENA"]},
                          {"Name_param10", r["PRODCENA"]},
                          {"Name_param11", r["SUMA"]},
                          {"Name_param12", r["ODOPLATI"]},
                          {"Name_param13", r["ZDATE"]},
                          {"Name_param14", order.client},
                          {"Name_param15", r["PHONE"]},
                          {"Name_param16", r["PSUMA"]},
                          {"Name_param17", today}});
        update.execute();
    } catch (const DbError& e) {
        throw OrderError(QStringLiteral("Ошибка обновления кол.в заказе из продаж;"), e.message());
    }
    return order.name + " " + order.code + QStringLiteral(" и клиент найден в заказах.") +
           QStringLiteral("\n\r") + QStringLiteral("Указанное количество добавлено");
}
