/*
 * Returns goods from the sales journal's current sale to stock. FormShow fills the read-only
 * fields and sets maximum_ from the data module's current sale row. CheckAgainstMaximum keeps the
 * quantity field, also set by its up-down control, within that limit. BitBtn1Click checks the
 * fields, builds a ReturnRequest and runs PostReturn through WaitStockOperation. It then reopens
 * the sales query and the main window's goods. The returning_ flag is cleared on show and after
 * every failed attempt, so a second click cannot post the same return twice.
 */
#include "stock/return_window.h"

#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/numeric_input.h"
#include "core/ui/platform.h"
#include "core/ui/small_widgets.h"
#include "core/windows/main_window.h"
#include "core/windows/stock_operation_wait.h"
#include "stock/goods_return.h"
#include "stock/stock_move_error.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>

namespace {

// A field holding a single blank counts as empty too, so " " in a required field is refused just
// like "".
bool Blank(const QString& text) {
    return text.isEmpty() || text == " ";
}

const QString TooMany = QStringLiteral("Превышено допустимое количество! Автокорректировка");

} // namespace

TForm13::TForm13(QWidget* parent) : QDialog(parent) {
    setObjectName("Form13");
    setWindowTitle("Возврат на склад");
    Edit1 = ReadOnlyEdit(this);
    Edit2 = ReadOnlyEdit(this);
    Edit3 = ReadOnlyEdit(this);
    Edit4 = ReadOnlyEdit(this);
    Edit5 = ReadOnlyEdit(this);
    Edit6 = new QLineEdit(this);
    Edit7 = new QLineEdit(this);
    Edit8 = new QLineEdit(this);
    for (QLineEdit* edit : {Edit6, Edit7, Edit8})
        InstallNumericInput(edit);
    UpDown1 = new QSpinBox(this);
    UpDown1->setRange(1, 9999);
    UpDown1->setFixedWidth(18);
    UpDown1->setFocusPolicy(Qt::NoFocus);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({"Не нужен", "Не оплачен", "Замена", "Брак"});
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    DateTimePicker1->setCalendarPopup(true);
    BitBtn1 = TextButton("Возврат", "Возврат запчасти на склад", this);
    SpeedButton1 = TextButton("Калькулятор", "Калькулятор", this);

    auto* quantity = new QHBoxLayout;
    quantity->addWidget(Edit6, 1);
    quantity->addWidget(UpDown1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(SpeedButton1);
    buttons->addStretch(1);
    auto* form = new QFormLayout(this);
    form->addRow("Клиент:", Edit1);
    form->addRow("Наименование:", Edit2);
    form->addRow("Производитель:", Edit3);
    form->addRow("Код запчасти:", Edit4);
    form->addRow("Склад:", Edit5);
    form->addRow("Количество:", quantity);
    form->addRow("Прод.цена:", Edit7);
    form->addRow("Сумма:", Edit8);
    form->addRow("Причина возврата:", ComboBox1);
    form->addRow("Дата:", DateTimePicker1);
    form->addRow(buttons);

    connect(UpDown1, &QSpinBox::valueChanged, this, &TForm13::UpDown1Click);
    connect(BitBtn1, &QToolButton::clicked, this, &TForm13::BitBtn1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm13::SpeedButton1Click);
}

void TForm13::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows the program starts itself refill the fields, so a spontaneous show from the
    // window system keeps what the clerk typed.
    if (!event->spontaneous())
        FormShow();
}

void TForm13::FormShow() {
    returning_ = false;
    ComboBox1->setCurrentIndex(0);
    DateTimePicker1->setDate(Today());
    // If there is no current sale, or the row lacks a field, texts come out empty, numbers zero
    // and saleId_ 0. A maximum of 0 then limits any quantity to zero, and the return is refused.
    // Otherwise the quantity starts at the whole sold amount.
    const std::optional<Row> sale = Forms::DataModule().CurrentSaleRow();
    auto text = [&sale](const char* field) {
        return sale && sale->has(field) ? (*sale)[field].toText() : QString();
    };
    auto number = [&sale](const char* field) {
        return sale && sale->has(field) ? (*sale)[field].toDecimal() : Decimal();
    };
    saleId_ = sale && sale->has("ID") ? (*sale)["ID"].toInt() : 0;
    maximum_ = number("ZCOUNT");
    Edit1->setText(text("CLIENT"));
    Edit2->setText(text("ZNAMES"));
    Edit3->setText(text("ZBRAND"));
    Edit4->setText(text("ZCODE"));
    Edit5->setText(text("SKLAD"));
    Edit6->setText(AmountToText(maximum_));
    Edit7->setText(AmountToText(number("ZPRODCENA")));
    Edit8->setText(AmountToText(number("ZSUMA")));
    {
        // The blocker stops this reset to 1 from firing UpDown1Click, which would replace the
        // quantity just set with 1.
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(1);
    }
    Edit6->setFocus();
}

