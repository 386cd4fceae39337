/*
 * Shows the moves and the returns of one month in two tabs, each tab a grid over its own query
 * model. The month box, the year box and the tab switch all lead to ListActiveTab. It sets the
 * month's first and last day on the active tab's query and reopens it, while the other tab keeps
 * the period it last listed. The returns total is summed from the rows of the returns query as
 * last opened.
 */
#include "stock/moves_journal_window.h"

#include "core/base/clock.h"
#include "core/base/month_period.h"
#include "core/db/db_error.h"
#include "core/db/query_model.h"
#include "core/shop/data_module.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/platform.h"
#include "core/ui/small_widgets.h"
#include "core/windows/query_grid.h"
#include "stock/moves_journal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QTableView* Grid(QueryModel* model, QWidget* parent) {
    auto* grid = new QTableView(parent);
    SetUpQueryGrid(grid, model);
    return grid;
}

// Gives each named database column its grid title.
void Title(QueryModel* model,
           const std::initializer_list<std::pair<const char*, const char*>>& titles) {
    for (const auto& [column, title] : titles)
        model->setHeaderTitle(column, title);
}

} // namespace

TForm15::TForm15(QWidget* parent) : QDialog(parent) {
    setObjectName("Form15");
    setWindowTitle("Журнал перемещений и возвратов");
    resize(960, 520);
    Database& db = Forms::DataModule().IBDatabase1;
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems(MonthNames());
    UpDown1 = new QSpinBox(this);
    UpDown1->setRange(2010, 2099);
    SpeedButton1 = TextButton("Сумма возвратов", "Сумма возвратов", this);
    SpeedButton2 = TextButton("Калькулятор", "Калькулятор", this);

    IBQuery1 = new QueryModel(db, this);
    IBQuery1->setSql(MovesPeriodSql);
    Title(IBQuery1, {{"ZDATE", "Дата"},
                     {"ZNAMES", "Наименование"},
                     {"ZCODE", "Артикул"},
                     {"ZCOUNT", "Кол."},
                     {"NSKLAD", "Нач.склад"},
                     {"KSKLAD", "Кон.склад"},
                     {"PRIMECHANIE", "Примечание"}});
    IBQuery2 = new QueryModel(db, this);
    IBQuery2->setSql(ReturnsPeriodSql);
    Title(IBQuery2, {{"VDATE", "Дата возврата"},
                     {"VCLIENT", "Клиент"},
                     {"ZNAMES", "Наименование"},
                     {"ZBRAND", "Производитель"},
                     {"ZCODE", "Артикул"},
                     {"PRICHINA", "Причина возврата"},
                     {"ZCOUNT", "Количество"},
                     {"ZPRODCENA", "Прод.цена"},
                     {"SUMA", "Сумма"},
                     {"ODOPLATI", "Валюта"},
                     {"SKLAD", "Склад"}});
    DBGrid1 = Grid(IBQuery1, this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid2 = Grid(IBQuery2, this);
    DBGrid2->setObjectName("DBGrid2");
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(DBGrid1, "Журнал перемещений");
    PageControl1->addTab(DBGrid2, "Журнал возвратов");

    auto* top = new QHBoxLayout;
    top->addWidget(ComboBox1);
    top->addWidget(UpDown1);
    top->addWidget(SpeedButton1);
    top->addWidget(SpeedButton2);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);

    // activated fires only on the clerk's choice, not on setCurrentIndex, so FormShow can set the
    // month without a relist.
    connect(ComboBox1, &QComboBox::activated, this, &TForm15::ListActiveTab);
    connect(UpDown1, &QSpinBox::valueChanged, this, &TForm15::ListActiveTab);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm15::ListActiveTab);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm15::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm15::SpeedButton2Click);
}

void TForm15::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm15::FormShow() {
    const QDate today = Today();
    // The blockers stop the tab and year changes from each starting a relist; the month box needs
    // none, and the one ListActiveTab call at the end lists the current month.
    const QSignalBlocker blockTabs(PageControl1);
    const QSignalBlocker blockYear(UpDown1);
    PageControl1->setCurrentIndex(0);
    UpDown1->setValue(today.year());
    // Months run 1 to 12 and the box's indices 0 to 11, so March is index 2.
    ComboBox1->setCurrentIndex(today.month() - 1);
    ListActiveTab();
}

void TForm15::ListActiveTab() {
    const bool returns = PageControl1->currentIndex() == 1;
    // The returns total button is shown only on the returns tab, so it sums the period listed
    // there.
    SpeedButton1->setVisible(returns);
    QueryModel* model = returns ? IBQuery2 : IBQuery1;
    QTableView* grid = returns ? DBGrid2 : DBGrid1;
    const Period period = MonthPeriod(ComboBox1->currentIndex() + 1, UpDown1->value());
    model->setParam("Name_param1", period.from);
    model->setParam("Name_param2", period.to);
    // When the query does not open, the method stops before touching the columns.
    if (!OpenQueryGrid(*model))
        return;
    // The ID column is hidden each time the query is opened; columnIndex is negative when the
    // result has no ID.
    if (const int id = model->columnIndex("ID"); id >= 0)
        grid->setColumnHidden(id, true);
}

void TForm15::SpeedButton1Click() {
    std::vector<Row> rows;
    try {
        // All rows are fetched first, since the model may hold only part of the result and the sum
        // must cover the whole month.
        IBQuery2->fetchAll();
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return;
    }
    // The sum covers the returns query as last opened, that is, the month and year shown when the
    // tab was last listed.
    for (int i = 0; i < IBQuery2->fetchedRows(); ++i)
        rows.push_back(IBQuery2->rowAt(i));
    ShowInfo("Информация", ReturnsTotalText(ReturnsTotal(rows)));
}

void TForm15::SpeedButton2Click() {
    if (!CurrentPlatform().OpenCalculator())
        ShowError("Ошибка", "Калькулятор не найден!");
}
