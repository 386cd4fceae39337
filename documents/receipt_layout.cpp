/*
 * Lays out a sales receipt as two copies side by side on one page. ReceiptCopyLayout supplies the
 * shared page options and one detail band per print entry. TForm63 (Russian captions) and
 * LatvianReceiptLayout (Latvian captions, shop lines from the shop details) supply their own head
 * and summary. Each head stacks its lines with Line, which returns the next free y, and ends with
 * Heading, which sets the band height. nextEntry steps through print_.entries with counter_, and
 * rewind resets it to 0.
 */
#include "receipt_layout.h"

#include "core/base/number_text.h"
#include "layout_styles.h"

using namespace LayoutStyles;

namespace {

// Columns of a detail line across the copy: x and width in millimetres.
constexpr Column RowColumn{0, 8};
// The columns follow one another: 0+8=8, 8+55=63, 63+12=75, 75+17=92, 92+20=112, so the sum column
// ends at 133 mm.
constexpr Column NameColumn{8, 55};
constexpr Column UnitColumn{63, 12};
constexpr Column QuantityColumn{75, 17};
constexpr Column PriceColumn{92, 20};
constexpr Column SumColumn{112, 21};

} // namespace

double ReceiptCopyWidth() {
    // A temporary layout with empty print data is built only to read the page options; for
    // example, a content width of 277 and a gap of 11 give (277-11)/2 = 133.
    const ReportOptions options = ReceiptCopyLayout({}, {}).options();
    return (options.setup.contentRect().width() - options.copyGap) / 2;
}

ReportOptions ReceiptCopyLayout::options() const {
    ReportOptions options;
    options.setup.orientation = QPageLayout::Landscape;
    options.copies = 2;
    options.copyDivider = true;
    options.repeatTitle = true;
    return options;
}

bool ReceiptCopyLayout::nextEntry(Band& band) {
    // Returning false ends the detail bands.
    if (counter_ >= print_.entries.size())
        return false;
    const DocumentPrintEntry& entry = print_.entries[counter_++];
    TextStyle wrapped = Plain(9);
    wrapped.wordWrap = true;
    band.text({RowColumn.x, 0, RowColumn.width, LineHeight}, entry.row, Plain(9));
    // The name wraps and is 1 mm narrower, while quantity and price are 2 mm narrower, so
    // right-aligned figures keep a gap before the next column.
    band.text({NameColumn.x, 0, NameColumn.width - 1, LineHeight}, entry.nameAndCode, wrapped);
    band.text({UnitColumn.x, 0, UnitColumn.width, LineHeight}, entry.unit, Plain(9));
    band.text({QuantityColumn.x, 0, QuantityColumn.width - 2, LineHeight}, entry.quantity,
              Right(9));
    band.text({PriceColumn.x, 0, PriceColumn.width - 2, LineHeight}, PadAmountText(entry.price),
              Right(9));
    band.text({SumColumn.x, 0, SumColumn.width, LineHeight}, PadAmountText(entry.sum), Right(9));
    band.setHeight(LineHeight);
    return true;
}

double ReceiptCopyLayout::Line(Band& band, double y, const QString& text, const TextStyle& style) {
    const double width = ReceiptCopyWidth();
    TextStyle wrapped = style;
    wrapped.wordWrap = true;
    band.text({0, y, width, LineHeight}, text, wrapped);
    // The next y is at least one LineHeight below, or the wrapped height plus 1 mm when the text
    // needs more lines.
    return y + std::max(LineHeight, WrappedTextHeight(text, wrapped, width) + 1);
}

double ReceiptCopyLayout::Picture(Band& band) const {
    // Without a picture the head starts at the top of the band.
    if (shop_.picture.isNull())
        return 0;
    // The picture fills a 50×20 mm box, and the 22 returned leaves a 2 mm gap below it.
    band.picture({0, 0, 50, 20}, shop_.picture);
    return 22;
}

void ReceiptCopyLayout::Heading(Band& band, double y, const QString& text) const {
    const double width = ReceiptCopyWidth();
    band.line({0, y}, {width, y});
    // The heading's words are spaced out to stand over the columns, which only a font of fixed
    // pitch keeps.
    TextStyle style = Bold(7);
    style.family = QStringLiteral("Courier New");
    band.text({0, y + 0.5, width, LineHeight}, text, style);
    band.line({0, y + LineHeight + 0.5}, {width, y + LineHeight + 0.5});
    // The band ends 1 mm below the lower rule of the heading.
    band.setHeight(y + LineHeight + 1.5);
}

void TForm63::title(Band& band) {
    const SalesReceiptHeader& h = print_.header;
    double y = Picture(band);
    y = Line(band, y, "Продавец: " + h.seller, Bold(10));
    y = Line(band, y, "Адрес: " + h.address, Plain(9));
    y = Line(band, y, "Телефоны: " + h.phone, Plain(9));
    // The extra 1 mm separates the return conditions from the contact lines.
    y = Line(band, y + 1, "Возврат товара возможен если:", Bold(9));
    for (const QString& condition : h.conditions)
        y = Line(band, y, condition, Plain(8));
    TextStyle number = Bold(12);
    number.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The number sits 2 mm below the last line in a 7 mm box; starting the heading at y + 11
    // clears that box.
    band.text({0, y + 2, ReceiptCopyWidth(), 7},
              "Товарный чек №" + h.number + "  от " + ShortDateText(h.date), number);
    Heading(
        band, y + 11,
        "          Наименование                    Ед.        Кол.         Цена           Сумма");
}

void TForm63::summary(Band& band) {
    const double width = ReceiptCopyWidth();
    band.line({0, 1}, {width, 1});
    band.text({0, 3, width, LineHeight}, "Товар отпустил: " + print_.header.releasedBy, Plain(9));
    TextStyle total = Bold(10);
    total.alignment = Qt::AlignRight | Qt::AlignTop;
    // The total goes one line below "Товар отпустил", with a further 1 mm gap.
    band.text({0, 3 + LineHeight + 1, width, 6}, "Общая сумма:  " + PadAmountText(print_.total),
              total);
}

void LatvianReceiptLayout::title(Band& band) {
    const SalesReceiptHeader& h = print_.header;
    double y = Picture(band);
    // The Latvian head takes the seller's name, address, registration number and phone from the
    // shop details, not from the receipt header.
    y = Line(band, y, "Piegadatajs: " + shop_.name, Bold(10));
    y = Line(band, y, "Adrese: " + shop_.address, Plain(9));
    y = Line(band, y, "Reg. Nr. " + shop_.regNumber, Plain(9));
    y = Line(band, y, "Tālrunis: " + shop_.phone, Plain(9));
    TextStyle number = Bold(12);
    number.alignment = Qt::AlignHCenter | Qt::AlignTop;
    band.text({0, y + 2, ReceiptCopyWidth(), 7}, "Pardosanas kvits, Nr." + h.number, number);
    // The date starts 10 mm down, below the 7 mm number box.
    y = Line(band, y + 10, "Datums: " + ShortDateText(h.date), Plain(9));
    Heading(
        band, y + 1,
        "Nr.p.k.               Nosaukums                   Mērv.  Daudz.      Cena        Summa  ");
}

void LatvianReceiptLayout::summary(Band& band) {
    const double width = ReceiptCopyWidth();
    band.line({0, 1}, {width, 1});
    TextStyle total = Bold(10);
    total.alignment = Qt::AlignRight | Qt::AlignTop;
    band.text({0, 3, width, 6}, "Kopa: " + PadAmountText(print_.total), total);
}
