/*
 * Builds and drives the invoice window on top of DocumentWindow's grid. Every showing resets the
 * inputs and, when the shared document mode is open-invoice, loads the stored invoice named
 * through SetInvoiceToOpen. Printing gathers Header and Lines, computes the totals and passes an
 * InvoicePrint to TForm55 or the Latvian layout, as the receipt language decides. Saving checks
 * the party fields and the lines, fills in an empty number, asks, and stores the invoice. FormShow
 * reads the document mode and FormCloseQuery sets it back to New.
 */
#include "invoice_window.h"

#include "core/base/clock.h"
#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/shop/document_mode.h"
#include "core/shop/goods_picker.h"
#include "core/ui/enter_moves_on.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/numeric_input.h"
#include "core/ui/platform.h"
#include "invoice_layout.h"
#include "report/report_preview.h"
#include "waybill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both date inputs share the calendar popup and the day.month.year display.
QDateEdit* DateInput(QWidget* parent) {
    auto* date = new QDateEdit(parent);
    date->setCalendarPopup(true);
    date->setDisplayFormat("dd.MM.yyyy");
    return date;
}

} // namespace

// The six column titles and the double-click hint go to DocumentWindow, which owns StringGrid1 and
// Label1 placed further down.
TForm54::TForm54(QWidget* parent)
    : DocumentWindow({"Наименование", "Артикул", "Ед.изм.", "Колич.", "Цена", "Сумма"},
                     "Дв.клик-Поиск товара", parent) {
    setWindowTitle("Счет-фактура");
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);

    auto* commands = new QHBoxLayout;
    layout->addLayout(commands);
    SpeedButton1 = CommandButton(commands, "Поиск товара");
    SpeedButton2 = CommandButton(commands, "Калькулятор");
    SpeedButton3 = CommandButton(commands, "Убрать выбр.товар");
    SpeedButton4 = CommandButton(commands, "Печать счета");
    SpeedButton5 = CommandButton(commands, "Сохранить счет");
    commands->addStretch();

    auto* header = new QFormLayout;
    layout->addLayout(header);
    Edit1 = new QLineEdit(this);
    header->addRow("№ счета", Edit1);
    DateTimePicker1 = DateInput(this);
    header->addRow("Дата:", DateTimePicker1);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    // Enter moves on; it does not add the typed name to the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // The recipient list is editable, so a recipient need not come from the clients directory.
    header->addRow("Получатель:", ComboBox1);
    Edit3 = new QLineEdit(this);
    header->addRow("Плательщик:", Edit3);
    Edit2 = new QLineEdit(this);
    header->addRow("Поставщик:", Edit2);
    DateTimePicker2 = DateInput(this);
    header->addRow("Оплатить до:", DateTimePicker2);
    // Whether VAT is included decides the totals that printing computes.
    CheckBox1 = new QCheckBox("С учетом НДС 20%", this);
    CheckBox1->setToolTip("Учитывать ПДВ 20%");
    auto* vat = new QHBoxLayout;
    vat->addWidget(CheckBox1);
    vat->addStretch();
    header->addRow(vat);

    // The discount the sale hands over; the clerk does not reach it, the printout reads it.
    GroupBox1 = new QGroupBox(" Скидка ", this);
    auto* discount = new QHBoxLayout(GroupBox1);
    discount->addWidget(new QLabel("Скидка:", GroupBox1));
    // The discount starts at "0" so the printout has a number even when SetDiscount is never
    // called.
    Edit4 = new QLineEdit("0", GroupBox1);
    InstallNumericInput(Edit4);
    discount->addWidget(Edit4);
    CheckBox2 = new QCheckBox("Учитывать скидку", GroupBox1);
    discount->addWidget(CheckBox2);
    GroupBox1->hide();
    // These hidden fields receive the three totals each time the invoice is printed.
    Edit5 = new QLineEdit(this);
    Edit6 = new QLineEdit(this);
    Edit7 = new QLineEdit(this);
    for (QLineEdit* hidden : {Edit5, Edit6, Edit7})
        hidden->hide();

    // The stretch factor gives the grid all spare height; Label1 stays under it.
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(Label1);

    // Enter steps through the header inputs in this order, and after the VAT box it hands focus to
    // the grid.
    EnterMovesOn({Edit1, DateTimePicker1, ComboBox1, Edit3, Edit2, DateTimePicker2, CheckBox1},
                 [this] { StringGrid1->setFocus(Qt::TabFocusReason); });

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm54::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm54::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm54::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm54::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm54::SpeedButton5Click);
    // A double-click on any grid cell runs the same goods search as the button.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TForm54::SpeedButton1Click);
    // activated fires only on a choice made by the user, so the payer follows a picked recipient
    // but not typed text.
    connect(ComboBox1, &QComboBox::activated, this, &TForm54::ComboBox1Select);
}

TForm54::~TForm54() = default;

void TForm54::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // There is no check on event->spontaneous() here, so every show event runs the full reset
    // below.
    FormShow();
}

