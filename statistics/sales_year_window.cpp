/*
 * Sales by month: YearWindow supplies the controls and the chart, and this class sets the y title
 * and runs SalesYear with the sales total text.
 */
#include "sales_year_window.h"

#include "year_chart.h"

#include <QSpinBox>

TForm47::TForm47(QWidget* parent)
    : YearWindow("Анализ продаж", "Общая сумма продаж: 0 Лей", parent) {
    setObjectName("Form47");
    setWindowTitle("Продажи за год");
    Chart1->SetYTitle("Общая сумма продаж(Лей)");
}

void TForm47::SpeedButton1Click() {
    const int year = SpinEdit1->value();
    Analyse([year](Database& db) { return SalesYear(db, year); }, YearSalesTotalText);
}
