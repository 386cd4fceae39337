/*
 * Decides where Enter moves the receipt grid's focus and which keys each column accepts. These are
 * pure functions of line, column and one flag; the caller applies the move and shows its caption
 * and text when they are set.
 */
#include "stock/receipt_keys.h"

#include "stock/receipt_lines.h"

ReceiptMove GridEnterMove(int line, int column, bool hasName) {
    if (column == ColCode)
        return {line, hasName ? int(ColQuantity) : int(ColName), {}, {}};
    if (column >= ColWarehouse)
        return {line, column, {}, {}};
    if (column == ColBarcode) {
        if (line >= ReceiptLineCount)
            return {line, ColCode, QStringLiteral("Внимание!"),
                    QStringLiteral("Заполнена последняя строка таблицы!")};
        return {line + 1, ColCode, {}, {}};
    }
    // Example: from column 9 the next column would be the hidden column 10, so the move goes to
    // 11.
    const int next = column + 1 == ColFiles ? column + 2 : column + 1;
    return {line, next, {}, {}};
}

ReceiptMove ListEnterMove(int line, int column) {
    if (column < ColWarehouse)
        return {line, column + 1, {}, {}};
    if (line >= ReceiptLineCount)
        return {line, column, QStringLiteral("Предупреждение"),
                QStringLiteral("Заполнена последняя строка! Выполните сохранение накладной")};
    return {line + 1, ColCode, {}, {}};
}

ReceiptCellInput ReceiptColumnInput(int column) {
    switch (column) {
    case ColGroup:
        return ReceiptCellInput::None;
    case ColFiles:
    case ColOnHand:
        return ReceiptCellInput::EnterOnly;
    case ColQuantity:
    case ColPurchasePrice:
    case ColSalePrice:
    case ColLineSum:
        return ReceiptCellInput::Number;
    default:
        return ReceiptCellInput::Text;
    }
}
