#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

// "Перемещение товара": moves a quantity of the main window's current goods item into another
// warehouse. The work is stock/goods_transfer.h; the window reads its fields and shows what came
// back.
class TForm43 : public QDialog {
    Q_OBJECT
public:
    explicit TForm43(QWidget* parent = nullptr);

    QLineEdit* Edit1;          // "Код товара:"
    QLineEdit* Edit2;          // "Наименование:"
    QLineEdit* Edit3;          // "Из склада:"
    QLineEdit* Edit4;          // "Наличие:"
    QLineEdit* Edit5;          // "Примечание:"
    QComboBox* ComboBox1;      // "На  склад:"
    QLineEdit* Edit6;          // "Переместить:"
    QSpinBox* UpDown1;         // its up-down control, 1 to 9999
    QToolButton* SpeedButton1; // "Калькулятор"
    QToolButton* SpeedButton2; // "Переместить"

    qint64 GoodsId() const { return goodsId_; }

    void FormShow();
    void UpDown1Click();
    void SpeedButton1Click(); // calculator
    void SpeedButton2Click(); // move

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A quantity above the stock becomes the stock, with the message; false then.
    bool CheckAgainstStock();

    qint64 goodsId_ = 0;
    bool moving_ = false; // a transfer is running or done: one click moves once
};
