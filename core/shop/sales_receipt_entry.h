#pragma once

#include "core/db/decimal.h"

#include <QString>
#include <vector>

// One goods line the sale window or the basket hands to the sales receipt.
struct SaleReceiptLine {
    QString name;         // ZNAME
    QString code;         // ZCODE
    QString unit = "шт."; // the receipt's "Ед.изм."
    Decimal quantity;     // sold
    Decimal price;        // sale price of one piece
    Decimal sum;          // what the line came to
};

// The sales receipt window as the sale window and the basket see it: they write their lines into
// a fresh receipt and show it, without knowing the window's class (it belongs to the documents,
// which sit above the sales). The window registers itself in Forms under SalesReceiptForm:
//
//     if (auto* receipt = Forms::As<SalesReceiptEntry>(SalesReceiptForm))
//         receipt->ShowSalesReceiptWith(lines);
class SalesReceiptEntry {
public:
    virtual ~SalesReceiptEntry() = default;
    // Shows the receipt modally as a new receipt whose grid holds `lines` from its first row, the
    // total label set from their sums; returns when the clerk closes it.
    virtual void ShowSalesReceiptWith(const std::vector<SaleReceiptLine>& lines) = 0;
};

constexpr int SalesReceiptForm = 62;
