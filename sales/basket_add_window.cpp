/*
 * Dialog for putting the main window's current goods row into the basket window with a quantity.
 * Each show the program makes reloads that row from form 1 and resets the quantity to 1. The spin
 * box writes its value into the text and checks it. CheckQuantity caps the typed quantity at the
 * row's ZCOUNT. The button or Enter runs the checks, then hands the goods and quantity to form 14
 * and closes the dialog as accepted.
 */
#include "sales/basket_add_window.h"

#include "core/base/number_text.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/small_widgets.h"
#include "core/windows/main_window.h"
#include "sales/basket_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>

TForm16::TForm16(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Добавить в корзину");
    setObjectName("Form16");
    Label2 = new QLabel(this);
    Edit1 = new QLineEdit("1", this);
    // Digits only, so neither a sign nor a fraction can be typed; empty text also passes the
    // validator.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Edit1));
    UpDown1 = UpDownControl(1, 999, "Увеличить/уменьшить", this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText("Добавить");
    SpeedButton1->setToolTip("Добавить в корзину");

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Товар:", this), 0, 0);
    layout->addWidget(Label2, 0, 1, 1, 2);
    layout->addWidget(new QLabel("Количество:", this), 1, 0);
    layout->addWidget(Edit1, 1, 1);
    layout->addWidget(UpDown1, 1, 2);
    layout->addWidget(SpeedButton1, 2, 1);

    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int value) {
        Edit1->setText(QString::number(value));
        CheckQuantity();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm16::SpeedButton1Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm16::SpeedButton1Click);
}

void TForm16::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore, so the goods are reloaded
    // only when the program shows the dialog.
    if (!event->spontaneous())
        FormShow();
}

void TForm16::FormShow() {
    if (TForm1* main = Forms::As<TForm1>(1))
        if (const std::optional<Row> row = main->CurrentGoodsRow())
            LoadGoods(*row);
}

void TForm16::LoadGoods(const Row& goods) {
    goods_ = goods;
    Label2->setText(goods["ZNAME"].toText() + " " + goods["ZCODE"].toText());
    // Without the blocker, setValue(1) would fire valueChanged and run CheckQuantity against the
    // old text.
    const QSignalBlocker block(UpDown1);
    UpDown1->setValue(1);
    Edit1->setText("1");
    Edit1->setFocus();
    Edit1->selectAll();
}

bool TForm16::CheckQuantity() {
    // A row without ZCOUNT counts as zero stock, so any positive quantity is cut to 0. With ZCOUNT
    // 5 and 7 typed, the text becomes 5, the warning shows and the result is false.
    const Decimal stock = goods_.has("ZCOUNT") ? goods_["ZCOUNT"].toDecimal() : Decimal();
    if (ParseNumberText(Edit1->text()) <= stock)
        return true;
    Edit1->setText(AmountToText(stock));
    ShowWarning("Внимание!", "Превышено допустимое количество! Aвтокорректировка");
    return false;
}

void TForm16::SpeedButton1Click() {
    // Nothing was loaded, for example when the main window had no current row.
    if (!goods_.has("ZCODE"))
        return;
    if (!CheckQuantity())
        return;
    const Decimal quantity = ParseNumberText(Edit1->text());
    // A zero left by the stock correction is refused here.
    if (quantity.sign() <= 0) {
        ShowWarning("Внимание!", "Укажите количество товара!");
        return;
    }
    // When form 14 is not open, nothing is added, yet the dialog still closes as accepted.
    if (auto* basket = Forms::As<TForm14>(14))
        basket->AddGoods(goods_, quantity);
    done(QDialog::Accepted);
}
