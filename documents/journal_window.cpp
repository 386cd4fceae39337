/*
 * Runs the documents journal window, with one tab per JournalKind, each holding its own QueryModel
 * and grid. The month choice, the two searches and the list after a save each set a statement and
 * parameters on the active tab's model and call Reopen, which arranges the columns and selects the
 * first row. Opening a document sets the shared document mode and the document's key on the
 * matching window, shows it modally and, if it saved, lists every document of that kind with the
 * counterparty's row selected. Deleting removes the chosen document's rows and reopens the same
 * statement.
 */
#include "journal_window.h"

#include "cash_order_window.h"
#include "core/base/month_period.h"
#include "core/db/db_error.h"
#include "core/db/query_model.h"
#include "core/shop/data_module.h"
#include "core/shop/document_mode.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/platform.h"
#include "core/ui/search_prompt.h"
#include "core/ui/small_widgets.h"
#include "core/windows/query_grid.h"
#include "invoice_window.h"
#include "journal.h"
#include "return_waybill_window.h"
#include "sales_receipt_window.h"
#include "waybill_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

Database& db() {
    return Forms::DataModule().IBDatabase1;
}

} // namespace

TForm53::TForm53(QWidget* parent) : QDialog(parent) {
    setObjectName("Form53");
    setWindowTitle("Журнал выписок");
    resize(900, 520);

    PageControl1 = new QTabWidget(this);
    // Tabs are added in JournalKinds order, so a tab index is also a JournalTab value and an index
    // into Grids and Queries.
    for (int tab = 0; tab < int(Grids.size()); ++tab) {
        const JournalKind& kind = Kind(tab);
        auto* model = new QueryModel(db(), this);
        // Field names map to the kind's titles by position, with SUMA last under "Сумма".
        const QStringList fields = {kind.dateField, kind.numberField, kind.partyField, "SUMA"};
        for (int c = 0; c < fields.size(); ++c)
            model->setHeaderTitle(fields[c], kind.titles[c]);
        auto* grid = new QTableView;
        grid->setObjectName(QString("DBGrid%1").arg(tab + 1));
        grid->setToolTip("Дв.клик-Просмотр счета");
        SetUpQueryGrid(grid, model);
        PageControl1->addTab(grid, kind.tab);
        Grids[size_t(tab)] = grid;
        Queries[size_t(tab)] = model;
        // tab is captured by value, so each grid opens documents of its own kind.
        connect(grid, &QTableView::doubleClicked, this, [this, tab] { OpenDocument(tab); });
    }

    auto* selection = new QGroupBox(" Выборка ", this);
    SpinEdit1 = new QSpinBox(selection);
    // The year is kept between 1990 and 2099.
    SpinEdit1->setRange(1990, 2099);
    SpinEdit1->setToolTip("Выберите год");
    // The year moves only by its arrows (and the arrow keys), never by typing.
    if (auto* text = SpinEdit1->findChild<QLineEdit*>())
        text->setReadOnly(true);
    ComboBox1 = new QComboBox(selection);
    ComboBox1->addItems(MonthNames());
    auto* selectionRow = new QHBoxLayout(selection);
    selectionRow->addWidget(SpinEdit1);
    selectionRow->addWidget(ComboBox1);

    Edit1 = new QLineEdit(this);
    Edit1->setPlaceholderText(SearchPrompt);
    RadioButton1 = new QRadioButton("По клиенту", this);
    RadioButton2 = new QRadioButton("По № документа", this);
    RadioButton1->setChecked(true);

    SpeedButton1 = TextButton("Просмотр", "Просмотр документа", this);
    SpeedButton2 = TextButton("Подсчет", "Калькулятор", this);
    SpeedButton3 = TextButton("Поиск", QString(), this);
    SpeedButton4 = TextButton("За месяц", "Просмотр за месяц", this);
    SpeedButton5 = TextButton("Сумма", "Общая сумма", this);
    SpeedButton6 = TextButton("Удалить", "Удалить документ", this);
    // Cash orders are written here: no other window hands one over.
    SpeedButton7 = TextButton("Новый", "Новый кассовый ордер", this);
    // The button stays disabled until ShowMonth finds the cash orders tab active.
    SpeedButton7->setEnabled(false);

    auto* tools = new QHBoxLayout;
    for (QToolButton* button :
         {SpeedButton1, SpeedButton2, SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7})
        tools->addWidget(button);
    tools->addStretch(1);
    auto* search = new QHBoxLayout;
    search->addWidget(Edit1, 1);
    search->addWidget(SpeedButton3);
    search->addWidget(RadioButton1);
    search->addWidget(RadioButton2);
    auto* side = new QVBoxLayout;
    side->addWidget(selection);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(PageControl1, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(search);
    layout->addLayout(body, 1);

    // Changing the tab, the month or the year each reloads the active tab's month.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm53::ShowMonth);
    connect(ComboBox1, &QComboBox::activated, this, &TForm53::ShowMonth);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm53::ShowMonth);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm53::SpeedButton3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm53::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, [] { StartCalculator(); });
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm53::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm53::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm53::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm53::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm53::SpeedButton7Click);
}

