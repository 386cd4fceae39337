/*
 * Builds the debt queries' texts, runs the two payments against the database, and totals the rows
 * a grid shows. Each payment opens its own transaction and reads its rows under a lock. It skips,
 * by IsDebt, whatever is no longer on credit, then calls the stored procedure with the row's own
 * values. Only the payment form is replaced, and for a sale also its debt column. The SQL texts
 * here carry only placeholders: the caller binds each :Name_param before opening.
 */
#include "sales/debts.h"

#include "core/db/query.h"
#include "core/db/transaction.h"

const char* const ClientDebtsMonthSql =
    "SELECT * FROM SALES WHERE (:Name_param1<=ZDATE) and (ZDATE<=:Name_param2) and "
    "(upper(FORMA)=:Name_param3)";

QString ClientDebtsSearchSql(ClientDebtSearch by) {
    // Client matches the buyer's name and Name the goods' name; either result is sorted by that
    // same column in upper case.
    return by == ClientDebtSearch::Client
               ? QStringLiteral("SELECT * FROM SALES WHERE (upper(FORMA)=:Name_param1) and (CLIENT "
                                "CONTAINING :Name_param2) order by upper(CLIENT)")
               : QStringLiteral("SELECT * FROM SALES WHERE (upper(FORMA)=:Name_param1) and "
                                "(ZNAMES CONTAINING :Name_param2) order by upper(ZNAMES)");
}

const char* const SupplierDebtsMonthSql =
    "SELECT SKLAD,FORMA,ZODOPLATI,NUMNKL,ZPOSTAVKA,ZDATE,sum(zsuma) as zsuma FROM PRIHOD group by "
    "SKLAD,FORMA,ZODOPLATI,NUMNKL,ZPOSTAVKA,ZDATE HAVING (:Name_param1<=ZDATE) and "
    "(ZDATE<=:Name_param2) and (:Name_param3=upper(FORMA))";

const char* const SupplierDebtsSearchSql =
    "SELECT SKLAD,FORMA,ZODOPLATI,NUMNKL,ZPOSTAVKA,ZDATE,sum(zsuma) as zsuma FROM PRIHOD group by "
    "SKLAD,FORMA,ZODOPLATI,NUMNKL,ZPOSTAVKA,ZDATE HAVING (:Name_param1=upper(FORMA)) and "
    "(ZPOSTAVKA CONTAINING :Name_param2) order by upper(ZPOSTAVKA)";

namespace {

// Compares in upper case, so a stored "Долг" or "долг" counts as a debt just like "ДОЛГ".
bool IsDebt(const Value& form) {
    return form.toText().toUpper() == QString::fromUtf8(DebtForm);
}

} // namespace

