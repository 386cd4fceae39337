/*
 * Draws the two waybill printouts for the report engine. Each layout supplies a title band, one
 * table line per entry through nextEntry, and a summary band. Each band sets its height to the y
 * it reached after drawing. TForm57 prints the Latvian waybill from a WaybillPrint, and TForm59
 * prints the return waybill in Russian from a ReturnWaybillPrint. Each layout walks its entries
 * with a counter that rewind resets.
 */
#include "waybill_layout.h"

#include "amount_in_words.h"
#include "core/base/number_text.h"
#include "layout_styles.h"
#include "report/band.h"

using namespace LayoutStyles;

namespace {

constexpr double Width = PageWidth;

// Lines of text one under the other from `y` in the box at `x`; the y below them.
double Lines(Band& band, double x, double y, double width, const QStringList& lines,
             const TextStyle& style) {
    // Every line gets a LineHeight-tall box even when its text is empty, so side-by-side columns
    // of equal line counts stay aligned.
    for (const QString& line : lines) {
        band.text({x, y, width, LineHeight}, line, style);
        y += LineHeight;
    }
    return y;
}

// The waybill's table: goods, unit, quantity, price, sum.
constexpr Column WaybillColumns[] = {{0, 95}, {95, 25}, {120, 20}, {140, 25}, {165, 25}};
// The return waybill's: №, goods, unit, quantity, price, sum.
constexpr Column ReturnColumns[] = {{0, 10}, {10, 90}, {100, 20}, {120, 20}, {140, 25}, {165, 25}};

} // namespace

void TForm57::title(Band& band) {
    const WaybillHeader& h = print_.header;
    // The date is turned into short text first and then into the Latvian long form.
    const QString date = LatvianLongDate(ShortDateText(h.date));
    TextStyle number = Bold(14);
    number.alignment = Qt::AlignHCenter | Qt::AlignTop;
    band.text({0, 0, Width, 8}, "Pavadzime Nr. " + h.number, number);
    TextStyle centred = Plain();
    centred.alignment = Qt::AlignHCenter | Qt::AlignTop;
    band.text({0, 9, Width, LineHeight}, date, centred);
    const double top = 17;
    band.text({0, top, 93, LineHeight}, "Nosūtītājs:", Bold());
    band.text({97, top, 93, LineHeight}, "Saņēmējs:", Bold());
    const Requisites& s = h.supplier;
    const Requisites& r = h.recipient;
    // Only the supplier's address and SWIFT lines get captions; the recipient's six lines are
    // printed bare.
    const double left = Lines(band, 0, top + LineHeight, 93,
                              {s.name, "Juridiska adrese: " + s.legalAddress, s.bank,
                               "Swift " + s.swift, s.regNumber, s.account},
                              Plain(9));
    const double right =
        Lines(band, 97, top + LineHeight, 93,
              {r.name, r.legalAddress, r.bank, r.swift, r.regNumber, r.account}, Plain(9));
    // The terms block starts 2 units below the lower of the two requisite columns.
    double y = std::max(left, right) + 2;
    y = Lines(band, 0, y, Width,
              {"Samaksas veids un kartiba " + h.terms,
               "Saimnieciska darijuma apraksts: " + h.description,
               "Precu parvadatajs: " + h.carrier, "Transp. lidz. vaditajs un Nr.: " + h.driver},
              Plain(9));
    // The y returned by TableHeadings becomes the band's height, so the column headings belong to
    // the title band.
    band.setHeight(TableHeadings(band, y + 2, WaybillColumns,
                                 {"Prece", "Mērvienība", "Daudzums", "Cena", "Summa"}));
}

bool TForm57::nextEntry(Band& band) {
    if (counter_ >= print_.entries.size())
        return false;
    const DocumentPrintEntry& e = print_.entries[counter_++];
    TableLine(band, WaybillColumns,
              {e.nameAndCode, e.unit, e.quantity, PadAmountText(e.price), PadAmountText(e.sum)}, 0);
    return true;
}

