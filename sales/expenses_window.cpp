/*
 * Shows the shop's expenses for one month, or for a search, in a grid with totals, export and a
 * calculator, and provides the card that adds or changes one expense. The list's FormShow sets the
 * current month and opens it. OpenMonth and the search each replace the statement and parameters
 * of the single model IBQuery, and every other action works on whatever that model holds. Add and
 * change set the card's mode before showing it modally, because the card reads the mode, and in
 * mode 2 the list's current row, while it is being shown. After a save the card asks the list to
 * rerun its statement and select the saved item.
 */
#include "expenses_window.h"

#include "choice_list.h"
#include "core/base/clock.h"
#include "core/base/month_period.h"
#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/query_model.h"
#include "core/shop/currency_rate.h"
#include "core/shop/data_module.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/numeric_input.h"
#include "core/ui/platform.h"
#include "core/ui/search_prompt.h"
#include "core/ui/small_widgets.h"
#include "core/windows/query_grid.h"
#include "expense_store.h"
#include "spreadsheet/sheet_export.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every query, delete and save in this file goes through this one database of the data module.
Database& db() {
    return Forms::DataModule().IBDatabase1;
}

} // namespace

// --- The list ------------------------------------------------------------------------------

TForm35::TForm35(QWidget* parent) : QDialog(parent) {
    setObjectName("Form35");
    setWindowTitle("Расходы");
    resize(900, 500);

    ComboBox1 = new QComboBox(this);
    // The month list's index starts at 0, so OpenMonth and the export add 1 to get the month
    // number.
    ComboBox1->addItems(MonthNames());
    SpinEdit1 = new QSpinBox(this);
    // The year is held to 2010..2099, so MonthPeriod and the export layout only get years in that
    // range.
    SpinEdit1->setRange(2010, 2099);
    SpinEdit1->setToolTip("Выберите год");
    // The field starts with SearchPrompt as its text. SpeedButton8Click checks it with
    // IsSearchText before searching and otherwise shows an error and returns focus here.
    Edit1 = new QLineEdit(SearchPrompt, this);
    SpeedButton1 = TextButton("Добавить", "Добавить статью расходов", this);
    SpeedButton2 = TextButton("Изменить", "Изменить статью расходов", this);
    SpeedButton3 = TextButton("Удалить", "Удалить статью расходов", this);
    SpeedButton4 = TextButton("Сумма", "Общая сумма расходов", this);
    SpeedButton5 = TextButton("По статье", "Сумма расходов по выбр.статье", this);
    SpeedButton6 = TextButton("Экспорт", "Экспорт расходов в Ms Excel", this);
    SpeedButton7 = TextButton("Подсчет", "Калькулятор", this);
    SpeedButton8 = TextButton("Поиск", "Поиск", this);

    // The one model of the window: OpenMonth and SpeedButton8Click swap its statement and
    // parameters, while totals, export, delete and the card all read the rows it holds at that
    // moment.
    IBQuery = new QueryModel(db(), this);
    // Titles are given by column name, so they hold for both the month and the search statement
    // wherever those return these columns.
    IBQuery->setHeaderTitle("ZDATE", "Дата");
    IBQuery->setHeaderTitle("STATTJA", "Статья расходов");
    IBQuery->setHeaderTitle("ZSUMA", "Сумма");
    IBQuery->setHeaderTitle("ODOPLATI", "Валюта");
    IBQuery->setHeaderTitle("PRIMECHANIE", "Примечание");
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    SetUpQueryGrid(DBGrid1, IBQuery);

    PopupMenu1 = new QMenu(this);
    // Each menu entry calls the same slot as its toolbar button; the search button has no entry.
    const auto item = [this](const QString& caption, void (TForm35::*slot)()) {
        connect(PopupMenu1->addAction(caption), &QAction::triggered, this, slot);
    };
    item("Новая статья", &TForm35::SpeedButton1Click);
    item("Изменить статью", &TForm35::SpeedButton2Click);
    item("Удалить статью", &TForm35::SpeedButton3Click);
    item("Сумма расходов", &TForm35::SpeedButton4Click);
    item("Сумма по статье", &TForm35::SpeedButton5Click);
    item("Экспорт в Ms Excel", &TForm35::SpeedButton6Click);
    item("Калькулятор", &TForm35::SpeedButton7Click);

    auto* top = new QHBoxLayout;
    top->addWidget(ComboBox1);
    top->addWidget(SpinEdit1);
    for (QToolButton* button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                                SpeedButton5, SpeedButton6, SpeedButton7})
        top->addWidget(button);
    top->addWidget(Edit1, 1);
    top->addWidget(SpeedButton8);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);

    // activated is emitted only when the user picks a month, while valueChanged also fires when
    // the year is set from code. FormShow therefore calls OpenMonth itself after setting both.
    connect(ComboBox1, &QComboBox::activated, this, &TForm35::OpenMonth);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm35::OpenMonth);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm35::SpeedButton8Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm35::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm35::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm35::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm35::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm35::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm35::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm35::SpeedButton7Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &TForm35::SpeedButton8Click);
    // A double click on a row opens the card for change, with the same row check as the button.
    connect(DBGrid1, &QTableView::doubleClicked, this, &TForm35::SpeedButton2Click);
    // The menu opens where the grid asked for it, after the point is mapped from viewport to
    // screen coordinates.
    connect(DBGrid1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
}

