/*
 * Runs the sales journal window over the data module's shared query IBQuery6. Each view (period,
 * today, month or search) clears the query's parameters, sets a statement from sales_journal.h,
 * binds dates or search text and reopens the query through Open(). The grid's current row is
 * mirrored into the data module's IBQuery6Current, so the return and order windows, opened
 * modally, act on the sale the clerk picked. Totals, net profit and export read every row of the
 * open query and pass them to the plain helpers; a read error is shown and the command stops.
 */
#include "sales/sales_journal_window.h"

#include "core/base/clock.h"
#include "core/base/month_period.h"
#include "core/db/db_error.h"
#include "core/db/query_model.h"
#include "core/shop/data_module.h"
#include "core/shop/price_display.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/platform.h"
#include "core/ui/search_prompt.h"
#include "core/ui/small_widgets.h"
#include "core/windows/form_mode.h"
#include "core/windows/query_grid.h"
#include "sales/sales_journal.h"
#include "spreadsheet/sheet_export.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Window numbers for Forms::Get. When no window comes back, the return and order commands do
// nothing.
constexpr int FormReturn = 13;
constexpr int FormOrder = 25;

TDataModule11& dm() {
    return Forms::DataModule();
}

// The query belongs to the data module, not to this window, so other windows can reopen it; the
// modelReset handler in the constructor relies on this.
QueryModel& journal() {
    return *Forms::DataModule().IBQuery6;
}

QDateEdit* DateField(const QString& hint, QWidget* parent) {
    auto* field = new QDateEdit(parent);
    field->setDisplayFormat("dd.MM.yyyy");
    field->setCalendarPopup(true);
    field->setToolTip(hint);
    return field;
}

} // namespace

