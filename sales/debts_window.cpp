/*
 * Builds the two-page debts dialog and wires its buttons, menu and fields to handlers. The clients
 * page shows the sales journal's shared query through a proxy that only renames headers. That
 * query's SQL is replaced on each month change or search, and the return window reads the row
 * chosen here through IBQuery6Current. The suppliers page owns its query IBQuery2 and reloads it
 * each time the page is entered. Both pages load the same way: set SQL and parameters, open,
 * arrange the columns and select the first row. Payments call the functions of sales/debts, then
 * reopen the page and report the result.
 */
#include "sales/debts_window.h"

#include "core/base/month_period.h"
#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query_model.h"
#include "core/shop/currency_rate.h"
#include "core/shop/data_module.h"
#include "core/shop/incoming_invoice.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/platform.h"
#include "core/ui/search_prompt.h"
#include "core/windows/query_grid.h"
#include "sales/debts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Form numbers handed to Forms::Get; when it returns null the action that needs the form does
// nothing.
constexpr int FormInvoice = 23;
constexpr int FormReturn = 13;

// The application's data module; its IBDatabase1 is used by every payment and by the rate read.
TDataModule11& dm() {
    return Forms::DataModule();
}

// IBQuery6 of the data module: the clients page never owns this query, it only replaces its SQL
// and parameters.
QueryModel& journal() {
    return *Forms::DataModule().IBQuery6;
}

// Makes a text-only tool button owned by parent, with the given object name, caption and tooltip.
QToolButton* Button(const char* name, const QString& caption, const QString& hint,
                    QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The clients page's columns in their order, with their titles on this page.
const std::pair<const char*, const char*> ClientColumns[] = {
    {"CLIENT", "Клиент"},       {"FORMA", "Форма оплаты"},   {"ZCODE", "Артикул"},
    {"ZNAMES", "Наименование"}, {"ZBRAND", "Производитель"}, {"ZZAKCENA", "Зак.цена"},
    {"ZPRODCENA", "Прод.цена"}, {"ZCOUNT", "Кол."},          {"ZSUMA", "Сумма"},
    {"ZODOPLATI", "Валюта"},    {"ZDATE", "Дата"},           {"PRIMECHANIE", "Примечание"},
    {"DOLG", "Долг"},           {"SKLAD", "Склад"}};

// The shared journal query under this page's own column titles.
class ClientDebtsModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only horizontal display titles are replaced: a journal column listed in ClientColumns, such
    // as ZZAKCENA, shows "Зак.цена"; other columns, other roles and vertical headers come from the
    // source.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            if (auto* source = dynamic_cast<QueryModel*>(sourceModel())) {
                const QString name = source->columnName(section);
                for (const auto& [column, title] : ClientColumns)
                    if (name == QLatin1String(column))
                        return QString::fromUtf8(title);
            }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

