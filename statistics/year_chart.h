#pragma once

#include "core/db/decimal.h"

#include <QChart>
#include <QImage>
#include <QSizeF>
#include <array>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QLineSeries;
class QValueAxis;

// The chart of a year's months: a line series and a bar series holding the same twelve points,
// one of them shown (the line at first). The x axis is set by hand to 1..12 with step 1 and
// titled "Годовой период"; the bars stand on a category axis "1".."12" of the same title, shown
// in its place while they are. The y axis runs from 0 (or the lowest point, when below) to a
// round number above the highest point.
class YearChart : public QChart {
    Q_OBJECT
public:
    explicit YearChart(QGraphicsItem* parent = nullptr);

    QLineSeries* LineSeries1;
    QBarSeries* BarSeries1;
    QBarSet* BarSet1;
    QValueAxis* AxisX;           // the line's
    QBarCategoryAxis* AxisXBars; // the bars'
    QValueAxis* AxisY;

    // Months January..December at x = 1..12, in both series. Amounts are drawn as the nearest
    // double: a chart shows, it does not count.
    void SetPoints(const std::array<Decimal, 12>& points);
    // No points; the y axis back to 0..1.
    void ClearPoints();
    bool BarsShown() const;
    void ShowBars(bool bars);
    void SetYTitle(const QString& title);

    // The chart drawn on a white picture of `size` points, `scale` dots to the point, with the
    // same points, titles and series shown: what is printed.
    QImage Picture(const QSizeF& size, qreal scale) const;

private:
    void SetYRange(double low, double high);
    std::array<Decimal, 12> points_{};
    bool hasPoints_ = false;
};