TForm10::TForm10(QWidget* parent) : QDialog(parent) {
    setObjectName("Form10");
    setWindowTitle("Журнал продаж");
    resize(1100, 600);

    DateTimePicker1 = DateField("Укажите начальную дату", this);
    DateTimePicker2 = DateField("Укажите конечную дату", this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems(MonthNames());
    UpDown1 = new QSpinBox(this);
    // This range bounds the year of both the month view and the ClientMonth search.
    UpDown1->setRange(2010, 2099);
    UpDown1->setToolTip("Выберите год");
    // The year changes by its arrows only.
    UpDown1->findChild<QLineEdit*>()->setReadOnly(true);
    Edit1 = new QLineEdit(SearchPrompt, this);
    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems(SalesSearchModeNames());
    CheckBox1 = new QCheckBox("Частичное совпадение", this);
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox("Зак.цены", this);
    CheckBox2->setToolTip("Показывать зак.цены");
    SpeedButton1 = TextButton("Период", "Просмотр за период", this);
    SpeedButton2 = TextButton("Сумма", "Общая сумма  продаж", this);
    SpeedButton3 = TextButton("Экспорт", "Экспорт продаж в MS Excel", this);
    SpeedButton4 = TextButton("Подсчет", "Калькулятор", this);
    SpeedButton5 = TextButton("Возврат", "Возврат запчасти", this);
    SpeedButton6 = TextButton("Заказать", "Заказать товар", this);
    SpeedButton7 = TextButton("Поиск", " Поиск", this);

    QueryModel& model = journal();
    const std::pair<const char*, const char*> titles[] = {
        {"ZDATE", "Дата продажи"},    {"ZNAMES", "Наименование"},
        {"ZCODE", "Артикул"},         {"ZBRAND", "Производитель"},
        {"ZCOUNT", "Количество"},     {"ZZAKCENA", "Зак.цена"},
        {"ZPRODCENA", "Прод.цена"},   {"ZSUMA", "Сумма"},
        {"ZODOPLATI", "Валюта"},      {"CLIENT", "Клиент"},
        {"FORMA", "Форма оплаты"},    {"PRODAVEC", "Продавец"},
        {"SKLAD", "Склад"},           {"DOLG", "Долг"},
        {"PCENA", "Нач.цена"},        {"RENT", "Рентабельность"},
        {"PRIMECHANIE", "Примечание"}};
    for (const auto& [column, title] : titles)
        model.setHeaderTitle(column, title);
    InstallPriceDisplay(model, dm().IBDatabase1, PriceGrid::SalesJournal);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    SetUpQueryGrid(DBGrid1, &model);

    PopupMenu1 = new QMenu(this);
    QMenu* view = PopupMenu1->addMenu("Просмотр");
    connect(view->addAction("За выбранный период"), &QAction::triggered, this,
            &TForm10::PeriodQuery);
    connect(view->addAction("За сегодня"), &QAction::triggered, this, &TForm10::TodayQuery);
    connect(view->addAction("За текущий месяц"), &QAction::triggered, this,
            &TForm10::CurrentMonthQuery);
    QMenu* total = PopupMenu1->addMenu("Общая");
    connect(total->addAction("сумма"), &QAction::triggered, this, &TForm10::TotalCommand);
    QMenu* profit = PopupMenu1->addMenu("Чистая прибыль");
    // Both items run the same command; "Оплаченная" leaves out sales whose payment form is Долг.
    connect(profit->addAction("Оплаченная"), &QAction::triggered, this,
            [this] { NetProfitCommand(true); });
    connect(profit->addAction("Общая"), &QAction::triggered, this,
            [this] { NetProfitCommand(false); });
    connect(PopupMenu1->addAction("Экспорт в MS Excel"), &QAction::triggered, this,
            &TForm10::ExportCommand);
    connect(PopupMenu1->addAction("Копировать код"), &QAction::triggered, this,
            &TForm10::CopyCodeCommand);
    QMenu* goods = PopupMenu1->addMenu("Товар");
    connect(goods->addAction("Возврат на склад"), &QAction::triggered, this,
            &TForm10::ReturnCommand);
    ActionOrder = goods->addAction("Заказать");
    connect(ActionOrder, &QAction::triggered, this, &TForm10::OrderCommand);

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel("От:", this));
    dates->addWidget(DateTimePicker1);
    dates->addWidget(new QLabel("До:", this));
    dates->addWidget(DateTimePicker2);
    dates->addWidget(SpeedButton1);
    auto* selection = new QHBoxLayout;
    selection->addWidget(new QLabel("  Выборка ", this));
    selection->addWidget(ComboBox1);
    selection->addWidget(UpDown1);
    dates->addLayout(selection);
    for (QToolButton* button :
         {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        dates->addWidget(button);
    dates->addStretch(1);
    auto* search = new QHBoxLayout;
    search->addWidget(Edit1, 1);
    search->addWidget(SpeedButton7);
    search->addWidget(ComboBox2);
    search->addWidget(CheckBox1);
    search->addWidget(CheckBox2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);

    connect(CheckBox2, &QCheckBox::clicked, this, &TForm10::CheckBox2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm10::PeriodQuery);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm10::TotalCommand);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm10::ExportCommand);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm10::CalculatorCommand);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm10::ReturnCommand);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm10::OrderCommand);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm10::SearchQuery);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm10::SearchQuery);
    // QComboBox::activated fires only on the user's choice, not on setCurrentIndex, so FormShow
    // and CurrentMonthQuery can set the month without starting a query. QSpinBox::valueChanged
    // does fire on setValue, which is why those methods block its signals.
    connect(ComboBox1, &QComboBox::activated, this, &TForm10::MonthQuery);
    connect(UpDown1, &QSpinBox::valueChanged, this, &TForm10::MonthQuery);
    connect(DBGrid1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // Keeps IBQuery6Current in step as the clerk moves through the grid.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TForm10::CurrentChanged);
    // Another window (the return) may reopen the journal query: its first row is current then.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        // After any reopen, row 0 becomes current, or none (-1) when the result is empty.
        // CurrentChanged then copies that to the data module, so the index never points past the
        // new rows.
        SelectGridRow(DBGrid1, journal().rowCount() > 0 ? 0 : -1);
        CurrentChanged();
    });
}