void TForm53::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only non-spontaneous shows reset the window, so a show event the window system sends keeps
    // the current list and tab.
    if (!event->spontaneous())
        FormShow();
}

void TForm53::FormShow() {
    {
        // The blocker stops this tab change from running ShowMonth before the month inputs are
        // set; the block ends at the brace.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentIndex(InvoicesTab);
    }
    SetToThisMonth(ComboBox1, SpinEdit1);
    ShowMonth();
    Edit1->setFocus();
}

int TForm53::ActiveTab() const {
    return PageControl1->currentIndex();
}

const JournalKind& TForm53::Kind(int tab) const {
    return JournalKinds()[size_t(tab)];
}

bool TForm53::Reopen(int tab) {
    QueryModel& model = *Queries[size_t(tab)];
    // When OpenQueryGrid reports failure, columns and selection stay untouched and callers get
    // false.
    if (!OpenQueryGrid(model))
        return false;
    const JournalKind& kind = Kind(tab);
    ArrangeGridColumns(Grids[size_t(tab)], model,
                       {kind.dateField, kind.numberField, kind.partyField, "SUMA"});
    // Selects the first row, or -1 when the list is empty.
    SelectGridRow(Grids[size_t(tab)], model.rowCount() > 0 ? 0 : -1);
    return true;
}

void TForm53::ShowMonth() {
    const int tab = ActiveTab();
    // Only the cash orders tab can start a new document here.
    SpeedButton7->setEnabled(tab == CashOrdersTab);
    // The combo index counts from 0, so the first month name gives month 1.
    const Period period = MonthPeriod(ComboBox1->currentIndex() + 1, SpinEdit1->value());
    QueryModel& model = *Queries[size_t(tab)];
    // Parameters are cleared before the statement changes, so none is left over from a search or
    // another list.
    model.clearParams();
    model.setSql(Kind(tab).monthSql);
    model.setParam("Name_param1", period.from);
    model.setParam("Name_param2", period.to);
    Reopen(tab);
}

void TForm53::SpeedButton4Click() {
    SetToThisMonth(ComboBox1, SpinEdit1);
    ShowMonth();
}

void TForm53::SpeedButton3Click() {
    const QString text = Edit1->text();
    if (!IsSearchText(text)) {
        ShowError("Ошибка", "Укажите данные для поиска!");
        Edit1->setFocus();
        return;
    }
    const int tab = ActiveTab();
    const JournalKind& kind = Kind(tab);
    QueryModel& model = *Queries[size_t(tab)];
    model.clearParams();
    model.setSql(RadioButton2->isChecked() ? kind.byNumberSql : kind.byPartySql);
    model.setParam("Name_param1", text);
    if (!Reopen(tab))
        return;
    // No rows, or a first row with an empty party, both count as nothing found.
    if (model.rowCount() == 0 || model.rowAt(0)[kind.partyField].toText().isEmpty())
        ShowInfo("Информация", "Ничего не найдено");
}

void TForm53::SpeedButton5Click() {
    std::vector<Row> rows;
    try {
        // AllRows reads the active model's current statement, so the total covers the month,
        // search or full list on screen.
        rows = AllRows(*Queries[size_t(ActiveTab())]);
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return;
    }
    ShowInfo("Информация", JournalTotalText(rows));
}

std::optional<Row> TForm53::ChosenRow(int tab) const {
    std::optional<Row> row = CurrentGridRow(Grids[size_t(tab)], Queries[size_t(tab)]);
    // A row with an empty party counts as no choice, the same test the search applies.
    if (!row || (*row)[Kind(tab).partyField].toText().isEmpty())
        return std::nullopt;
    return row;
}

