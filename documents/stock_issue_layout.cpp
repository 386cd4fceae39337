/*
 * Lays out the stock issue list printout for the report preview. options() asks for landscape
 * pages with the title band repeated on each. title() draws the heading and the column captions,
 * and nextEntry() gives one band per entry, advancing counter_ until the entries run out.
 * summary() closes the list with the total. rewind() resets counter_ so the report can be laid out
 * again from the first entry.
 */
#include "documents/stock_issue_layout.h"

#include "core/base/number_text.h"
#include "report/band.h"
#include "report/report_preview.h"

#include <algorithm>

namespace {

// All positions and sizes here are in millimetres.
constexpr double LineHeight = 5;

struct Column {
    double x;
    double width;
    Qt::Alignment alignment;
};
// "Дата", "Мастер", "Товар", "Прод.цена", "Кол.", "Сумма" across the 277 mm of a landscape A4
// page inside its margins; the numbers stand right-aligned under their headings.
constexpr Column Columns[] = {{0, 25, Qt::AlignLeft},    {25, 55, Qt::AlignLeft},
                              {80, 122, Qt::AlignLeft},  {202, 25, Qt::AlignRight},
                              {227, 20, Qt::AlignRight}, {247, 30, Qt::AlignRight}};
// The column widths add up to exactly this width: 25+55+122+25+20+30 = 277.
constexpr double PageWidth = 277;

TextStyle Style(double size, bool bold, Qt::Alignment alignment = Qt::AlignLeft,
                bool wrap = false) {
    TextStyle style;
    style.pointSize = size;
    style.bold = bold;
    style.alignment = alignment | Qt::AlignTop;
    style.wordWrap = wrap;
    return style;
}

// Each cell starts 0.5 mm inside its column and is 1.5 mm narrower than it, leaving a 1 mm gap
// before the next column. For example, "Прод.цена" at x 202, width 25 gives 202.5 to 226, and the
// next column starts at 227.
QRectF Cell(int column, double y, double height = LineHeight) {
    return {Columns[column].x + 0.5, y, Columns[column].width - 1.5, height};
}

} // namespace

ReportOptions StockIssueLayout::options() const {
    ReportOptions options;
    options.setup.orientation = QPageLayout::Landscape;
    // A long list runs over several pages, each headed like the first.
    options.repeatTitle = true;
    return options;
}

void StockIssueLayout::title(Band& band) {
    // The title takes the top 8 mm and the heading rule starts at 10. The rule under the captions
    // lies at 16, and the band is 17 mm high.
    band.text({0, 0, PageWidth, 8}, "Список товаров", Style(14, true, Qt::AlignHCenter));
    const double y = 10;
    const QStringList headings = {"Дата", "Мастер", "Товар", "Прод.цена", "Кол.", "Сумма"};
    band.line({0, y}, {PageWidth, y});
    for (int c = 0; c < headings.size(); ++c)
        band.text(Cell(c, y + 0.5), headings[c], Style(10, true, Columns[c].alignment));
    band.line({0, y + LineHeight + 1}, {PageWidth, y + LineHeight + 1});
    band.setHeight(y + LineHeight + 2);
}

bool StockIssueLayout::nextEntry(Band& band) {
    // Returning false here tells the report that the list has ended.
    if (counter_ >= list_.entries.size())
        return false;
    const QStringList& entry = list_.entries[counter_++];
    using F = StockIssuePrint;
    // A missing field gives an empty text through QStringList::value, which leaves an extra space
    // in the joined goods text.
    const QString goods =
        entry.value(F::Name) + " " + entry.value(F::Maker) + " " + entry.value(F::Article);
    // Each value under its heading: the sale price under "Прод.цена", the quantity under "Кол.".
    const QString texts[] = {entry.value(F::Date),
                             entry.value(F::Seller),
                             goods,
                             PadAmountText(entry.value(F::SalePrice)),
                             entry.value(F::Quantity),
                             PadAmountText(entry.value(F::SaleSum))};
    const TextStyle wrapped = Style(9, false, Qt::AlignLeft, true);
    // Only the master and goods columns wrap. The row is as high as the taller of them plus 1 mm,
    // and never less than LineHeight. For example, goods wrapping to 9 mm gives a 10 mm row, and
    // every cell gets that height and is top-aligned.
    double height = LineHeight;
    for (int c : {1, 2})
        height = std::max(height, WrappedTextHeight(texts[c], wrapped, Cell(c, 0).width()) + 1);
    for (int c = 0; c < 6; ++c)
        band.text(Cell(c, 0, height), texts[c],
                  c == 1 || c == 2 ? wrapped : Style(9, false, Columns[c].alignment));
    band.setHeight(height);
    return true;
}

void StockIssueLayout::summary(Band& band) {
    band.line({0, 1}, {PageWidth, 1});
    band.text({0, 2, PageWidth, LineHeight + 1}, StockIssueTotalText(list_),
              Style(11, true, Qt::AlignRight));
    // The band covers the 1 mm rule, the 6 mm text box starting at 2 and 2 mm below it: 3 + 5 + 1
    // = 9 mm.
    band.setHeight(3 + LineHeight + 1);
}

QString StockIssueTotalText(const StockIssuePrint& list) {
    Decimal total;
    // The sums are added as Decimal from their printed texts, so no binary rounding enters the
    // total.
    for (const QStringList& entry : list.entries)
        total += ParseNumberText(entry.value(StockIssuePrint::SaleSum));
    return "Всего: " + PadAmountText(AmountToText(total));
}

void TForm85::PreviewIssueList(const StockIssuePrint& list, QWidget* parent) {
    // The layout lives only for this call, and the preview is shown from it.
    StockIssueLayout layout(list);
    ShowReportPreview(layout, parent);
}