// Spontaneous show events come from the window system. Only a show made by the program resets the
// dates and reruns the query.
void TForm10::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// The year is set with signals blocked, and the month through setCurrentIndex, which emits no
// activated; so no month query runs here. PeriodQuery then runs once, for today.
void TForm10::FormShow() {
    const QDate today = Today();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    {
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(today.year());
    }
    ComboBox1->setCurrentIndex(today.month() - 1);
    // The order window does not exist yet in this program.
    const bool canOrder = FormModeOf(Forms::Get(FormOrder)) != nullptr;
    SpeedButton6->setEnabled(canOrder);
    ActionOrder->setEnabled(canOrder);
    PeriodQuery();
    Edit1->setFocus();
}

void TForm10::CurrentChanged() {
    const QModelIndex current = DBGrid1->currentIndex();
    // -1 when the grid has no current index.
    dm().IBQuery6Current = current.isValid() ? current.row() : -1;
}

// Reapplied after every Open. If the open statement has no ZZAKCENA column, columnIndex gives a
// negative value and nothing changes.
void TForm10::CheckBox2Click() {
    const int column = journal().columnIndex("ZZAKCENA");
    if (column >= 0)
        DBGrid1->setColumnHidden(column, !CheckBox2->isChecked());
}

// On a failed open this returns false before touching the grid. After a successful open it hides
// the id column and reapplies the purchase-price choice.
bool TForm10::Open() {
    if (!OpenQueryGrid(journal()))
        return false;
    HideIdColumn(DBGrid1, &journal());
    CheckBox2Click();
    return true;
}

// The dates are bound as they stand. If the start is after the end, no row satisfies both bounds
// and the grid comes up empty.
void TForm10::PeriodQuery() {
    QueryModel& model = journal();
    model.clearParams();
    model.setSql(SalesPeriodSql);
    model.setParam("Name_param1", DateTimePicker1->date());
    model.setParam("Name_param2", DateTimePicker2->date());
    Open();
}

void TForm10::TodayQuery() {
    DateTimePicker1->setDate(Today());
    DateTimePicker2->setDate(Today());
    PeriodQuery();
}

// The year is set with signals blocked, so valueChanged does not start an extra query; MonthQuery
// then runs exactly once.
void TForm10::CurrentMonthQuery() {
    const QDate today = Today();
    {
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(today.year());
    }
    ComboBox1->setCurrentIndex(today.month() - 1);
    MonthQuery();
}

// MonthPeriod takes a 1-based month: combo index 0 becomes month 1. Its from and to are both bound
// inclusively by the statement.
void TForm10::MonthQuery() {
    const Period period = MonthPeriod(ComboBox1->currentIndex() + 1, UpDown1->value());
    QueryModel& model = journal();
    model.clearParams();
    model.setSql(SalesPeriodSql);
    model.setParam("Name_param1", period.from);
    model.setParam("Name_param2", period.to);
    Open();
}

// Text that IsSearchText rejects stops here, before the query is touched, so the current view
// stays on screen.
void TForm10::SearchQuery() {
    const QString text = Edit1->text();
    if (!IsSearchText(text)) {
        ShowError("Ошибка", "Укажите данные для поиска!");
        Edit1->setFocus();
        return;
    }
    // An empty combo reports -1; std::max turns that into 0, the Code mode.
    const auto mode = static_cast<SalesSearchMode>(std::max(0, ComboBox2->currentIndex()));
    QueryModel& model = journal();
    model.clearParams();
    model.setSql(SalesSearchSql(mode, CheckBox1->isChecked()));
    model.setParam("Name_param", text.toUpper());
    if (mode == SalesSearchMode::ClientPeriod) {
        model.setParam("Name_param1", DateTimePicker1->date());
        model.setParam("Name_param2", DateTimePicker2->date());
    } else if (mode == SalesSearchMode::ClientMonth) {
        const Period period = MonthPeriod(ComboBox1->currentIndex() + 1, UpDown1->value());
        model.setParam("Name_param1", period.from);
        model.setParam("Name_param2", period.to);
    }
    // A failed open ends here, so "Ничего не найдено" appears only for a query that opened with no
    // rows.
    if (!Open())
        return;
    if (model.rowCount() == 0)
        ShowInfo("Информация", "Ничего не найдено");
}

