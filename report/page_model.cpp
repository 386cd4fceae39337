/*
 * Reads a prepared page back as texts in reading order or as items of one kind, and derives paper
 * geometry from a page setup.
 */
#include "report/page_model.h"

#include <algorithm>

QStringList Page::texts() const {
    std::vector<const PageItem*> texts = itemsOf(ItemKind::Text);
    // Texts of one band line share their top exactly: a band places them from the same origin.
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList result;
    for (const PageItem* item : texts)
        result << item->text;
    return result;
}

std::vector<const PageItem*> Page::itemsOf(ItemKind kind) const {
    std::vector<const PageItem*> result;
    for (const PageItem& item : items)
        if (item.kind == kind)
            result.push_back(&item);
    return result;
}

QSizeF PageSetup::paperSize() const {
    const QSizeF size = QPageSize(this->size).size(QPageSize::Millimeter);
    // A4 is 210×297 mm, and 297×210 in landscape.
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

QRectF PageSetup::contentRect() const {
    // A4 portrait with 10 mm margins gives a rect at (10, 10) sized 190×277.
    return QRectF(QPointF(0, 0), paperSize()) - margins;
}

QPageLayout PageSetup::pageLayout() const {
    return QPageLayout(QPageSize(size), orientation, QMarginsF(), QPageLayout::Millimeter);
}
