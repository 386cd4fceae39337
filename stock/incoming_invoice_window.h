#pragma once

#include "core/shop/incoming_invoice_print.h"
#include "stock/incoming_invoices.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

// "Приходная накладная": one incoming invoice with its lines, read-only; prints through the
// printout registered as 24.
class TForm23 : public QDialog, public IncomingInvoiceViewer {
    Q_OBJECT
public:
    explicit TForm23(QWidget* parent = nullptr);

    QLineEdit* Edit1;           // "Накладная №:"
    QDateEdit* DateTimePicker1; // "Дата:"
    QLineEdit* Edit2;           // "Поставщик:"
    QLineEdit* Edit3;           // "Сумма:"
    QLabel* Label5;             // the currency beside the total
    QTableWidget* StringGrid1; // "Наименование", "Код товара", "Производитель", "Колич.", ...
    QToolButton* SpeedButton3; // "Печать накладной"
    QToolButton* SpeedButton4; // "Калькулятор"

    // The invoice to show and its total as the list gave it.
    void SetInvoice(const InvoiceKey& key, const QString& total) override;
    // The print list as the printout reads it, from the grid.
    IncomingInvoicePrint PrintData() const;

    void FormShow();
    void SpeedButton3Click();
    void SpeedButton4Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    InvoiceKey key_;
    QString total_;
};
