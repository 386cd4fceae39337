/*
 * Dialog that shows today's figures in five selectable labels, one line each. Each show that the
 * program itself causes rereads them through ReadFigures and DayStatistics. When that read gives
 * nothing, lines is empty and value(i) returns an empty string, so every label is cleared.
 */
#include "day_statistics_window.h"

#include "core/base/clock.h"
#include "core/ui/platform.h"
#include "core/ui/small_widgets.h"
#include "day_figures.h"
#include "read_figures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TForm52::TForm52(QWidget* parent) : QDialog(parent) {
    setObjectName("Form52");
    setWindowTitle("Статистика за день");
    resize(320, 190);
    auto* layout = new QVBoxLayout(this);
    // Pointers to the member pointers, so that the loop can create each label and store it in its
    // own member.
    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5};
    for (int i = 0; i < 5; ++i) {
        *labels[i] = new QLabel(this);
        (*labels[i])->setObjectName(QString("Label%1").arg(i + 1));
        (*labels[i])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(*labels[i]);
    }
    SpeedButton1 = TextButton("Калькулятор", "Калькулятор", this);
    SpeedButton1->setObjectName("SpeedButton1");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The trailing stretch keeps the labels and the button at the top when the dialog grows.
    layout->addStretch(1);
    connect(SpeedButton1, &QToolButton::clicked, this, &StartCalculator);
}

void TForm52::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm52::FormShow() {
    const auto figures = ReadFigures([](Database& db) { return DayStatistics(db, Today()); });
    const QStringList lines = figures ? DayLines(*figures) : QStringList();
    QLabel* labels[] = {Label1, Label2, Label3, Label4, Label5};
    for (int i = 0; i < 5; ++i)
        labels[i]->setText(lines.value(i));
}
