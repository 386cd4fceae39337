/*
 * Describes the basket as a spreadsheet. It gives the sheet's seven columns with widths and cell
 * kinds and a title naming the client and the date. BasketSheetRows supplies the text cells of
 * each basket line in that same column order.
 */
#include "sales/basket_export.h"

SheetLayout BasketSheetLayout(const QString& client, const QDate& date) {
    const CellKind text = CellKind::Text;
    const CellKind number = CellKind::Number;
    SheetLayout layout;
    layout.sheetName = "Список покупок";
    layout.columns = {{"Код товара", 15, text},    {"Наименование", 45, text},
                      {"Производитель", 20, text}, {"Колич.", 10, number},
                      {"Закуп.цена", 10, number},  {"Прод.цена", 13, number},
                      {"Прод.сумма", 15, number}};
    // The date is written with a two-digit day and month and a four-digit year.
    layout.titles = {{0, 1, "Список покупок " + client + " за " + date.toString("dd.MM.yyyy")}};
    layout.headerRow = 1;
    return layout;
}

std::vector<QStringList> BasketSheetRows(const BasketGrid& grid) {
    std::vector<QStringList> rows;
    const int n = BasketLineCount(grid);
    // Only lines up to the first empty code. The warehouse, barcode and id columns stay out, and
    // the cell order must follow layout.columns.
    for (int i = 0; i < n; ++i) {
        const BasketRow& line = grid[size_t(i)];
        rows.push_back({line[BasketCode], line[BasketName], line[BasketBrand], line[BasketQuantity],
                        line[BasketPurchase], line[BasketPrice], line[BasketSum]});
    }
    return rows;
}
