#pragma once

#include "core/shop/incoming_invoice_print.h"
#include "report/report_layout.h"

// The incoming invoice printout, A4 portrait: the head with number, date and supplier, one
// line per entry of the invoice window's print list, the totals (in words only for "Лей").
class IncomingInvoiceLayout : public ReportLayout {
public:
    explicit IncomingInvoiceLayout(IncomingInvoicePrint invoice) : invoice_(std::move(invoice)) {}

    int entryCount() const override { return int(invoice_.entries.size()); }
    void rewind() override { counter_ = 0; }
    void title(Band& band) override;
    bool nextEntry(Band& band) override;
    void summary(Band& band) override;

private:
    IncomingInvoicePrint invoice_;
    size_t counter_ = 0;
};

// The printout the invoice window is handed (SetIncomingInvoicePrinter): no window itself, it
// shows the print preview of the invoice it is given.
class TForm24 : public IncomingInvoicePrinter {
public:
    void PreviewInvoice(const IncomingInvoicePrint& invoice, QWidget* parent) override;
};
