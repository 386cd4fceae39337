#pragma once

#include "core/db/row.h"
#include "core/windows/form_mode.h"
#include "sales/order_merge.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

// "Заказ товара": puts the item the clerk is looking at on a customer's order. Mode 1 reads the
// main window's current goods row, mode 2 the sales journal's current sale, mode 3 the basket's
// current line. Saving merges into the customer's order of the item (sales/order_merge.h), as the
// sale window's order button does.
class TForm25 : public QDialog, public FormMode {
    Q_OBJECT
public:
    explicit TForm25(QWidget* parent = nullptr);
    void SetFormMode(int mode) override { tag_ = mode; }

    QLineEdit* Edit1; // "Наименование:"
    QLineEdit* Edit2; // "Артикул:"
    QLineEdit* Edit3; // "Производитель:"
    QLineEdit* Edit4; // "Полка:"
    QLineEdit* Edit5; // "Доп.инфо:"
    QLineEdit* Edit6; // "Наличие:"
    QLineEdit* Edit7; // "Зак.цена:"
    QLineEdit* Edit8; // "Прод.цена:"
    QLineEdit* Edit9; // "Прод.сумма:"
    QLabel* Label1;   // the currency after each price
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit10;          // "Поставщик:"
    QLineEdit* Edit11;          // "Количество:"
    QSpinBox* UpDown1;          // its up-down control, 1 to 9999
    QComboBox* ComboBox1;       // "Заказчик:"
    QLineEdit* Edit12;          // "Телефон:"
    QLineEdit* Edit13;          // "Предоплата:"
    QDateEdit* DateTimePicker1; // "Заказ:"
    QDateEdit* DateTimePicker2; // "Перезаказ:"
    QToolButton* SpeedButton1;  // "Сохранить"

    // What saving would write for a new order, from the fields as they stand.
    OrderAddition Addition() const;

    void FormShow();
    void RecomputeSum(); // sale price x quantity, after each change of either
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ClearFields();
    void LoadGoods(const Row& goods); // mode 1
    void LoadSale(const Row& sale);   // mode 2
    void LoadBasketLine();            // mode 3
    // Shelf, analogues and supplier of the item, and its stock in `warehouse`.
    void LoadItemDetails(const QString& warehouse);
    void SetCurrency(const QString& currency);
    // AmountToText(sale price x quantity); throws DecimalOverflow past any sum.
    QString SumText() const;

    int tag_ = 1;
};
