/*
 * Builds the items of one report band and measures texts for layouts. Each drawing call appends
 * one PageItem to the band, in call order, with its box in band millimetres. Wrapped heights and
 * elided texts are measured against one shared 1×1 monochrome image set to 1200 dpi. The band's
 * height is the larger of the height set on it and the lowest edge of its items.
 */
#include "report/band.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>

namespace {

// Texts are measured at print resolution: screen metrics are hinted for a coarse grid and make
// wrapped lines break where the printed ones don't.
constexpr int MeasureDpi = 1200;
constexpr double MmPerInch = 25.4;

const QImage& MeasureDevice() {
    // Built once on first use and shared by every later measurement.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        // 1200 / 25.4 × 1000 ≈ 47244.09, rounded to 47244 dots per metre.
        const int dotsPerMeter = int(MeasureDpi / MmPerInch * 1000.0 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

QFont StyleFont(const TextStyle& style) {
    QFont font(style.family);
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

double WrappedTextHeight(const QString& text, const TextStyle& style, double width) {
    const QFontMetricsF metrics(StyleFont(style), &MeasureDevice());
    const double dotsPerMm = MeasureDpi / MmPerInch;
    // The width goes in as dots (50 mm ≈ 2362 dots), and the huge height leaves wrapping free to
    // take as many lines as it needs.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width * dotsPerMm, 1e9),
                                               int(style.alignment) | Qt::TextWordWrap, text);
    // Dots back to millimetres.
    return bounds.height() / dotsPerMm;
}

QString ElidedText(const QString& text, const TextStyle& style, double width) {
    const QFontMetricsF metrics(StyleFont(style), &MeasureDevice());
    return metrics.elidedText(text, Qt::ElideRight, width * MeasureDpi / MmPerInch);
}

void Band::text(const QRectF& box, const QString& text, const TextStyle& style) {
    PageItem item;
    item.kind = ItemKind::Text;
    item.rect = box;
    item.text = text;
    item.style = style;
    if (style.wordWrap)
        item.rect.setHeight(std::max(box.height(), WrappedTextHeight(text, style, box.width())));
    items_.push_back(std::move(item));
}

void Band::line(QPointF from, QPointF to, double penWidth, const QColor& color) {
    PageItem item;
    item.kind = ItemKind::Line;
    item.rect = QRectF(from, to);
    item.penWidth = penWidth;
    item.penColor = color;
    items_.push_back(std::move(item));
}

void Band::frame(const QRectF& box, double penWidth, const QColor& color) {
    PageItem item;
    item.kind = ItemKind::Frame;
    item.rect = box;
    item.penWidth = penWidth;
    item.penColor = color;
    items_.push_back(std::move(item));
}

void Band::picture(const QRectF& box, const QImage& picture) {
    PageItem item;
    item.kind = ItemKind::Picture;
    item.rect = box;
    item.picture = picture;
    items_.push_back(std::move(item));
}

void Band::barcode(const QRectF& box, const QByteArray& modules) {
    PageItem item;
    item.kind = ItemKind::Barcode;
    item.rect = box;
    item.modules = modules;
    items_.push_back(std::move(item));
}

double Band::height() const {
    double bottom = height_;
    for (const PageItem& item : items_)
        bottom = std::max(bottom, std::max(item.rect.top(), item.rect.bottom()));
    return bottom;
}
