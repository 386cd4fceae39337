/*
 * Keeps the installed issue-list printout in one pointer, which each SetStockIssuePrinter call
 * replaces.
 */
#include "stock_issue_print.h"

namespace {
StockIssuePrinter* installed = nullptr;
}

StockIssuePrinter* InstalledStockIssuePrinter() {
    return installed;
}

void SetStockIssuePrinter(StockIssuePrinter* printer) {
    installed = printer;
}
