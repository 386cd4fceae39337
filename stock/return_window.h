#pragma once

#include "core/db/decimal.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class QToolButton;

// "Возврат на склад": gives the goods of the sales journal's current sale back to its warehouse.
// The work is stock/goods_return.h; the window reads its fields and shows what came back.
class TForm13 : public QDialog {
    Q_OBJECT
public:
    explicit TForm13(QWidget* parent = nullptr);

    QLineEdit* Edit1;           // "Клиент:"
    QLineEdit* Edit2;           // "Наименование:"
    QLineEdit* Edit3;           // "Производитель:"
    QLineEdit* Edit4;           // "Код запчасти:"
    QLineEdit* Edit5;           // "Склад:"
    QLineEdit* Edit6;           // "Количество:"
    QSpinBox* UpDown1;          // its up-down control, 1 to 9999
    QLineEdit* Edit7;           // "Прод.цена:"
    QLineEdit* Edit8;           // "Сумма:"
    QComboBox* ComboBox1;       // "Причина возврата:"
    QDateEdit* DateTimePicker1; // "Дата:"
    QToolButton* BitBtn1;       // "Возврат"
    QToolButton* SpeedButton1;  // "Калькулятор"

    qint64 SaleId() const { return saleId_; }
    // The most that may come back: the sale's quantity as read on show (or on the locked row).
    const Decimal& Maximum() const { return maximum_; }

    void FormShow();
    void UpDown1Click();
    void SpeedButton1Click(); // calculator
    void BitBtn1Click();      // return

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A quantity above the maximum becomes the maximum, with the warning; false then.
    bool CheckAgainstMaximum();

    qint64 saleId_ = 0;
    Decimal maximum_;
    bool returning_ = false;
};
