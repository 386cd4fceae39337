#pragma once

#include "document_print.h"
#include "sales_receipt.h"

#include <vector>

// What "Печать чека" hands to the receipt layouts: the header, one entry per line and the total.
struct ReceiptPrint {
    SalesReceiptHeader header;
    std::vector<DocumentPrintEntry> entries;
    QString total; // AmountToText of the lines' sums
};

ReceiptPrint MakeReceiptPrint(const SalesReceiptHeader& header,
                              const std::vector<DocumentLine>& lines);
