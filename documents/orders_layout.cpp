/*
 * Lays out the orders list for print preview. OrdersLayout keeps its own copy of the OrdersPrint
 * and hands out one title band, then one band per entry, counting through the entries with
 * counter_. TForm28 builds such a layout and shows its preview.
 */
#include "documents/orders_layout.h"

#include "report/band.h"
#include "report/report_preview.h"

#include <algorithm>

namespace {

constexpr double LineHeight = 5;

struct Column {
    double x;
    double width;
};
// Name, brand, code, quantity, purchase price, sum, currency, supplier across the 277 mm of the
// landscape page.
constexpr Column Columns[] = {{0, 70},   {70, 35},  {105, 35}, {140, 17},
                              {157, 22}, {179, 22}, {201, 18}, {219, 58}};
constexpr int ColumnCount = int(std::size(Columns));
constexpr double Width = 277;

TextStyle Plain(double size, bool bold = false, bool wrapped = false) {
    TextStyle style;
    style.pointSize = size;
    style.bold = bold;
    style.wordWrap = wrapped;
    return style;
}

// Cells are one millimetre narrower than their column, which leaves a gap before the next column.
QRectF Cell(int column, double y, double height = LineHeight) {
    return {Columns[column].x, y, Columns[column].width - 1, height};
}

// Long names and suppliers wrap within their column instead of running into the next one.
bool Wraps(int column) {
    return column == 0 || column == 7;
}

} // namespace

ReportOptions OrdersLayout::options() const {
    ReportOptions options;
    options.setup.orientation = QPageLayout::Landscape;
    return options;
}

void OrdersLayout::title(Band& band) {
    band.text({0, 0, Width, 7}, "Учет товаров и услуг", Plain(10));
    band.text({0, 7, Width, 8}, "Список заказов", Plain(14, true));
    // The headings start below the 7 mm and 8 mm title lines plus a 3 mm gap; the band ends 25 mm
    // down.
    const double y = 18;
    const QStringList headings = {"Наименование", "Производитель", "Артикул", "Колич.",
                                  "Зак.цена",     "Сумма",         "Валюта",  "Поставщик"};
    band.line({0, y}, {Width, y});
    for (int c = 0; c < ColumnCount; ++c)
        band.text(Cell(c, y + 0.5), headings[c], Plain(9, true));
    band.line({0, y + LineHeight + 1}, {Width, y + LineHeight + 1});
    band.setHeight(y + LineHeight + 2);
}

bool OrdersLayout::nextEntry(Band& band) {
    if (counter_ >= orders_.entries.size())
        return false;
    const QStringList& entry = orders_.entries[counter_++];
    // The line is as tall as its tallest wrapped column plus 1 mm, and at least LineHeight: a name
    // measuring 8 mm makes a 9 mm line. Every column's box gets that height.
    double height = LineHeight;
    for (int c = 0; c < ColumnCount; ++c)
        if (Wraps(c))
            height = std::max(
                height,
                WrappedTextHeight(entry.value(c), Plain(9, false, true), Columns[c].width - 1) + 1);
    for (int c = 0; c < ColumnCount; ++c)
        band.text(Cell(c, 0, height), entry.value(c), Plain(9, false, Wraps(c)));
    band.setHeight(height);
    return true;
}

void TForm28::PreviewOrders(const OrdersPrint& orders, QWidget* parent) {
    // The layout is a local copy of the orders and is gone when this returns.
    OrdersLayout layout(orders);
    ShowReportPreview(layout, parent);
}
