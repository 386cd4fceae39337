/*
 * Draws the KO-1 receipt cash order into one title band. The order fills the left column from x =
 * 0 to OrderWidth, a dashed tear line follows, and the receipt fills ReceiptX to PageWidth. The
 * amount in words is built once in the constructor and printed on both halves. Each half keeps its
 * own running y (y for the order, r for the receipt). The band takes the height of whichever half
 * ends lower.
 */
#include "cash_order_layout.h"

#include "amount_in_words.h"
#include "core/base/number_text.h"
#include "document_print.h"
#include "layout_styles.h"
#include "report/band.h"

using namespace LayoutStyles;

namespace {

// With OrderWidth 118 and ReceiptX 128 there is a 10-unit gap between the halves; the tear line at
// ReceiptX - 5 = 123 runs down its middle.
constexpr double OrderWidth = 118;
constexpr double ReceiptX = 128;
constexpr double ReceiptWidth = PageWidth - ReceiptX;

// Wrapped 7-point text for the small captions under lines and inside the table heading.
TextStyle Small() {
    TextStyle style = Wrapped(7);
    return style;
}

// A caption and its value on one line from `x`; the y below.
double Field(Band& band, double x, double y, double width, const QString& caption,
             const QString& value) {
    // The caption takes the first 25 units. The value box is two lines high so a long value wraps,
    // and its underline sits at the box's foot. Starting at y = 10, the next field begins at 10 +
    // 2 * LineHeight + 1.
    band.text({x, y, 25, LineHeight}, caption, Bold(9));
    band.text({x + 25, y, width - 25, 2 * LineHeight}, value, Wrapped(9));
    band.line({x + 25, y + 2 * LineHeight}, {x + width, y + 2 * LineHeight});
    return y + 2 * LineHeight + 1;
}

// A signature line with its caption and "(підпис, прізвище, ініціали)" under it; the y below.
double Signature(Band& band, double x, double y, double width, const QString& caption) {
    // The caption takes 35 units; the signature line runs at y + LineHeight with the hint text
    // just under it.
    band.text({x, y, 35, LineHeight}, caption, Plain(9));
    band.line({x + 35, y + LineHeight}, {x + width, y + LineHeight});
    band.text({x + 35, y + LineHeight, width - 35, LineHeight}, "(підпис, прізвище, ініціали)",
              Small());
    return y + 2 * LineHeight + 1;
}

} // namespace

// AmountInWordsUa can throw here, so building the layout fails before anything is drawn or
// previewed.
TForm61::TForm61(CashOrder order)
    : order_(std::move(order)), words_(AmountInWordsUa(ParseNumberText(order_.amount))) {}

