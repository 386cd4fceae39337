/*
 * Builds the sales journal's SQL statements, totals and spreadsheet rows from plain values, with
 * no widgets involved. The journal window picks a statement by search mode and binds its
 * parameters. It then passes the rows it reads back to the total, profit and export helpers here.
 * The search modes and their names must stay in the same order, because the window casts the combo
 * box index straight to SalesSearchMode.
 */
#include "sales/sales_journal.h"

#include "core/base/month_period.h"
#include "core/base/number_text.h"

const char* const SalesPeriodSql =
    "SELECT * FROM SALES WHERE (:Name_param1<=ZDATE) and (ZDATE<=:Name_param2) order by ZDATE";

// The order must match SalesSearchMode's enumerators: the window turns the combo index into the
// mode, so the third name, index 2, becomes ClientPeriod.
QStringList SalesSearchModeNames() {
    return {"По коду", "По клиенту", "По клиенту за период", "По клиенту за месяц",
            "По наименованию"};
}

// The exact statements compare UPPER(column) with the parameter, which the window upper-cases, so
// the text "abc" finds "ABC". The CONTAINING statements get the same upper-cased parameter.
QString SalesSearchSql(SalesSearchMode mode, bool partial) {
    switch (mode) {
    case SalesSearchMode::Code:
        return partial ? "SELECT * FROM SALES WHERE ZCODE CONTAINING :Name_param order by ZDATE"
                       : "SELECT * FROM SALES WHERE UPPER(ZCODE)=:Name_param order by ZDATE";
    case SalesSearchMode::Client:
        return partial ? "SELECT * FROM SALES WHERE CLIENT CONTAINING :Name_param order by ZDATE"
                       : "SELECT * FROM SALES WHERE UPPER(CLIENT)=:Name_param order by ZDATE";
    case SalesSearchMode::Name:
        return partial ? "SELECT * FROM SALES WHERE ZNAMES CONTAINING :Name_param order by ZDATE"
                       : "SELECT * FROM SALES WHERE UPPER(ZNAMES)=:Name_param order by ZDATE";
    // Both client-over-time modes share one statement. They differ only in how the window fills
    // :Name_param1 and :Name_param2: from the date fields, or from the chosen month.
    case SalesSearchMode::ClientPeriod:
    case SalesSearchMode::ClientMonth:
        return partial ? "SELECT * FROM SALES WHERE (CLIENT CONTAINING :Name_param) and "
                         "(:Name_param1<=ZDATE) and (ZDATE<=:Name_param2) order by ZDATE"
                       : "SELECT * FROM SALES WHERE (upper(CLIENT)=:Name_param) and "
                         "(:Name_param1<=ZDATE) and (ZDATE<=:Name_param2) order by ZDATE";
    }
    // Reached only for a value outside the enumerators; an empty statement is returned.
    return {};
}

bool SalesSearchHasPeriod(SalesSearchMode mode) {
    return mode == SalesSearchMode::ClientPeriod || mode == SalesSearchMode::ClientMonth;
}

bool IsDebtSale(const Row& row) {
    return row["FORMA"].toText().toUpper() == QStringLiteral("ДОЛГ");
}

// An empty list yields a default-constructed Decimal.
Decimal SalesTotal(const std::vector<Row>& rows) {
    Decimal total;
    for (const Row& row : rows)
        total += row["ZSUMA"].toDecimal();
    return total;
}

QString SalesTotalText(Decimal total) {
    return "Общая сумма продаж: " + AmountToText(total) + " Лей";
}

// Example: ZCOUNT 2, ZPRODCENA 150, ZZAKCENA 100 adds 2×150 − 2×100 = 100. When `paidOnly` is set,
// a row whose FORMA is Долг adds nothing.
Decimal NetProfit(const std::vector<Row>& rows, bool paidOnly) {
    Decimal profit;
    for (const Row& row : rows) {
        if (paidOnly && IsDebtSale(row))
            continue;
        const Decimal count = row["ZCOUNT"].toDecimal();
        profit += row["ZPRODCENA"].toDecimal() * count - row["ZZAKCENA"].toDecimal() * count;
    }
    return profit;
}

QString NetProfitText(Decimal profit) {
    return "Общая чистая прибыль: " + AmountToText(profit) + " Лей";
}

SheetLayout SalesSheetLayout(int month, int year) {
    const CellKind text = CellKind::Text;
    const CellKind number = CellKind::Number;
    SheetLayout layout;
    layout.sheetName = "Журнал продаж";
    layout.columns = {
        {"Дата", 15, text},          {"Наименование", 37, text},    {"Код товара", 20, text},
        {"Производитель", 20, text}, {"Колич.", 8, number},         {"Закуп.цена", 13, number},
        {"Прод.цена", 15, number},   {"Сумма продажи", 17, number}, {"Ед.оплаты", 13, text},
        {"Клиент", 20, text},        {"Форма оплаты", 20, text},    {"Склад", 27, text},
        {"Примечание", 24, text}};
    const QString monthName = MonthName(month);
    // The cell is given zero-based: row 0, column 1.
    layout.titles = {{0, 1, "Журнал продаж за " + monthName + " " + QString::number(year) + "г."}};
    // Zero-based as well, so the column titles go on the sheet's second row and the sales start
    // below them.
    layout.headerRow = 1;
    return layout;
}

// The thirteen values match SalesSheetLayout's thirteen columns one to one, so a column added to
// one must be added to the other. PRODAVEC, DOLG, PCENA and RENT are not exported.
QStringList SalesSheetRow(const Row& row, bool purchasePrices) {
    return {
        row["ZDATE"].toText(),      row["ZNAMES"].toText(),
        row["ZCODE"].toText(),      row["ZBRAND"].toText(),
        row["ZCOUNT"].toText(),     purchasePrices ? row["ZZAKCENA"].toText() : QStringLiteral("0"),
        row["ZPRODCENA"].toText(),  row["ZSUMA"].toText(),
        row["ZODOPLATI"].toText(),  row["CLIENT"].toText(),
        row["FORMA"].toText(),      row["SKLAD"].toText(),
        row["PRIMECHANIE"].toText()};
}
