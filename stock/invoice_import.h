#pragma once

#include "stock/receipt_lines.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class SheetGrid;

// The supplier invoice layouts the invoice import ("Импорт накладных") knows; one so far.
inline const QString PescomLayout = QStringLiteral("Pescom Grup SRL");
const QStringList& InvoiceLayouts();

// The invoice number of the text of cell B7, "Накладная № 123 от 01.02.2024": what stands between
// "№" and " от", blanks around it dropped; the rest of the text when no " от" follows; nothing
// when there is no "№".
QString InvoiceNumberOf(const QString& cell);

// The sale price of a line from its purchase price, name and brand: the markup's import variant
// when the receipt's automatic markup is on.
using ImportPrice =
    std::function<QString(const QString& purchasePrice, const QString& name, const QString& brand)>;

struct ImportedInvoice {
    QString number;
    std::vector<ReceiptLine> lines; // receipt lines 1, 2, ...
};

// Reads an invoice of the layout "Pescom Grup SRL": the number from B7; goods lines from the first
// row (from row 2 on) whose column B is "1", while B is not empty. Per line: code from R, or when
// that is empty or one blank, the first 10 characters of the name; name G, quantity U, purchase
// price Z, line sum AD, barcode D. The sale price is `salePrice` of the purchase price when given
// (automatic markup on), else the purchase price itself. At most `maxLines` lines are taken.
ImportedInvoice ReadPescomInvoice(const SheetGrid& grid, const ImportPrice& salePrice,
                                  int maxLines);
