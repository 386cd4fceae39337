#pragma once

#include "core/db/decimal.h"
#include "core/db/row.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QSpinBox;
class QToolButton;

// The sale window "Продать товар": sells the main window's current goods row. The work is done by
// sales/sale_posting.h (the sale), sale_amounts.h (sum, RENT), till_receipt.h (check.prn) and
// order_merge.h (the order); the window reads its fields and shows what came back.
class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // "Склад:"
    QLineEdit* Edit2;  // "Артикул: "
    QLineEdit* Edit3;  // "Наименование:"
    QLineEdit* Edit4;  // "Производитель:"
    QLineEdit* Edit5;  // "Наличие:" stock
    QLineEdit* Edit6;  // "Колич.:" quantity
    QSpinBox* UpDown1; // its up-down control
    QLineEdit* Edit7;  // "Продажная цена:"
    QLineEdit* Edit8;  // "Сумма:"
    QDateEdit* DateTimePicker1;
    QLineEdit* Edit9;     // "Заказ(шт.):"
    QSpinBox* UpDown2;    // its up-down control
    QLineEdit* Edit10;    // "Диск.карта №:"
    QComboBox* ComboBox1; // "Клиент:"
    QLineEdit* Edit11;    // "Скидка в %:"
    QCheckBox* CheckBox1; // apply the discount
    QLineEdit* Edit12;    // "Долг:"
    QComboBox* ComboBox2; // "Форма оплаты:"
    QComboBox* ComboBox3; // "Продавец:"
    QLineEdit* Edit13;    // "Примечание:"

    QToolButton* SpeedButton1; // "Продать"
    QToolButton* SpeedButton2; // "Документ"
    QToolButton* SpeedButton3; // "Калькулятор"
    QToolButton* SpeedButton4; // card search
    QToolButton* SpeedButton5; // order
    QMenu* PopupMenu1;         // "Товарный чек", "Накладная", "Счет"
    QAction* ActionReceipt;
    QAction* ActionWaybill;
    QAction* ActionInvoice;

    // Hidden values of the goods row.
    qint64 GoodsId() const { return goodsId_; }

    // The fields filled from this goods row, the lists refilled: what every opening does.
    void LoadGoods(const Row& row);
    void FormShow(); // the main window's current goods row

    void QuantityChanged(); // the clerk changed the quantity's text, or pressed its up-down
    void RecomputeSum(bool fromCheckBox);
    void CheckBox1Click();
    void ComboBox1Select();   // client chosen
    void ComboBox2Select();   // payment form chosen
    void SpeedButton4Click(); // card search
    void SpeedButton1Click(); // sell
    void SpeedButton5Click(); // order
    void SpeedButton3Click(); // calculator
    void DocumentCommand(int form);
    // The till receipt of the sale in the fields, its sum and price recomputed for printing and
    // written back into the fields.
    QStringList ReceiptText();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillLists();
    void UpdateDocumentItems();
    Decimal Number(const QLineEdit* edit) const;

    qint64 goodsId_ = 0;
    QString shelf_;     // ZAUTO
    QString analogues_; // ZANALOGI
    QString supplier_;  // ZPOSTAVKA
    // ZZAKCENA, and ZPRODCENA as the window opened, in lei.
    Decimal purchasePrice_;
    Decimal listPrice_;
    bool selling_ = false; // a sale is running or done: one click sells once
};
