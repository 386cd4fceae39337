/*
 * Keeps the orders list's pieces that need no widgets: the two statements the window loads into
 * its model, the column titles, the currency-weighted total and its message, the spreadsheet
 * layout and rows, the printout entries and the delete question. Rows are read by ZAKAZ column
 * name throughout.
 */
#include "sales/orders_list.h"

#include "core/base/month_period.h"
#include "core/base/number_text.h"
#include "sales/order_store.h"

const char* const OrdersMonthSql =
    "SELECT * FROM ZAKAZ WHERE (:Name_param1<=ZDATE) and (ZDATE<=:Name_param2)";
// One parameter is bound once and matched against five columns; CONTAINING finds it anywhere in
// the column's text.
const char* const OrdersSearchSql =
    "SELECT * FROM ZAKAZ WHERE (ZPOSTAVKA CONTAINING :Name_param1) or(ZNAMES CONTAINING "
    ":Name_param1) or (ZCODE CONTAINING :Name_param1) or(ZBRAND CONTAINING :Name_param1) or "
    "(ZAMOVNIK CONTAINING :Name_param1) order by upper(ZNAMES)";

const QStringList& OrderColumnTitles() {
    static const QStringList titles = {
        "Артикул",     "Поставщик", "Производитель", "Наименование", "Полка",          "Доп.инфо",
        "Наличие",     "Заказ",     "Зак.цена",      "Прод.цена",    "Сумма",          "Валюта",
        "Дата заказа", "Заказчик",  "Телефон",       "Предоплата",   "Дата перезаказа"};
    return titles;
}

Decimal OrdersTotal(const std::vector<Row>& rows, const CurrencyRates& rates) {
    Decimal total;
    for (const Row& row : rows)
        total += row["SUMA"].toDecimal() * rates.of(row["ODOPLATI"].toText());
    return total;
}

QString OrdersTotalText(Decimal total) {
    return "Общая сумма заказов: " + AmountToText(total) + " Лей";
}

SheetLayout OrdersSheetLayout(int month, int year) {
    const CellKind text = CellKind::Text;
    const CellKind number = CellKind::Number;
    SheetLayout layout;
    layout.sheetName = "Заказы";
    layout.columns = {
        {"Код товара", 25, text},   {"Поставщик", 30, text},       {"Производитель", 30, text},
        {"Наименование", 35, text}, {"Автомобиль", 35, text},      {"Аналоги", 55, text},
        {"Наличие", 10, number},    {"Заказ", 10, number},         {"Зак.цена", 10, number},
        {"Прод.цена", 10, number},  {"Сумма", 10, number},         {"Ед.оплаты", 10, text},
        {"Дата заказа", 13, text},  {"Заказчик", 25, text},        {"Телефон", 25, text},
        {"Предоплата", 12, number}, {"Дата повт.заказа", 16, text}};
    // Positions count from 0: the title at row 0, column 1, the column titles at row 1.
    layout.titles = {{0, 1, "Заказы за " + MonthName(month) + " " + QString::number(year) + "г."}};
    layout.headerRow = 1;
    return layout;
}

QStringList OrdersSheetRow(const Row& row, bool purchasePrices) {
    QStringList cells;
    for (int c = 0; c < OrderColumnCount; ++c)
        cells << (c == OrderPurchasePrice && !purchasePrices ? QStringLiteral("0")
                                                             : row[OrderColumnNames()[c]].toText());
    return cells;
}

QStringList OrdersPrintEntry(const Row& row) {
    QStringList entry;
    // The order of these eight names is the order of the printout's cells.
    for (const char* column :
         {"ZNAMES", "ZBRAND", "ZCODE", "ZAMCOUNT", "ZAKCENA", "SUMA", "ODOPLATI", "ZPOSTAVKA"})
        entry << row[column].toText();
    return entry;
}

QString OrderDeleteQuestion(const Row& row) {
    return "Удалить " + row["ZNAMES"].toText().toLower() + " " + row["ZCODE"].toText() + "?";
}