void TForm54::FormShow() {
    // The clients list is refilled and the grid cleared before anything is loaded, so nothing from
    // an earlier invoice stays.
    FillClients(ComboBox1);
    ClearGrid();
    DateTimePicker1->setDate(Today());
    DateTimePicker2->setDate(Today());
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit5, Edit6, Edit7})
        edit->clear();
    Edit4->setText("0");
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    // A fresh number goes in first; end(false) leaves the cursor after it with nothing selected.
    Edit1->setText(FreshNumber(NextInvoiceNumber));
    Edit1->end(false);

    // Only open mode loads; a DbError is reported, and the window keeps the fresh empty values.
    if (CurrentDocumentMode() == DocumentMode::OpenInvoice) {
        try {
            const StoredInvoice invoice = LoadInvoice(Forms::DataModule().IBDatabase1, toOpen_);
            ShowLines(invoice.lines);
            // The stored header is copied only when the invoice has lines; with none, the fresh
            // number and today's dates remain.
            if (!invoice.lines.empty()) {
                const InvoiceHeader& h = invoice.header;
                Edit1->setText(h.number);
                DateTimePicker1->setDate(h.date);
                ComboBox1->setEditText(h.recipient);
                Edit3->setText(h.payer);
                Edit2->setText(h.supplier);
                DateTimePicker2->setDate(h.payBy);
            }
        } catch (const DbError& e) {
            ShowError("Ошибка открытия счета", e.message());
        }
    }
    // This runs last, after any stored lines are already in the grid.
    WriteHandedLines();
}

bool TForm54::FormCloseQuery() {
    // An unsaved close asks first, and No keeps the window open. Any accepted close resets the
    // mode, so the next showing starts a new invoice unless the journal sets open mode again.
    if (!saved_ && !AskYesNo("Внимание!", "Закрыть без сохранения счета?"))
        return false;
    SetDocumentMode(DocumentMode::New);
    return true;
}

void TForm54::SpeedButton1Click() {
    SearchGoods(PickerMode::Invoice);
}

void TForm54::SpeedButton2Click() {
    StartCalculator();
}

void TForm54::SpeedButton3Click() {
    RemoveSelectedLine();
}

void TForm54::SpeedButton4Click() {
    // Builds the print from what the window shows now, saved or not.
    InvoicePrint print;
    print.header = Header();
    const std::vector<DocumentLine> lines = Lines();
    print.entries = DocumentPrintEntries(lines);
    try {
        // Totals come from the same lines as the entries; an AppError from InvoiceTotals stops
        // before any preview is shown.
        print.totals = InvoiceTotals(lines, CheckBox1->isChecked());
    } catch (const AppError& e) {
        ShowError("Ошибка", e.message());
        return;
    }
    Edit5->setText(print.totals.total);
    Edit6->setText(print.totals.vat);
    Edit7->setText(print.totals.totalWithVat);
    // The discount reaches the printout only through the hidden inputs that SetDiscount fills.
    print.discountTicked = CheckBox2->isChecked();
    print.discount = Edit4->text();
    // The receipt language setting chooses the layout; any value other than Latvian gives "Печать
    // счета".
    if (ReadReceiptLanguage() == ReceiptLanguage::Latvian) {
        const Requisites own = ReadSupplierRequisites();
        // The Latvian supplier block joins the shop details with the bank, SWIFT and account from
        // the supplier requisites. The layout object lives only for the ShowReportPreview call.
        LatvianInvoiceLayout layout(print, {ReadShopDetails(), own.bank, own.swift, own.account});
        ShowReportPreview(layout, this);
    } else {
        TForm55 layout(print);
        ShowReportPreview(layout, this);
    }
}

void TForm54::SpeedButton5Click() {
    // The fields are checked in this order; the first empty one gets its message and the focus,
    // and saving stops.
    const struct {
        QWidget* input;
        QString text;
        const char* message;
    } required[] = {
        {ComboBox1, ComboBox1->currentText(), "Укажите получателя!"},
        {Edit3, Edit3->text(), "Укажите плательшика!"},
        {Edit2, Edit2->text(), "Укажите поставщика!"},
    };
    for (const auto& r : required)
        if (r.text.isEmpty()) {
            ShowError("Ошибка", r.message);
            r.input->setFocus();
            return;
        }
    // Saving also stops when CheckHasLines reports false.
    if (!CheckHasLines())
        return;
    // A number that is empty or a single space gets a fresh one before the question, so the
    // question already shows the number that will be stored.
    if (Edit1->text().isEmpty() || Edit1->text() == " ")
        Edit1->setText(FreshNumber(NextInvoiceNumber));
    if (!AskYesNo("Сохранение", "Сохранить счет?"))
        return;
    std::vector<QString> ids;
    try {
        // SaveInvoice gets the current header and lines; a DocumentSaveError shows its own caption
        // and message and returns before KeepSavedIds.
        ids = SaveInvoice(Forms::DataModule().IBDatabase1, Header(), Lines());
    } catch (const DocumentSaveError& e) {
        ShowError(e.caption(), e.message());
        return;
    }
    KeepSavedIds(ids);
    ShowInfo("Информация", "Счет сохранен");
}

void TForm54::ComboBox1Select(int index) {
    // The chosen item's text, not the edit text, becomes the payer.
    Edit3->setText(ComboBox1->itemText(index));
}

InvoiceHeader TForm54::Header() const {
    // The fields follow InvoiceHeader's order: number, date, recipient, payer, supplier, pay-by
    // date.
    return {Edit1->text(), DateTimePicker1->date(), ComboBox1->currentText(),
            Edit3->text(), Edit2->text(),           DateTimePicker2->date()};
}

// Ticking the box makes the printout show this percent instead of 0.
void TForm54::SetDiscount(const QString& percent) {
    Edit4->setText(percent);
    CheckBox2->setChecked(true);
}
