/*
 * Supplies the statements and plain helpers behind the incoming-invoice list window. No table
 * holds invoices as such: the month statement and the number and supplier searches group PRIHOD
 * lines by payment form, currency, number, supplier and date and sum ZSUMA, while the code and
 * name searches return single lines. Deletion removes an invoice's lines by ID inside one
 * transaction. The column list and the title list are parallel index for index, and the grid, the
 * spreadsheet layout and the HTML list all rely on that order.
 */
#include "stock/incoming_invoices.h"

#include "core/base/month_period.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

// ZDATE is one of the grouping keys, so filtering it in HAVING after grouping keeps the same
// groups a WHERE on the lines would.
const char* const InvoicesMonthSql =
    "SELECT FORMA,ZODOPLATI,NUMNKL,ZPOSTAVKA,ZDATE,sum(zsuma) as zsuma FROM PRIHOD group by "
    "FORMA,ZODOPLATI,NUMNKL,ZPOSTAVKA,ZDATE HAVING (:Name_param1<=ZDATE) and "
    "(ZDATE<=:Name_param2) ORDER BY ZPOSTAVKA";

namespace {

// The text stops right after HAVING with no trailing blank, so every condition appended to it must
// begin with a space.
const QString GroupedSql =
    QStringLiteral("SELECT FORMA,ZODOPLATI,NUMNKL,ZPOSTAVKA,ZDATE,sum(zsuma) as zsuma FROM "
                   "PRIHOD group by FORMA,ZODOPLATI,NUMNKL,ZPOSTAVKA,ZDATE HAVING");

} // namespace

QString InvoiceSearchSql(InvoiceSearch by, bool partialMatch) {
    switch (by) {
    case InvoiceSearch::Number:
        // The exact variant compares UPPER(NUMNKL) with the parameter, so it matches only when the
        // caller passes the text already upper-cased.
        return GroupedSql + (partialMatch ? " NUMNKL CONTAINING :Name_param order by UPPER(NUMNKL)"
                                          : " UPPER(NUMNKL)=:Name_param order by UPPER(NUMNKL)");
    case InvoiceSearch::Supplier:
        return GroupedSql + (partialMatch
                                 ? " ZPOSTAVKA CONTAINING :Name_param order by UPPER(ZPOSTAVKA)"
                                 : " UPPER(ZPOSTAVKA)=:Name_param order by UPPER(ZPOSTAVKA)");
    case InvoiceSearch::Code:
        // Code and name searches select whole PRIHOD lines rather than grouped invoices, so each
        // found row is one receipt line and its ZSUMA is that line's sum.
        return partialMatch ? QStringLiteral("SELECT * FROM PRIHOD WHERE ZCODE CONTAINING "
                                             ":Name_param order by UPPER(ZCODE)")
                            : QStringLiteral("SELECT * FROM PRIHOD WHERE UPPER(ZCODE)=:Name_param "
                                             "order by UPPER(ZCODE)");
    case InvoiceSearch::Name:
        return partialMatch ? QStringLiteral("SELECT * FROM PRIHOD WHERE ZNAMES CONTAINING "
                                             ":Name_param order by UPPER(ZNAMES)")
                            : QStringLiteral("SELECT * FROM PRIHOD WHERE UPPER(ZNAMES)=:Name_param "
                                             "order by UPPER(ZNAMES)");
    }
    // Reached only for a value outside the four enumerators, and gives an empty statement.
    return {};
}

// The invoice's lines are fetched first through InvoiceLinesSql and the key, then deleted one by
// one by ID on the same transaction. A failing delete throws before commit is reached.
int DeleteInvoice(Database& db, const InvoiceKey& key) {
    Transaction tx(db);
    Query lines(db, QString::fromUtf8(InvoiceLinesSql));
    SetInvoiceKey(lines, key);
    const std::vector<Row> rows = lines.fetchAll(&tx);
    for (const Row& row : rows)
        Query(db, QStringLiteral("delete from PRIHOD where id = ") + row["ID"].toText())
            .execute(&tx);
    tx.commit();
    // This is the number of lines fetched. A key that matches nothing gives 0 and still commits an
    // empty transaction.
    return int(rows.size());
}

// The comparison is exact and case-sensitive. For example, rows (A, 100), (A, 50 in another
// currency) and (B, 30) give 150 for supplier A.
Decimal SupplierTotal(const std::vector<Row>& listRows, const QString& supplier) {
    Decimal total;
    for (const Row& row : listRows)
        if (row["ZPOSTAVKA"].toText() == supplier)
            total += row["ZSUMA"].toDecimal();
    return total;
}

const QStringList& InvoiceListColumns() {
    static const QStringList columns = {"NUMNKL", "ZDATE",     "ZPOSTAVKA",
                                        "ZSUMA",  "ZODOPLATI", "FORMA"};
    return columns;
}

const QStringList& InvoiceListTitles() {
    static const QStringList titles = {"№ накладной", "Дата поставки", "Поставщик",
                                       "Сумма",       "Ед.оплаты",     "Форма оплаты"};
    return titles;
}

QStringList InvoiceListTexts(const Row& row) {
    QStringList texts;
    for (const QString& column : InvoiceListColumns())
        texts << row[column].toText();
    return texts;
}

// Column widths and kinds follow the title order; only the sum column is numeric. The title text
// is "Приходные накладные за ", the name of the month, a space, the year and "г.".
SheetLayout InvoicesSheetLayout(int month, int year) {
    const CellKind text = CellKind::Text;
    const QStringList& titles = InvoiceListTitles();
    SheetLayout layout;
    layout.sheetName = QStringLiteral("Накладные");
    layout.columns = {{titles[0], 15, text}, {titles[1], 15, text},
                      {titles[2], 40, text}, {titles[3], 14, CellKind::Number},
                      {titles[4], 12, text}, {titles[5], 15, text}};
    const QString monthName = MonthName(month);
    layout.titles = {{0, 1,
                      QStringLiteral("Приходные накладные за ") + monthName + " " +
                          QString::number(year) + QStringLiteral("г.")}};
    layout.headerRow = 1;
    return layout;
}

ListData InvoicesHtmlList(const std::vector<Row>& listRows) {
    ListData list;
    list.headers = InvoiceListTitles();
    for (const Row& row : listRows)
        list.rows << InvoiceListTexts(row);
    return list;
}