TForm22::TForm22(QWidget* parent) : QDialog(parent) {
    setObjectName("Form22");
    setWindowTitle("Долги");
    resize(1000, 560);
    PageControl1 = new QTabWidget(this);

    // Clients.
    auto* clients = new QWidget;
    ComboBox1 = new QComboBox(clients);
    // Items follow MonthNames order, and the month handlers read index + 1 as the month number.
    ComboBox1->addItems(MonthNames());
    UpDown1 = new QSpinBox(clients);
    UpDown1->setRange(1990, 2099);
    UpDown1->setToolTip("Выберите год");
    Edit1 = new QLineEdit(SearchPrompt, clients);
    RadioButton1 = new QRadioButton("По клиенту", clients);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton("По наименованию", clients);
    CheckBox1 = new QCheckBox("Зак.цены", clients);
    CheckBox1->setToolTip("Показывать зак.цены");
    SpeedButton1 = Button("SpeedButton1", "Подсчет", "Калькулятор", clients);
    SpeedButton2 = Button("SpeedButton2", "Сумма", "Общая сумма долга", clients);
    SpeedButton3 = Button("SpeedButton3", "Оплатить", "Оплатить выбранный", clients);
    SpeedButton4 = Button("SpeedButton4", "Возврат", "Возврат на склад", clients);
    SpeedButton5 = Button("SpeedButton5", "Найти", "Найти", clients);
    clients_ = new ClientDebtsModel(this);
    clients_->setSourceModel(&journal());
    DBGrid1 = new QTableView(clients);
    DBGrid1->setObjectName("DBGrid1");
    // The grid is prepared against the journal itself, then shown through the proxy, so only the
    // header titles differ from the journal's.
    SetUpQueryGrid(DBGrid1, &journal());
    DBGrid1->setModel(clients_);
    // Each menu action calls the same handler as its toolbar button, except copying the code,
    // which has no button.
    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction("Калькулятор"), &QAction::triggered, this, &TForm22::Calculator);
    connect(PopupMenu1->addAction("Общая сумма"), &QAction::triggered, this,
            &TForm22::ClientsTotal);
    connect(PopupMenu1->addAction("Оплата долга"), &QAction::triggered, this, &TForm22::PayClient);
    connect(PopupMenu1->addAction("Возврат на склад"), &QAction::triggered, this,
            &TForm22::ReturnToWarehouse);
    connect(PopupMenu1->addAction("Копировать код"), &QAction::triggered, this, &TForm22::CopyCode);
    auto* clientsTop = new QHBoxLayout;
    clientsTop->addWidget(ComboBox1);
    clientsTop->addWidget(UpDown1);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        clientsTop->addWidget(b);
    clientsTop->addWidget(CheckBox1);
    clientsTop->addWidget(Edit1, 1);
    clientsTop->addWidget(RadioButton1);
    clientsTop->addWidget(RadioButton2);
    clientsTop->addWidget(SpeedButton5);
    auto* clientsLayout = new QVBoxLayout(clients);
    clientsLayout->addLayout(clientsTop);
    clientsLayout->addWidget(DBGrid1, 1);
    PageControl1->addTab(clients, "Клиентов");

    // Suppliers.
    auto* suppliers = new QWidget;
    ComboBox2 = new QComboBox(suppliers);
    ComboBox2->addItems(MonthNames());
    UpDown2 = new QSpinBox(suppliers);
    UpDown2->setRange(1990, 2099);
    UpDown2->setToolTip("Выберите год");
    Edit2 = new QLineEdit(SearchPrompt, suppliers);
    SpeedButton6 = Button("SpeedButton6", "Просмотр", "Просмотр накладной", suppliers);
    SpeedButton7 = Button("SpeedButton7", "Подсчет", "Калькулятор", suppliers);
    SpeedButton8 = Button("SpeedButton8", "Оплатить", "Оплатить долг", suppliers);
    SpeedButton9 = Button("SpeedButton9", "Сумма", "Общая сумма долга", suppliers);
    SpeedButton10 = Button("SpeedButton10", "Найти", "Найти", suppliers);
    // A query of this dialog's own on the main database, so loading the suppliers page leaves the
    // shared journal alone.
    IBQuery2 = new QueryModel(dm().IBDatabase1, this);
    const std::pair<const char*, const char*> invoiceTitles[] = {
        {"NUMNKL", "№ накладной"}, {"ZDATE", "Дата поставки"}, {"ZPOSTAVKA", "Поставщик"},
        {"ZSUMA", "Долг"},         {"ZODOPLATI", "Валюта"},    {"FORMA", "Форма оплаты"}};
    // The titles are set on the query model itself; the clients page needs a proxy instead because
    // its query is shared.
    for (const auto& [column, title] : invoiceTitles)
        IBQuery2->setHeaderTitle(column, title);
    DBGrid2 = new QTableView(suppliers);
    DBGrid2->setObjectName("DBGrid2");
    SetUpQueryGrid(DBGrid2, IBQuery2);
    auto* suppliersTop = new QHBoxLayout;
    suppliersTop->addWidget(ComboBox2);
    suppliersTop->addWidget(UpDown2);
    for (QToolButton* b : {SpeedButton6, SpeedButton7, SpeedButton8, SpeedButton9})
        suppliersTop->addWidget(b);
    suppliersTop->addWidget(new QLabel("Поставщик:", suppliers));
    suppliersTop->addWidget(Edit2, 1);
    suppliersTop->addWidget(SpeedButton10);
    auto* suppliersLayout = new QVBoxLayout(suppliers);
    suppliersLayout->addLayout(suppliersTop);
    suppliersLayout->addWidget(DBGrid2, 1);
    PageControl1->addTab(suppliers, "Поставщикам");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);

    // activated fires only when the user picks a month, while valueChanged also fires when the
    // year is set from code.
    connect(ComboBox1, &QComboBox::activated, this, &TForm22::OpenClientsMonth);
    connect(UpDown1, &QSpinBox::valueChanged, this, &TForm22::OpenClientsMonth);
    connect(ComboBox2, &QComboBox::activated, this, &TForm22::OpenSuppliersMonth);
    connect(UpDown2, &QSpinBox::valueChanged, this, &TForm22::OpenSuppliersMonth);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm22::ClientsSearch);
    connect(Edit2, &QLineEdit::returnPressed, this, &TForm22::SuppliersSearch);
    // Toggling the check box only rearranges the columns; the query is not reopened.
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm22::ShowClientColumns);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm22::Calculator);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm22::ClientsTotal);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm22::PayClient);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm22::ReturnToWarehouse);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm22::ClientsSearch);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm22::ViewInvoice);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm22::Calculator);
    connect(SpeedButton8, &QToolButton::clicked, this, &TForm22::PayInvoiceClick);
    connect(SpeedButton9, &QToolButton::clicked, this, &TForm22::SuppliersTotal);
    connect(SpeedButton10, &QToolButton::clicked, this, &TForm22::SuppliersSearch);
    connect(DBGrid2, &QTableView::doubleClicked, this, &TForm22::ViewInvoice);
    // The position arrives in viewport coordinates and is mapped to the screen before the menu
    // pops up.
    connect(DBGrid1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // Entering the suppliers page reopens its month every time, replacing any earlier search
    // there; leaving it does nothing.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1) {
            OpenSuppliersMonth();
            Edit2->setFocus();
        }
    });
}

