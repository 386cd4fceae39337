#pragma once

#include "sales/order_store.h"

#include <QString>
#include <functional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

// The fields the order card and the quick order window share. Each text field takes no more than
// its column of ZAKAZ holds, so a text pasted ten thousand characters long is cut where the
// clerk sees it instead of being refused on saving.

// The characters column `column` holds (a text column; 19 for a number: 16 digits, "," and 2).
int OrderFieldLength(OrderColumn column);
// A text field for `column`.
QLineEdit* OrderTextField(OrderColumn column, QWidget* parent);
// A number field: digits and one "," (a "." becomes ","), as every numeric input takes them.
QLineEdit* OrderNumberField(QWidget* parent);
// A pick list for `column` that takes free text too.
QComboBox* OrderPickList(OrderColumn column, QWidget* parent);
// A date field dd.MM.yyyy with its calendar.
QDateEdit* OrderDateField(const QString& hint, QWidget* parent);

// Ties a quantity field to its up-down control: a step writes the count into the field, a count
// typed into the field is where the next step starts from; `changed` runs after either.
void LinkUpDown(QLineEdit* field, QSpinBox* upDown, const std::function<void()>& changed = {});

// Rows of a form: a caption, the field, and after it an optional control and a unit label.
class OrderFormRows {
public:
    explicit OrderFormRows(QGridLayout* grid) : grid_(grid) {}
    void add(const QString& caption, QWidget* field, QWidget* extra = nullptr,
             QLabel* unit = nullptr);

private:
    QGridLayout* grid_;
    int row_ = 0;
};
