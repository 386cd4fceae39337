#pragma once

#include "core/windows/form_mode.h"
#include "sales/order_store.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

// The order card: mode 0 "Новый заказ" (typed, or filled from the goods row found by its code),
// mode 1 "Изменение заказа" of the orders list's current order. It saves what its fields hold,
// without checks: the clerk may keep any order, even one without a code.
class TForm26 : public QDialog, public FormMode {
    Q_OBJECT
public:
    explicit TForm26(QWidget* parent = nullptr);
    void SetFormMode(int mode) override { tag_ = mode; }

    QLineEdit* Edit1;          // "Артикул:"
    QToolButton* SpeedButton1; // "Поиск по коду товара"
    QComboBox* ComboBox1;      // "Наименование:"
    QComboBox* ComboBox2;      // "Производитель:"
    QComboBox* ComboBox3;      // "Полка:"
    QLineEdit* Edit2;          // "Доп.инфо:"
    QLineEdit* Edit3;          // "Наличие:"
    QLineEdit* Edit4;          // "Количество:"
    QSpinBox* UpDown1;         // its up-down control, 1 to 9999
    QLineEdit* Edit5;          // "Зак.цена:"
    QLineEdit* Edit6;          // "Прод.цена:"
    QLineEdit* Edit7;          // "Прод.сумма:"
    QLabel* Label1;            // the currency after each price
    QLabel* Label2;
    QLabel* Label3;
    QComboBox* ComboBox4;       // "Валюта:"
    QComboBox* ComboBox5;       // "Заказчик:"
    QLineEdit* Edit8;           // "Телефон:"
    QLineEdit* Edit9;           // "Предоплата:"
    QDateEdit* DateTimePicker1; // "Дата:"
    QDateEdit* DateTimePicker2; // "Повт.заказ:"
    QComboBox* ComboBox6;       // "Поставщик:"
    QToolButton* SpeedButton2;  // "Сохранить"

    // The 17 values as the card holds them.
    OrderValues Values() const;

    void FormShow();
    void SpeedButton1Click(); // search by code, also Enter in the code
    void SpeedButton2Click(); // save

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearFields();
    void LoadOrder(const Row& order);

    int tag_ = 0;
    std::optional<qint64> id_; // the order changed in mode 1
};