PaymentResult PayClientDebt(Database& db, qint64 saleId) {
    Transaction tx(db, TxKind::Stock);
    Query lock(db, QStringLiteral("select * from SALES where ID = :id with lock"));
    lock.setParam(QStringLiteral("id"), saleId);
    // The row is read inside tx, so its lock holds until the commit; a second payment of the same
    // sale waits here and then reads the new form.
    const std::optional<Row> sale = lock.first(&tx);
    if (!sale)
        return PaymentResult::Gone;
    // A sale whose form is no longer a debt is left untouched, and this is what makes paying the
    // same debt twice pay it once.
    if (!IsDebt((*sale)["FORMA"]))
        return PaymentResult::AlreadyPaid;
    // The 17 columns in the parameter order of PROCSALES: index i fills :Name_param(i+1), so FORMA
    // at index 10 is :Name_param11 and DOLG at index 13 is :Name_param14.
    static const char* const columns[] = {"ZDATE",    "ZNAMES",     "ZCODE", "ZBRAND",    "ZCOUNT",
                                          "ZZAKCENA", "ZPRODCENA",  "ZSUMA", "ZODOPLATI", "CLIENT",
                                          "FORMA",    "PRODAVEC",   "SKLAD", "DOLG",      "PCENA",
                                          "RENT",     "PRIMECHANIE"};
    // The sale's identifier goes into the statement text as the first argument; the 17 values
    // follow as bound parameters.
    Query write(db, QStringLiteral("execute procedure PROCSALES(") + QString::number(saleId) +
                        QStringLiteral(",:Name_param1,:Name_param2,:Name_param3,:Name_param4,"
                                       ":Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                                       ":Name_param9,:Name_param10,:Name_param11,:Name_param12,"
                                       ":Name_param13,:Name_param14,:Name_param15,:Name_param16,"
                                       ":Name_param17)"));
    for (int i = 0; i < 17; ++i)
        write.setParam(QStringLiteral("Name_param%1").arg(i + 1), (*sale)[columns[i]]);
    // Every column is first copied as read, then two are replaced: FORMA becomes "Оплачено" and
    // DOLG a default Decimal, while the rest go back unchanged.
    write.setParam(QStringLiteral("Name_param11"), QString::fromUtf8(PaidForm));
    write.setParam(QStringLiteral("Name_param14"), Decimal());
    write.execute(&tx);
    // Nothing is committed before this point, so a throw from the read or the procedure leaves the
    // payment uncommitted.
    tx.commit();
    return PaymentResult::Paid;
}

int PayInvoice(Database& db, const InvoiceKey& key) {
    Transaction tx(db, TxKind::Stock);
    // Each line is read under its lock, so a second payment of the same invoice waits for the
    // first and then finds the lines no longer on credit.
    Query lines(db, QString::fromUtf8(InvoiceLinesSql) + QStringLiteral(" with lock"));
    SetInvoiceKey(lines, key);
    int paid = 0;
    // The 16 columns in PROCPRIHOD order; FORMA, the last, is :Name_param16 and is replaced by
    // "Оплачено" after the copy.
    static const char* const columns[] = {"NUMNKL",      "ZCODE",     "ZNAMES", "ZAUTO",
                                          "ZBRAND",      "ZPOSTAVKA", "ZDATE",  "ZCOUNT",
                                          "ZZAKCENA",    "ZPRODCENA", "ZSUMA",  "ZODOPLATI",
                                          "PRIMECHANIE", "ANALOGI",   "SKLAD",  "FORMA"};
    // Lines are read within tx, so their locks last until the single commit after the loop.
    for (const Row& line : lines.fetchAll(&tx)) {
        // Lines already paid are skipped and not counted; an invoice with none left on credit
        // returns 0.
        if (!IsDebt(line["FORMA"]))
            continue;
        // Each line is passed by its own ID as the first argument, so the lines of one invoice are
        // written one by one in the same transaction.
        Query write(db, QStringLiteral("execute procedure PROCPRIHOD(") + line["ID"].toText() +
                            QStringLiteral(", :Name_param1,:Name_param2,:Name_param3,:Name_param4,"
                                           ":Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                                           ":Name_param9,:Name_param10,:Name_param11,"
                                           ":Name_param12,:Name_param13,:Name_param14,"
                                           ":Name_param15,:Name_param16)"));
        for (int i = 0; i < 16; ++i)
            write.setParam(QStringLiteral("Name_param%1").arg(i + 1), line[columns[i]]);
        write.setParam(QStringLiteral("Name_param16"), QString::fromUtf8(PaidForm));
        write.execute(&tx);
        ++paid;
    }
    tx.commit();
    return paid;
}

Decimal ClientDebtTotal(const std::vector<Row>& rows) {
    Decimal total;
    // No rows give the default Decimal.
    for (const Row& row : rows)
        total += row["ZSUMA"].toDecimal();
    return total;
}

Decimal SupplierDebtTotal(const std::vector<Row>& rows, const CurrencyRates& rates) {
    Decimal total;
    for (const Row& row : rows)
        total += row["ZSUMA"].toDecimal() * rates.of(row["ZODOPLATI"].toText());
    return total;
}
