#pragma once

#include "core/shop/stock_issue_print.h"
#include "report/report_layout.h"

// The stock issue list printout, A4 landscape: the title and headings on every page, one line per
// entry of the journal's print list (date, master, goods, sale price, quantity, sum), and the
// total of the sums.
class StockIssueLayout : public ReportLayout {
public:
    explicit StockIssueLayout(StockIssuePrint list) : list_(std::move(list)) {}

    ReportOptions options() const override;
    int entryCount() const override { return int(list_.entries.size()); }
    void rewind() override { counter_ = 0; }
    void title(Band& band) override;
    bool nextEntry(Band& band) override;
    void summary(Band& band) override;

private:
    StockIssuePrint list_;
    size_t counter_ = 0;
};

// "Всего: " and the sum of the entries' sale sums, completed to two decimals.
QString StockIssueTotalText(const StockIssuePrint& list);

// The printout the journal is handed (SetStockIssuePrinter): no window itself, it shows the print
// preview of the list it is given.
class TForm85 : public StockIssuePrinter {
public:
    void PreviewIssueList(const StockIssuePrint& list, QWidget* parent) override;
};
