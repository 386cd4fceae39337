/*
 * The window for entering a waybill: the header is typed into inputs, the lines into the inherited
 * document grid, and saving, printing and reopening go through waybill.cpp. FormShow runs on every
 * show. It clears everything, fills the supplier from config and draws a fresh number. In
 * OpenWaybill mode it then loads the waybill named by toOpen_ over those defaults. Units are
 * edited in a combo box floated over the grid cell, and unitRow_ marks an open edit. Actions that
 * read the grid call ComboBox2Exit first, so a pending unit is written before Header and Lines are
 * read.
 */
#include "waybill_window.h"

#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/shop/document_mode.h"
#include "core/shop/goods_picker.h"
#include "core/ui/enter_moves_on.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/numeric_input.h"
#include "core/ui/platform.h"
#include "report/report_preview.h"
#include "waybill_layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The choices offered in the floating unit list; because the list is editable, a typed unit is
// taken too.
const QStringList Units = {"gab.", "kompl.", "L.", "M."};

// Adds a captioned line input to the form and returns it, so the caller keeps the pointer.
QLineEdit* AddInput(QFormLayout* form, const QString& caption, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    form->addRow(caption, edit);
    return edit;
}

} // namespace

TForm56::TForm56(QWidget* parent)
    : DocumentWindow({"Наименование", "Код товара", "Ед.изм.", "Колич.", "Цена", "Сумма"},
                     "Дв.клик-Справочник", parent) {
    setWindowTitle("Товарная накладная");
    resize(1000, 720);
    auto* layout = new QVBoxLayout(this);

    auto* commands = new QHBoxLayout;
    layout->addLayout(commands);
    SpeedButton1 = CommandButton(commands, "Поиск товара");
    SpeedButton2 = CommandButton(commands, "Сохранить накладную");
    SpeedButton3 = CommandButton(commands, "Калькулятор");
    SpeedButton4 = CommandButton(commands, "Печать накладной");
    SpeedButton5 = CommandButton(commands, "Удалить выбр.товар");
    commands->addStretch();

    auto* top = new QFormLayout;
    layout->addLayout(top);
    Edit1 = AddInput(top, "№ накладной:", this);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    DateTimePicker1->setToolTip("Укажите дату выдачи");
    top->addRow("Дата:", DateTimePicker1);

    auto* sides = new QHBoxLayout;
    layout->addLayout(sides);
    auto* supplierBox = new QGroupBox(" Поставщик ", this);
    auto* supplierForm = new QFormLayout(supplierBox);
    const QStringList captions = {"Юрид.адрес:", "Банк:", "SWIFT:", "Рег.номер:", "Счет:"};
    // Supplier[0] holds the name and the captions fill 1 to 5, so there are six supplier inputs.
    // The recipient has only five, because its name lives in ComboBox1.
    Supplier[0] = AddInput(supplierForm, "Поставщик ", supplierBox);
    for (int i = 0; i < captions.size(); ++i)
        Supplier[size_t(i + 1)] = AddInput(supplierForm, captions[i], supplierBox);
    sides->addWidget(supplierBox);
    auto* recipientBox = new QGroupBox(" Получатель: ", this);
    auto* recipientForm = new QFormLayout(recipientBox);
    ComboBox1 = new QComboBox(recipientBox);
    ComboBox1->setEditable(true);
    // NoInsert keeps typed names out of the client list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    recipientForm->addRow("Получатель: ", ComboBox1);
    for (int i = 0; i < captions.size(); ++i)
        Recipient[size_t(i)] = AddInput(recipientForm, captions[i], recipientBox);
    sides->addWidget(recipientBox);

    auto* terms = new QFormLayout;
    layout->addLayout(terms);
    Edit13 = AddInput(terms, "Срок и вид оплаты:", this);
    Edit14 = AddInput(terms, "Описание сделки:", this);
    Edit15 = AddInput(terms, "Перевозчик товара:", this);
    Edit16 = AddInput(terms, "Водитель и номер машины:", this);
    Edit17 = AddInput(terms, "Сумма прописью:", this);
    auto* vat = new QHBoxLayout;
    CheckBox1 = new QCheckBox("С учетом НДС             %", this);
    CheckBox1->setToolTip("Учитывать НДС 20%");
    Edit18 = new QLineEdit("21", this);
    Edit18->setMaximumWidth(60);
    InstallNumericInput(Edit18);
    vat->addWidget(CheckBox1);
    vat->addWidget(Edit18);
    vat->addStretch();
    terms->addRow(vat);

    layout->addWidget(StringGrid1, 1);
    layout->addWidget(Label1);

    // Parented to the viewport because visualRect gives viewport coordinates, so the geometry set
    // later lands exactly over the cell.
    ComboBox2 = new QComboBox(StringGrid1->viewport());
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->addItems(Units);
    ComboBox2->hide();
    // Both the combo and its line edit are filtered, since keys and focus go to the line edit
    // while typing.
    ComboBox2->installEventFilter(this);
    ComboBox2->lineEdit()->installEventFilter(this);

    QList<QWidget*> walk = {Edit1, DateTimePicker1};
    for (QLineEdit* edit : Supplier)
        walk << edit;
    walk << ComboBox1;
    for (QLineEdit* edit : Recipient)
        walk << edit;
    walk << Edit13 << Edit14 << Edit15 << Edit16 << Edit17 << CheckBox1 << Edit18;
    // Enter moves through the inputs in this order; after Edit18 the focus goes to the grid.
    EnterMovesOn(walk, [this] { StringGrid1->setFocus(Qt::TabFocusReason); });

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm56::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm56::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm56::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm56::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm56::SpeedButton5Click);
    // Double-clicking any cell opens the goods search, just like the button.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TForm56::SpeedButton1Click);
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { StringGrid1SelectCell(row, column); });
}