std::optional<Row> TForm10::CurrentRow() const {
    return CurrentGridRow(DBGrid1, &journal());
}

// `ok` is the only failure signal, because an empty vector is also a valid empty result. A DbError
// from AllRows is caught, shown, and turned into ok == false.
std::vector<Row> TForm10::ShownRows(bool& ok) {
    ok = true;
    try {
        return AllRows(journal());
    } catch (const DbError& e) {
        ok = false;
        ShowError("Ошибка чтения данных", e.message());
        return {};
    }
}

// A failed read shows only its error. Zero rows show the total of an empty list.
void TForm10::TotalCommand() {
    bool ok = false;
    const std::vector<Row> rows = ShownRows(ok);
    if (ok)
        ShowInfo("Информация", SalesTotalText(SalesTotal(rows)));
}

void TForm10::NetProfitCommand(bool paidOnly) {
    bool ok = false;
    const std::vector<Row> rows = ShownRows(ok);
    if (ok)
        ShowInfo("Информация", NetProfitText(NetProfit(rows, paidOnly)));
}

// The title's month and year come from the month selectors, even when the rows came from a period
// or a search.
void TForm10::ExportCommand() {
    bool ok = false;
    const std::vector<Row> rows = ShownRows(ok);
    if (!ok)
        return;
    const bool purchasePrices = CheckBox2->isChecked();
    size_t next = 0;
    ExportSheet(
        SalesSheetLayout(ComboBox1->currentIndex() + 1, UpDown1->value()),
        [&](QStringList& row) {
            // The callback gives one row per call and returns false after the last one; `next`
            // counts the rows already handed out.
            if (next >= rows.size())
                return false;
            row = SalesSheetRow(rows[next++], purchasePrices);
            return true;
        },
        "Невозможно поключиться к серверу Excel", int(rows.size()));
}

void TForm10::CalculatorCommand() {
    StartCalculator();
}

void TForm10::CopyCodeCommand() {
    const std::optional<Row> row = CurrentRow();
    // Only a non-empty code is copied. With no current row, or an empty ZCODE, the clipboard keeps
    // its old content.
    const QString code = row ? (*row)["ZCODE"].toText() : QString();
    if (!code.isEmpty())
        QGuiApplication::clipboard()->setText(code);
}

// A missing return window ends the command silently, before any error about the selection.
void TForm10::ReturnCommand() {
    QWidget* window = Forms::Get(FormReturn);
    if (!window)
        return;
    const std::optional<Row> row = CurrentRow();
    if (!row || (*row)["ZCODE"].toText().isEmpty()) {
        ShowError("Ошибка", "Выберите товар для возврата!");
        return;
    }
    // Copies the grid's current row into IBQuery6Current again just before the modal window reads
    // it.
    CurrentChanged();
    ShowModal(window);
}

void TForm10::OrderCommand() {
    QWidget* window = Forms::Get(FormOrder);
    FormMode* modes = FormModeOf(window);
    if (!modes)
        return;
    const std::optional<Row> row = CurrentRow();
    if (!row || (*row)["ZCODE"].toText().isEmpty()) {
        ShowError("Ошибка", "Выберите товар для заказа!");
        return;
    }
    CurrentChanged();
    // The mode is set before ShowModal, so the order window opens already in it.
    modes->SetFormMode(2);
    ShowModal(window);
}
