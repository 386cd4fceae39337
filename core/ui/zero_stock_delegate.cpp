/*
 * Draws a stock cell like any other cell and then, when marking is on and the cell's raw value
 * parses to zero, paints a shared 14-by-14 pixmap over it. The mark sits a fixed offset from the
 * cell's left edge and is centred vertically.
 */
#include "zero_stock_delegate.h"

#include "core/base/number_text.h"

#include <QPainter>

ZeroStockDelegate::ZeroStockDelegate(int stockColumn, QObject* parent)
    : QStyledItemDelegate(parent), stockColumn_(stockColumn) {}

const QPixmap& ZeroStockDelegate::Mark() {
    // A red disc with a white bar: "none left".
    static const QPixmap mark = [] {
        QPixmap pixmap(14, 14);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd0, 0x20, 0x20));
        p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 6, 8, 2));
        return pixmap;
    }();
    return mark;
}

bool ZeroStockDelegate::marks(const QModelIndex& index) const {
    if (!marking_ || !index.isValid() || index.column() != stockColumn_)
        return false;
    // The test reads Qt::UserRole, not the text shown in the cell.
    return ParseNumberText(index.data(Qt::UserRole).toString()).isZero();
}

QRect ZeroStockDelegate::markRect(const QRect& cell) const {
    const QSize size = Mark().size();
    // Example: a 20-pixel-high cell at (100, 40) puts the mark at (128, 43), that is 28 to the
    // right and (20 - 14) / 2 = 3 down.
    return QRect(QPoint(cell.left() + MarkOffset, cell.top() + (cell.height() - size.height()) / 2),
                 size);
}

void ZeroStockDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The mark is drawn after the base paint so it lies over the cell's background and text.
    QStyledItemDelegate::paint(painter, option, index);
    if (marks(index))
        painter->drawPixmap(markRect(option.rect), Mark());
}
