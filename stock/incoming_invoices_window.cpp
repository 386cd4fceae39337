/*
 * The month list of incoming invoices. One QueryModel on the data module's database holds either
 * the month statement or a search statement. OpenMonth and the search button each replace the SQL
 * and its parameters, then go through Reopen, which reopens the model, puts the six list columns
 * in order and selects the first row. View, delete and the supplier total act on the grid's
 * current row. The supplier total and both exports read every row of whatever statement is open,
 * so after a search they cover the search result rather than the month.
 */
#include "stock/incoming_invoices_window.h"

#include "core/base/month_period.h"
#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query_model.h"
#include "core/shop/data_module.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/platform.h"
#include "core/ui/search_prompt.h"
#include "core/windows/query_grid.h"
#include "spreadsheet/sheet_export.h"
#include "stock/incoming_invoice_window.h"
#include "stock/incoming_invoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every list statement and every deletion goes to the data module's IBDatabase1.
Database& db() {
    return Forms::DataModule().IBDatabase1;
}

QToolButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

TForm9::TForm9(QWidget* parent) : QDialog(parent) {
    setObjectName("Form9");
    setWindowTitle("Приходные накладные");
    resize(980, 560);

    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setRange(1990, 2099);
    UpDown1->setToolTip("Выберите год");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems(MonthNames());
    Edit1 = new QLineEdit(SearchPrompt, this);
    Edit1->setObjectName("Edit1");
    RadioButton1 = new QRadioButton("По номеру накладной", this);
    RadioButton2 = new QRadioButton("По поставщику", this);
    RadioButton3 = new QRadioButton("По коду запчасти", this);
    RadioButton4 = new QRadioButton("По наименованию", this);
    // The window opens set to a partial search by part code.
    RadioButton3->setChecked(true);
    CheckBox1 = new QCheckBox("Частичное совпадение", this);
    CheckBox1->setToolTip("Результат содержит поисковый запрос");
    CheckBox1->setChecked(true);
    SpeedButton6 = Button("SpeedButton6", "Поиск", this);
    SpeedButton3 = Button("SpeedButton3", "Просмотр накладной", this);
    SpeedButton7 = Button("SpeedButton7", "Удалить накладную", this);
    SpeedButton9 = Button("SpeedButton9", "Сумма по поставщику", this);
    SpeedButton1 = Button("SpeedButton1", "Экспорт в MS Excel", this);
    SpeedButton5 = Button("SpeedButton5", "Экспорт в HTML", this);
    SpeedButton2 = Button("SpeedButton2", "Калькулятор", this);

    IBQuery = new QueryModel(db(), this);
    const QStringList& titles = InvoiceListTitles();
    // Titles are set by index, which relies on the column and title lists having the same length
    // and order.
    for (int i = 0; i < titles.size(); ++i)
        IBQuery->setHeaderTitle(InvoiceListColumns()[i], titles[i]);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    SetUpQueryGrid(DBGrid1, IBQuery);

    PopupMenu1 = new QMenu(this);
    // Each menu action is connected to the same slot as its button, so the menu and the buttons do
    // the same thing.
    const auto item = [this](const QString& caption, void (TForm9::*slot)()) {
        connect(PopupMenu1->addAction(caption), &QAction::triggered, this, slot);
    };
    item("Просмотр накладной", &TForm9::SpeedButton3Click);
    item("Удалить накладную", &TForm9::SpeedButton7Click);
    item("Сумма по поставщику", &TForm9::SpeedButton9Click);
    item("Экспорт в Ms Excel", &TForm9::SpeedButton1Click);
    item("Экспорт в HTML", &TForm9::SpeedButton5Click);
    item("Калькулятор", &TForm9::SpeedButton2Click);

    auto* period = new QHBoxLayout;
    period->addWidget(ComboBox1);
    period->addWidget(UpDown1);
    for (QToolButton* button :
         {SpeedButton3, SpeedButton7, SpeedButton9, SpeedButton1, SpeedButton5, SpeedButton2})
        period->addWidget(button);
    period->addStretch();
    auto* search = new QHBoxLayout;
    search->addWidget(Edit1, 1);
    search->addWidget(SpeedButton6);
    for (QWidget* w : {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                       static_cast<QWidget*>(RadioButton3), static_cast<QWidget*>(RadioButton4),
                       static_cast<QWidget*>(CheckBox1)})
        search->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);

    // activated fires only on a choice the user makes, even when the same month is picked again.
    // The year's valueChanged also fires when code changes the value, as SetToThisMonth may do in
    // FormShow.
    connect(ComboBox1, &QComboBox::activated, this, &TForm9::OpenMonth);
    connect(UpDown1, &QSpinBox::valueChanged, this, &TForm9::OpenMonth);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm9::SpeedButton6Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm9::SpeedButton6Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm9::SpeedButton3Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm9::SpeedButton7Click);
    connect(SpeedButton9, &QToolButton::clicked, this, &TForm9::SpeedButton9Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm9::SpeedButton1Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm9::SpeedButton5Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm9::SpeedButton2Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TForm9::SpeedButton3Click);
    // The requested position is in viewport coordinates and is mapped to global coordinates for
    // the popup.
    connect(DBGrid1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Only application-driven shows reset the period and reload, so restoring the window
// keeps a search result on screen.
void TForm9::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm9::FormShow() {
    SetToThisMonth(ComboBox1, UpDown1);
    Edit1->setFocus();
    OpenMonth();
}

// Returns false and skips arranging the columns when OpenQueryGrid reports a failure. An empty
// result leaves no row selected.
bool TForm9::Reopen() {
    if (!OpenQueryGrid(*IBQuery))
        return false;
    // The grid shows the list's six columns in their order, whatever the statement selected.
    ArrangeGridColumns(DBGrid1, *IBQuery, InvoiceListColumns());
    SelectGridRow(DBGrid1, IBQuery->rowCount() > 0 ? 0 : -1);
    return true;
}

void TForm9::OpenMonth() {
    // The combo index counts from 0, so adding 1 gives months 1 to 12.
    const Period period = MonthPeriod(ComboBox1->currentIndex() + 1, UpDown1->value());
    // Parameters are cleared first, so a search's Name_param does not remain on the month
    // statement.
    IBQuery->clearParams();
    IBQuery->setSql(InvoicesMonthSql);
    IBQuery->setParam("Name_param1", period.from);
    IBQuery->setParam("Name_param2", period.to);
    Reopen();
}

void TForm9::SpeedButton6Click() {
    const QString text = Edit1->text();
    if (!IsSearchText(text)) {
        ShowError("Ошибка", "Укажите данные для поиска!");
        Edit1->setFocus();
        return;
    }
    // Part code is the fallback, so when none of the other three buttons is checked the search is
    // by code.
    InvoiceSearch by = InvoiceSearch::Code;
    if (RadioButton1->isChecked())
        by = InvoiceSearch::Number;
    else if (RadioButton2->isChecked())
        by = InvoiceSearch::Supplier;
    else if (RadioButton4->isChecked())
        by = InvoiceSearch::Name;
    IBQuery->clearParams();
    IBQuery->setSql(InvoiceSearchSql(by, CheckBox1->isChecked()));
    // Upper-casing here is what lets the exact variants, which compare UPPER(column), find
    // anything.
    IBQuery->setParam("Name_param", text.toUpper());
    Reopen();
}

std::optional<Row> TForm9::CurrentRow() const {
    return CurrentGridRow(DBGrid1, IBQuery);
}

void TForm9::SpeedButton3Click() {
    // A line whose supplier was never filled in is still an invoice that can be opened.
    const std::optional<Row> row = CurrentRow();
    if (!row) {
        ShowError("Ошибка", "Выберите накладную для просмотра!");
        return;
    }
    // When the invoice window cannot be obtained, the click does nothing and shows no message.
    auto* invoice = Forms::As<TForm23>(23);
    if (!invoice)
        return;
    // The key and the list's total are handed over before the window is shown, so the invoice
    // window reads them when it appears.
    invoice->SetInvoice(InvoiceKeyOf(*row), (*row)["ZSUMA"].toText());
    ShowModal(invoice);
}

void TForm9::SpeedButton7Click() {
    const std::optional<Row> row = CurrentRow();
    if (!row) {
        ShowError("Ошибка", "Выберите накладную для удаления!");
        return;
    }
    const InvoiceKey key = InvoiceKeyOf(*row);
    // The question names the supplier and the number, and its default answer is no.
    if (!AskYesNo("Удаление",
                  "Удалить накладную " + key.supplier.toText() + " №:" + key.number.toText() + " ?",
                  false))
        return;
    BusyCursor cursor;
    try {
        DeleteInvoice(db(), key);
    } catch (const DbError& e) {
        // The busy cursor is restored before the message box. The list is reopened after a failure
        // as well, so the grid shows what the database still holds.
        cursor.restore();
        ShowError("Ошибка удаления накладной", e.message());
        Reopen();
        return;
    }
    Reopen();
    cursor.restore();
    ShowInfo("Информация", "Удаление выполнено");
}

// With no current row this returns silently, unlike view and delete, which report an error.
void TForm9::SpeedButton9Click() {
    const std::optional<Row> row = CurrentRow();
    if (!row)
        return;
    std::vector<Row> rows;
    try {
        rows = AllRows(*IBQuery);
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return;
    }
    // The total adds up every currency of the supplier, yet the unit shown is the current row's
    // ZODOPLATI.
    const QString supplier = (*row)["ZPOSTAVKA"].toText();
    ShowInfo("Информация", "Общая сумма по поставщику " + supplier + ":" +
                               AmountToText(SupplierTotal(rows, supplier)) + " " +
                               (*row)["ZODOPLATI"].toText());
}

void TForm9::SpeedButton1Click() {
    std::vector<Row> rows;
    try {
        rows = AllRows(*IBQuery);
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return;
    }
    // The callback hands out one row per call and returns false after the last one; next is
    // captured by reference so it advances across calls.
    size_t next = 0;
    ExportSheet(
        InvoicesSheetLayout(ComboBox1->currentIndex() + 1, UpDown1->value()),
        [&](QStringList& line) {
            if (next >= rows.size())
                return false;
            line = InvoiceListTexts(rows[next++]);
            return true;
        },
        "Невозможно поключиться к серверу Excel", int(rows.size()));
}

void TForm9::SpeedButton5Click() {
    // The whole list is read and written inside the try, so a read error arrives before any file
    // is opened.
    BusyCursor cursor;
    bool written = false;
    try {
        written = ExportListToHtml(InvoicesHtmlList(AllRows(*IBQuery)),
                                   QString::fromUtf8(InvoicesHtmlFileName), true);
    } catch (const DbError& e) {
        cursor.restore();
        ShowError("Ошибка чтения данных", e.message());
        return;
    }
    cursor.restore();
    // A false result from ExportListToHtml means no file to open, so the platform call below is
    // skipped.
    if (!written) {
        ShowError("Ошибка", "Ошибка формирования списка накладных!");
        return;
    }
    ShowInfo("Информация", "Файл Накладные.html сохранен в папку программы, ");
    // The file name is resolved against the current working directory, the folder the export is
    // expected to have written to.
    CurrentPlatform().OpenDocument(
        QDir::current().absoluteFilePath(QString::fromUtf8(InvoicesHtmlFileName)));
}

void TForm9::SpeedButton2Click() {
    StartCalculator();
}
