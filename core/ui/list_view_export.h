#pragma once

#include "core/base/list_export.h"

class QTreeWidget;

// A QTreeWidget used as a flat multi-column list: the header labels and the top-level items.
// The overloads below read the list through this and return false for a null list.
ListData ListDataOf(const QTreeWidget* list);

bool ExportListToHtml(const QTreeWidget* list, const QString& fileName, bool centredHeaders);
bool SaveListToText(const QTreeWidget* list, const QString& fileName);
