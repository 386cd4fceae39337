/*
 * Creates the input widgets that the order forms share and joins a quantity field to its up-down
 * control. OrderFieldLength supplies the character limit that OrderTextField, OrderNumberField and
 * OrderPickList put on their edit lines, and OrderFormRows puts each caption and field on the next
 * row of a grid.
 */
#include "sales/order_fields.h"

#include "core/base/number_text.h"
#include "core/ui/numeric_input.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

int OrderFieldLength(OrderColumn column) {
    switch (column) {
    case OrderCode:
    case OrderSupplier:
    case OrderBrand:
        return 200;
    case OrderName:
    case OrderShelf:
    case OrderCustomer:
        return 300;
    case OrderAnalogues:
        return 500;
    case OrderCurrency:
        return 10;
    case OrderPhone:
        return 100;
    // Every column not listed above, the number and date columns among them, gets 19.
    default:
        return 19;
    }
}

QLineEdit* OrderTextField(OrderColumn column, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(OrderFieldLength(column));
    return edit;
}

QLineEdit* OrderNumberField(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // Any number column falls to the default length, so the quantity's limit serves for every
    // number field.
    edit->setMaxLength(OrderFieldLength(OrderQuantity));
    InstallNumericInput(edit);
    return edit;
}

QComboBox* OrderPickList(OrderColumn column, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // A typed text stays in the edit line and is not added to the list's items.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(OrderFieldLength(column));
    return box;
}

QDateEdit* OrderDateField(const QString& hint, QWidget* parent) {
    auto* field = new QDateEdit(parent);
    field->setDisplayFormat("dd.MM.yyyy");
    field->setCalendarPopup(true);
    field->setToolTip(hint);
    return field;
}

void LinkUpDown(QLineEdit* field, QSpinBox* upDown, const std::function<void()>& changed) {
    QObject::connect(upDown, &QSpinBox::valueChanged, field, [field, changed](int value) {
        field->setText(QString::number(value));
        if (changed)
            changed();
    });
    // textEdited comes only from the clerk's typing, not from the setText above, so the two
    // handlers do not call each other.
    QObject::connect(field, &QLineEdit::textEdited, upDown, [upDown, changed](const QString& text) {
        qint64 count = 0;
        try {
            count = ParseNumberText(text).integerPart();
        } catch (const AppError&) {
            count = upDown->maximum();
        }
        // Without the blocker setValue would emit valueChanged and rewrite the text being typed: a
        // typed "0" would turn into "1".
        const QSignalBlocker block(upDown);
        // The clamp applies to the control only: with 1 to 9999, "12000" puts it at 9999 while the
        // field keeps "12000".
        upDown->setValue(int(std::clamp<qint64>(count, upDown->minimum(), upDown->maximum())));
        if (changed)
            changed();
    });
}

void OrderFormRows::add(const QString& caption, QWidget* field, QWidget* extra, QLabel* unit) {
    grid_->addWidget(new QLabel(caption, field->parentWidget()), row_, 0);
    grid_->addWidget(field, row_, 1);
    if (extra)
        grid_->addWidget(extra, row_, 2);
    if (unit)
        grid_->addWidget(unit, row_, 3);
    ++row_;
}
