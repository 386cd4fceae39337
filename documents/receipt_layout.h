#pragma once

#include "receipt_print.h"
#include "receipt_settings.h"
#include "report/report_layout.h"

// The two printouts of the sales receipt. Both put two identical copies side by side on an A4
// landscape sheet (one for the buyer, one for the shop), divided by a line: a head, one detail
// line per entry of the print buffer (prices and sums completed by PadAmountText), a summary.
class ReceiptCopyLayout : public ReportLayout {
public:
    ReceiptCopyLayout(ReceiptPrint print, ShopDetails shop)
        : print_(std::move(print)), shop_(std::move(shop)) {}

    ReportOptions options() const override;
    int entryCount() const override { return int(print_.entries.size()); }
    void rewind() override { counter_ = 0; }
    bool nextEntry(Band& band) override;

protected:
    // Places `text` on its own line at `y` across the copy and returns the y below it.
    static double Line(Band& band, double y, const QString& text, const TextStyle& style);
    // The shop's picture at the head; the y below it (0 without a picture).
    double Picture(Band& band) const;
    void Heading(Band& band, double y, const QString& text) const;

    ReceiptPrint print_;
    ShopDetails shop_;
    size_t counter_ = 0;
};

// "Печать тов.чека".
class TForm63 : public ReceiptCopyLayout {
public:
    using ReceiptCopyLayout::ReceiptCopyLayout;
    void title(Band& band) override;
    void summary(Band& band) override;
};

// The receipt for shops in Latvia: Latvian captions, the shop's own lines from config.ini.
class LatvianReceiptLayout : public ReceiptCopyLayout {
public:
    using ReceiptCopyLayout::ReceiptCopyLayout;
    void title(Band& band) override;
    void summary(Band& band) override;
};

// The width of one copy on the sheet, in millimetres.
double ReceiptCopyWidth();
