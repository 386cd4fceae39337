#pragma once

#include "year_figures.h"

#include <QDialog>
#include <functional>

class Database;
class QChartView;
class QLabel;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class YearChart;

// What "Закупки за год" and "Продажи за год" share: the year, the chart with its view switch and
// its printing, the list of months and the total. The analysis itself is each window's own.
class YearWindow : public QDialog {
    Q_OBJECT
public:
    QSpinBox* SpinEdit1;       // the year, hint "Выберите год"
    QToolButton* SpeedButton1; // the analysis
    QToolButton* SpeedButton2; // "Вид диаграммы"
    QToolButton* SpeedButton3; // "Печать диаграммы"
    QToolButton* SpeedButton4; // "Калькулятор"
    QChartView* ChartView1;
    YearChart* Chart1;
    QTreeWidget* ListView1; // "Дата", "Сума закупки"
    QLabel* Label1;         // the total

    virtual void FormShow();
    virtual void SpeedButton1Click() = 0;
    void SpeedButton2Click(); // the line or the bars
    void SpeedButton3Click(); // the chart on paper, through the print preview
    void SpeedButton4Click(); // calculator

protected:
    YearWindow(const QString& analysis, const QString& emptyTotal, QWidget* parent);
    void showEvent(QShowEvent* event) override;

    // Chart and list emptied, the total at its empty text.
    void ClearFigures();
    // With the hourglass: chart and list emptied, then `compute` run on the data module's
    // database and its figures shown (the list of months, the chart's points, and the total
    // label as `totalText` writes it); a database error is shown and leaves them empty.
    void Analyse(const std::function<YearFigures(Database&)>& compute,
                 QString (*totalText)(Decimal total));

    // The column of the window beside the chart, where TForm46 puts its choices.
    QVBoxLayout* Side;

private:
    QString emptyTotal_;
};
