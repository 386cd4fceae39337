/*
 * Draws the parts of a document printout's table onto a report band in the LayoutStyles text
 * styles: the ruled heading row, each detail line and the total lines below the table.
 */
#include "layout_styles.h"

#include "report/band.h"

namespace LayoutStyles {

double TableHeadings(Band& band, double y, const Column* columns, const QStringList& headings) {
    band.line({0, y}, {PageWidth, y});
    for (int c = 0; c < headings.size(); ++c)
        band.text(columns[c].box(y + 0.5, LineHeight), headings[c], Bold(9));
    band.line({0, y + LineHeight + 1}, {PageWidth, y + LineHeight + 1});
    return y + LineHeight + 2;
}

// The band's height follows the wrapped name: at least LineHeight, otherwise the name's measured
// height plus 1 mm. With nameColumn 1, columns 0 and 2 are plain, column 1 wraps, and columns 3
// onwards are right-aligned.
void TableLine(Band& band, const Column* columns, const QStringList& texts, int nameColumn) {
    const TextStyle name = Wrapped(9);
    const double height = std::max(
        LineHeight,
        WrappedTextHeight(texts.value(nameColumn), name, columns[nameColumn].width - 1) + 1);
    for (int c = 0; c < texts.size(); ++c)
        band.text(columns[c].box(0, height), texts[c],
                  c == nameColumn ? name : (c > nameColumn + 1 ? Right(9) : Plain(9)));
    band.setHeight(height);
}

double TotalLine(Band& band, double y, const QString& caption, const QString& figure) {
    band.text({100, y, 60, LineHeight}, caption, Bold());
    band.text({160, y, 30, LineHeight}, figure, Right(10, true));
    return y + LineHeight + 1;
}

} // namespace LayoutStyles
