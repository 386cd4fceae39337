/*
 * Turns a supplier's invoice spreadsheet into receipt lines. InvoiceNumberOf cuts the number out
 * of the heading text. ReadPescomInvoice finds the first goods row of the sheet grid and maps each
 * following row's cells into a ReceiptLine, pricing it through the markup function when one is
 * given.
 */
#include "stock/invoice_import.h"

#include "spreadsheet/sheet_reader.h"
#include "stock/receipt_goods.h"

const QStringList& InvoiceLayouts() {
    static const QStringList layouts = {PescomLayout};
    return layouts;
}

QString InvoiceNumberOf(const QString& cell) {
    // For example, "№A-7" has no " от", so everything after the sign, trimmed, gives "A-7".
    const qsizetype sign = cell.indexOf(u'№');
    if (sign < 0)
        return {};
    const QString rest = cell.mid(sign + 1);
    const qsizetype date = rest.indexOf(QStringLiteral(" от"));
    return (date < 0 ? rest : rest.left(date)).trimmed();
}

ImportedInvoice ReadPescomInvoice(const SheetGrid& grid, const ImportPrice& salePrice,
                                  int maxLines) {
    // The column letters are turned into indexes only once, on the first call.
    static const int B = SheetColumnIndex(u"B"), D = SheetColumnIndex(u"D"),
                     G = SheetColumnIndex(u"G"), R = SheetColumnIndex(u"R"),
                     U = SheetColumnIndex(u"U"), Z = SheetColumnIndex(u"Z"),
                     AD = SheetColumnIndex(u"AD");
    ImportedInvoice invoice;
    // Grid rows count from 0, so row 6 is sheet row 7.
    invoice.number = InvoiceNumberOf(grid.cell(6, B));
    // Sheet row 2 is grid row 1.
    int row = 1;
    // Rows are skipped until column B, trimmed, is exactly "1", the first line number. When no row
    // matches, row reaches rowCount and no lines are read.
    while (row < grid.rowCount() && grid.cell(row, B).trimmed() != u"1")
        ++row;
    // Reading stops at the first row with an empty B, at the end of the grid, or when maxLines
    // lines have been taken, whichever comes first.
    for (; row < grid.rowCount() && !grid.cell(row, B).isEmpty() &&
           int(invoice.lines.size()) < maxLines;
         ++row) {
        ReceiptLine line;
        const QString name = grid.cell(row, G);
        const QString code = grid.cell(row, R);
        // A code that is empty or a single blank is replaced by the name's first 10 characters, or
        // the whole name when it is shorter.
        line[ColCode] = code.isEmpty() || code == u" " ? name.left(10) : code;
        line[ColName] = name;
        line[ColQuantity] = grid.cell(row, U);
        line[ColPurchasePrice] = grid.cell(row, Z);
        line[ColSalePrice] = line[ColPurchasePrice];
        // ColBrand is not read from the sheet before this call, so a brand-based markup sees
        // whatever the line already holds.
        if (salePrice)
            ApplyMarkup(line, salePrice(line[ColPurchasePrice], line[ColName], line[ColBrand]));
        line[ColLineSum] = grid.cell(row, AD);
        line[ColBarcode] = grid.cell(row, D);
        invoice.lines.push_back(line);
    }
    return invoice;
}
