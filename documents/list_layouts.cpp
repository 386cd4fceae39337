/*
 * Prints a list of entries as a landscape report. ColumnListLayout draws the titles and headings
 * as the title band, then one band per entry, walking its entries with counter_, which rewind
 * resets to the start. TForm65 and TForm67 only fix the titles and the column sets, each set's
 * widths summing to 277 mm.
 */
#include "documents/list_layouts.h"

#include "report/band.h"

namespace {

constexpr double LineHeight = 5;

TextStyle Style(double size, bool bold, Qt::Alignment alignment = Qt::AlignLeft) {
    TextStyle style;
    style.pointSize = size;
    style.bold = bold;
    style.alignment = alignment | Qt::AlignTop;
    return style;
}

} // namespace

ColumnListLayout::ColumnListLayout(QStringList titles, std::vector<Column> columns,
                                   std::vector<QStringList> entries)
    : titles_(std::move(titles)), columns_(std::move(columns)), entries_(std::move(entries)) {}

ReportOptions ColumnListLayout::options() const {
    ReportOptions options;
    options.setup.orientation = QPageLayout::Landscape;
    // Asks for the title band on every page, so each page carries the column headings.
    options.repeatTitle = true;
    return options;
}

void ColumnListLayout::title(Band& band) {
    double y = 0;
    for (int i = 0; i < titles_.size(); ++i) {
        // The first title line is 8 mm high and set in 14 pt bold; later ones are 6 mm in 10 pt;
        // all are centred across 277 mm. With two titles, the upper rule falls at y 16, the lower
        // rule at 22, and the band is 23 mm high.
        const double height = i == 0 ? 8 : 6;
        band.text({0, y, 277, height}, titles_[i],
                  Style(i == 0 ? 14 : 10, i == 0, Qt::AlignHCenter));
        y += height;
    }
    y += 2;
    band.line({0, y}, {277, y});
    double x = 0;
    for (const Column& column : columns_) {
        band.text({x, y + 0.5, column.width - 1, LineHeight}, column.heading,
                  Style(9, true, column.alignment));
        x += column.width;
    }
    band.line({0, y + LineHeight + 1}, {277, y + LineHeight + 1});
    band.setHeight(y + LineHeight + 2);
}

bool ColumnListLayout::nextEntry(Band& band) {
    // Returns false once every entry has been given out.
    if (counter_ >= entries_.size())
        return false;
    const QStringList& entry = entries_[counter_++];
    TextStyle style = Style(9, false);
    double x = 0;
    for (size_t c = 0; c < columns_.size(); ++c) {
        style.alignment = columns_[c].alignment | Qt::AlignTop;
        // A long name takes more lines; the short columns are not measured.
        style.wordWrap = c == 0;
        // value() gives an empty text for an entry shorter than the column list. Each line stays
        // LineHeight tall, with its text boxes 4 mm high starting 0.5 mm down.
        band.text({x, 0.5, columns_[c].width - 1, LineHeight - 1}, entry.value(int(c)), style);
        x += columns_[c].width;
    }
    band.setHeight(LineHeight);
    return true;
}

TForm65::TForm65(std::vector<QStringList> entries)
    : ColumnListLayout({"Учет товаров и услуг", "Список товаров"},
                       {{"Наименование", 80},
                        {"Производитель", 45},
                        {"Артикул", 45},
                        {"Колич.", 22, Qt::AlignRight},
                        {"Прод.цена", 30, Qt::AlignRight},
                        {"Валюта", 20},
                        {"Полка", 35}},
                       std::move(entries)) {}

TForm67::TForm67(std::vector<QStringList> entries)
    : ColumnListLayout({"Прайс товара", "Учет товаров и услуг"},
                       {{"Наименование", 85},
                        {"Артикул", 45},
                        {"Производитель", 45},
                        {"Полка", 35},
                        {"Кол.", 20, Qt::AlignRight},
                        {"Цена", 27, Qt::AlignRight},
                        {"Валюта", 20}},
                       std::move(entries)) {}