void TForm61::title(Band& band) {
    const QString date = ShortDateText(order_.date);

    // The order.
    double y = 0;
    // Four heading lines, right-aligned in the order's last 60 units and 4 units apart, so y is 16
    // after the loop.
    for (const char* line : {"Додаток 2", "до Положення про ведення касових операцій",
                             "у національній валюті в Україні", "Типова форма №КО-1"}) {
        band.text({OrderWidth - 60, y, 60, 4}, line, Right(7));
        y += 4;
    }
    y += 2;
    band.text({0, y, OrderWidth, LineHeight}, "Ідентифікаційний код ЄДРПОУ ______________",
              Plain(9));
    y += LineHeight + 1;
    band.text({0, y, OrderWidth, LineHeight}, order_.organisation, Bold(10));
    band.line({0, y + LineHeight}, {OrderWidth, y + LineHeight});
    band.text({0, y + LineHeight, OrderWidth, 4}, "найменування підприємства(установи,організації)",
              Small());
    // The step covers the underline at y + LineHeight and the 4-high caption under it, plus a gap
    // of 2.
    y += LineHeight + 6;
    TextStyle heading = Bold(11);
    heading.alignment = Qt::AlignHCenter | Qt::AlignTop;
    band.text({0, y, OrderWidth, 6}, "ПРИБУТКОВИЙ КАСОВИЙ ОРДЕР №" + order_.number, heading);
    y += 6;
    TextStyle centred = Plain(9);
    centred.alignment = Qt::AlignHCenter | Qt::AlignTop;
    band.text({0, y, OrderWidth, LineHeight}, "від " + date, centred);
    y += LineHeight + 2;

    // Three 30-wide columns and a last one taking the rest: 118 - 90 = 28 units.
    const Column table[] = {{0, 30}, {30, 30}, {60, 30}, {90, OrderWidth - 90}};
    const QStringList headings = {"Кореспондуючий рахунок субрахунок", "Код аналітичного рахунку",
                                  "Сума цифрами", "Код цільового призначення"};
    band.line({0, y}, {OrderWidth, y});
    for (int c = 0; c < 4; ++c)
        band.text(table[c].box(y + 1, 10), headings[c], Small());
    // The headings are 10 high, starting 1 below the rule, so 12 reaches past them to the next
    // rule.
    y += 12;
    band.line({0, y}, {OrderWidth, y});
    // Only "Сума цифрами" is filled, with the amount exactly as typed; the other three cells stay
    // empty.
    band.text(table[2].box(y + 1, LineHeight), order_.amount, Plain(9));
    y += LineHeight + 2;
    band.line({0, y}, {OrderWidth, y});
    y += 3;
    y = Field(band, 0, y, OrderWidth, "Прийнято від", order_.receivedFrom);
    y = Field(band, 0, y, OrderWidth, "Підстава", order_.reason);
    y = Field(band, 0, y, OrderWidth, "Сума", words_);
    // The VAT line is fixed text, not worked out from the amount.
    y = Field(band, 0, y, OrderWidth, "в тому числі ПДВ", "Нуль гривень 00 коп.");
    y = Field(band, 0, y, OrderWidth, "Додатки", QString());
    // A gap of 2 separates the last field from the signatures.
    y = Signature(band, 0, y + 2, OrderWidth, "Головний бухгалтер");
    const double orderEnd = Signature(band, 0, y, OrderWidth, "Одержав касир");

    // The line to tear along.
    for (double dash = 0; dash < orderEnd; dash += 4)
        band.line({ReceiptX - 5, dash}, {ReceiptX - 5, dash + 2});

    // The receipt.
    double r = 0;
    // The receipt starts again at r = 0, level with the top of the order, not below it.
    band.text({ReceiptX, r, ReceiptWidth, LineHeight * 2}, order_.organisation, Wrapped(9));
    r += 2 * LineHeight;
    band.line({ReceiptX, r}, {PageWidth, r});
    band.text({ReceiptX, r, ReceiptWidth, 7}, "найменування підприємства(установи,організації)",
              Small());
    r += 9;
    TextStyle receiptHeading = Bold(11);
    receiptHeading.alignment = Qt::AlignHCenter | Qt::AlignTop;
    band.text({ReceiptX, r, ReceiptWidth, 6}, "КВИТАНЦІЯ", receiptHeading);
    r += 6;
    TextStyle receiptCentred = Plain(9);
    receiptCentred.alignment = Qt::AlignHCenter | Qt::AlignTop;
    for (const QString& line :
         {QString("до прибуткового касового"), "ордера №" + order_.number, "від " + date}) {
        band.text({ReceiptX, r, ReceiptWidth, LineHeight}, line, receiptCentred);
        r += LineHeight;
    }
    r += 2;
    r = Field(band, ReceiptX, r, ReceiptWidth, "Прийнято від", order_.receivedFrom);
    r = Field(band, ReceiptX, r, ReceiptWidth, "Підстава", order_.reason);
    band.text({ReceiptX, r, 25, LineHeight}, "Сума", Bold(9));
    // The words get a wrapped box three lines high starting one line below "Сума", so r moves down
    // by 4 * LineHeight in all.
    band.text({ReceiptX, r + LineHeight, ReceiptWidth, 3 * LineHeight}, words_, Wrapped(9));
    r += 4 * LineHeight;
    band.text({ReceiptX, r, ReceiptWidth, 4}, "(словами)", Small());
    r += 5;
    // Fixed zero VAT, as on the order half.
    band.text({ReceiptX, r, ReceiptWidth, LineHeight}, "в т.ч.ПДВ 0,00Грн.", Plain(9));
    r += LineHeight + 2;
    band.text({ReceiptX, r, ReceiptWidth, LineHeight}, "М.П.", Bold(9));
    r += LineHeight + 2;
    r = Signature(band, ReceiptX, r, ReceiptWidth, "Головний бухгалтер");
    r = Signature(band, ReceiptX, r, ReceiptWidth, "Касир");
    // The taller half sets the band height, so neither half is cut off.
    band.setHeight(std::max(orderEnd, r));
}