void TForm57::summary(Band& band) {
    band.line({0, 1}, {Width, 1});
    double y = 3;
    y = TotalLine(band, y, "Kopējā summa:", PadAmountText(print_.totals.total));
    // print_.rate is the rate text as typed, so the caption reads, for example, "PVN 21%".
    y = TotalLine(band, y, "PVN " + print_.rate + "%", PadAmountText(print_.totals.vat));
    y = TotalLine(band, y, "Summa apmaksai:", PadAmountText(print_.totals.totalWithVat));
    band.text({0, y + 1, 35, LineHeight}, "Summa vārdiem:", Bold());
    band.text({35, y + 1, Width - 35, LineHeight}, print_.header.amountInWords, Wrapped());
    y += LineHeight + 8;
    const QString date = LatvianLongDate(ShortDateText(print_.header.date));
    // Two signature blocks sit side by side at x 0 and 97, matching the requisite columns.
    for (const auto& [x, caption] : {std::pair{0.0, "Izsniedza:"}, std::pair{97.0, "Saņēma:"}})
        Lines(band, x, y, 93,
              {caption, "Vārds, uzvārds: ____________________", "Preču izniegšanas datums:", date,
               "Paraksts:"},
              Plain(9));
    // Leaves room for the five lines of each signature block below y.
    band.setHeight(y + 5 * LineHeight);
}

// print_ is declared before words_, so it has already been moved in when the words are computed
// from its total.
TForm59::TForm59(ReturnWaybillPrint print)
    : print_(std::move(print)),
      words_(AmountInWordsRu(ParseNumberText(print_.totals.totalWithVat))) {}

void TForm59::title(Band& band) {
    const ReturnWaybillHeader& h = print_.header;
    double y = Lines(
        band, 0, 0, Width,
        {"Отправитель: " + h.sender, "Получатель: " + h.recipient, "Условия продажи: " + h.terms},
        Plain());
    TextStyle number = Bold(14);
    number.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The number is centred across the first 140 units, and the date sits one unit lower in the 50
    // units to its right.
    band.text({0, y + 3, 140, 8}, "Возвратная накладная №" + h.number, number);
    band.text({140, y + 4, 50, 7}, "от: " + ShortDateText(h.date), Bold(12));
    // The table starts 14 units below the three header lines, which leaves room for the 8-unit
    // number line.
    band.setHeight(TableHeadings(band, y + 14, ReturnColumns,
                                 {"№", "Наименование товара", "Ед.изм.", "Кол.", "Цена", "Сумма"}));
}

bool TForm59::nextEntry(Band& band) {
    if (counter_ >= print_.entries.size())
        return false;
    const DocumentPrintEntry& e = print_.entries[counter_++];
    TableLine(band, ReturnColumns,
              {e.row, e.nameAndCode, e.unit, PadAmountText(e.quantity), PadAmountText(e.price),
               PadAmountText(e.sum)},
              1);
    return true;
}

void TForm59::summary(Band& band) {
    band.line({0, 1}, {Width, 1});
    double y = 3;
    y = TotalLine(band, y, "Итого:", PadAmountText(print_.totals.total));
    y = TotalLine(band, y, "В т.ч. НДС:", PadAmountText(print_.totals.vat));
    y = TotalLine(band, y, "Всего:", PadAmountText(print_.totals.totalWithVat));
    band.text({0, y, Width, LineHeight}, "НДС:" + PadAmountText(print_.totals.vat) + "%", Plain());
    y += LineHeight + 1;
    band.text({0, y, 35, LineHeight}, "Всего на сумму:", Bold());
    band.text({35, y, Width - 35, LineHeight}, words_, Wrapped());
    // Two lines are left for the wrapped words before the signature caption.
    y += 2 * LineHeight + 4;
    band.text({0, y, Width, LineHeight}, "Получил(а):", Bold());
    band.setHeight(y + LineHeight);
}
