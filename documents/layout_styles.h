#pragma once

#include "report/page_model.h"

#include <QStringList>

class Band;

// The text styles and column boxes the document printouts are set in.
namespace LayoutStyles {

inline TextStyle Plain(double size = 10) {
    TextStyle style;
    style.pointSize = size;
    return style;
}

inline TextStyle Bold(double size = 10) {
    TextStyle style = Plain(size);
    style.bold = true;
    return style;
}

inline TextStyle Right(double size = 10, bool bold = false) {
    TextStyle style = Plain(size);
    style.bold = bold;
    style.alignment = Qt::AlignRight | Qt::AlignTop;
    return style;
}

inline TextStyle Wrapped(double size = 10) {
    TextStyle style = Plain(size);
    style.wordWrap = true;
    return style;
}

// A column of a table across the page: x and width in millimetres.
struct Column {
    double x;
    double width;
    QRectF box(double y, double height) const { return {x, y, width - 1, height}; }
};

// The A4 portrait page's width inside its margins, and the height of one line of text.
constexpr double PageWidth = 190;
constexpr double LineHeight = 5;

// A table's headings over `columns` between two rules across the page; the y below them.
double TableHeadings(Band& band, double y, const Column* columns, const QStringList& headings);
// One detail line of a table: the texts in their columns, the one in `nameColumn` wrapped (the
// line grows with it), those after `nameColumn + 1` (the figures) at the right.
void TableLine(Band& band, const Column* columns, const QStringList& texts, int nameColumn);
// A total at the foot of the table: its caption, the figure at the page's right edge; the y below.
double TotalLine(Band& band, double y, const QString& caption, const QString& figure);

} // namespace LayoutStyles
