#include "chart_print.h"

#include "year_chart.h"

namespace {

PageSetup Landscape() {
    PageSetup setup;
    setup.orientation = QPageLayout::Landscape;
    return setup;
}

// A little less than the page inside its margins, so the one band always fits.
QSizeF PictureMm() {
    const QRectF content = Landscape().contentRect();
    return {content.width(), content.height() - 1};
}

} // namespace

ChartPrint::ChartPrint(const YearChart& chart) {
    // The chart laid out at the size it takes on paper in printer's points (72 to the inch, so its
    // letters come out a little larger than on the screen) and drawn at four dots to the point:
    // sharp lines and letters at about 290 dots to the inch.
    const QSizeF points = PictureMm() / 25.4 * 72;
    picture_ = chart.Picture(points, 4);
}

ReportOptions ChartPrint::options() const {
    ReportOptions options;
    options.setup = Landscape();
    return options;
}

bool ChartPrint::nextEntry(Band& band) {
    if (printed_)
        return false;
    printed_ = true;
    band.picture(QRectF(QPointF(0, 0), PictureMm()), picture_);
    return true;
}