bool TForm13::CheckAgainstMaximum() {
    if (ParseNumberText(Edit6->text()) <= maximum_)
        return true;
    Edit6->setText(AmountToText(maximum_));
    ShowWarning("Внимание!", TooMany);
    return false;
}

void TForm13::UpDown1Click() {
    // The control's value replaces whatever was typed and is then held to the maximum: with a
    // maximum of 3, stepping to 4 puts the maximum back and warns.
    Edit6->setText(QString::number(UpDown1->value()));
    CheckAgainstMaximum();
}

void TForm13::SpeedButton1Click() {
    StartCalculator();
}

void TForm13::BitBtn1Click() {
    // Stays set from posting until the window is shown again, so clicks during or after a return
    // post nothing.
    if (returning_)
        return;
    const struct {
        QLineEdit* edit;
        const char* text;
    } required[] = {{Edit7, "Укажите продажную цену!"},
                    {Edit8, "Укажите продажную сумму!"},
                    {Edit6, "Укажите количество!"}};
    // Checked in the order price, sum, quantity; the first blank one is reported and focused, and
    // nothing is posted.
    for (const auto& field : required) {
        if (Blank(field.edit->text())) {
            ShowError("Ошибка", field.text);
            field.edit->setFocus();
            return;
        }
    }
    // An excess quantity is cut to the maximum, with the warning, and the return goes on with that
    // amount. A zero or negative quantity is refused next.
    CheckAgainstMaximum();
    if (ParseNumberText(Edit6->text()).sign() <= 0) {
        ShowError("Ошибка", "Укажите количество!");
        Edit6->setFocus();
        return;
    }
    returning_ = true;
    ReturnRequest ret;
    ret.saleId = saleId_;
    ret.quantity = ParseNumberText(Edit6->text());
    ret.price = ParseNumberText(Edit7->text());
    ret.sum = ParseNumberText(Edit8->text());
    ret.reason = ComboBox1->currentText();
    ret.date = DateTimePicker1->date();
    TDataModule11& dm = Forms::DataModule();
    try {
        if (!WaitStockOperation(this, "Возврат", "Идет возврат товара...",
                                [&](Database& db) { PostReturn(db, ret); })) {
            // On a false result nothing is posted here; the flag is cleared so the button works
            // again.
            returning_ = false;
            return;
        }
    } catch (const StockMoveError& e) {
        returning_ = false;
        // Another workstation returned some of the sale meanwhile: the rest is the limit.
        if (e.available()) {
            maximum_ = *e.available();
            if (ParseNumberText(Edit6->text()) > maximum_)
                Edit6->setText(AmountToText(maximum_));
        }
        ShowError(e.caption(), e.message());
        return;
    } catch (const AppError& e) {
        returning_ = false;
        ShowError("Ошибка обновления данных при возврате", e.message());
        return;
    }
    {
        BusyCursor busy;
        try {
            dm.IBQuery6->open();
        } catch (const DbError& e) {
            // A read failure is only reported: the return is already stored, so the window still
            // closes and reports success.
            ShowError("Ошибка чтения данных", e.message());
        }
        dm.IBQuery6Current = dm.IBQuery6->rowCount() > 0 ? 0 : -1;
        if (TForm1* main = Forms::As<TForm1>(1))
            main->ReopenGoods();
    }
    // Hidden before the message, so the dialog is off screen while it shows, then ended as
    // accepted.
    hide();
    ShowInfo("Информация", "Возврат выполнен");
    done(QDialog::Accepted);
}
