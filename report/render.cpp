#include "report/render.h"

#include "report/band.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double MmPerInch = 25.4;

struct DeviceScale {
    double x;
    double y;
    QRectF map(const QRectF& mm) const {
        return {mm.x() * x, mm.y() * y, mm.width() * x, mm.height() * y};
    }
    QPointF map(QPointF mm) const { return {mm.x() * x, mm.y() * y}; }
};

void DrawPicture(QPainter& painter, const QRectF& box, const QImage& picture) {
    if (picture.isNull() || box.isEmpty())
        return;
    // Kept in proportion and centred: a shop's logo stretched to the box looks wrong.
    QSizeF size = picture.size();
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawImage(target, picture);
}

// Each module the same whole number of dots (as many as fit in the module's width, at least one),
// the symbol centred on its box, so that it never grows into the quiet zones beside it; edges on
// whole dots, where a smoothed edge would grey one dot and a scanner read the bar as wider or
// narrower.
void DrawBars(QPainter& painter, const QRectF& box, const QByteArray& modules) {
    const qsizetype count = modules.size();
    if (count == 0 || box.isEmpty())
        return;
    const int dots = std::max(1, int(std::floor(box.width() / double(count) + 1e-6)));
    const int left = qRound(box.center().x() - double(dots) * double(count) / 2);
    const int top = qRound(box.top());
    const int height = qRound(box.bottom()) - top;
    if (height <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (qsizetype x = 0; x < count;) {
        if (!modules[x]) {
            ++x;
            continue;
        }
        qsizetype end = x;
        while (end < count && modules[end])
            ++end;
        painter.fillRect(QRect(left + int(x) * dots, top, int(end - x) * dots, height), Qt::black);
        x = end;
    }
    painter.restore();
}

} // namespace

void RenderPage(const Page& page, QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const DeviceScale scale{device->logicalDpiX() / MmPerInch, device->logicalDpiY() / MmPerInch};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case ItemKind::Text: {
            // The font's point size is resolved by the device's own resolution.
            painter.setFont(StyleFont(item.style));
            painter.setPen(item.style.color);
            int flags = int(item.style.alignment);
            if (item.style.wordWrap)
                flags |= Qt::TextWordWrap;
            painter.drawText(scale.map(item.rect), flags, item.text);
            break;
        }
        case ItemKind::Line:
        case ItemKind::Frame: {
            QPen pen(item.penColor, item.penWidth * scale.x);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            if (item.kind == ItemKind::Line)
                painter.drawLine(scale.map(item.rect.topLeft()),
                                 scale.map(item.rect.bottomRight()));
            else
                painter.drawRect(scale.map(item.rect));
            break;
        }
        case ItemKind::Picture:
            DrawPicture(painter, scale.map(item.rect), item.picture);
            break;
        case ItemKind::Barcode:
            DrawBars(painter, scale.map(item.rect), item.modules);
            break;
        }
    }
    painter.restore();
}

bool RenderReport(const PreparedReport& report, QPagedPaintDevice& device) {
    // A printer otherwise puts the origin at its printable area, and the model's margins would
    // be added to the printer's own.
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    device.setPageLayout(report.setup.pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        RenderPage(report.pages[i], painter);
    }
    return painter.end();
}

bool SaveReportPdf(const PreparedReport& report, const QString& path) {
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Korvex"));
    return RenderReport(report, writer);
}
