/*
 * A chart of twelve monthly amounts, drawn either as a line on a numeric 1..12 axis or as bars on
 * a category axis "1".."12". Both share one y axis. SetPoints fills both series from the same
 * array and keeps a copy. Picture uses that copy to rebuild an identical chart off screen.
 * ClearPoints empties both series, and ShowBars switches which series and x axis are visible.
 */
#include "year_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>

namespace {

const char* const XTitle = "Годовой период";

} // namespace

YearChart::YearChart(QGraphicsItem* parent) : QChart(parent) {
    setObjectName("Chart1");
    legend()->hide();
    // Axis numbers as the rest of the program writes them: "," and thousands apart.
    setLocalizeNumbers(true);
    setLocale(QLocale(QLocale::Russian, QLocale::Russia));

    LineSeries1 = new QLineSeries(this);
    LineSeries1->setObjectName("LineSeries1");
    LineSeries1->setPointsVisible(true);
    BarSeries1 = new QBarSeries(this);
    BarSeries1->setObjectName("BarSeries1");
    // The single bar set holds one bar per month category, and appending it to BarSeries1 makes it
    // part of that series.
    BarSet1 = new QBarSet(QString(), BarSeries1);
    BarSeries1->append(BarSet1);
    addSeries(LineSeries1);
    addSeries(BarSeries1);

    AxisX = new QValueAxis(this);
    AxisX->setObjectName("AxisX");
    // With the anchor and interval both set to 1, a tick falls on every month. "%.0f" prints the
    // ticks as whole numbers.
    AxisX->setRange(1, 12);
    AxisX->setTickType(QValueAxis::TicksDynamic);
    AxisX->setTickAnchor(1);
    AxisX->setTickInterval(1);
    AxisX->setLabelFormat("%.0f");
    AxisX->setTitleText(XTitle);
    AxisXBars = new QBarCategoryAxis(this);
    AxisXBars->setObjectName("AxisXBars");
    for (int month = 1; month <= 12; ++month)
        AxisXBars->append(QString::number(month));
    AxisXBars->setTitleText(XTitle);
    AxisY = new QValueAxis(this);
    AxisY->setObjectName("AxisY");
    addAxis(AxisX, Qt::AlignBottom);
    addAxis(AxisXBars, Qt::AlignBottom);
    addAxis(AxisY, Qt::AlignLeft);
    LineSeries1->attachAxis(AxisX);
    LineSeries1->attachAxis(AxisY);
    BarSeries1->attachAxis(AxisXBars);
    BarSeries1->attachAxis(AxisY);
    // The chart starts empty with a 0..1 y axis and with the line shown.
    ClearPoints();
    ShowBars(false);
}

void YearChart::SetYRange(double low, double high) {
    // A year of zeros gives low = high = 0. The range is widened to 0..1 so the axis never has
    // zero height.
    if (high <= low)
        high = low + 1;
    AxisY->setRange(low, high);
    AxisY->applyNiceNumbers();
    // applyNiceNumbers can change min, max and the tick count, so the step is measured afterwards.
    // std::max guards against a single tick. For example, an axis of 0..0.5 with 6 ticks has a
    // step of 0.1 and gets "%.2f".
    const double step = (AxisY->max() - AxisY->min()) / std::max(1, AxisY->tickCount() - 1);
    AxisY->setLabelFormat(step >= 1 ? "%.0f" : "%.2f");
}

void YearChart::SetPoints(const std::array<Decimal, 12>& points) {
    points_ = points;
    hasPoints_ = true;
    QList<QPointF> line;
    QList<qreal> bars;
    // low and high start at 0, so the axis always includes zero. A negative month pulls low below
    // zero.
    double low = 0, high = 0;
    for (int month = 1; month <= 12; ++month) {
        const double y = points[size_t(month - 1)].toDouble();
        line.append(QPointF(month, y));
        bars.append(y);
        low = std::min(low, y);
        high = std::max(high, y);
    }
    LineSeries1->replace(line);
    // The old bars are removed first. Otherwise the new twelve values would be appended after the
    // old ones.
    BarSet1->remove(0, BarSet1->count());
    BarSet1->append(bars);
    SetYRange(low, high);
}

void YearChart::ClearPoints() {
    points_ = {};
    hasPoints_ = false;
    LineSeries1->clear();
    BarSet1->remove(0, BarSet1->count());
    SetYRange(0, 1);
}

bool YearChart::BarsShown() const {
    return BarSeries1->isVisible();
}

void YearChart::ShowBars(bool bars) {
    LineSeries1->setVisible(!bars);
    AxisX->setVisible(!bars);
    BarSeries1->setVisible(bars);
    AxisXBars->setVisible(bars);
}

void YearChart::SetYTitle(const QString& title) {
    AxisY->setTitleText(title);
}

QImage YearChart::Picture(const QSizeF& size, qreal scale) const {
    QGraphicsScene scene;
    // The copy belongs to the scene, and QGraphicsScene deletes its items when it is destroyed at
    // the end of this method.
    auto* copy = new YearChart;
    scene.addItem(copy);
    copy->setTitle(title());
    copy->SetYTitle(AxisY->titleText());
    // hasPoints_ tells a cleared chart apart from one whose twelve points are all zero. A cleared
    // chart's copy keeps the 0..1 axis and shows no points.
    if (hasPoints_)
        copy->SetPoints(points_);
    copy->ShowBars(BarsShown());
    copy->resize(size);
    // Activating the layout places the axes and plot area for `size` before rendering.
    copy->layout()->activate();

    // For example, a size of 800×600 at scale 2 gives a 1600×1200 image. render stretches the
    // size-point source over the whole image.
    QImage picture((size * scale).toSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(picture.rect()), QRectF(QPointF(0, 0), size));
    return picture;
}
