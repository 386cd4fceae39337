/*
 * Reads a QTreeWidget into the plain ListData of header labels and rows of cell texts, then hands
 * that to the exporters that take ListData.
 */
#include "list_view_export.h"

#include <QTreeWidget>

ListData ListDataOf(const QTreeWidget* list) {
    ListData data;
    if (!list)
        return data;
    const int columns = list->columnCount();
    const QTreeWidgetItem* header = list->headerItem();
    // A list without a header item gets one empty label per column.
    for (int c = 0; c < columns; ++c)
        data.headers.append(header ? header->text(c) : QString());
    // Only top-level items are read and child items are skipped; every row gets exactly as many
    // texts as the list has columns.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row.append(item->text(c));
        data.rows.append(row);
    }
    return data;
}

bool ExportListToHtml(const QTreeWidget* list, const QString& fileName, bool centredHeaders) {
    return list && ExportListToHtml(ListDataOf(list), fileName, centredHeaders);
}

bool SaveListToText(const QTreeWidget* list, const QString& fileName) {
    return list && SaveListToText(ListDataOf(list), fileName);
}
