#pragma once

#include "document_print.h"
#include "invoice.h"
#include "receipt_settings.h"
#include "report/report_layout.h"

// What "Печать счета" hands to the invoice layouts.
struct InvoicePrint {
    InvoiceHeader header;
    std::vector<DocumentPrintEntry> entries;
    DocumentTotals totals;
    // The discount the sale handed over: printed when ticked, as white text (unseen) otherwise.
    bool discountTicked = false;
    QString discount = "0";
};

// The invoice layouts, A4 portrait: a head, one detail line per entry (prices and sums completed
// by PadAmountText), the totals.
class InvoiceLayoutBase : public ReportLayout {
public:
    explicit InvoiceLayoutBase(InvoicePrint print) : print_(std::move(print)) {}
    int entryCount() const override { return int(print_.entries.size()); }
    void rewind() override { counter_ = 0; }

protected:
    InvoicePrint print_;
    size_t counter_ = 0;
};

// "Печать счета".
class TForm55 : public InvoiceLayoutBase {
public:
    using InvoiceLayoutBase::InvoiceLayoutBase;
    void title(Band& band) override;
    bool nextEntry(Band& band) override;
    void summary(Band& band) override;
};

// The invoice for shops in Latvia. Its supplier block is the shop's own: name, registration
// number and address from the settings window's shop lines, bank and account from the supplier
// requisites the waybill keeps ("Rkv3", "Rkv5", "Rkv6").
struct LatvianSupplier {
    ShopDetails shop;
    QString bank;
    QString swift;
    QString account;
};

class LatvianInvoiceLayout : public InvoiceLayoutBase {
public:
    LatvianInvoiceLayout(InvoicePrint print, LatvianSupplier supplier)
        : InvoiceLayoutBase(std::move(print)), supplier_(std::move(supplier)) {}
    void title(Band& band) override;
    bool nextEntry(Band& band) override;
    void summary(Band& band) override;

private:
    LatvianSupplier supplier_;
};
