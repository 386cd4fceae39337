#include "day_statistics_window.h"

#include "core/base/clock.h"
#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/platform.h"
#include "core/ui/small_widgets.h"
#include "day_figures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TForm52::TForm52(QWidget* parent) : QDialog(parent) {
    setObjectName("Form52");
    setWindowTitle("Статистика за день");
    resize(360, 220);
    auto* layout = new QVBoxLayout(this);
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
    layout->addStretch(1);
    connect(SpeedButton1, &QToolButton::clicked, this, &StartCalculator);
}

void TForm52::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm52::FormShow() {
    BusyCursor busy;
    QStringList lines;
    try {
        lines = DayLines(DayStatistics(Forms::DataModule().IBDatabase1, Today()));
    } catch (const AppError& e) {
        busy.restore();
        ShowError("Ошибка чтения данных", e.message());
    }
    QLabel* labels[] = {Label1, Label2, Label3, Label4, Label5};
    for (int i = 0; i < 5; ++i)
        labels[i]->setText(lines.value(i));
}
