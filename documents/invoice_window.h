#pragma once

#include "document_window.h"
#include "invoice.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QToolButton;

// "Счет-фактура": an invoice to a client in the document grid (document_window.h), saved into
// LISTRAHUNKI and printed through "Печать счета" or its Latvian layout. The work on values and
// the database is in invoice.h; the printouts in invoice_layout.h.
class TForm54 : public DocumentWindow {
    Q_OBJECT
public:
    explicit TForm54(QWidget* parent = nullptr);
    ~TForm54() override;

    QLineEdit* Edit1; // "№ счета"
    QDateEdit* DateTimePicker1;
    QComboBox* ComboBox1;       // "Получатель:", the clients directory
    QLineEdit* Edit3;           // "Плательщик:"
    QLineEdit* Edit2;           // "Поставщик:"
    QDateEdit* DateTimePicker2; // "Оплатить до:"
    QCheckBox* CheckBox1;       // "С учетом НДС 20%"
    QGroupBox* GroupBox1;       // hidden: " Скидка "
    QLineEdit* Edit4;           // hidden: "Скидка:"
    QCheckBox* CheckBox2;       // hidden: "Учитывать скидку"
    QLineEdit* Edit5;           // hidden: the total for printing
    QLineEdit* Edit6;           // hidden: the VAT
    QLineEdit* Edit7;           // hidden: the total with VAT
    QToolButton* SpeedButton1;  // "Поиск товара"
    QToolButton* SpeedButton2;  // "Калькулятор"
    QToolButton* SpeedButton3;  // "Убрать выбр.товар"
    QToolButton* SpeedButton4;  // "Печать счета"
    QToolButton* SpeedButton5;  // "Сохранить счет"

    // The stored invoice the next showing loads in open mode (the documents journal sets both).
    void SetInvoiceToOpen(const SalesInvoiceKey& key) { toOpen_ = key; }

    void FormShow();
    bool FormCloseQuery() override;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    // A recipient chosen from the list is the payer too.
    void ComboBox1Select(int index);

    InvoiceHeader Header() const;
    void SetDiscount(const QString& percent) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    SalesInvoiceKey toOpen_;
};
