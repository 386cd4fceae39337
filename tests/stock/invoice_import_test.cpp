// The supplier invoice layout "Pescom Grup SRL" read from sheets LibreOffice Calc wrote.
#include "spreadsheet/sheet_reader.h"
#include "stock/invoice_import.h"
#include "stock/markup.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Builds the path of a fixture under tests/fixtures of the source tree named by KORVEX_SOURCE_DIR,
// so the test reads the files in place wherever it runs.
QString Fixture(const QString& name) {
    return QDir(KORVEX_SOURCE_DIR).filePath("tests/fixtures/" + name);
}

// Converts to std::string so EXPECT_EQ can compare against the UTF-8 char literals of the tables
// and print readable text on failure.
std::string Text(const QString& s) {
    return s.toStdString();
}

// The number is found with or without a space after the sign, keeps letters and slashes as in
// "45/А", runs to the end when no date follows, and comes out empty when the text has no sign or
// is empty.
TEST(InvoiceImport, TheNumberIsWhatStandsBetweenTheSignAndItsDate) {
    const std::pair<const char*, const char*> cases[] = {
        {"Накладная № 123 от 01.02.2024", "123"},
        {"Накладная №123 от 01.02.2024", "123"},
        {"Factura № 45/А от 3 марта", "45/А"},
        {"Накладная № 7", "7"},
        {"Накладная без номера", ""},
        {"", ""},
    };
    // The cell is streamed into the failure message, so a failing case names its own input.
    for (const auto& [cell, number] : cases)
        EXPECT_EQ(Text(InvoiceNumberOf(QString::fromUtf8(cell))), number) << cell;
}

TEST(InvoiceImport, TakesTheGoodsLinesFromTheRowNumberedOne) {
    // The same layout is read from the xlsx and the xls fixture, and SCOPED_TRACE tags each
    // failure with its format, so both files must give identical lines.
    for (const char* format : {"xlsx", "xls"}) {
        SCOPED_TRACE(format);
        const SheetGrid grid = ReadSheetToGrid(Fixture(QStringLiteral("invoice_pescom.") + format));
        // An empty markup callback and room for 999 lines: the sale price stays the purchase price
        // and the limit does not cut the four goods lines.
        const ImportedInvoice invoice = ReadPescomInvoice(grid, {}, 999);
        EXPECT_EQ(invoice.number, "123");
        // ASSERT stops this pass before lines[i] is indexed when fewer than four lines were read.
        ASSERT_EQ(invoice.lines.size(), 4u);
        struct Expected {
            const char *code, *name, *quantity, *price, *sum, *barcode;
        };
        // Quantities, prices and sums are texts with a decimal comma; each sum equals quantity
        // times price, e.g. 2 × 100,5 = 201 and 1,5 × 40 = 60.
        const Expected expected[] = {
            {"AF-100", "Фильтр воздушный", "2", "100,5", "201", "4006633000011"},
            // No code: the first ten characters of the name.
            {"Ремень ген", "Ремень генератора 6PK1200", "1", "250", "250", ""},
            // A code of one blank counts as none.
            {"Лампа H7 1", "Лампа H7 12V 55W", "10", "15,4", "154", "4006633000035"},
            {"55123", "Щетка стеклоочистителя", "1,5", "40", "60", ""},
        };
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const ReceiptLine& line = invoice.lines[i];
            EXPECT_EQ(Text(line[ColCode]), expected[i].code);
            EXPECT_EQ(Text(line[ColName]), expected[i].name);
            EXPECT_EQ(Text(line[ColQuantity]), expected[i].quantity);
            EXPECT_EQ(Text(line[ColPurchasePrice]), expected[i].price);
            // Without the automatic markup the sale price is the purchase price.
            EXPECT_EQ(Text(line[ColSalePrice]), expected[i].price);
            EXPECT_EQ(Text(line[ColLineSum]), expected[i].sum);
            EXPECT_EQ(Text(line[ColBarcode]), expected[i].barcode);
            // This layout fills neither the brand nor the warehouse column, so both stay empty on
            // every line.
            EXPECT_EQ(Text(line[ColBrand]), "");
            EXPECT_EQ(Text(line[ColWarehouse]), "");
        }
        // The receipt has room for so many lines.
        EXPECT_EQ(ReadPescomInvoice(grid, {}, 2).lines.size(), 2u);
    }
}

TEST(InvoiceImport, TheMarkupsImportVariantSetsTheSalePrice) {
    const SheetGrid grid = ReadSheetToGrid(Fixture("invoice_pescom.xlsx"));
    // 10 % on every name, whole units by the 40-kopeck rule: 100,5 -> 110,55 -> 111;
    // 15,4 -> 16,94 -> 17; 250 -> 275.
    MarkupSettings settings{"1", "10", "0", "1"};
    // Empty lists are enough, since mode 1 reads no name, brand or price band.
    const MarkupLists lists;
    const ImportedInvoice invoice = ReadPescomInvoice(
        grid,
        [&](const QString& price, const QString& name, const QString& brand) {
            return MarkupPriceImport(settings, lists, price, name, brand);
        },
        999);
    ASSERT_EQ(invoice.lines.size(), 4u);
    EXPECT_EQ(invoice.lines[0][ColSalePrice], "111");
    EXPECT_EQ(invoice.lines[1][ColSalePrice], "275");
    EXPECT_EQ(invoice.lines[2][ColSalePrice], "17");
    // The fourth line: 40 plus 10 % is 44, already whole, so the 40-kopeck rule leaves it.
    EXPECT_EQ(invoice.lines[3][ColSalePrice], "44");
    // A markup that gives no price (an unknown rounding setting) leaves the purchase price.
    settings = {"1", "10", "7", ""};
    // The same grid read again: an empty text from the callback makes the import keep the purchase
    // price as the sale price.
    const ImportedInvoice kept = ReadPescomInvoice(
        grid,
        [&](const QString& price, const QString& name, const QString& brand) {
            return MarkupPriceImport(settings, lists, price, name, brand);
        },
        999);
    EXPECT_EQ(kept.lines[0][ColSalePrice], "100,5");
}

TEST(InvoiceImport, ASheetWhoseColumnBNeverHoldsOneFillsNothing) {
    const SheetGrid grid = ReadSheetToGrid(Fixture("invoice_no_lines.xlsx"));
    // The invoice number is still read when no goods line is found.
    const ImportedInvoice invoice = ReadPescomInvoice(grid, {}, 999);
    EXPECT_EQ(invoice.number, "77");
    EXPECT_TRUE(invoice.lines.empty());
}

} // namespace
