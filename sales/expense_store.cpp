/*
 * Holds the statements, writes, totals and export layout for the shop's expenses in RASHODI,
 * working on plain values with no windows involved. Each write opens a transaction of its own and
 * commits it. The month statement takes two date parameters, and the search statement is chosen by
 * looking at the search text. The total converts each row with the stored currency rates, and the
 * sheet functions describe the columns, titles and rows for the export.
 */
#include "expense_store.h"

#include "core/base/month_period.h"
#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

const char* const ExpensesMonthSql =
    "SELECT * FROM RASHODI WHERE (:Name_param1<=ZDATE) and (ZDATE<=:Name_param2)";
const char* const ExpensesSearchSql =
    "SELECT * FROM RASHODI WHERE (ZDATE CONTAINING :Name_param1) or (STATTJA CONTAINING "
    ":Name_param1) or (PRIMECHANIE CONTAINING :Name_param1) order by upper(STATTJA)";
const char* const ExpensesTextSearchSql =
    "SELECT * FROM RASHODI WHERE (STATTJA CONTAINING :Name_param1) or (PRIMECHANIE CONTAINING "
    ":Name_param1) order by upper(STATTJA)";
const char* const ExpenseItemsSql = "select STATTJA from STATTI order by upper(STATTJA)";

QString ExpensesSearchStatement(const QString& text) {
    // Any character at 0x80 or above, as in "Аренда", picks the statement without the date, while
    // "12" keeps the one that also searches dates.
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return ExpensesTextSearchSql;
    return ExpensesSearchSql;
}

QStringList ExpenseCurrencies() {
    return {"Лей", "Dollar", "Euro"};
}

void SaveExpense(Database& db, std::optional<qint64> id, const Expense& expense) {
    // The closing parenthesis is part of the parameter string, so both branches form a complete
    // call; id 42 gives "execute procedure PROCRASHODI(42,:Name_param1,...,:Name_param5)".
    const QString params = ":Name_param1,:Name_param2,:Name_param3,:Name_param4,:Name_param5)";
    Query q(db, id ? "execute procedure PROCRASHODI(" + QString::number(*id) + "," + params
                   : "execute procedure PROCRASHODI(-1," + params);
    q.setParams({{"Name_param1", expense.date},
                 {"Name_param2", expense.item},
                 {"Name_param3", ParseNumberText(expense.sum)},
                 {"Name_param4", expense.currency},
                 {"Name_param5", expense.note}});
    Transaction tx(db);
    // The statement runs inside the transaction opened just before it, and only commit() makes the
    // change permanent.
    q.execute(&tx);
    tx.commit();
}

void DeleteExpense(Database& db, qint64 id) {
    Transaction tx(db);
    // The ID goes into the statement as formatted integer digits, not as a bound parameter.
    Query q(db, "delete from RASHODI where id = " + QString::number(id));
    q.execute(&tx);
    tx.commit();
}

Decimal ExpensesTotal(const std::vector<Row>& rows, const CurrencyRates& rates,
                      const std::optional<QString>& item) {
    Decimal total;
    for (const Row& row : rows) {
        // Rows are matched by exact string equality, so a difference in letter case excludes a
        // row.
        if (item && row["STATTJA"].toText() != *item)
            continue;
        // Each sum is multiplied by the rate for its row's currency word; for example 10 at a rate
        // of 20 adds 200.
        total += row["ZSUMA"].toDecimal() * CurrencyWordRate(rates, row["ODOPLATI"].toText());
    }
    return total;
}

QString ExpensesTotalText(Decimal total) {
    return "Общая сумма расходов: " + AmountToText(total) + " Лей";
}

SheetLayout ExpensesSheetLayout(int month, int year) {
    const CellKind text = CellKind::Text;
    SheetLayout layout;
    layout.sheetName = "Список расходов";
    layout.columns = {{"Дата", 12, text},
                      {"Статья расходов", 50, text},
                      {"Сумма", 12, CellKind::Number},
                      {"Ед.оплаты", 12, text},
                      {"Примечание", 40, text}};
    const QString monthName = MonthName(month);
    layout.titles = {
        {0, 1, "Список расходов на " + monthName + " " + QString::number(year) + "г."}};
    // The column titles go in zero-based row 1, so the data rows start on the third row.
    layout.headerRow = 1;
    return layout;
}

QStringList ExpensesSheetRow(const Row& row) {
    // The values come in the same order as the layout's five columns.
    return {row["ZDATE"].toText(), row["STATTJA"].toText(), row["ZSUMA"].toText(),
            row["ODOPLATI"].toText(), row["PRIMECHANIE"].toText()};
}
