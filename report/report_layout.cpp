#include "report/report_layout.h"

#include <algorithm>

namespace {

// A band's bottom may land a hair below the page's edge from adding up fractions of millimetres.
constexpr double Tolerance = 0.001;

// Lays the bands of one copy down a column of the page, starting pages as they fill up.
class ColumnWriter {
public:
    ColumnWriter(ReportLayout& layout, const ReportOptions& options, QRectF column)
        : layout_(layout), options_(options), column_(column) {}

    std::vector<Page> pages;

    void startPage() {
        pages.emplace_back();
        y_ = column_.top();
        if (pages.size() == 1 || options_.repeatTitle) {
            Band band;
            layout_.title(band);
            place(band, column_.left());
        }
        bodyTop_ = y_;
    }

    // A band that does not fit goes to the next page, unless the page holds nothing but its
    // title: a band taller than a page would move on forever otherwise.
    void placeFlowing(const Band& band) {
        if (y_ + band.height() > column_.bottom() + Tolerance && y_ > bodyTop_)
            startPage();
        place(band, column_.left());
    }

    // The sheet's cells share the space under the title.
    QSizeF cellSize() const {
        const SheetGrid& grid = options_.sheet;
        return {column_.width() / grid.columns, (column_.bottom() - bodyTop_) / grid.rows};
    }

    void placeCell(const Band& band, int index) {
        const SheetGrid& grid = options_.sheet;
        const QSizeF size = cellSize();
        const QPointF origin(column_.left() + (index % grid.columns) * size.width(),
                             bodyTop_ + (index / grid.columns) * size.height());
        if (grid.cellFrames) {
            PageItem frame;
            frame.kind = ItemKind::Frame;
            frame.rect = QRectF(origin, size);
            frame.penWidth = 0.1;
            pages.back().items.push_back(frame);
        }
        const double y = y_;
        y_ = origin.y();
        place(band, origin.x());
        y_ = std::max(y, origin.y() + size.height());
    }

private:
    void place(const Band& band, double left) {
        for (PageItem item : band.items()) {
            item.rect.translate(left, y_);
            pages.back().items.push_back(std::move(item));
        }
        y_ += band.height();
    }

    ReportLayout& layout_;
    const ReportOptions& options_;
    QRectF column_;
    double y_ = 0;
    double bodyTop_ = 0;
};

// The copies are identical, so one is laid out and the others are the same items moved across.
void AddCopies(std::vector<Page>& pages, const ReportOptions& options, double copyWidth) {
    const QRectF content = options.setup.contentRect();
    for (Page& page : pages) {
        const std::size_t count = page.items.size();
        for (int copy = 1; copy < options.copies; ++copy) {
            const double shift = copy * (copyWidth + options.copyGap);
            for (std::size_t i = 0; i < count; ++i) {
                PageItem item = page.items[i];
                item.rect.translate(shift, 0);
                page.items.push_back(std::move(item));
            }
            if (options.copyDivider) {
                PageItem divider;
                divider.kind = ItemKind::Line;
                const double x = content.left() + shift - options.copyGap / 2;
                divider.rect = QRectF(QPointF(x, content.top()), QPointF(x, content.bottom()));
                page.items.push_back(divider);
            }
        }
    }
}

} // namespace

PreparedReport PrepareReport(ReportLayout& layout, const ReportProgress& progress) {
    const ReportOptions options = layout.options();
    const int copies = std::max(1, options.copies);
    const QRectF content = options.setup.contentRect();
    const double copyWidth = (content.width() - (copies - 1) * options.copyGap) / copies;
    ColumnWriter writer(layout, options,
                        QRectF(content.topLeft(), QSizeF(copyWidth, content.height())));

    const int entries = layout.entryCount();
    int counter = 0;
    auto advance = [&] {
        ++counter;
        if (progress && entries > 0)
            progress(counter * 100 / entries);
    };

    layout.rewind();
    writer.startPage();
    const int cells = options.sheet.cellsPerPage();
    if (cells > 0) {
        for (Band band; layout.nextEntry(band); band = Band()) {
            if (counter > 0 && counter % cells == 0)
                writer.startPage();
            writer.placeCell(band, counter % cells);
            advance();
        }
    } else {
        for (Band band; layout.nextEntry(band); band = Band()) {
            writer.placeFlowing(band);
            advance();
        }
    }
    Band summary;
    layout.summary(summary);
    if (!summary.items().empty() || summary.height() > 0)
        writer.placeFlowing(summary);

    PreparedReport report;
    report.setup = options.setup;
    report.pages = std::move(writer.pages);
    AddCopies(report.pages, options, copyWidth);
    return report;
}
