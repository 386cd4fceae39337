/*
 * Lays out price tags on A4 sheets for the print preview. The base layout hands out one tag per
 * nextEntry call, advancing a counter until the list runs out, and each sheet subclass draws that
 * tag's lines into its cell. The 40-tag sheet stacks name, maker and article above the price, and
 * shrinks the price to make room when a barcode is drawn. The 10-tag sheet adds a heading and a
 * date above the same lines. MakeTagSheet picks the subclass, and the printer previews it with the
 * barcode setting read at that moment.
 */
#include "documents/tag_sheets.h"

#include "core/base/clock.h"
#include "core/base/workstation_settings.h"
#include "documents/tag_barcode.h"
#include "report/band.h"
#include "report/report_preview.h"

namespace {

TextStyle Style(double size, bool bold, Qt::Alignment alignment = Qt::AlignLeft) {
    TextStyle style;
    style.pointSize = size;
    style.bold = bold;
    // Vertical centring is always added, so callers pass only the horizontal alignment.
    style.alignment = alignment | Qt::AlignVCenter;
    return style;
}

// A label's text within its width; a blank where there is none.
QString Label(const QString& text, const TextStyle& style, double width) {
    // An empty text becomes a single space, so the label is still written into the cell rather
    // than skipped.
    return text.isEmpty() ? QStringLiteral(" ") : ElidedText(text, style, width);
}

// One line of a tag, cut to its box.
void TagLine(Band& band, const QRectF& box, const QString& text, const TextStyle& style) {
    band.text(box, Label(text, style, box.width()), style);
}

ReportOptions Sheet(int columns, int rows) {
    ReportOptions options;
    options.setup.margins = QMarginsF(8, 8, 8, 8);
    options.sheet.columns = columns;
    options.sheet.rows = rows;
    options.sheet.cellFrames = true;
    return options;
}

// The cells of both sheets, from their options: A4 portrait less the margins.
constexpr double FortyWidth = (210.0 - 16) / 4;
// Worked: the 40-tag cell is (210 − 16) / 4 = 48.5 wide and (297 − 16) / 10 = 28.1 high; the
// 10-tag cell is 97 by 56.2.
constexpr double FortyHeight = (297.0 - 16) / 10;
constexpr double TenWidth = (210.0 - 16) / 2;
constexpr double TenHeight = (297.0 - 16) / 5;

} // namespace

bool TagSheetLayout::nextEntry(Band& band) {
    // Returns false once every tag has been handed out; rewind() sets the counter back to zero for
    // another pass.
    if (counter_ >= tags_.size())
        return false;
    fillTag(band, tags_[counter_++]);
    return true;
}

ReportOptions TForm19::options() const {
    return Sheet(4, 10);
}

void TForm19::fillTag(Band& band, const PriceTag& tag) {
    // One unit is taken off each side, matching the x of 1.
    const double w = FortyWidth - 2;
    TagLine(band, {1, 0.8, w, 3.6}, tag.name, Style(8, true));
    TagLine(band, {1, 4.4, w, 3}, tag.brand, Style(7, false));
    TagLine(band, {1, 7.4, w, 3}, tag.code, Style(7, false));
    const QString price = tag.price + " Лей";
    if (barcodes()) {
        // With a barcode, the price takes 4.6 units from y 10.2, and the barcode fills the cell
        // from y 15 down to 0.6 above its bottom. Without one, the price grows to 16 points in an
        // 8-unit box.
        TagLine(band, {1, 10.2, w, 4.6}, price, Style(11, true, Qt::AlignRight));
        DrawTagBarcode(band, EncodeTagBarcode(tag.barcode, tag.code),
                       {1, 15, w, FortyHeight - 15.6}, true);
    } else {
        TagLine(band, {1, 13, w, 8}, price, Style(16, true, Qt::AlignRight));
    }
}

ReportOptions TForm18::options() const {
    return Sheet(2, 5);
}

void TForm18::fillTag(Band& band, const PriceTag& tag) {
    const double w = TenWidth - 4;
    TagLine(band, {2, 1, w, 5}, heading_, Style(11, true, Qt::AlignHCenter));
    band.text({2, 6, w, 4}, "Дата: " + day_.toString("dd.MM.yyyy"), Style(8, false));
    TagLine(band, {2, 10.5, w, 5}, tag.name, Style(11, true));
    TagLine(band, {2, 16, w, 4}, tag.brand, Style(9, false));
    TagLine(band, {2, 20.5, w, 4}, tag.code, Style(9, false));
    // The caption has a fixed width of 30. The price box starts at 32 and is w − 30 wide, so it
    // ends at 2 + w, the same right edge as the other lines.
    band.text({2, 26, 30, 7}, "Цена за 1шт:", Style(10, false));
    TagLine(band, {32, 25, w - 30, 8}, tag.price + " Лей", Style(18, true, Qt::AlignRight));
    if (barcodes())
        DrawTagBarcode(band, EncodeTagBarcode(tag.barcode, tag.code), {2, 35, w, TenHeight - 37},
                       true);
}

std::unique_ptr<TagSheetLayout> MakeTagSheet(const std::vector<PriceTag>& tags, TagSheet sheet,
                                             bool barcodes) {
    if (sheet == TagSheet::Forty)
        return std::make_unique<TForm19>(tags, barcodes);
    // Any sheet value other than Forty gets the 10-tag layout.
    return std::make_unique<TForm18>(tags, barcodes, TagHeading(), Today());
}

void TagSheetPrinter::PreviewTags(const std::vector<PriceTag>& tags, TagSheet sheet,
                                  QWidget* parent) {
    const std::unique_ptr<TagSheetLayout> layout = MakeTagSheet(tags, sheet, TagBarcodesOn());
    ShowReportPreview(*layout, parent);
}
