#pragma once

#include "sales/stock_issue.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class QToolButton;

// "Редактирование товара": one line of the stock issue journal corrected by hand. The journal
// (83) loads the line and shows the card; "Сохранить" overwrites the stored line and closes it
// (accepted).
class TForm84 : public QDialog {
    Q_OBJECT
public:
    explicit TForm84(QWidget* parent = nullptr);

    QDateEdit* DateTimePicker1; // "Дата:"
    QComboBox* ComboBox1;       // "Продавец:", the sellers
    QLineEdit* Edit1;           // "Наименование:"
    QLineEdit* Edit2;           // "Производитель:"
    QLineEdit* Edit3;           // "Код товара:"
    QLineEdit* Edit4;           // "Аналоги:"
    QLineEdit* Edit5;           // "Автомобиль:"
    QLineEdit* Edit6;           // "Количество:"
    QSpinBox* UpDown1;          // 1 to 999, "Увеличить/уменьшить"
    QLineEdit* Edit7;           // "Зак.цена:"
    QLineEdit* Edit8;           // "Прод.цена:"
    QLineEdit* Edit9;           // "Сумма продажи:"
    QLineEdit* Edit10;          // "Ед.оплаты:"
    QLineEdit* Edit11;          // "Штрихкод:"
    QLineEdit* Edit12;          // "Примечание:"
    QComboBox* ComboBox2;       // "Склад:", choice only
    QLineEdit* Edit13;          // the line's ID, hidden
    QToolButton* SpeedButton1;  // "Сохранить"

    // Fills the lists of sellers and warehouses, then every field from `line` (a row of
    // TRASHOD); false, after the message, when the lists could not be read.
    bool LoadLine(const Row& line);
    IssueLineCard Card() const;

    void SumChanged(); // quantity or sale price typed, the up-down pressed
    void SpeedButton1Click();

private:
    void SyncUpDown();
    QWidget* FieldOf(IssueCardField field) const;
};