TForm56::~TForm56() = default;

void TForm56::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TForm56::FormShow() {
    FillClients(ComboBox1);
    ComboBox2->hide();
    // A value of −1 means no unit edit is open, so ComboBox2Exit returns at once.
    unitRow_ = -1;
    ClearGrid();
    DateTimePicker1->setDate(Today());
    for (QLineEdit* edit : {Edit1, Edit13, Edit14, Edit15, Edit16, Edit17})
        edit->clear();
    for (QLineEdit* edit : Recipient)
        edit->clear();
    Edit18->setText("21");
    CheckBox1->setChecked(true);
    // The supplier from config is filled in first; an opened waybill then overwrites it with the
    // stored supplier.
    const Requisites own = ReadSupplierRequisites();
    const std::array<QString, 6> texts = {own.name,  own.legalAddress, own.bank,
                                          own.swift, own.regNumber,    own.account};
    for (size_t i = 0; i < Supplier.size(); ++i)
        Supplier[i]->setText(texts[i]);
    // A fresh number is drawn even when opening; it is replaced only when the stored waybill has
    // lines.
    Edit1->setText(FreshNumber(NextWaybillNumber));
    Edit1->end(false);

    if (CurrentDocumentMode() == DocumentMode::OpenWaybill) {
        try {
            const StoredWaybill waybill = LoadWaybill(Forms::DataModule().IBDatabase1, toOpen_);
            ShowLines(waybill.lines);
            // When nothing matches, the grid is left empty and the defaults stay, ready for a new
            // waybill.
            if (!waybill.lines.empty()) {
                const WaybillHeader& h = waybill.header;
                Edit1->setText(h.number);
                DateTimePicker1->setDate(h.date);
                const Requisites& s = h.supplier;
                const std::array<QString, 6> stored = {s.name,  s.legalAddress, s.bank,
                                                       s.swift, s.regNumber,    s.account};
                for (size_t i = 0; i < Supplier.size(); ++i)
                    Supplier[i]->setText(stored[i]);
                const Requisites& r = h.recipient;
                ComboBox1->setEditText(r.name);
                const std::array<QString, 5> theirs = {r.legalAddress, r.bank, r.swift, r.regNumber,
                                                       r.account};
                for (size_t i = 0; i < Recipient.size(); ++i)
                    Recipient[i]->setText(theirs[i]);
                Edit13->setText(h.terms);
                Edit14->setText(h.description);
                Edit15->setText(h.carrier);
                Edit16->setText(h.driver);
                Edit17->setText(h.amountInWords);
                // Shows the stored ALLSUMA text as it is, without recomputing it.
                SetTotalLabel("Общая сумма: " + waybill.total + " Лей");
            }
        } catch (const DbError& e) {
            // A database error also leaves the window with the defaults set above.
            ShowError("Ошибка открытия накладной", e.message());
        }
    }
    WriteHandedLines();
}

bool TForm56::FormCloseQuery() {
    // Any open unit edit is closed first. The supplier requisites are written before the question,
    // so they are saved even when the close is then cancelled.
    ComboBox2Exit();
    if (!WriteSupplierRequisites(Header().supplier))
        ShowError("Ошибка",
                  QString("Не удалось записать файл %1. Реквизиты поставщика не сохранены.")
                      .arg(ConfigFileName()));
    // Returning false keeps the window open.
    if (!saved_ && !AskYesNo("Внимание!", "Закрыть без сохранения накладной?"))
        return false;
    // The mode goes back to New, so the next show starts an empty waybill instead of reopening
    // this one.
    SetDocumentMode(DocumentMode::New);
    return true;
}

void TForm56::SpeedButton1Click() {
    SearchGoods(PickerMode::Waybill);
}

