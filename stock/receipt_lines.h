#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The columns of the receipt grid, as the receipt window's StringGrid1 numbers them.
enum ReceiptColumn {
    ColCode = 0,
    ColName = 1,
    ColBrand = 2,
    ColInfo = 3,
    ColShelf = 4,
    ColQuantity = 5,
    ColPurchasePrice = 6,
    ColSalePrice = 7,
    ColLineSum = 8,
    ColNote = 9,
    ColFiles = 10,
    ColBarcode = 11,
    ColWarehouse = 12,
    ColOnHand = 13,
    ColGroup = 14,
};
constexpr int ReceiptColumnCount = 15;

// The titles of the grid's columns, in order.
const QStringList& ReceiptColumnTitles();

// One entry line of the grid: its cells as texts, exactly as the grid holds them.
using ReceiptLine = std::array<QString, ReceiptColumnCount>;

// The lines that count: line 1 up to the first one whose code cell is empty.
int PresentLineCount(const std::vector<ReceiptLine>& lines);

// CR, LF and TAB become blanks and every cell is trimmed, so a code pasted with a line break
// still finds its item.
ReceiptLine CleanReceiptLine(const ReceiptLine& line);
