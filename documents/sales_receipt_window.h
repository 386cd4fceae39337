#pragma once

#include "document_window.h"
#include "sales_receipt.h"

#include <array>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

// "Товарный чек": the header of a sales receipt and its lines in the document grid
// (document_window.h), saved into CHECKS and printed through "Печать тов.чека". The work on
// values and the database is in sales_receipt.h; the printouts in receipt_layout.h.
class TForm62 : public DocumentWindow {
    Q_OBJECT
public:
    explicit TForm62(QWidget* parent = nullptr);
    ~TForm62() override;

    QLineEdit* Edit1; // "№ товарного чека:"
    QDateEdit* DateTimePicker1;
    QLineEdit* Edit2;                     // "Продавец:"
    QLineEdit* Edit3;                     // "Адрес:"
    QLineEdit* Edit4;                     // "Телефон:"
    QLineEdit* Edit5;                     // "Отпустил:"
    std::array<QLineEdit*, 4> Conditions; // the four return conditions
    QLineEdit* Edit10;                    // hidden: the total for printing
    QComboBox* ComboBox1;                 // hidden: the print language
    QToolButton* SpeedButton1;            // "Поиск товара"
    QToolButton* SpeedButton2;            // "Калькулятор"
    QToolButton* SpeedButton3;            // "Удалить выбр.товар"
    QToolButton* SpeedButton4;            // "Печать чека"
    QToolButton* SpeedButton5;            // "Сохранить чек"

    // The stored receipt the next showing loads when the document mode says so (the documents
    // journal sets both before showing the window).
    void SetReceiptToOpen(const ReceiptKey& key) { toOpen_ = key; }

    void FormShow();
    bool FormCloseQuery() override;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();

    // The header as the inputs hold it.
    SalesReceiptHeader Header() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ReceiptKey toOpen_;
};
