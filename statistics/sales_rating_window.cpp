/*
 * A dialog listing a month's twenty best-selling articles. The year spin box and the month list
 * choose the month. Picking a month, changing the year or pressing "Просмотр" all run
 * SpeedButton1Click. That method clears the list, reads SalesRating through ReadFigures and adds
 * one row per article. A show requested by the program sets the controls to the current month and
 * rates it at once.
 */
#include "sales_rating_window.h"

#include "core/base/month_period.h"
#include "core/base/number_text.h"
#include "core/ui/platform.h"
#include "core/ui/small_widgets.h"
#include "core/windows/query_grid.h"
#include "read_figures.h"
#include "sales_rating.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TForm49::TForm49(QWidget* parent) : QDialog(parent) {
    setObjectName("Form49");
    setWindowTitle("Рейтинг продаж");
    resize(640, 520);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName("SpinEdit1");
    // The year can only be chosen between 1990 and 2099.
    SpinEdit1->setRange(1990, 2099);
    SpinEdit1->setToolTip("Выберите год");
    // A year typed digit by digit is rated once, when it is complete.
    SpinEdit1->setKeyboardTracking(false);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems(MonthNames());
    SpeedButton1 = TextButton("Просмотр", "Просмотр рейтинга", this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton2 = TextButton("Калькулятор", "Калькулятор", this);
    SpeedButton2->setObjectName("SpeedButton2");
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setHeaderLabels({"Наименование", "Артикул", "Сумма"});
    ListView1->setRootIsDecorated(false);
    ListView1->header()->resizeSection(0, 300);
    ListView1->header()->resizeSection(1, 160);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Год:", this));
    top->addWidget(SpinEdit1);
    top->addWidget(ComboBox1);
    top->addWidget(SpeedButton1);
    top->addWidget(SpeedButton2);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListView1, 1);

    // activated fires only when the user picks an entry, not when the index is set in code.
    connect(ComboBox1, &QComboBox::activated, this, &TForm49::SpeedButton1Click);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm49::SpeedButton1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm49::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &StartCalculator);
}

void TForm49::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm49::FormShow() {
    SetToThisMonth(ComboBox1, SpinEdit1);
    ComboBox1->setFocus();
    SpeedButton1Click();
}

void TForm49::SpeedButton1Click() {
    // The list is cleared first, so a failed read leaves it empty instead of showing the previous
    // month under the new choice.
    ListView1->clear();
    // The month list runs from January at index 0, so index + 1 is the month number. For example,
    // index 2 gives 3, which is March.
    const int month = ComboBox1->currentIndex() + 1, year = SpinEdit1->value();
    const auto lines = ReadFigures([&](Database& db) { return SalesRating(db, month, year); });
    if (!lines)
        return;
    for (const RatingLine& line : *lines) {
        // The name is re-cased for display, so "ФИЛЬТР МАСЛА" shows as "Фильтр масла". The code is
        // shown as stored.
        auto* item = new QTreeWidgetItem(
            QStringList{RatingName(line.name), line.code, AmountToText(line.amount)});
        // Right-aligned amounts keep their digits in line down the "Сумма" column.
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        ListView1->addTopLevelItem(item);
    }
}
