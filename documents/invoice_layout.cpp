/*
 * Draws the two invoice printouts band by band. title lays out the head and ends with the table
 * headings, nextEntry draws one detail line per call, and summary draws a rule, the totals and the
 * signature captions. Both layouts share the six-column grid below and the counter_ from
 * InvoiceLayoutBase, which rewind sets back to zero. nextEntry returns false once counter_ reaches
 * the number of entries. Each method sets its band's height from the last y it used, so every band
 * is as tall as its content.
 */
#include "invoice_layout.h"

#include "core/base/number_text.h"
#include "layout_styles.h"
#include "report/band.h"

using namespace LayoutStyles;

namespace {

// Full-width text and the summary's rule both span this width.
constexpr double Width = PageWidth;

// №, name and article, unit, quantity, price, sum.
constexpr Column Columns[] = {{0, 10}, {10, 90}, {100, 20}, {120, 20}, {140, 25}, {165, 25}};

} // namespace

void TForm55::title(Band& band) {
    const InvoiceHeader& h = print_.header;
    // y starts at the band top, and each of the three party lines moves it down by LineHeight plus
    // a gap of 1.
    double y = 0;
    for (const QString& line :
         {"Поставщик:" + h.supplier, "Получатель:" + h.recipient, "Плательщик:" + h.payer}) {
        band.text({0, y, Width, LineHeight}, line, Plain());
        y += LineHeight + 1;
    }
    TextStyle number = Bold(14);
    number.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The centred number takes the left 140 and the date the right 50 of the same row; the date
    // sits 1 lower in a smaller bold.
    band.text({0, y + 3, 140, 8}, "Счет-фактура №" + h.number, number);
    band.text({140, y + 4, 50, 7}, "от:" + ShortDateText(h.date), Bold(12));
    // The headings start 14 below the party lines, and TableHeadings' result becomes the band
    // height, so the head band ends with the headings.
    band.setHeight(TableHeadings(band, y + 14, Columns,
                                 {"№", "Наименование", "Ед.изм.", "Кол.", "Цена", "Сумма"}));
}

bool TForm55::nextEntry(Band& band) {
    // Past the last entry nothing is drawn and false ends the detail bands; the counter moves only
    // when a line is drawn.
    if (counter_ >= print_.entries.size())
        return false;
    const DocumentPrintEntry& e = print_.entries[counter_++];
    // Only price and sum go through PadAmountText; row, name, unit and quantity print as the entry
    // holds them, in the order of the headings.
    TableLine(
        band, Columns,
        {e.row, e.nameAndCode, e.unit, e.quantity, PadAmountText(e.price), PadAmountText(e.sum)},
        1);
    return true;
}

void TForm55::summary(Band& band) {
    // The rule at y 1 across the page separates the table from the totals below.
    band.line({0, 1}, {Width, 1});
    double y = 3;
    // Each TotalLine call returns the y for the next, so the three totals stack without fixed
    // offsets.
    y = TotalLine(band, y, "Итого:", PadAmountText(print_.totals.total));
    y = TotalLine(band, y, "В т.ч.НДС:", PadAmountText(print_.totals.vat));
    y = TotalLine(band, y, "Всего:", PadAmountText(print_.totals.totalWithVat));
    band.text({0, y + 2, 40, LineHeight}, "Всего на сумму:", Bold());
    band.text({40, y + 2, 150, LineHeight}, "сумма прописью", Plain());
    // The signature captions sit 10 below the amount-in-words row, the receiver's at x 100,
    // halfway along the totals' width.
    y += LineHeight + 10;
    band.text({0, y, 95, LineHeight}, "Отпущено:", Bold());
    band.text({100, y, 90, LineHeight}, "Получено:", Bold());
    y += LineHeight + 6;
    band.text({0, y, 95, LineHeight}, "Оплатить до: " + ShortDateText(print_.header.payBy),
              Plain());
    TextStyle discount = Plain();
    if (!print_.discountTicked)
        discount.color = Qt::white;
    // An unticked discount prints as 0 whatever Edit4 holds, so the white caption never carries
    // the real percent.
    const QString percent = print_.discountTicked ? print_.discount : QStringLiteral("0");
    band.text({100, y, 90, LineHeight}, "Скидка: " + percent + "%", discount);
    // The band ends right under the pay-by and discount row.
    band.setHeight(y + LineHeight);
}

void LatvianInvoiceLayout::title(Band& band) {
    const InvoiceHeader& h = print_.header;
    TextStyle number = Bold(14);
    number.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // Unlike TForm55 the number heading spans the whole width, and the date gets its own row 10
    // below.
    band.text({0, 0, Width, 8}, "Rekins – faktura, Nr. " + h.number, number);
    double y = 10;
    band.text({0, y, Width, LineHeight}, "Datums: " + ShortDateText(h.date), Plain());
    y += LineHeight + 3;
    band.text({0, y, 35, LineHeight}, "Piegādātājs: ", Bold());
    const ShopDetails& shop = supplier_.shop;
    // The six supplier lines run down the column right of the caption at 35, one LineHeight apart
    // with no extra gap.
    for (const QString& line :
         {shop.name, "Reg. Nr. " + shop.regNumber, "Jur. adrese: " + shop.address,
          "Banka: " + supplier_.bank, "SWIFT: " + supplier_.swift, "Konts: " + supplier_.account}) {
        band.text({35, y, Width - 35, LineHeight}, line, Plain());
        y += LineHeight;
    }
    y += 2;
    // The payer is the only party named; a gap of 2 separates it from the supplier block.
    band.text({0, y, Width, LineHeight}, "Sanemejs:" + h.payer, Bold());
    y += LineHeight + 1;
    band.text({0, y, Width, LineHeight}, "Samaksat lidz: : " + ShortDateText(h.payBy), Plain());
    // The headings start 3 below the pay-by row, and their result is the head band's height.
    band.setHeight(TableHeadings(band, y + LineHeight + 3, Columns,
                                 {"Nr. p.k.", "Nosaukums", "Mērv.", "Cena", "Daudz.", "Summa"}));
}

bool LatvianInvoiceLayout::nextEntry(Band& band) {
    if (counter_ >= print_.entries.size())
        return false;
    // counter_ moves on before the line is drawn, so each entry is taken once.
    const DocumentPrintEntry& e = print_.entries[counter_++];
    // The columns as their headings name them: price before quantity.
    TableLine(
        band, Columns,
        {e.row, e.nameAndCode, "Gb.", PadAmountText(e.price), e.quantity, PadAmountText(e.sum)}, 1);
    return true;
}

// Draws the same rule and total stack as TForm55 but ends after the signature captions, with no
// pay-by or discount row.
void LatvianInvoiceLayout::summary(Band& band) {
    band.line({0, 1}, {Width, 1});
    double y = 3;
    y = TotalLine(band, y, "Kopā:", PadAmountText(print_.totals.total));
    // The VAT added is one fifth of the total, and the caption says so.
    y = TotalLine(band, y, "PVN (20%):", PadAmountText(print_.totals.vat));
    y = TotalLine(band, y, "Kopā ar PVN:", PadAmountText(print_.totals.totalWithVat));
    band.text({0, y + 2, 40, LineHeight}, "Kopā par summu:", Bold());
    band.text({40, y + 2, 150, LineHeight}, "(summa vārdiem)", Plain());
    y += LineHeight + 10;
    band.text({0, y, 95, LineHeight}, "Izsniedza:", Bold());
    band.text({100, y, 90, LineHeight}, "Saņēma:", Bold());
    band.setHeight(y + LineHeight);
}
