#pragma once

#include "report/report_layout.h"
#include "return_waybill.h"
#include "waybill.h"

// "Печать накладной": the Latvian waybill, A4 portrait: the sender's and the recipient's
// requisites, the terms, one line per entry (net prices), the totals, the amount in words as
// typed, two signature blocks with the Latvian long date.
class TForm57 : public ReportLayout {
public:
    explicit TForm57(WaybillPrint print) : print_(std::move(print)) {}
    int entryCount() const override { return int(print_.entries.size()); }
    void rewind() override { counter_ = 0; }
    void title(Band& band) override;
    bool nextEntry(Band& band) override;
    void summary(Band& band) override;

private:
    WaybillPrint print_;
    size_t counter_ = 0;
};

// "Печать возвр.накладной", A4 portrait: sender, recipient, terms, one numbered line per entry,
// the totals and the total in Russian words. The words are written when the layout is made, so an
// amount too large for them (AmountInWordsError) stops the printout before any preview.
class TForm59 : public ReportLayout {
public:
    explicit TForm59(ReturnWaybillPrint print);
    int entryCount() const override { return int(print_.entries.size()); }
    void rewind() override { counter_ = 0; }
    void title(Band& band) override;
    bool nextEntry(Band& band) override;
    void summary(Band& band) override;

private:
    ReturnWaybillPrint print_;
    QString words_;
    size_t counter_ = 0;
};
