#pragma once

#include "cash_order.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

// "Кассовый ордер": money taken into the till, one row of LISTORDERS (cash_order.h), printed on
// the Ukrainian form (cash_order_layout.h). The documents journal opens a stored order in it; in
// new mode it writes a new one.
class TForm60 : public QDialog {
    Q_OBJECT
public:
    explicit TForm60(QWidget* parent = nullptr);

    QLineEdit* Edit1;           // "№ ордера:"
    QDateEdit* DateTimePicker1; // "Дата:"
    QComboBox* ComboBox1;       // "Предприятие:", the clients directory
    QLineEdit* Edit2;           // "Принято от:", kept from one order to the next
    QLineEdit* Edit3;           // "Основание:", kept too
    QLineEdit* Edit4;           // "Сумма:", kept too
    QToolButton* SpeedButton1;  // "Сохранить накладную"
    QToolButton* SpeedButton2;  // "Калькулятор"
    QToolButton* SpeedButton3;  // "Печать накладной"

    bool Saved() const { return saved_; }
    // The stored order the next showing loads in open mode (the documents journal sets both).
    void SetCashOrderToOpen(const CashOrderKey& key) { toOpen_ = key; }

    void FormShow();
    bool FormCloseQuery();
    void SpeedButton1Click(); // save
    void SpeedButton3Click(); // print
    CashOrder Order() const;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CashOrderKey toOpen_;
    QString id_ = "-1";
    bool saved_ = false;
};