void TForm56::SpeedButton2Click() {
    ComboBox2Exit();
    // The checks run in order: recipient, supplier name, lines, then number. The first failure
    // focuses its input and stops the save.
    if (ComboBox1->currentText().isEmpty()) {
        ShowError("Ошибка", "Укажите получателя!");
        ComboBox1->setFocus();
        return;
    }
    if (Supplier[0]->text().isEmpty()) {
        ShowError("Ошибка", "Укажите поставщика!");
        Supplier[0]->setFocus();
        return;
    }
    if (!CheckHasLines())
        return;
    // A blank or single-space number gets a fresh one before the question, so the number being
    // saved is visible.
    if (Edit1->text().isEmpty() || Edit1->text() == " ")
        Edit1->setText(FreshNumber(NextWaybillNumber));
    if (!AskYesNo("Сохранение", "Сохранить накладную?"))
        return;
    std::vector<QString> ids;
    try {
        ids = SaveWaybill(Forms::DataModule().IBDatabase1, Header(), Lines());
    } catch (const DocumentSaveError& e) {
        ShowError(e.caption(), e.message());
        return;
    }
    KeepSavedIds(ids);
    ShowInfo("Информация", "Накладная сохранена");
}

void TForm56::SpeedButton3Click() {
    StartCalculator();
}

void TForm56::SpeedButton4Click() {
    ComboBox2Exit();
    const bool withVat = CheckBox1->isChecked();
    // The rate is checked only with VAT on; without VAT its text is passed along but never read.
    if (withVat && !WaybillVatRate(Edit18->text())) {
        ShowError("Ошибка", "Укажите ставку НДС от 0 до 100!");
        Edit18->setFocus();
        return;
    }
    std::optional<WaybillPrint> print;
    // Any AppError raised while building the print shows a message, and no preview opens.
    try {
        print = MakeWaybillPrint(Header(), Lines(), withVat, Edit18->text());
    } catch (const AppError& e) {
        ShowError("Ошибка", e.message());
        return;
    }
    // The layout lives on the stack only for the duration of the preview call.
    TForm57 layout(std::move(*print));
    ShowReportPreview(layout, this);
}

void TForm56::SpeedButton5Click() {
    ComboBox2Exit();
    RemoveSelectedLine();
}

void TForm56::StringGrid1SelectCell(int row, int column) {
    ComboBox2Exit();
    // The list opens only for a real row in the unit column while the window is visible; any other
    // cell change just closes an open edit.
    if (row < 0 || column != UnitColumn || !isVisible())
        return;
    unitRow_ = row;
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    ComboBox2->setGeometry(StringGrid1->visualRect(StringGrid1->model()->index(row, column)));
    // A cell with no item opens the list with empty text.
    ComboBox2->setEditText(item ? item->text() : QString());
    ComboBox2->show();
    ComboBox2->setFocus(Qt::OtherFocusReason);
    ComboBox2->lineEdit()->selectAll();
}

void TForm56::ComboBox2Exit() {
    if (unitRow_ < 0)
        return;
    const int row = unitRow_;
    // Cleared before the focus moves and the list hides, so the FocusOut these cause reaches
    // eventFilter with no edit open and does not write twice.
    unitRow_ = -1;
    // The grid takes the keys back before the list hides: hiding the focused list would hand
    // the focus on as a Tab does, and the grid would step to the next cell.
    if (ComboBox2->hasFocus() || ComboBox2->lineEdit()->hasFocus())
        StringGrid1->setFocus(Qt::OtherFocusReason);
    ComboBox2->hide();
    SetCell(row + 1, UnitColumn, ComboBox2->currentText());
}

bool TForm56::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComboBox2 || watched == ComboBox2->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Escape does not discard the edit: ComboBox2Exit writes the list's current text for
            // Escape as well as for Enter.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The unit is written, and Enter moves on along the line as it does in the grid.
                ComboBox2Exit();
                StringGrid1Enter();
                return true;
            }
            if (key == Qt::Key_Escape) {
                ComboBox2Exit();
                return true;
            }
        }
        // Leaving the list for anything but its own drop-down writes the unit.
        if (event->type() == QEvent::FocusOut && !QApplication::activePopupWidget() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            QApplication::focusWidget() != ComboBox2 &&
            QApplication::focusWidget() != ComboBox2->lineEdit())
            ComboBox2Exit();
        // Other events go on to the combo unchanged.
        return false;
    }
    // Events for any other watched object go to DocumentWindow's filter.
    return DocumentWindow::eventFilter(watched, event);
}

WaybillHeader TForm56::Header() const {
    WaybillHeader h;
    h.number = Edit1->text();
    h.date = DateTimePicker1->date();
    h.supplier = {Supplier[0]->text(), Supplier[1]->text(), Supplier[2]->text(),
                  Supplier[3]->text(), Supplier[4]->text(), Supplier[5]->text()};
    // For an editable combo, the current text is whatever was typed, so the recipient's name need
    // not be in the client list.
    h.recipient = {ComboBox1->currentText(), Recipient[0]->text(), Recipient[1]->text(),
                   Recipient[2]->text(),     Recipient[3]->text(), Recipient[4]->text()};
    h.terms = Edit13->text();
    h.description = Edit14->text();
    h.carrier = Edit15->text();
    h.driver = Edit16->text();
    h.amountInWords = Edit17->text();
    return h;
}