void TForm53::SpeedButton1Click() {
    OpenDocument(ActiveTab());
}

void TForm53::OpenDocument(int tab) {
    const std::optional<Row> row = ChosenRow(tab);
    if (!row)
        return;
    const JournalKind& kind = Kind(tab);
    const QDate date = (*row)[kind.dateField].toDate();
    const QString number = (*row)[kind.numberField].toText();
    const QString party = (*row)[kind.partyField].toText();
    QDialog* window = nullptr;
    std::function<bool()> saved;
    // take sets the mode and keeps the window with a check of its own Saved, so the code after the
    // switch works for every window type.
    const auto take = [&](auto* form, DocumentMode mode) {
        SetDocumentMode(mode);
        window = form;
        saved = [form] { return form->Saved(); };
    };
    // The default case is the return waybills tab.
    switch (tab) {
    case InvoicesTab:
        // When Forms::As yields null nothing is taken, and the method returns right after the
        // switch.
        if (auto* invoice = Forms::As<TForm54>(54)) {
            invoice->SetInvoiceToOpen({date, number, party});
            take(invoice, DocumentMode::OpenInvoice);
        }
        break;
    case WaybillsTab:
        if (auto* waybill = Forms::As<TForm56>(56)) {
            waybill->SetWaybillToOpen({date, number, party});
            take(waybill, DocumentMode::OpenWaybill);
        }
        break;
    case ReceiptsTab:
        if (auto* receipt = Forms::As<TForm62>(62)) {
            receipt->SetReceiptToOpen({date, number, party});
            take(receipt, DocumentMode::OpenSalesReceipt);
        }
        break;
    case CashOrdersTab:
        if (auto* order = Forms::As<TForm60>(60)) {
            order->SetCashOrderToOpen({date, number, party});
            take(order, DocumentMode::OpenCashOrder);
        }
        break;
    default:
        if (auto* waybill = Forms::As<TForm58>(58)) {
            waybill->SetReturnWaybillToOpen({date, number, party});
            take(waybill, DocumentMode::OpenReturnWaybill);
        }
        break;
    }
    if (!window)
        return;
    ShowModal(window);
    // The window puts the mode back when it closes; this covers a window closed otherwise.
    SetDocumentMode(DocumentMode::New);
    // Only a saved document reloads the list.
    if (saved())
        ShowSaved(tab, party);
}

void TForm53::SpeedButton7Click() {
    auto* order = Forms::As<TForm60>(60);
    if (!order)
        return;
    // The shared mode is set to New before showing, so the order window is not left in an open
    // mode.
    SetDocumentMode(DocumentMode::New);
    ShowModal(order);
    if (order->Saved())
        ShowSaved(CashOrdersTab, order->Order().organisation);
}

// The full list covers every date, so the saved document is listed even outside the shown month;
// FindFirstRow picks the first row with that party.
void TForm53::ShowSaved(int tab, const QString& party) {
    QueryModel& model = *Queries[size_t(tab)];
    model.clearParams();
    model.setSql(Kind(tab).allSql);
    if (Reopen(tab))
        SelectGridRow(Grids[size_t(tab)], FindFirstRow(model, Kind(tab).partyField, party));
}

void TForm53::SpeedButton6Click() {
    const int tab = ActiveTab();
    const JournalKind& kind = Kind(tab);
    const std::optional<Row> row = ChosenRow(tab);
    // Without a chosen row that has a party, the kind's own prompt asks for one.
    if (!row) {
        ShowError("Ошибка", kind.chooseText);
        return;
    }
    const QString number = (*row)[kind.numberField].toText();
    if (!AskYesNo("Удаление", JournalDeleteQuestion(kind, number)))
        return;
    try {
        // The date, number and party all come from the chosen row, so the whole grouped document
        // is deleted, not one line.
        DeleteJournalDocument(db(), kind, (*row)[kind.dateField].toDate(), number,
                              (*row)[kind.partyField].toText());
    } catch (const DbError& e) {
        ShowError("Ошибка удаления документа", e.message());
        return;
    }
    // The model still holds its statement and parameters, so the same list reloads without the
    // deleted document.
    Reopen(tab);
}
