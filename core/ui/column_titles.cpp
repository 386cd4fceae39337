/*
 * Widens grid header columns to fit their titles, once at setup and again whenever the column
 * count changes.
 */
#include "column_titles.h"

#include <QHeaderView>

namespace {

void FitTitles(QHeaderView* header) {
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const int title = header->sectionSizeHint(section);
        // Only narrower columns grow. A 40-pixel column with a 65-pixel hint becomes 65 pixels
        // wide, while a 90-pixel column stays as it is.
        if (header->sectionSize(section) < title)
            header->resizeSection(section, title);
    }
}

} // namespace

void KeepColumnTitlesWhole(QHeaderView* header) {
    FitTitles(header);
    QObject::connect(header, &QHeaderView::sectionCountChanged, header,
                     [header] { FitTitles(header); });
}
