/*
 * Shows the orders of a chosen month, or of a text search, in one query model and acts on them:
 * new and changed orders through the order card, deletion, calculator, spreadsheet export,
 * printout, total in Лей and copying a code or analogues. Every load sets the statement and its
 * parameters on IBQuery9 and then calls Open, which reopens the grid, hides the ID column,
 * reapplies the purchase-price choice and selects the first row. Toolbar buttons, the context menu
 * and a double click reach the same slots. The card is fetched by its form number and given its
 * mode before it is shown modally.
 */
#include "sales/orders_window.h"

#include "core/base/month_period.h"
#include "core/db/db_error.h"
#include "core/db/query_model.h"
#include "core/shop/currency_rate.h"
#include "core/shop/data_module.h"
#include "core/shop/orders_print.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/platform.h"
#include "core/ui/search_prompt.h"
#include "core/ui/small_widgets.h"
#include "core/windows/form_mode.h"
#include "core/windows/query_grid.h"
#include "sales/order_store.h"
#include "sales/orders_list.h"
#include "spreadsheet/sheet_export.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The number under which Forms::Get returns the order card.
constexpr int FormOrderCard = 26;

Database& db() {
    return Forms::DataModule().IBDatabase1;
}

} // namespace

TForm12::TForm12(QWidget* parent) : QDialog(parent) {
    setObjectName("Form12");
    setWindowTitle("Заказы");
    resize(1200, 600);

    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems(MonthNames());
    UpDown1 = new QSpinBox(this);
    UpDown1->setRange(2010, 2099);
    UpDown1->setToolTip("Выберите год");
    Edit1 = new QLineEdit(SearchPrompt, this);
    CheckBox1 = new QCheckBox("Зак.цена", this);
    CheckBox1->setToolTip("Показывать зак.цены");
    SpeedButton1 = TextButton("Новый", "Новый заказ", this);
    SpeedButton2 = TextButton("Изменить", "Изменить заказ", this);
    SpeedButton3 = TextButton("Удалить", "Удалить заказ", this);
    SpeedButton4 = TextButton("Подсчет", "Калькулятор", this);
    SpeedButton5 = TextButton("Экспорт", "Экспорт заказов", this);
    SpeedButton6 = TextButton("Печать", "Печать заказов", this);
    SpeedButton7 = TextButton("Сумма", "Общая сумма заказов", this);
    SpeedButton8 = TextButton("Найти", "Найти", this);

    IBQuery9 = new QueryModel(db(), this);
    // The grid's titles come from OrderColumnTitles by position, matched to OrderColumnNames.
    for (int c = 0; c < OrderColumnCount; ++c)
        IBQuery9->setHeaderTitle(OrderColumnNames()[c], OrderColumnTitles()[c]);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    SetUpQueryGrid(DBGrid1, IBQuery9);

    PopupMenu1 = new QMenu(this);
    QMenu* order = PopupMenu1->addMenu("Заказ");
    connect(order->addAction("Новый"), &QAction::triggered, this, &TForm12::SpeedButton1Click);
    connect(order->addAction("Изменить"), &QAction::triggered, this, &TForm12::SpeedButton2Click);
    connect(order->addAction("Удалить"), &QAction::triggered, this, &TForm12::SpeedButton3Click);
    connect(PopupMenu1->addAction("Экспорт в Ms Excel"), &QAction::triggered, this,
            &TForm12::SpeedButton5Click);
    connect(PopupMenu1->addAction("Сумма"), &QAction::triggered, this, &TForm12::SpeedButton7Click);
    QMenu* copy = PopupMenu1->addMenu("Копировать");
    connect(copy->addAction("Код товара"), &QAction::triggered, this,
            [this] { CopyCommand("ZCODE"); });
    connect(copy->addAction("Аналоги"), &QAction::triggered, this,
            [this] { CopyCommand("ANALOGI"); });

    auto* top = new QHBoxLayout;
    top->addWidget(ComboBox1);
    top->addWidget(UpDown1);
    for (QToolButton* button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                                SpeedButton5, SpeedButton6, SpeedButton7})
        top->addWidget(button);
    top->addWidget(CheckBox1);
    top->addWidget(Edit1, 1);
    top->addWidget(SpeedButton8);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);

    // A month or year change reloads that month at once; activated answers only the clerk's pick,
    // not a setCurrentIndex call.
    connect(ComboBox1, &QComboBox::activated, this, &TForm12::MonthQuery);
    connect(UpDown1, &QSpinBox::valueChanged, this, &TForm12::MonthQuery);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm12::CheckBox1Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm12::SpeedButton8Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm12::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm12::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm12::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm12::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm12::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm12::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm12::SpeedButton7Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &TForm12::SpeedButton8Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TForm12::SpeedButton2Click);
    connect(DBGrid1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
}

void TForm12::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; only a show made by the program resets the month and reloads.
    if (!event->spontaneous())
        FormShow();
}

void TForm12::FormShow() {
    SetToThisMonth(ComboBox1, UpDown1);
    MonthQuery();
    Edit1->setFocus();
}

bool TForm12::Open() {
    if (!OpenQueryGrid(*IBQuery9))
        return false;
    HideIdColumn(DBGrid1, IBQuery9);
    // After each reopen the purchase price column is hidden or shown again by the check box.
    CheckBox1Click();
    // An empty result selects -1, no row.
    SelectGridRow(DBGrid1, IBQuery9->rowCount() > 0 ? 0 : -1);
    return true;
}

