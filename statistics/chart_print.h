#pragma once

#include "report/report_layout.h"

#include <QImage>

class YearChart;

// "Печать диаграммы": the chart alone on an A4 page in landscape, drawn at print resolution.
class ChartPrint : public ReportLayout {
public:
    explicit ChartPrint(const YearChart& chart);

    ReportOptions options() const override;
    int entryCount() const override { return 1; }
    void rewind() override { printed_ = false; }
    bool nextEntry(Band& band) override;

private:
    QImage picture_;
    bool printed_ = false;
};
