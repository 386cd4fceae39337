/*
 * Writes column widths as a comma-terminated list and reads such text back into per-column
 * optional widths, tolerating a missing trailing comma and bad entries.
 */
#include "column_widths.h"

#include <QStringList>

QString FormatColsWidth(const std::vector<int>& widths) {
    QString text;
    for (int width : widths)
        text += QString::number(width) + ",";
    return text;
}

std::vector<std::optional<int>> ParseColsWidth(const QString& text) {
    std::vector<std::optional<int>> widths;
    if (text.trimmed().isEmpty())
        return widths;
    QStringList parts = text.split(u',');
    // The "," after the last width leaves an empty piece behind it.
    if (!parts.isEmpty() && parts.last().trimmed().isEmpty())
        parts.removeLast();
    for (const QString& part : parts) {
        // Entries past the twelfth column are ignored, so longer text cannot grow the list.
        if (int(widths.size()) == ColsWidthColumns)
            break;
        bool ok = false;
        const int width = part.trimmed().toInt(&ok);
        widths.push_back(ok && width > 0 ? std::optional<int>(width) : std::nullopt);
    }
    return widths;
}
