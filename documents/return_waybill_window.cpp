/*
 * A window for the return waybill, built on DocumentWindow with six goods columns. Each show
 * resets it to a new document with the next free number and today's date. When the document mode
 * is OpenReturnWaybill, it then loads the waybill named by toOpen_. Saving checks the recipient,
 * sender, lines and number, writes every line through SaveReturnWaybill and keeps the returned
 * IDs. Closing asks before dropping unsaved work and resets the document mode to New.
 */
#include "return_waybill_window.h"

#include "amount_in_words.h"
#include "core/base/clock.h"
#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/shop/document_mode.h"
#include "core/shop/goods_picker.h"
#include "core/ui/enter_moves_on.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/platform.h"
#include "report/report_preview.h"
#include "waybill_layout.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TForm58::TForm58(QWidget* parent)
    : DocumentWindow({"Наименование", "Артикул", "Ед.изм.", "Колич.", "Цена", "Сумма"},
                     "Дв.клик-Справочник", parent) {
    setWindowTitle("Товарная накладная");
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);

    auto* commands = new QHBoxLayout;
    layout->addLayout(commands);
    SpeedButton1 = CommandButton(commands, "Печать накладной");
    SpeedButton2 = CommandButton(commands, "Калькулятор");
    SpeedButton3 = CommandButton(commands, "Удалить выбр.товар");
    SpeedButton4 = CommandButton(commands, "Сохранить накладную");
    SpeedButton5 = CommandButton(commands, "Поиск товара");
    commands->addStretch();

    auto* header = new QFormLayout;
    layout->addLayout(header);
    Edit1 = new QLineEdit(this);
    header->addRow("№ накладной:", Edit1);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    header->addRow("Дата:", DateTimePicker1);
    Edit2 = new QLineEdit(this);
    header->addRow("Отправитель:", Edit2);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    header->addRow("Получатель:", ComboBox1);
    Edit3 = new QLineEdit(this);
    header->addRow("Условия продажи:", Edit3);

    layout->addWidget(StringGrid1, 1);
    layout->addWidget(Label1);

    // Enter moves through the header fields in this order, and from the last one into the grid.
    EnterMovesOn({Edit1, DateTimePicker1, Edit2, ComboBox1, Edit3},
                 [this] { StringGrid1->setFocus(Qt::TabFocusReason); });

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm58::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm58::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm58::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm58::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm58::SpeedButton5Click);
    // A double-click on the grid opens the goods search, the same as "Поиск товара".
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TForm58::SpeedButton5Click);
}

TForm58::~TForm58() = default;

void TForm58::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TForm58::FormShow() {
    FillClients(ComboBox1);
    // The grid and fields are cleared before any load, so a waybill that fails to load leaves a
    // blank new document.
    ClearGrid();
    DateTimePicker1->setDate(Today());
    for (QLineEdit* edit : {Edit1, Edit2, Edit3})
        edit->clear();
    Edit1->setText(FreshNumber(NextReturnWaybillNumber));
    // Puts the cursor at the end of the number without selecting it.
    Edit1->end(false);

    if (CurrentDocumentMode() == DocumentMode::OpenReturnWaybill) {
        try {
            const StoredReturnWaybill waybill =
                LoadReturnWaybill(Forms::DataModule().IBDatabase1, toOpen_);
            ShowLines(waybill.lines);
            // The loaded header replaces the fresh values only when rows were found; otherwise the
            // new number and today's date remain.
            if (!waybill.lines.empty()) {
                const ReturnWaybillHeader& h = waybill.header;
                Edit1->setText(h.number);
                DateTimePicker1->setDate(h.date);
                ComboBox1->setEditText(h.recipient);
                Edit2->setText(h.sender);
                Edit3->setText(h.terms);
            }
        } catch (const DbError& e) {
            ShowError("Ошибка открытия возвр.накладной", e.message());
        }
    }
    WriteHandedLines();
}

bool TForm58::FormCloseQuery() {
    // Without a save, closing needs a yes; a no keeps the window open.
    if (!saved_ && !AskYesNo("Внимание!", "Закрыть без сохранения накладной?"))
        return false;
    // Resetting to New means the next show starts a fresh waybill instead of reopening this one.
    SetDocumentMode(DocumentMode::New);
    return true;
}

void TForm58::SpeedButton1Click() {
    try {
        // The printout is built from what the window shows now, saved or not.
        TForm59 layout(MakeReturnWaybillPrint(Header(), Lines()));
        ShowReportPreview(layout, this);
    } catch (const AppError& e) {
        // An amount too large to be written in words stops the printout.
        ShowError("Ошибка", e.message());
    }
}

void TForm58::SpeedButton2Click() {
    StartCalculator();
}

void TForm58::SpeedButton3Click() {
    RemoveSelectedLine();
}

void TForm58::SpeedButton4Click() {
    if (ComboBox1->currentText().isEmpty()) {
        ShowError("Ошибка", "Укажите получателя!");
        ComboBox1->setFocus();
        return;
    }
    if (Edit2->text().isEmpty()) {
        ShowError("Ошибка", "Укажите отправителя!");
        Edit2->setFocus();
        return;
    }
    if (!CheckHasLines())
        return;
    // A number made of a single space also counts as empty and gets a fresh number.
    if (Edit1->text().isEmpty() || Edit1->text() == " ")
        Edit1->setText(FreshNumber(NextReturnWaybillNumber));
    // The number is filled in before the question, so it stays in the field even if the clerk
    // declines.
    if (!AskYesNo("Сохранение", "Сохранить возвратную накладную?"))
        return;
    std::vector<QString> ids;
    try {
        ids = SaveReturnWaybill(Forms::DataModule().IBDatabase1, Header(), Lines());
    } catch (const DocumentSaveError& e) {
        ShowError(e.caption(), e.message());
        return;
    }
    // The returned IDs are kept so the lines are linked to their stored rows.
    KeepSavedIds(ids);
    ShowInfo("Информация", "Возвратная накладная сохранена");
}

void TForm58::SpeedButton5Click() {
    SearchGoods(PickerMode::ReturnWaybill);
}

ReturnWaybillHeader TForm58::Header() const {
    // The recipient is taken from the combo box's text, so a name typed but not in the list is
    // saved as typed.
    return {Edit1->text(), DateTimePicker1->date(), Edit2->text(), ComboBox1->currentText(),
            Edit3->text()};
}
