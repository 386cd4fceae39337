/*
 * Runs the sales receipt window on top of DocumentWindow's grid and line handling. Each showing
 * goes through showEvent to FormShow, which resets the header and grid and proposes a fresh
 * number. In open mode it then loads the receipt named by toOpen_. Saving reads the inputs through
 * Header(), stores the lines with SaveReceipt and keeps the returned IDs for the next save.
 * Printing builds a ReceiptPrint and picks the Latvian or the Russian layout from the hidden
 * language box. FormCloseQuery puts the document mode back to New.
 */
#include "sales_receipt_window.h"

#include "core/base/clock.h"
#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/shop/document_mode.h"
#include "core/shop/goods_picker.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/platform.h"
#include "receipt_layout.h"
#include "report/report_preview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These texts fill the four condition inputs once, at construction. FormShow never clears those
// inputs, so edits to them carry over to the next showing unless a loaded receipt overwrites them.
const std::array<QString, 4> DefaultConditions = {
    "1.Упаковка чистая,без повреждений(без надписей маркером и следов скотча, наклеек "
    "перевозчика)",
    "2.Деталь чистая без следов установки",
    "3.Деталь без повреждений и в полной комплектации",
    "4.Возврат рассматривается в течении 10 дней с момента получения товара",
};

} // namespace

// The grid's column headings and the hint text go to DocumentWindow, which owns StringGrid1,
// Label1 and the line handling used below.
TForm62::TForm62(QWidget* parent)
    : DocumentWindow({"Наименование", "Артикул", "Ед.изм.", "Колич.", "Цена", "Сумма"},
                     "Дв.клик-Поиск товара", parent) {
    setWindowTitle("Товарный чек");
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);

    auto* commands = new QHBoxLayout;
    layout->addLayout(commands);
    SpeedButton1 = CommandButton(commands, "Поиск товара");
    SpeedButton2 = CommandButton(commands, "Калькулятор");
    SpeedButton3 = CommandButton(commands, "Удалить выбр.товар");
    SpeedButton4 = CommandButton(commands, "Печать чека");
    SpeedButton5 = CommandButton(commands, "Сохранить чек");
    commands->addStretch();

    auto* header = new QFormLayout;
    layout->addLayout(header);
    Edit1 = new QLineEdit(this);
    header->addRow("№ товарного чека:", Edit1);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    DateTimePicker1->setToolTip("Укажите дату выдачи");
    header->addRow("Дата:", DateTimePicker1);
    Edit2 = new QLineEdit(this);
    header->addRow("Продавец:", Edit2);
    Edit3 = new QLineEdit(this);
    header->addRow("Адрес:", Edit3);
    Edit4 = new QLineEdit(this);
    header->addRow("Телефон:", Edit4);
    Edit5 = new QLineEdit(this);
    header->addRow("Отпустил:", Edit5);
    for (size_t i = 0; i < Conditions.size(); ++i) {
        Conditions[i] = new QLineEdit(DefaultConditions[i], this);
        layout->addWidget(Conditions[i]);
    }

    // Stretch factor 1 makes the grid take the spare height when the window grows.
    layout->addWidget(StringGrid1, 1);

    layout->addWidget(Label1);
    Edit10 = new QLineEdit(this);
    Edit10->hide();
    // Index 0 is Latvian and index 1 Russian. FormShow resets the index from ReadReceiptLanguage,
    // and SpeedButton4Click compares the box's current text.
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({"Латвийский", "Русский"});
    ComboBox1->setCurrentIndex(1);
    ComboBox1->hide();

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm62::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm62::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm62::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm62::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm62::SpeedButton5Click);
    // A double click anywhere in the grid opens the same goods search as the "Поиск товара"
    // button.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TForm62::SpeedButton1Click);
}

TForm62::~TForm62() = default;

void TForm62::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Because FormShow runs on every showing, a reopened window never keeps the previous receipt's
    // header or lines.
    FormShow();
}