void TForm22::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window; only a
    // show requested by the program resets the months and reloads.
    if (!event->spontaneous())
        FormShow();
}

void TForm22::FormShow() {
    // Both pages start at the current month, but the suppliers page is not loaded until it is
    // entered.
    SetToThisMonth(ComboBox1, UpDown1);
    SetToThisMonth(ComboBox2, UpDown2);
    {
        // The blocker keeps currentChanged from firing while the first page is selected.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    OpenClientsMonth();
    Edit1->setFocus();
}

// With Зак.цены unchecked every listed column except ZZAKCENA is shown, 13 of the 14; checked, all
// 14 appear in ClientColumns order.
void TForm22::ShowClientColumns() {
    QStringList columns;
    for (const auto& [column, title] : ClientColumns)
        if (CheckBox1->isChecked() || QLatin1String(column) != QLatin1String("ZZAKCENA"))
            columns << QString::fromLatin1(column);
    ArrangeGridColumns(DBGrid1, journal(), columns);
}

bool TForm22::OpenClients() {
    // On a failed open nothing is arranged or selected, and callers stop on the false result.
    if (!OpenQueryGrid(journal()))
        return false;
    ShowClientColumns();
    // Selects the first row, or none (-1) when the result is empty.
    SelectGridRow(DBGrid1, journal().rowCount() > 0 ? 0 : -1);
    return true;
}

void TForm22::OpenClientsMonth() {
    // Combo index 0 is the first month: index 2 gives the period of month 3 of the year in
    // UpDown1.
    const Period period = MonthPeriod(ComboBox1->currentIndex() + 1, UpDown1->value());
    QueryModel& q = journal();
    // Parameters are cleared before the SQL changes, so none bound by the search query remain.
    q.clearParams();
    q.setSql(ClientDebtsMonthSql);
    q.setParam("Name_param1", period.from);
    q.setParam("Name_param2", period.to);
    q.setParam("Name_param3", QString::fromUtf8(DebtForm));
    OpenClients();
}

void TForm22::ClientsSearch() {
    const QString text = Edit1->text();
    // Text that IsSearchText rejects is refused before the shared query is touched, and the focus
    // goes back to the field.
    if (!IsSearchText(text)) {
        ShowError("Ошибка", "Укажите данные для поиска!");
        Edit1->setFocus();
        return;
    }
    QueryModel& q = journal();
    q.clearParams();
    q.setSql(ClientDebtsSearchSql(RadioButton1->isChecked() ? ClientDebtSearch::Client
                                                            : ClientDebtSearch::Name));
    q.setParam("Name_param1", QString::fromUtf8(DebtForm));
    q.setParam("Name_param2", text);
    if (!OpenClients())
        return;
    // A first row with an empty CLIENT is reported the same as no rows at all.
    if (q.rowCount() == 0 || q.rowAt(0)["CLIENT"].toText().isEmpty())
        ShowInfo("Информация", "Ничего не найдено");
}

std::optional<Row> TForm22::CurrentClientRow() const {
    const QModelIndex index = DBGrid1->currentIndex();
    // Rows past fetchedRows have not been read yet, so a current index there counts as no row.
    if (!index.isValid() || index.row() >= journal().fetchedRows())
        return std::nullopt;
    return journal().rowAt(index.row());
}

void TForm22::ClientsTotal() {
    std::vector<Row> rows;
    try {
        // AllRows can throw DbError; the error is shown and no total appears.
        rows = AllRows(journal());
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return;
    }
    // Each row counts its whole ZSUMA, and the total is labeled in Лей without any conversion.
    ShowInfo("Информация", "Общая сумма долга: " + AmountToText(ClientDebtTotal(rows)) + " Лей");
}

void TForm22::PayClient() {
    const std::optional<Row> row = CurrentClientRow();
    // No current row, or a row with no client, is ignored without a message.
    if (!row || (*row)["CLIENT"].toText().isEmpty())
        return;
    if (!AskYesNo("Оплата", "Оплатить " + (*row)["ZNAMES"].toText().toLower() + " " +
                                (*row)["ZCODE"].toText() + "?"))
        return;
    PaymentResult result = PaymentResult::Paid;
    // The busy cursor is restored before any message box is shown.
    BusyCursor cursor;
    try {
        // The grid row only supplies the ID; PayClientDebt rereads the sale under a lock, so a
        // grid that is out of date cannot pay it twice.
        result = PayClientDebt(dm().IBDatabase1, (*row)["ID"].toInt());
    } catch (const DbError& e) {
        cursor.restore();
        ShowError("Ошибка оплаты долга клиента", e.message());
        return;
    }
    // The page is reopened whatever the result, so a sale paid or removed elsewhere also leaves
    // the grid.
    OpenClients();
    cursor.restore();
    switch (result) {
    case PaymentResult::Paid:
        ShowInfo("Информация", "Долг клиента оплачен");
        break;
    case PaymentResult::AlreadyPaid:
        ShowWarning("Оплата", "Долг уже оплачен на другом рабочем месте.");
        break;
    case PaymentResult::Gone:
        ShowWarning("Оплата",
                    "Продажи больше нет: ее вернули или удалили на другом рабочем месте.");
        break;
    }
}

void TForm22::ReturnToWarehouse() {
    // The return window is looked up before the row is checked; without it the action does
    // nothing.
    QWidget* window = Forms::Get(FormReturn);
    if (!window)
        return;
    const std::optional<Row> row = CurrentClientRow();
    if (!row || (*row)["ZCODE"].toText().isEmpty()) {
        ShowError("Ошибка", "Выберите товар для возврата!");
        return;
    }
    // The return window works on the journal's row given by IBQuery6Current, so the index must be
    // set before the window opens.
    dm().IBQuery6Current = DBGrid1->currentIndex().row();
    ShowModal(window);
    // Reopened after the modal window closes, so the grid shows the journal as it stands after the
    // return.
    OpenClients();
}

void TForm22::CopyCode() {
    const std::optional<Row> row = CurrentClientRow();
    // With no row or an empty code the clipboard is left unchanged.
    const QString code = row ? (*row)["ZCODE"].toText() : QString();
    if (!code.isEmpty())
        QGuiApplication::clipboard()->setText(code);
}

bool TForm22::OpenSuppliers() {
    if (!OpenQueryGrid(*IBQuery2))
        return false;
    // The six invoice columns in this order; their titles come from setHeaderTitle in the
    // constructor.
    ArrangeGridColumns(DBGrid2, *IBQuery2,
                       {"NUMNKL", "ZDATE", "ZPOSTAVKA", "ZSUMA", "ZODOPLATI", "FORMA"});
    SelectGridRow(DBGrid2, IBQuery2->rowCount() > 0 ? 0 : -1);
    return true;
}

void TForm22::OpenSuppliersMonth() {
    // Same mapping as on the clients page: combo index + 1 is the month, with the year from
    // UpDown2.
    const Period period = MonthPeriod(ComboBox2->currentIndex() + 1, UpDown2->value());
    IBQuery2->clearParams();
    IBQuery2->setSql(SupplierDebtsMonthSql);
    IBQuery2->setParam("Name_param1", period.from);
    IBQuery2->setParam("Name_param2", period.to);
    IBQuery2->setParam("Name_param3", QString::fromUtf8(DebtForm));
    OpenSuppliers();
}

void TForm22::SuppliersSearch() {
    const QString text = Edit2->text();
    if (!IsSearchText(text)) {
        ShowError("Ошибка", "Укажите данные для поиска!");
        Edit2->setFocus();
        return;
    }
    IBQuery2->clearParams();
    IBQuery2->setSql(SupplierDebtsSearchSql);
    IBQuery2->setParam("Name_param1", QString::fromUtf8(DebtForm));
    IBQuery2->setParam("Name_param2", text);
    // Unlike the clients search, only an empty result is reported, and a failed open adds no
    // message here.
    if (OpenSuppliers() && IBQuery2->rowCount() == 0)
        ShowInfo("Информация", "Ничего не найдено");
}

std::optional<Row> TForm22::CurrentInvoiceRow() const {
    return CurrentGridRow(DBGrid2, IBQuery2);
}

void TForm22::ViewInvoice() {
    const std::optional<Row> row = CurrentInvoiceRow();
    // The viewer is looked up first: if the form is missing or is not an IncomingInvoiceViewer the
    // button does nothing, even when no row is chosen.
    QWidget* window = Forms::Get(FormInvoice);
    auto* viewer = dynamic_cast<IncomingInvoiceViewer*>(window);
    if (!viewer)
        return;
    if (!row) {
        ShowError("Ошибка", "Выберите накладную для просмотра!");
        return;
    }
    // The invoice is given by the key taken from the grouped row, and the grid's summed ZSUMA is
    // passed along as text.
    viewer->SetInvoice(InvoiceKeyOf(*row), (*row)["ZSUMA"].toText());
    ShowModal(window);
}

void TForm22::PayInvoiceClick() {
    const std::optional<Row> row = CurrentInvoiceRow();
    if (!row)
        return;
    // The key is taken before asking, so the question names the supplier and number of the invoice
    // that PayInvoice will then pay.
    const InvoiceKey key = InvoiceKeyOf(*row);
    if (!AskYesNo("Оплата",
                  "Оплатить накладную " + key.supplier.toText() + " №:" + key.number.toText() +
                      " ?",
                  false))
        return;
    int paid = 0;
    BusyCursor cursor;
    try {
        // Every line still on credit is paid in one transaction, and paid receives their count.
        paid = PayInvoice(dm().IBDatabase1, key);
    } catch (const DbError& e) {
        cursor.restore();
        ShowError("Ошибка изменения состояния оплаты накладной", e.message());
        return;
    }
    // Reopened so the paid invoice leaves the grid; this also runs when nothing was paid.
    OpenSuppliers();
    cursor.restore();
    // Zero lines paid means none was still on credit when the lines were read under lock.
    if (paid == 0)
        ShowWarning("Оплата", "Накладная уже оплачена на другом рабочем месте.");
    else
        ShowInfo("Информация", "Оплата выполнена");
}

void TForm22::SuppliersTotal() {
    std::vector<Row> rows;
    CurrencyRates rates;
    try {
        // Both reads share one try, so a failure of either shows the same error and no total.
        rows = AllRows(*IBQuery2);
        rates = ReadCurrencyRates(dm().IBDatabase1);
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return;
    }
    // Each invoice's sum is converted at its currency's stored rate before the sums are added.
    ShowInfo("Информация",
             "Общая сумма долга: " + AmountToText(SupplierDebtTotal(rows, rates)) + " Лей");
}

void TForm22::Calculator() {
    StartCalculator();
}
