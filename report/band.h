#pragma once

#include "report/page_model.h"

#include <QPointF>

// One band of a report as a layout fills it: items placed in millimetres from the band's top left
// corner. Its height is the one the layout sets or the bottom of its lowest item, whichever is
// more, so a band whose wrapped texts take more lines pushes the following bands down.
class Band {
public:
    // The box's height is a minimum for a wrapped text: it grows to hold all lines.
    void text(const QRectF& box, const QString& text, const TextStyle& style = {});
    void line(QPointF from, QPointF to, double penWidth = 0.2, const QColor& color = Qt::black);
    void frame(const QRectF& box, double penWidth = 0.2, const QColor& color = Qt::black);
    void picture(const QRectF& box, const QImage& picture);
    // The bars of a barcode across `box` (see ItemKind::Barcode).
    void barcode(const QRectF& box, const QByteArray& modules);

    void setHeight(double height) { height_ = height; }
    double height() const;
    const std::vector<PageItem>& items() const { return items_; }

private:
    std::vector<PageItem> items_;
    double height_ = 0;
};

// The height in millimetres that `text` takes when wrapped into `width` millimetres.
double WrappedTextHeight(const QString& text, const TextStyle& style, double width);
// `text` cut with "…" where it would run past `width` millimetres (a tag's name must not run into
// the next tag), measured at print resolution.
QString ElidedText(const QString& text, const TextStyle& style, double width);
// The font a style names, at its point size.
QFont StyleFont(const TextStyle& style);