void TForm62::FormShow() {
    ClearGrid();
    DateTimePicker1->setDate(Today());
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit10})
        edit->clear();
    ComboBox1->setCurrentIndex(ReadReceiptLanguage() == ReceiptLanguage::Latvian ? 0 : 1);
    // end(false) puts the cursor after the proposed number without selecting it.
    Edit1->setText(FreshNumber(NextReceiptNumber));
    Edit1->end(false);

    // If the receipt is not found, the grid stays empty and the fresh number and today's date
    // remain. The header is applied only when at least one line came back. On a database error the
    // message is shown and the window stays a new receipt.
    if (CurrentDocumentMode() == DocumentMode::OpenSalesReceipt) {
        try {
            const StoredReceipt receipt = LoadReceipt(Forms::DataModule().IBDatabase1, toOpen_);
            ShowLines(receipt.lines);
            if (!receipt.lines.empty()) {
                const SalesReceiptHeader& h = receipt.header;
                Edit1->setText(h.number);
                DateTimePicker1->setDate(h.date);
                Edit2->setText(h.seller);
                Edit3->setText(h.address);
                Edit4->setText(h.phone);
                Edit5->setText(h.releasedBy);
                for (size_t i = 0; i < Conditions.size(); ++i)
                    Conditions[i]->setText(h.conditions[i]);
            }
        } catch (const DbError& e) {
            ShowError("Ошибка открытия тов.чека", e.message());
        }
    }

    WriteHandedLines();
}

// saved_ is DocumentWindow state. Resetting the mode to New means a window closed after opening a
// stored receipt shows an empty receipt the next time, unless the journal sets the mode again.
bool TForm62::FormCloseQuery() {
    if (!saved_ && !AskYesNo("Внимание!", "Закрыть без сохранения чека?"))
        return false;
    SetDocumentMode(DocumentMode::New);
    return true;
}

void TForm62::SpeedButton1Click() {
    SearchGoods(PickerMode::SalesReceipt);
}

void TForm62::SpeedButton2Click() {
    StartCalculator();
}

void TForm62::SpeedButton3Click() {
    RemoveSelectedLine();
}

void TForm62::SpeedButton4Click() {
    // The total text from the print data is kept in the hidden Edit10. Any language text other
    // than "Латвийский" prints with the Russian TForm63 layout.
    const ReceiptPrint print = MakeReceiptPrint(Header(), Lines());
    Edit10->setText(print.total);
    const ShopDetails shop = ReadShopDetails();
    if (ComboBox1->currentText() == "Латвийский") {
        LatvianReceiptLayout layout(print, shop);
        ShowReportPreview(layout, this);
    } else {
        TForm63 layout(print, shop);
        ShowReportPreview(layout, this);
    }
}

// The checks run in this order: seller, lines, number, then confirmation. An empty number or a
// single space gets a fresh one before the question, so the user confirms with the number already
// shown.
void TForm62::SpeedButton5Click() {
    if (Edit2->text().isEmpty()) {
        ShowError("Ошибка", "Укажите продавца!");
        Edit2->setFocus();
        return;
    }
    if (!CheckHasLines())
        return;
    if (Edit1->text().isEmpty() || Edit1->text() == " ")
        Edit1->setText(FreshNumber(NextReceiptNumber));
    if (!AskYesNo("Сохранение", "Сохранить товарный чек?"))
        return;
    std::vector<QString> ids;
    // If saving fails nothing is stored, and the window keeps its earlier IDs, because
    // KeepSavedIds is reached only after success.
    try {
        ids = SaveReceipt(Forms::DataModule().IBDatabase1, Header(), Lines());
    } catch (const DocumentSaveError& e) {
        ShowError(e.caption(), e.message());
        return;
    }
    KeepSavedIds(ids);
    ShowInfo("Информация", "Товарный чек сохранен");
}

// The texts are taken untrimmed, and the number is taken exactly as typed.
SalesReceiptHeader TForm62::Header() const {
    SalesReceiptHeader h;
    h.number = Edit1->text();
    h.date = DateTimePicker1->date();
    h.seller = Edit2->text();
    h.address = Edit3->text();
    h.phone = Edit4->text();
    h.releasedBy = Edit5->text();
    for (size_t i = 0; i < Conditions.size(); ++i)
        h.conditions[i] = Conditions[i]->text();
    return h;
}
