/*
 * Builds a receipt print buffer from the header and lines, with the lines' total already formatted
 * as amount text.
 */
#include "receipt_print.h"

#include "core/base/number_text.h"

ReceiptPrint MakeReceiptPrint(const SalesReceiptHeader& header,
                              const std::vector<DocumentLine>& lines) {
    return {header, DocumentPrintEntries(lines), AmountToText(DocumentLinesTotal(lines))};
}
