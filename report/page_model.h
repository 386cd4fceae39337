#pragma once

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

// What a prepared report is: pages of items placed in millimetres from the paper's top left
// corner. Layouts produce it, the renderer paints it on any device, and tests read it directly
// instead of looking at pixels.

struct TextStyle {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    // A wrapped text grows downwards to hold all its lines (see Band::text).
    bool wordWrap = false;
    // The invoice hides its discount line by printing it white, so colour is part of the text.
    QColor color = Qt::black;
};

// Barcode: the bars of a barcode, kept as its modules and drawn when painted, every module the
// same whole number of device dots, so that bars of equal width print equally wide (one item for
// a whole barcode: a sheet of thousands of tags holds them all).
enum class ItemKind { Text, Line, Frame, Picture, Barcode };

struct PageItem {
    ItemKind kind = ItemKind::Text;
    // Text, frame and picture: the box. Line: from topLeft() to bottomRight().
    QRectF rect;
    QString text;
    TextStyle style;
    // Lines and frames.
    double penWidth = 0.2;
    QColor penColor = Qt::black;
    QImage picture;
    // Barcode: one byte per module, left to right, nonzero for a dark one; `rect` holds them.
    QByteArray modules;
};

struct Page {
    std::vector<PageItem> items;

    // The texts in reading order: top to bottom, then left to right (as a text extractor reads
    // a page), each once.
    QStringList texts() const;
    // The items of one kind, in the order they were placed.
    std::vector<const PageItem*> itemsOf(ItemKind kind) const;
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10}; // mm

    // The paper in millimetres, turned for landscape.
    QSizeF paperSize() const;
    // The part of the paper inside the margins.
    QRectF contentRect() const;
    QPageLayout pageLayout() const; // with zero margins: the model already holds them
};

struct PreparedReport {
    PageSetup setup;
    std::vector<Page> pages;
};
