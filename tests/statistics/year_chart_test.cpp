// The year chart read from its chart objects, and its printout.
#include "landscape_pdf.h"
#include "report/render.h"
#include "statistics/chart_print.h"
#include "statistics/year_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

std::array<Decimal, 12> Points(std::initializer_list<const char*> texts) {
    std::array<Decimal, 12> points{};
    size_t m = 0;
    for (const char* text : texts)
        points[m++] = *Decimal::parse(text);
    return points;
}

// The x axis is set by hand: 1..12, step 1, titled "Годовой период"; the bars stand on the
// months "1".."12" of the same title.
TEST(YearChart, HasTheMonthsOnItsXAxis) {
    YearChart chart;
    chart.SetPoints(Points({"5", "10"}));
    EXPECT_EQ(chart.AxisX->min(), 1);
    EXPECT_EQ(chart.AxisX->max(), 12);
    EXPECT_EQ(chart.AxisX->tickType(), QValueAxis::TicksDynamic);
    EXPECT_EQ(chart.AxisX->tickInterval(), 1);
    EXPECT_EQ(chart.AxisX->tickAnchor(), 1);
    EXPECT_EQ(chart.AxisX->titleText(), "Годовой период");
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << QString::number(m);
    EXPECT_EQ(chart.AxisXBars->categories(), months);
    EXPECT_EQ(chart.AxisXBars->titleText(), "Годовой период");
    EXPECT_EQ(chart.LineSeries1->attachedAxes(), (QList<QAbstractAxis*>{chart.AxisX, chart.AxisY}));
    EXPECT_EQ(chart.BarSeries1->attachedAxes(),
              (QList<QAbstractAxis*>{chart.AxisXBars, chart.AxisY}));
}

// Both series hold the same twelve points; the y axis takes in the highest and the lowest.
TEST(YearChart, BothSeriesHoldTheSamePoints) {
    YearChart chart;
    chart.SetPoints(Points({"0", "1234,56", "0", "-50", "0", "0", "0", "0", "0", "0", "0", "99"}));
    ASSERT_EQ(chart.LineSeries1->count(), 12);
    ASSERT_EQ(chart.BarSeries1->barSets(), QList<QBarSet*>{chart.BarSet1});
    ASSERT_EQ(chart.BarSet1->count(), 12);
    const double y[] = {0, 1234.56, 0, -50, 0, 0, 0, 0, 0, 0, 0, 99};
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(chart.LineSeries1->at(m), QPointF(m + 1, y[m])) << m;
        EXPECT_EQ(chart.BarSet1->at(m), y[m]) << m;
    }
    EXPECT_LE(chart.AxisY->min(), -50);
    EXPECT_GE(chart.AxisY->max(), 1234.56);
    EXPECT_EQ(chart.AxisX->min(), 1) << "the points leave the hand-set x axis alone";
    EXPECT_EQ(chart.AxisX->max(), 12);

    chart.ClearPoints();
    EXPECT_EQ(chart.LineSeries1->count(), 0);
    EXPECT_EQ(chart.BarSet1->count(), 0);
    EXPECT_EQ(chart.AxisY->min(), 0);
}

// The line is shown at first; switching shows the bars on their axis in its place, and back.
TEST(YearChart, ShowsTheLineOrTheBars) {
    YearChart chart;
    EXPECT_FALSE(chart.BarsShown());
    EXPECT_TRUE(chart.LineSeries1->isVisible());
    EXPECT_TRUE(chart.AxisX->isVisible());
    EXPECT_FALSE(chart.BarSeries1->isVisible());
    EXPECT_FALSE(chart.AxisXBars->isVisible());
    chart.ShowBars(true);
    EXPECT_TRUE(chart.BarsShown());
    EXPECT_FALSE(chart.LineSeries1->isVisible());
    EXPECT_FALSE(chart.AxisX->isVisible());
    EXPECT_TRUE(chart.BarSeries1->isVisible());
    EXPECT_TRUE(chart.AxisXBars->isVisible());
    chart.ShowBars(false);
    EXPECT_TRUE(chart.LineSeries1->isVisible());
    EXPECT_FALSE(chart.BarSeries1->isVisible());
}

// The picture printed is the chart as shown: the bars when they are shown, the line otherwise.
TEST(YearChart, ItsPictureDrawsWhatIsShown) {
    YearChart chart;
    chart.SetPoints(
        Points({"10", "10", "10", "10", "10", "10", "10", "10", "10", "10", "10", "10"}));
    const auto inkIn = [](const QImage& picture) {
        int ink = 0;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                ink += picture.pixelColor(x, y) != Qt::white;
        return ink;
    };
    const QImage line = chart.Picture(QSizeF(400, 300), 1);
    chart.ShowBars(true);
    const QImage bars = chart.Picture(QSizeF(400, 300), 1);
    EXPECT_EQ(line.size(), QSize(400, 300));
    EXPECT_GT(inkIn(bars), inkIn(line) * 2) << "twelve filled bars hold more ink than one line";
}

// "Печать диаграммы": one landscape A4 page holding the chart's picture inside the margins.
TEST(YearChart, PrintsOnOneLandscapePage) {
    YearChart chart;
    chart.SetPoints(Points({"1", "2", "3"}));
    ChartPrint print(chart);
    const PreparedReport report = PrepareReport(print);
    EXPECT_EQ(report.setup.orientation, QPageLayout::Landscape);
    EXPECT_EQ(report.setup.size, QPageSize::A4);
    ASSERT_EQ(report.pages.size(), 1u);
    const auto pictures = report.pages[0].itemsOf(ItemKind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(report.setup.contentRect().contains(pictures[0]->rect));
    EXPECT_GT(pictures[0]->rect.width(), 250);
    EXPECT_GT(pictures[0]->picture.width(), 3000) << "drawn at print resolution";

    QTemporaryDir dir;
    const QString pdf = dir.filePath("chart.pdf");
    ASSERT_TRUE(SaveReportPdf(report, pdf));
    ExpectOneLandscapeA4Page(pdf);
}

} // namespace
