/*
 * Saves and restores the basket of the current workstation in KORZINA, with each row keyed by the
 * computer name. SaveBasket deletes the workstation's rows and then inserts each line through
 * PROCKORZINA, with -1 as the first argument, all in one write transaction committed at the end.
 * LoadBasket reads the rows back ordered by ID and turns each column into a BasketLine field
 * through Value's conversions.
 */
#include "basket_store.h"

#include "core/base/computer_name.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"

namespace {

// An invalid date is stored as NULL. When it is loaded, toDate on NULL gives an invalid QDate
// again, so an unset date survives a save and load.
Value DateValue(const QDate& date) {
    return date.isValid() ? Value(date) : Value();
}

} // namespace

void SaveBasket(TDataModule11& dm, const std::vector<BasketLine>& lines) {
    Database& db = dm.IBDatabase1;
    const QString workstation = ComputerName();
    Transaction tx(db, TxKind::Write);

    // Deleting first means saving an empty list leaves the workstation with no basket rows.
    Query clear(db, "delete from KORZINA where WORKSTATION = :ws");
    clear.setParam("ws", workstation);
    clear.execute(&tx);

    Query insert(db, "execute procedure PROCKORZINA(-1,:Name_param1,:Name_param2,:Name_param3,"
                     ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                     ":Name_param9,:Name_param10,:Name_param11,:Name_param12,:Name_param13,"
                     ":Name_param14,:Name_param15,:Name_param16,:Name_param17)");
    for (const BasketLine& line : lines) {
        // All 17 parameters are set again for each line. The workstation name is sent with every
        // row so that the delete and the select find it.
        insert.setParams({{"Name_param1", line.code},
                          {"Name_param2", line.name},
                          {"Name_param3", line.brand},
                          {"Name_param4", line.count},
                          {"Name_param5", line.purchase},
                          {"Name_param6", line.price},
                          {"Name_param7", line.sum},
                          {"Name_param8", line.sklad},
                          {"Name_param9", line.barcode},
                          {"Name_param10", line.client},
                          {"Name_param11", line.payment},
                          {"Name_param12", line.seller},
                          {"Name_param13", DateValue(line.date)},
                          {"Name_param14", line.debt},
                          {"Name_param15", line.note},
                          {"Name_param16", line.goodsId},
                          {"Name_param17", workstation}});
        insert.execute(&tx);
    }
    tx.commit();
}

std::vector<BasketLine> LoadBasket(TDataModule11& dm) {
    // Only this workstation's rows are read, ordered by ID.
    Query q(dm.IBDatabase1, "select * from KORZINA where WORKSTATION = :ws order by ID");
    q.setParam("ws", ComputerName());
    std::vector<BasketLine> lines;
    for (const Row& r : q.fetchAll()) {
        BasketLine line;
        // Each field goes through toText or toDecimal, so a NULL column becomes empty text or a
        // default Decimal rather than an error. Several column names differ from the field names,
        // such as ZNAMES, ZAKCENA, SCODE and SID.
        line.code = r["ZCODE"].toText();
        line.name = r["ZNAMES"].toText();
        line.brand = r["ZBRAND"].toText();
        line.count = r["ZCOUNT"].toDecimal();
        line.purchase = r["ZAKCENA"].toDecimal();
        line.price = r["PRODCENA"].toDecimal();
        line.sum = r["PRODSUMMA"].toDecimal();
        line.sklad = r["SKLAD"].toText();
        line.barcode = r["SCODE"].toText();
        line.client = r["CLIENT"].toText();
        line.payment = r["OPLATA"].toText();
        line.seller = r["PRODAVEC"].toText();
        line.date = r["ZDATE"].toDate();
        line.debt = r["DOLG"].toDecimal();
        line.note = r["PRIMECHANIE"].toText();
        line.goodsId = r["SID"].toText();
        lines.push_back(std::move(line));
    }
    return lines;
}
