#pragma once

#include <QString>

// Where Enter takes the receipt grid's focus, and what it says on the last line. Lines are
// numbered 1..ReceiptLineCount as the clerk sees them, columns as ReceiptColumn.
constexpr int ReceiptLineCount = 999;

struct ReceiptMove {
    int line = 1;
    int column = 0;
    QString caption; // a warning to show first; empty for none
    QString text;
};

// Enter in the grid, after the code lookup of column 0 (`hasName`: the line has a name then).
// Column 0 goes to the quantity when the line has a name, else to the name; columns 1 to 9
// move right past the hidden column 10; column 11 goes to the next line's code, on the last
// line to its own code with a warning. Columns 12 to 14 stay.
ReceiptMove GridEnterMove(int line, int column, bool hasName);

// Enter in an in-cell list (names, brands, warehouse): the list closes and the focus moves
// right; from the warehouse column on, to the next line's code, but on the last line it stays
// with a warning to save.
ReceiptMove ListEnterMove(int line, int column);

// Which keys the grid takes in a column: none in the group column (it is chosen, not typed),
// only Enter in the hidden columns, only a number's keys in quantity, prices and sum.
enum class ReceiptCellInput { Text, Number, EnterOnly, None };
ReceiptCellInput ReceiptColumnInput(int column);
