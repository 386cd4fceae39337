/*
 * Moves a quantity of the main window's current goods row into another warehouse. The read-only
 * fields show that row, and the clerk picks a target and a quantity. FormShow refills everything
 * on each programmatic showing. The quantity, typed or set with the up-down control, is held to
 * the stock shown in "Наличие:". SpeedButton2Click checks the quantity and the target, then runs
 * PostTransfer inside WaitStockOperation. On a refusal that carries the locked row's stock, that
 * stock goes into the fields. After success the main window's goods are reopened and the dialog
 * closes accepted.
 */
#include "stock/transfer_window.h"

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
#include "stock/goods_transfer.h"
#include "stock/stock_move_error.h"
#include "stock/warehouse_store.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>

namespace {

// A single space and negative values also count as blank.
bool BlankQuantity(const QString& text) {
    // "0,0" and "," read as nothing to move, as "0" does.
    return text.isEmpty() || text == " " || ParseNumberText(text).sign() <= 0;
}

} // namespace

TForm43::TForm43(QWidget* parent) : QDialog(parent) {
    setObjectName("Form43");
    setWindowTitle("Перемещение товара");
    Edit1 = ReadOnlyEdit(this);
    Edit2 = ReadOnlyEdit(this);
    Edit3 = ReadOnlyEdit(this);
    Edit4 = ReadOnlyEdit(this);
    Edit5 = new QLineEdit(this);
    Edit5->setMaxLength(300);
    ComboBox1 = new QComboBox(this);
    Edit6 = new QLineEdit(this);
    InstallNumericInput(Edit6);
    UpDown1 = new QSpinBox(this);
    UpDown1->setRange(1, 9999);
    UpDown1->setFixedWidth(18);
    UpDown1->setFocusPolicy(Qt::NoFocus);
    UpDown1->setToolTip("Добавить/уменьшить");
    SpeedButton1 = TextButton("Калькулятор", "Калькулятор", this);
    SpeedButton2 = TextButton("Переместить", "Переместить товар", this);

    auto* quantity = new QHBoxLayout;
    quantity->addWidget(Edit6, 1);
    quantity->addWidget(UpDown1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton1);
    buttons->addStretch(1);
    auto* form = new QFormLayout(this);
    form->addRow("Код товара:", Edit1);
    form->addRow("Наименование:", Edit2);
    form->addRow("Из склада:", Edit3);
    form->addRow("Наличие:", Edit4);
    form->addRow("Примечание:", Edit5);
    form->addRow("На  склад:", ComboBox1);
    form->addRow("Переместить:", quantity);
    form->addRow(buttons);

    connect(UpDown1, &QSpinBox::valueChanged, this, &TForm43::UpDown1Click);
    connect(Edit6, &QLineEdit::returnPressed, this, &TForm43::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm43::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm43::SpeedButton2Click);
}

void TForm43::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a showing the program asks for refills the form; a spontaneous show, such as restoring
    // the window, keeps what the clerk typed.
    if (!event->spontaneous())
        FormShow();
}

void TForm43::FormShow() {
    // Cleared so a reused window can move again after an earlier transfer.
    moving_ = false;
    ComboBox1->clear();
    try {
        // On a database failure the list stays empty, and the form still opens.
        ComboBox1->addItems(WarehouseNamesInTableOrder(Forms::DataModule().IBDatabase1));
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
    }
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    const TForm1* main = Forms::As<TForm1>(1);
    const std::optional<Row> row = main ? main->CurrentGoodsRow() : std::nullopt;
    auto text = [&row](const char* field) {
        return row && row->has(field) ? (*row)[field].toText() : QString();
    };
    // With no current row the identifier is 0 and every field is empty.
    goodsId_ = row && row->has("ID") ? (*row)["ID"].toInt() : 0;
    Edit1->setText(text("ZCODE"));
    Edit2->setText(text("ZNAME"));
    Edit3->setText(text("ZSKLAD"));
    Edit4->setText(row && row->has("ZCOUNT") ? AmountToText((*row)["ZCOUNT"].toDecimal())
                                             : QString());
    Edit5->setText(text("ZPRIMECHANIE"));
    {
        // Blocked so that setting the value does not run UpDown1Click, which would rewrite Edit6
        // and check it against the stock.
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(1);
    }
    Edit6->setText("1");
    Edit6->setFocus();
}

bool TForm43::CheckAgainstStock() {
    // Compares the parsed texts. For example, 5 against a stock of 3 puts 3 into the field, shows
    // the message and returns false.
    if (ParseNumberText(Edit6->text()) <= ParseNumberText(Edit4->text()))
        return true;
    Edit6->setText(Edit4->text());
    Edit6->setCursorPosition(int(Edit6->text().size()));
    ShowError("Ошибка", "Превышено количество! Автокорректировка");
    return false;
}

void TForm43::UpDown1Click() {
    Edit6->setText(QString::number(UpDown1->value()));
    CheckAgainstStock();
}

void TForm43::SpeedButton1Click() {
    StartCalculator();
}

void TForm43::SpeedButton2Click() {
    // A second click or Enter, during or after a transfer, does nothing.
    if (moving_)
        return;
    // The stock check runs before the blank test, so an over-stock quantity is corrected and the
    // click ends there.
    if (!CheckAgainstStock())
        return;
    if (BlankQuantity(Edit6->text())) {
        ShowError("Ошибка", "Укажите количество!");
        Edit6->setFocus();
        return;
    }
    // Trimmed and upper-cased, so "Склад " and "склад" count as the same warehouse and are
    // refused.
    if (ComboBox1->currentText().trimmed().toUpper() == Edit3->text().trimmed().toUpper()) {
        ShowError("Ошибка", "Укажите конечный склад!");
        return;
    }
    moving_ = true;
    TransferRequest transfer;
    transfer.goodsId = goodsId_;
    transfer.target = ComboBox1->currentText();
    transfer.quantity = ParseNumberText(Edit6->text());
    transfer.note = Edit5->text();
    transfer.date = Today();
    TForm1* main = Forms::As<TForm1>(1);
    try {
        // On a false result the click ends with moving_ cleared and the window still open, so the
        // clerk can try again.
        if (!WaitStockOperation(this, "Перемещение", "Идет перемещение товара...",
                                [&](Database& db) { PostTransfer(db, transfer); })) {
            moving_ = false;
            return;
        }
    } catch (const StockMoveError& e) {
        moving_ = false;
        // Another workstation changed the stock since the window opened: show what there is.
        if (e.available()) {
            Edit4->setText(AmountToText(*e.available()));
            // The quantity is lowered only when it now exceeds what the row holds; a smaller
            // quantity is kept.
            if (ParseNumberText(Edit6->text()) > *e.available())
                Edit6->setText(Edit4->text());
        }
        ShowError(e.caption(), e.message());
        return;
    } catch (const AppError& e) {
        moving_ = false;
        ShowError("Ошибка обновления данных при перемещении", e.message());
        return;
    }
    // The main window's goods list is reopened under a busy cursor so it shows the new stock.
    if (main) {
        BusyCursor busy;
        main->ReopenGoods();
    }
    hide();
    ShowInfo("Информация", "Перемещение выполнено");
    done(QDialog::Accepted);
}
