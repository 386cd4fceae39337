/*
 * Builds the year dialog shared by the yearly analyses: a year field and four buttons on top, a
 * chart with a side column holding the month list, and a total label below. Each show the program
 * itself asks for resets the year to today's year and clears the figures. The analysis button is
 * left to the subclass, which calls Analyse to clear, read figures through ReadFigures, and fill
 * the list, chart and total. The other buttons switch the chart between line and bars, print it
 * through a preview, or start a calculator.
 */
#include "year_window.h"

#include "chart_print.h"
#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/ui/enter_moves_on.h"
#include "core/ui/platform.h"
#include "core/ui/small_widgets.h"
#include "read_figures.h"
#include "report/report_preview.h"
#include "year_chart.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

YearWindow::YearWindow(const QString& analysis, const QString& emptyTotal, QWidget* parent)
    : QDialog(parent), emptyTotal_(emptyTotal) {
    resize(980, 600);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName("SpinEdit1");
    // Years outside 1990..2099 cannot be chosen; the spin box clamps the value FormShow sets for
    // today's year into this range.
    SpinEdit1->setRange(1990, 2099);
    SpinEdit1->setToolTip("Выберите год");
    SpeedButton1 = TextButton(analysis, analysis, this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton2 = TextButton("Вид диаграммы", "Вид диаграммы", this);
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton3 = TextButton("Печать диаграммы", "Печать диаграммы", this);
    SpeedButton3->setObjectName("SpeedButton3");
    SpeedButton4 = TextButton("Калькулятор", "Калькулятор", this);
    SpeedButton4->setObjectName("SpeedButton4");

    // Created without a parent because the QChartView below takes ownership of the chart it is
    // given.
    Chart1 = new YearChart;
    ChartView1 = new QChartView(Chart1, this);
    ChartView1->setObjectName("ChartView1");
    ChartView1->setRenderHint(QPainter::Antialiasing);
    ChartView1->setMinimumSize(560, 380);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setHeaderLabels({"Дата", "Сума закупки"});
    ListView1->setRootIsDecorated(false);
    Label1 = new QLabel(emptyTotal, this);
    Label1->setObjectName("Label1");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Год:", this));
    top->addWidget(SpinEdit1);
    for (QToolButton* button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        top->addWidget(button);
    top->addStretch(1);
    // Kept as a member so subclasses can add their own widgets under the month list.
    Side = new QVBoxLayout;
    Side->addWidget(ListView1, 1);
    auto* middle = new QHBoxLayout;
    // The chart gets three parts of the width to the side column's one.
    middle->addWidget(ChartView1, 3);
    middle->addLayout(Side, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(Label1);

    // Enter in the year runs the analysis.
    EnterMovesOn({SpinEdit1}, [this] { SpeedButton1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, &YearWindow::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &YearWindow::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &YearWindow::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &YearWindow::SpeedButton4Click);
}

void YearWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimized window.
    // Only shows the program asks for reset the window, so a restore keeps the current figures.
    if (!event->spontaneous())
        FormShow();
}

void YearWindow::FormShow() {
    // Each opening starts on the current year, with the line view and nothing computed.
    SpinEdit1->setValue(Today().year());
    Chart1->ShowBars(false);
    ClearFigures();
}

void YearWindow::ClearFigures() {
    Chart1->ClearPoints();
    Chart1->setTitle(QString());
    ListView1->clear();
    Label1->setText(emptyTotal_);
}

void YearWindow::Analyse(const std::function<YearFigures(Database&)>& compute,
                         QString (*totalText)(Decimal total)) {
    // Cleared first, so a failed read leaves the window empty rather than still showing the
    // previous figures.
    ClearFigures();
    const std::optional<YearFigures> figures = ReadFigures(compute);
    // ReadFigures yields nothing when reading fails, and the figures then stay cleared.
    if (!figures)
        return;
    for (const MonthAmount& entry : figures->entries)
        ListView1->addTopLevelItem(new QTreeWidgetItem(
            QStringList{MonthEntryText(entry.month), AmountToText(entry.amount)}));
    Chart1->SetPoints(figures->points);
    // The title is the year in the spin box when the analysis ran. Changing the year afterwards
    // does not relabel the chart until the analysis runs again.
    Chart1->setTitle(QString::number(SpinEdit1->value()));
    // The subclass's totalText turns the total into the label text; the empty text comes back only
    // through ClearFigures.
    Label1->setText(totalText(figures->total));
}

void YearWindow::SpeedButton2Click() {
    Chart1->ShowBars(!Chart1->BarsShown());
}

void YearWindow::SpeedButton3Click() {
    // The ChartPrint is a local built on the chart, so it exists only for the duration of this
    // call.
    ChartPrint print(*Chart1);
    ShowReportPreview(print, this);
}

void YearWindow::SpeedButton4Click() {
    StartCalculator();
}
