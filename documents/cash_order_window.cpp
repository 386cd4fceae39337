/*
 * Dialog for entering a new cash order or reopening a stored one. FormShow runs on each show the
 * application itself triggers. It resets the dialog to a new unsaved order, proposes a number,
 * fills the client list and, in OpenCashOrder mode, loads the order set by SetCashOrderToOpen.
 * Order() gathers the widgets and id_ into a CashOrder, which both saving and printing use. Saving
 * records the returned ID in id_, so saving again changes the same row. Closing through reject
 * asks first when the order is unsaved, then sets the document mode back to New.
 */
#include "cash_order_window.h"

#include "cash_order_layout.h"
#include "core/base/clock.h"
#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/shop/document_mode.h"
#include "core/ui/enter_moves_on.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/numeric_input.h"
#include "core/ui/platform.h"
#include "core/ui/small_widgets.h"
#include "document_lines.h"
#include "report/report_preview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every query of the dialog goes through the data module's IBDatabase1.
Database& db() {
    return Forms::DataModule().IBDatabase1;
}

} // namespace

TForm60::TForm60(QWidget* parent) : QDialog(parent) {
    setObjectName("Form60");
    setWindowTitle("Кассовый ордер");

    Edit1 = new QLineEdit(this);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setToolTip("Выберите дату заказа");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    // A typed organisation is not added to the list, but currentText still returns it, so it is
    // saved all the same.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    // Digits and one ",", a "." becoming ",": the one rule of the program's numeric inputs.
    InstallNumericInput(Edit4);
    SpeedButton1 = TextButton("Сохранить", "Сохранить накладную", this);
    SpeedButton2 = TextButton("Подсчет", "Калькулятор", this);
    SpeedButton3 = TextButton("Печать", "Печать накладной", this);

    auto* commands = new QHBoxLayout;
    for (QToolButton* button : {SpeedButton1, SpeedButton2, SpeedButton3})
        commands->addWidget(button);
    commands->addStretch(1);
    auto* amount = new QHBoxLayout;
    amount->addWidget(Edit4, 1);
    amount->addWidget(new QLabel("Лей", this));
    auto* form = new QFormLayout;
    form->addRow("№ ордера:", Edit1);
    form->addRow("Дата:", DateTimePicker1);
    form->addRow("Предприятие:", ComboBox1);
    form->addRow("Принято от:", Edit2);
    form->addRow("Основание:", Edit3);
    form->addRow("Сумма:", amount);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addLayout(form);

    // Enter moves through the fields in this order, and Enter on the amount puts focus on the save
    // button.
    EnterMovesOn({Edit1, DateTimePicker1, ComboBox1, Edit2, Edit3, Edit4},
                 [this] { SpeedButton1->setFocus(Qt::TabFocusReason); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm60::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, [] { StartCalculator(); });
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm60::SpeedButton3Click);
}

void TForm60::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore after minimising, skip FormShow, so typed text is not
    // reset.
    if (!event->spontaneous())
        FormShow();
}

void TForm60::FormShow() {
    // Each showing starts as a new unsaved order with ID -1; open mode overwrites the ID only when
    // the order is found.
    saved_ = false;
    id_ = "-1";
    DateTimePicker1->setDate(Today());
    try {
        Edit1->setText(NextCashOrderNumber(db()));
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
        // A failed number lookup leaves the field empty; saving then tries the lookup again.
        Edit1->clear();
    }
    // Edit2, Edit3 and Edit4 are not cleared here, so their text carries over from the previous
    // showing.
    ComboBox1->clear();
    try {
        for (const QString& client : ClientNames(db()))
            ComboBox1->addItem(client);
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
    }
    // No client is preselected, and the edit text is emptied as well.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    if (CurrentDocumentMode() == DocumentMode::OpenCashOrder) {
        try {
            // When no stored order matches, the dialog stays a new order and saving inserts a row.
            if (const std::optional<CashOrder> order = LoadCashOrder(db(), toOpen_)) {
                id_ = order->id;
                Edit1->setText(order->number);
                DateTimePicker1->setDate(order->date);
                ComboBox1->setEditText(order->organisation);
                Edit2->setText(order->receivedFrom);
                Edit3->setText(order->reason);
                Edit4->setText(order->amount);
            }
        } catch (const DbError& e) {
            ShowError("Ошибка открытия ордера", e.message());
        }
    }
    Edit1->setFocus();
}

// id_ is "-1" until a load or a save sets it.
CashOrder TForm60::Order() const {
    return {id_,
            Edit1->text(),
            DateTimePicker1->date(),
            ComboBox1->currentText(),
            Edit2->text(),
            Edit3->text(),
            Edit4->text()};
}

void TForm60::SpeedButton1Click() {
    // The checks run in order (organisation, reason, received from). The first field that is empty
    // after trimming shows its refusal and takes focus; text of spaces alone counts as empty.
    const struct {
        QWidget* field;
        QString text;
        const char* refusal;
    } checks[] = {{ComboBox1, ComboBox1->currentText(), "Укажите предприятие!"},
                  {Edit3, Edit3->text(), "Укажите основание!"},
                  {Edit2, Edit2->text(), "Укажите от кого принято!"}};
    for (const auto& check : checks) {
        if (check.text.trimmed().isEmpty()) {
            ShowError("Ошибка", check.refusal);
            check.field->setFocus();
            return;
        }
    }
    // An empty number is filled in at save time. If that lookup fails, nothing is saved.
    if (Edit1->text().trimmed().isEmpty()) {
        try {
            Edit1->setText(NextCashOrderNumber(db()));
        } catch (const DbError& e) {
            ShowError("Ошибка", e.message());
            return;
        }
    }
    if (!AskYesNo("Сохранение", "Сохранить кассовый ордер?"))
        return;
    try {
        // Keeping the returned ID makes a second save change this order instead of inserting a
        // copy.
        id_ = SaveCashOrder(db(), Order());
    } catch (const DbError& e) {
        // Nothing was stored: the order stays open, unsaved, with what the clerk typed.
        ShowError("Ошибка изменения ордера", e.message());
        return;
    }
    saved_ = true;
    ShowInfo("Информация", "Кассовый ордер сохранен");
}

void TForm60::SpeedButton3Click() {
    try {
        // The order prints exactly as shown on screen, whether it has been saved or not.
        TForm61 layout(Order());
        ShowReportPreview(layout, this);
    } catch (const AppError& e) {
        // An amount too large to be written in words stops the printout.
        ShowError("Ошибка", e.message());
    }
}

// Returning false keeps the dialog open. The document mode goes back to New only when the dialog
// really closes.
bool TForm60::FormCloseQuery() {
    if (!saved_ && !AskYesNo("Внимание!", "Закрыть без сохранения ордера?"))
        return false;
    SetDocumentMode(DocumentMode::New);
    return true;
}

// Escape reaches here, so it asks the same unsaved-order question before closing.
void TForm60::reject() {
    if (FormCloseQuery())
        QDialog::reject();
}
