/*
 * Dialog that lists the current totals as caption and value rows. Each show that the program
 * itself causes clears the list and refills it from CurrentStatistics for today, read through
 * ReadFigures. When that read gives nothing, the list stays empty.
 */
#include "current_statistics_window.h"

#include "core/base/clock.h"
#include "core/ui/platform.h"
#include "core/ui/small_widgets.h"
#include "current_figures.h"
#include "read_figures.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TForm51::TForm51(QWidget* parent) : QDialog(parent) {
    setObjectName("Form51");
    setWindowTitle("Текущая статистика");
    resize(460, 270);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setColumnCount(2);
    ListView1->setHeaderHidden(true);
    ListView1->setRootIsDecorated(false);
    // Fixed width for the caption column; the value column follows it.
    ListView1->header()->resizeSection(0, 220);
    SpeedButton1 = TextButton("Калькулятор", "Калькулятор", this);
    SpeedButton1->setObjectName("SpeedButton1");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(ListView1, 1);
    connect(SpeedButton1, &QToolButton::clicked, this, &StartCalculator);
}

void TForm51::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, so the database is reread only when the program shows the dialog.
    if (!event->spontaneous())
        FormShow();
}

void TForm51::FormShow() {
    // Cleared first, so a read that gives nothing leaves an empty list rather than the previous
    // figures.
    ListView1->clear();
    const auto figures = ReadFigures([](Database& db) { return CurrentStatistics(db, Today()); });
    if (!figures)
        return;
    for (const auto& [caption, value] : CurrentLines(*figures))
        ListView1->addTopLevelItem(new QTreeWidgetItem(QStringList{caption, value}));
}
