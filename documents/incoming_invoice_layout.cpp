/*
 * Draws the incoming invoice printout band by band. title lays out the header lines and a
 * six-column table heading. nextEntry emits one row per entry and advances counter_, which rewind
 * resets to 0. summary writes the totals and the signature lines. Every row uses the same Columns
 * table, so the headings and the entries line up across a width of 190.
 */
#include "documents/incoming_invoice_layout.h"

#include "core/base/number_text.h"
#include "documents/amount_in_words.h"
#include "documents/receipt_print.h"
#include "layout_styles.h"
#include "report/band.h"
#include "report/report_preview.h"

using namespace LayoutStyles;

namespace {

// Each pair is a left edge and a width, and each edge follows the one before: 0+10=10, 10+85=95,
// 95+25=120, 120+20=140, 140+25=165, 165+25=190, the printed width.
constexpr Column Columns[] = {{0, 10}, {10, 85}, {95, 25}, {120, 20}, {140, 25}, {165, 25}};

QRectF Cell(int column, double y, double height = LineHeight) {
    return Columns[column].box(y, height);
}

} // namespace

void IncomingInvoiceLayout::title(Band& band) {
    band.text({0, 0, 120, 7}, "Товарная накладная №: " + invoice_.number, Bold(12));
    band.text({120, 0, 70, 7}, "от :" + ShortDateText(invoice_.date), Bold(12));
    band.text({0, 9, 190, LineHeight}, "Поставщик: " + invoice_.supplier, Plain());
    band.text({0, 9 + LineHeight, 190, LineHeight}, "Получатель:", Plain());
    band.text({0, 9 + 2 * LineHeight, 190, LineHeight}, "Плательщик:", Plain());
    band.text({0, 9 + 3 * LineHeight, 190, LineHeight}, "Условия продажи:", Plain());
    // The four header lines end at 9 + 4 line heights; 2 more units leave a gap above the heading
    // rule.
    const double y = 11 + 4 * LineHeight;
    const QStringList headings = {"№", "Наименование товара", "Ед.изм", "Кол.", "Цена", "Сумма"};
    band.line({0, y}, {190, y});
    for (int c = 0; c < headings.size(); ++c)
        band.text(Cell(c, y + 0.5), headings[c], Bold(9));
    // The headings sit 0.5 below the upper rule. The lower rule falls one unit past the heading
    // line, and the band ends one unit after that rule.
    band.line({0, y + LineHeight + 1}, {190, y + LineHeight + 1});
    band.setHeight(y + LineHeight + 2);
}

bool IncomingInvoiceLayout::nextEntry(Band& band) {
    if (counter_ >= invoice_.entries.size())
        return false;
    const QStringList& entry = invoice_.entries[counter_++];
    TextStyle wrapped = Plain(9);
    wrapped.wordWrap = true;
    // Only the name column wraps. The row takes the name's wrapped height plus 1, never less than
    // one line height, and every other cell gets that same height. entry.value gives empty text
    // for a field the entry lacks.
    const QString name = entry.value(1);
    const double height =
        std::max(LineHeight, WrappedTextHeight(name, wrapped, Columns[1].width - 1) + 1);
    for (int c = 0; c < 6; ++c)
        band.text(Cell(c, 0, height), entry.value(c), c == 1 ? wrapped : Plain(9));
    band.setHeight(height);
    return true;
}

void IncomingInvoiceLayout::summary(Band& band) {
    band.line({0, 1}, {190, 1});
    double y = 3;
    const auto line = [&](const QString& caption, const QString& value) {
        band.text({0, y, 60, LineHeight}, caption, Bold());
        if (!value.isEmpty())
            band.text({60, y, 130, LineHeight}, value, Plain());
        // y moves down one line plus 1 on every call, whether or not a value was drawn.
        y += LineHeight + 1;
    };
    line("Итого:", invoice_.total);
    line("В т.ч.НДС:", "0,00");
    line("Всего:", invoice_.total);
    // The amount in words names the local currency: other currencies are left without it.
    QString words;
    // For any other currency words stays empty, and the line shows its caption alone. A conversion
    // error prints its message in place of the words.
    if (invoice_.currency == "Лей") {
        try {
            words = AmountInWordsRu(ParseNumberText(invoice_.total));
        } catch (const AmountInWordsError& e) {
            words = e.message();
        }
    }
    line("Всего на сумму:", words);
    // An extra gap before the signature lines.
    y += 2;
    line("Отпущено:", QString());
    line("Получено:", QString());
    band.text({0, y, 190, LineHeight}, "По дов.серии: _____ №_____ от: _______________", Plain());
    band.setHeight(y + LineHeight);
}

void TForm24::PreviewInvoice(const IncomingInvoicePrint& invoice, QWidget* parent) {
    IncomingInvoiceLayout layout(invoice);
    ShowReportPreview(layout, parent);
}