void TForm35::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window.
    // Only a show started by code resets the month and reloads, so a search in progress survives
    // the window being re-exposed.
    if (!event->spontaneous())
        FormShow();
}

// Each programmatic show drops any earlier search and reopens the current month, with focus in the
// search field.
void TForm35::FormShow() {
    SetToThisMonth(ComboBox1, SpinEdit1);
    Edit1->setFocus();
    OpenMonth();
}

// Runs the model's current statement and returns false when OpenQueryGrid fails. After a good open
// the ID column is hidden again and the first row is made current, or no row when the result is
// empty.
bool TForm35::Reopen() {
    if (!OpenQueryGrid(*IBQuery))
        return false;
    HideIdColumn(DBGrid1, IBQuery);
    SelectGridRow(DBGrid1, IBQuery->rowCount() > 0 ? 0 : -1);
    return true;
}

void TForm35::OpenMonth() {
    // The combo index is zero-based, so the third entry with year 2024 asks MonthPeriod for month
    // 3 of 2024. That period's from and to bind the two parameters of ExpensesMonthSql.
    const Period period = MonthPeriod(ComboBox1->currentIndex() + 1, SpinEdit1->value());
    // Parameters are cleared before the statement changes, so none left over from a search reach
    // the month statement.
    IBQuery->clearParams();
    IBQuery->setSql(ExpensesMonthSql);
    IBQuery->setParam("Name_param1", period.from);
    IBQuery->setParam("Name_param2", period.to);
    Reopen();
}

// Replaces the month view with the rows ExpensesSearchStatement finds for the typed text, which is
// bound as the one parameter. The view stays a search until a month or year is chosen or the
// window is shown again from code.
void TForm35::SpeedButton8Click() {
    const QString text = Edit1->text();
    if (!IsSearchText(text)) {
        ShowError("Ошибка", "Укажите данные для поиска!");
        Edit1->setFocus();
        return;
    }
    IBQuery->clearParams();
    IBQuery->setSql(ExpensesSearchStatement(text));
    IBQuery->setParam("Name_param1", text);
    if (!Reopen())
        return;
    // An empty result, or a first row whose item is empty, counts as nothing found.
    if (IBQuery->rowCount() == 0 || IBQuery->rowAt(0)["STATTJA"].toText().isEmpty())
        ShowInfo("Информация", "Ничего не найдено");
}

// The card also reads this in mode 2 to take the expense it changes.
std::optional<Row> TForm35::CurrentRow() const {
    return CurrentGridRow(DBGrid1, IBQuery);
}

// Refuses with a message both when no row is current and when the current row has an empty item;
// callers just return on nullopt.
std::optional<Row> TForm35::ChosenRow() {
    std::optional<Row> row = CurrentRow();
    if (!row || (*row)["STATTJA"].toText().isEmpty()) {
        ShowError("Ошибка", "Выберите статью из списка!");
        return std::nullopt;
    }
    return row;
}

// Reruns whichever statement the list holds, month or search, so a saved expense outside it does
// not appear. It then selects the row FindFirstRow finds for that item.
void TForm35::ShowItem(const QString& item) {
    if (Reopen())
        SelectGridRow(DBGrid1, FindFirstRow(*IBQuery, "STATTJA", item));
}

void TForm35::SpeedButton1Click() {
    // Forms::As yields null when window 36 is not available, and then nothing happens. The mode is
    // set before ShowModal because the card's FormShow reads it while showing.
    if (auto* card = Forms::As<TForm36>(36)) {
        card->SetFormMode(1);
        ShowModal(card);
    }
}

void TForm35::SpeedButton2Click() {
    // Only the row check happens here; the card itself takes the current row when it shows.
    if (!ChosenRow())
        return;
    if (auto* card = Forms::As<TForm36>(36)) {
        card->SetFormMode(2);
        ShowModal(card);
    }
}

// Asks for confirmation using the item's name, deletes by the row's ID, and reloads only after the
// delete succeeds. A DbError shows its message and returns before Reopen, so the grid keeps its
// rows.
void TForm35::SpeedButton3Click() {
    const std::optional<Row> row = ChosenRow();
    if (!row)
        return;
    if (!AskYesNo("Удаление", DeleteQuestion((*row)["STATTJA"].toText())))
        return;
    try {
        DeleteExpense(db(), (*row)["ID"].toInt());
    } catch (const DbError& e) {
        ShowError("Ошибка удаления расходов", e.message());
        return;
    }
    Reopen();
}

// Each expense counts in the local currency at the stored rates: added as they stand, 100 Лей
// and 100 Euro would show as 200 Лей.
void TForm35::ShowTotal(const std::optional<QString>& item) {
    Decimal total;
    try {
        // Sums the rows the model holds, whether month or search result, at the stored rates. item
        // is empty for the whole list and holds the current row's item for SpeedButton5Click.
        // AppError is caught here rather than DbError, so a failure reading the rates is reported
        // too.
        total = ExpensesTotal(AllRows(*IBQuery), ReadCurrencyRates(db()), item);
    } catch (const AppError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return;
    }
    ShowInfo("Информация", ExpensesTotalText(total));
}