void TForm12::CheckBox1Click() {
    // A negative index means the result has no ZAKCENA column, and nothing is hidden.
    const int column = IBQuery9->columnIndex("ZAKCENA");
    if (column >= 0)
        DBGrid1->setColumnHidden(column, !CheckBox1->isChecked());
}

void TForm12::MonthQuery() {
    // The list index is 0-based: March at index 2 gives month 3.
    const Period period = MonthPeriod(ComboBox1->currentIndex() + 1, UpDown1->value());
    // Cleared first, so a parameter of the previous statement does not linger.
    IBQuery9->clearParams();
    IBQuery9->setSql(OrdersMonthSql);
    IBQuery9->setParam("Name_param1", period.from);
    IBQuery9->setParam("Name_param2", period.to);
    Open();
}

void TForm12::SpeedButton8Click() {
    const QString text = Edit1->text();
    if (!IsSearchText(text)) {
        ShowError("Ошибка", "Укажите данные для поиска!");
        Edit1->setFocus();
        return;
    }
    IBQuery9->clearParams();
    IBQuery9->setSql(OrdersSearchSql);
    IBQuery9->setParam("Name_param1", text);
    // On a failed open no "nothing found" message follows.
    if (!Open())
        return;
    if (IBQuery9->rowCount() == 0)
        ShowInfo("Информация", "Ничего не найдено");
}

std::optional<Row> TForm12::CurrentRow() const {
    return CurrentGridRow(DBGrid1, IBQuery9);
}

std::optional<Row> TForm12::ChosenRow() {
    std::optional<Row> row = CurrentRow();
    // A row with an empty code counts as no choice, and the clerk is told to pick an order.
    if (!row || (*row)["ZCODE"].toText().isEmpty()) {
        ShowError("Ошибка", "Выберите заказ из списка!");
        return std::nullopt;
    }
    return row;
}

std::optional<std::vector<Row>> TForm12::ShownRows() {
    try {
        // Reads the rows of the current result; a read failure becomes a message and an empty
        // optional.
        return AllRows(*IBQuery9);
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return std::nullopt;
    }
}

void TForm12::ShowOrder(const QString& code) {
    MonthQuery();
    // Reloads the month first, then selects the first row of that code; FindFirstRow's result goes
    // to SelectGridRow as it is.
    SelectGridRow(DBGrid1, FindFirstRow(*IBQuery9, "ZCODE", code));
}

void TForm12::OpenCard(int mode) {
    QWidget* card = Forms::Get(FormOrderCard);
    // A form without FormMode is not shown.
    if (FormMode* modes = FormModeOf(card)) {
        modes->SetFormMode(mode);
        ShowModal(card);
    }
}

void TForm12::SpeedButton1Click() {
    OpenCard(0);
}

void TForm12::SpeedButton2Click() {
    // The card itself reads the current order; this only makes sure one is chosen.
    if (ChosenRow())
        OpenCard(1);
}

void TForm12::SpeedButton3Click() {
    const std::optional<Row> row = ChosenRow();
    if (!row)
        return;
    if (!AskYesNo("Удаление", OrderDeleteQuestion(*row)))
        return;
    try {
        DeleteOrder(db(), (*row)["ID"].toInt());
    } catch (const DbError& e) {
        ShowError("Ошибка удаления заказа", e.message());
        return;
    }
    // Rereads the same statement, month or search, so the deleted order leaves the list.
    Open();
}

void TForm12::SpeedButton4Click() {
    StartCalculator();
}

void TForm12::SpeedButton5Click() {
    const std::optional<std::vector<Row>> rows = ShownRows();
    if (!rows)
        return;
    const bool purchasePrices = CheckBox1->isChecked();
    // The export pulls rows through the callback: next walks the rows read, and false after the
    // last one ends it.
    size_t next = 0;
    ExportSheet(
        OrdersSheetLayout(ComboBox1->currentIndex() + 1, UpDown1->value()),
        [&](QStringList& row) {
            if (next >= rows->size())
                return false;
            row = OrdersSheetRow((*rows)[next++], purchasePrices);
            return true;
        },
        "Невозможно поключиться к серверу Excel", int(rows->size()));
}

void TForm12::SpeedButton6Click() {
    // Without an installed printer the button does nothing.
    OrdersPrinter* printer = InstalledOrdersPrinter();
    if (!printer)
        return;
    // The printout shows the orders as they are now, not as the list last read them.
    if (!Open())
        return;
    const std::optional<std::vector<Row>> rows = ShownRows();
    if (!rows)
        return;
    OrdersPrint print;
    for (const Row& row : *rows)
        print.entries.push_back(OrdersPrintEntry(row));
    printer->PreviewOrders(print, this);
}

void TForm12::SpeedButton7Click() {
    const std::optional<std::vector<Row>> rows = ShownRows();
    if (!rows)
        return;
    try {
        // Reading the rates may fail as well; it is reported like a failed read of the rows.
        ShowInfo("Информация", OrdersTotalText(OrdersTotal(*rows, ReadCurrencyRates(db()))));
    } catch (const AppError& e) {
        ShowError("Ошибка чтения данных", e.message());
    }
}

void TForm12::CopyCommand(const QString& column) {
    const std::optional<Row> row = CurrentRow();
    // An empty cell or no current row leaves the clipboard unchanged.
    const QString text = row ? (*row)[column].toText() : QString();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}
