/*
 * A dialog that asks for a date range and shows the period figures in four labels. The constructor
 * builds the two date pickers, the four labels and the two buttons, and fills the labels with the
 * zero lines. Each show requested by the program resets both dates to today and clears the results
 * through FormShow. SpeedButton1Click, run by the button or by Enter in "до:", checks the order of
 * the dates and reads PeriodStatistics through ReadFigures. It replaces the labels only when the
 * read succeeds.
 */
#include "period_window.h"

#include "core/base/clock.h"
#include "core/ui/enter_moves_on.h"
#include "core/ui/messages.h"
#include "core/ui/platform.h"
#include "core/ui/small_widgets.h"
#include "period_figures.h"
#include "read_figures.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TForm48::TForm48(QWidget* parent) : QDialog(parent) {
    setObjectName("Form48");
    setWindowTitle("Статистика за период");
    resize(420, 230);
    GroupBox1 = new QGroupBox(" Период ", this);
    DateTimePicker1 = new QDateEdit(GroupBox1);
    DateTimePicker2 = new QDateEdit(GroupBox1);
    for (QDateEdit* date : {DateTimePicker1, DateTimePicker2}) {
        date->setDisplayFormat("dd.MM.yyyy");
        date->setCalendarPopup(true);
    }
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker2->setObjectName("DateTimePicker2");
    auto* period = new QHBoxLayout(GroupBox1);
    period->addWidget(new QLabel("От:", GroupBox1));
    period->addWidget(DateTimePicker1);
    period->addWidget(new QLabel("до:", GroupBox1));
    period->addWidget(DateTimePicker2);
    period->addStretch(1);

    GroupBox2 = new QGroupBox(" Результаты подсчета ", this);
    auto* results = new QVBoxLayout(GroupBox2);
    // Pointers to the members let one loop create each label and store it in its own field. The
    // order Label1..Label4 matches the order of PeriodLines: purchases, sales, profit, expenses.
    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
    for (int i = 0; i < 4; ++i) {
        *labels[i] = new QLabel(GroupBox2);
        (*labels[i])->setObjectName(QString("Label%1").arg(i + 1));
        (*labels[i])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        results->addWidget(*labels[i]);
    }

    SpeedButton1 = TextButton("Подсчет", "Подсчет статистики", this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton2 = TextButton("Калькулятор", "Калькулятор", this);
    SpeedButton2->setObjectName("SpeedButton2");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addLayout(buttons);
    layout->addStretch(1);
    // The labels hold the zero lines even before the first show.
    ShowLines(EmptyPeriodLines());

    // Enter in "От:" moves on to "до:", Enter there counts.
    EnterMovesOn({DateTimePicker1, DateTimePicker2}, [this] { SpeedButton1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm48::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &StartCalculator);
}

void TForm48::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show the program requests resets the dates and results, so a restored
    // window keeps what was counted.
    if (!event->spontaneous())
        FormShow();
}

void TForm48::FormShow() {
    DateTimePicker1->setDate(Today());
    DateTimePicker2->setDate(Today());
    // Old results are cleared so that figures of an earlier period never stand next to today's
    // dates.
    ShowLines(EmptyPeriodLines());
    DateTimePicker1->setFocus();
}

void TForm48::ShowLines(const QStringList& lines) {
    QLabel* labels[] = {Label1, Label2, Label3, Label4};
    // QStringList::value returns an empty string past the end, so a shorter list blanks the
    // remaining labels instead of reading out of range.
    for (int i = 0; i < 4; ++i)
        labels[i]->setText(lines.value(i));
}

void TForm48::SpeedButton1Click() {
    const QDate from = DateTimePicker1->date();
    const QDate to = DateTimePicker2->date();
    // Counted as it stands, a period that ends before it starts would show zeros as if nothing
    // had been bought or sold.
    if (to < from) {
        // Equal dates pass this check. Both bounds are inclusive, so from == to counts that single
        // day.
        ShowError("Ошибка", "Начальная дата периода позже конечной!");
        DateTimePicker1->setFocus();
        return;
    }
    // On failure ReadFigures has already shown the error and returns nothing, and the labels keep
    // their previous lines.
    if (const auto figures =
            ReadFigures([&](Database& db) { return PeriodStatistics(db, from, to); }))
        ShowLines(PeriodLines(*figures));
}