void TForm35::SpeedButton4Click() {
    ShowTotal(std::nullopt);
}

void TForm35::SpeedButton5Click() {
    if (const std::optional<Row> row = ChosenRow())
        ShowTotal((*row)["STATTJA"].toText());
}

void TForm35::SpeedButton6Click() {
    std::vector<Row> rows;
    try {
        // Every row is read before the export starts, so a database failure stops it with a
        // message before any sheet is begun.
        rows = AllRows(*IBQuery);
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return;
    }
    // next walks the read rows: with 3 rows the callback fills a sheet row and returns true three
    // times, then false on the fourth call. The row count, and the month number and year for the
    // layout, are passed in as well.
    size_t next = 0;
    ExportSheet(
        ExpensesSheetLayout(ComboBox1->currentIndex() + 1, SpinEdit1->value()),
        [&](QStringList& row) {
            if (next >= rows.size())
                return false;
            row = ExpensesSheetRow(rows[next++]);
            return true;
        },
        "Невозможно поключиться к серверу Excel", int(rows.size()));
}

void TForm35::SpeedButton7Click() {
    StartCalculator();
}

// --- The card ------------------------------------------------------------------------------

TForm36::TForm36(QWidget* parent) : QDialog(parent) {
    setObjectName("Form36");
    setWindowTitle("Добавить статью расходов");
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    DateTimePicker1->setCalendarPopup(true);
    ComboBox1 = new QComboBox(this);
    // An editable list of the known items that never adds what is typed, so a new item lives only
    // as the edit text and is saved from currentText.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Edit1 = new QLineEdit(this);
    // The amount is typed through InstallNumericInput but passed to SaveExpense as its text.
    InstallNumericInput(Edit1);
    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems(ExpenseCurrencies());
    Edit2 = new QLineEdit(this);
    SpeedButton1 = TextButton("Сохранить", "Сохранить статью расходов", this);

    auto* form = new QFormLayout(this);
    form->addRow("Дата:", DateTimePicker1);
    form->addRow("Статья расходов:", ComboBox1);
    form->addRow("Сумма:", Edit1);
    form->addRow("Валюта:", ComboBox2);
    form->addRow("Примечание:", Edit2);
    form->addRow(SpeedButton1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm36::SpeedButton1Click);
}

void TForm36::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // As in the list, only a show started by code refills the card.
    if (!event->spontaneous())
        FormShow();
}

void TForm36::FormShow() {
    // id_ is cleared first so a change made earlier cannot turn this showing into one.
    id_.reset();
    DateTimePicker1->setDate(Today());
    Edit1->clear();
    Edit2->clear();
    QStringList items;
    try {
        // The item list is read anew on each show; a read error is shown, but the card still opens
        // with an empty list.
        Query q(db(), ExpenseItemsSql);
        for (q.open(); q.next();)
            items << q.row()["STATTJA"].toText();
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
    }
    ComboBox1->clear();
    ComboBox1->addItems(items);
    // No item is preselected, so the card starts with an empty item.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    ResetChoiceList(ComboBox2, ExpenseCurrencies());
    setWindowTitle("Добавить статью расходов");
    // Any mode other than 2 stays an empty card for adding.
    if (tag_ != 2)
        return;
    setWindowTitle("Изменить статью расходов");
    // The row comes from the list's current row. With no list or no current row, the card is
    // titled for change but id_ stays empty, so saving adds a new expense.
    auto* list = Forms::As<TForm35>(35);
    const std::optional<Row> row = list ? list->CurrentRow() : std::nullopt;
    if (!row)
        return;
    id_ = (*row)["ID"].toInt();
    DateTimePicker1->setDate((*row)["ZDATE"].toDate());
    ComboBox1->setEditText((*row)["STATTJA"].toText());
    Edit1->setText((*row)["ZSUMA"].toText());
    ChooseListText(ComboBox2, (*row)["ODOPLATI"].toText());
    Edit2->setText((*row)["PRIMECHANIE"].toText());
}

void TForm36::SpeedButton1Click() {
    const Expense expense{DateTimePicker1->date(), ComboBox1->currentText(), Edit1->text(),
                          ComboBox2->currentText(), Edit2->text()};
    // This is an add unless the mode is 2 and an ID was loaded; the flag also picks the error
    // title.
    const bool adding = tag_ != 2 || !id_;
    try {
        SaveExpense(db(), adding ? std::nullopt : id_, expense);
    } catch (const AppError& e) {
        // Nothing was stored: the card stays open with what the clerk typed.
        ShowError(adding ? "Ошибка добавления статьи" : "Ошибка сохранения статьи", e.message());
        return;
    }
    // The list is reloaded and the saved item selected before the card closes.
    if (auto* list = Forms::As<TForm35>(35))
        list->ShowItem(expense.item);
    accept();
}
