/*
 * Turns a ListData into either an HTML table (UTF-8 with a byte order mark) or a pipe-separated
 * text file (UTF-16LE with a mark), building the whole content in memory first. Each row is first
 * padded or cut to the header count by shownRow. Then saveWhole creates the folder and writes
 * through QSaveFile, so the old file stays until the commit succeeds.
 */
#include "list_export.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace {

// The row as the list shows it: exactly one entry per column when the columns are known.
QStringList shownRow(const ListData& list, const QStringList& row) {
    if (list.headers.isEmpty())
        return row;
    // Example: with three headers, a row of five entries keeps its first three, and a row of one
    // gains two empty cells.
    QStringList cells = row.mid(0, list.headers.size());
    while (cells.size() < list.headers.size())
        cells.append(QString());
    return cells;
}

// Replaces the file only when the whole content is written; creates its folder first.
bool saveWhole(const QString& fileName, const QByteArray& content) {
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write returns before commit, and QSaveFile then discards its temporary file.
    if (file.write(content) != content.size())
        return false;
    return file.commit();
}

QString oneLine(QString text) {
    // The pair is replaced first, so a Windows line break gives one '|' rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    text.replace(u'\r', u'|');
    text.replace(u'\n', u'|');
    return text;
}

} // namespace

bool ExportListToHtml(const ListData& list, const QString& fileName, bool centredHeaders) {
    QStringList lines = {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>Список</title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<table border=\"1\" bordercolor=\"#000000\">"),
        QStringLiteral("<tr>"),
    };
    for (const QString& title : list.headers) {
        lines.append(
            centredHeaders
                ? QStringLiteral("<td><b><center>%1</center></b></td>").arg(title.toHtmlEscaped())
                : QStringLiteral("<td><b>%1</b></td>").arg(title.toHtmlEscaped()));
    }
    lines.append(QStringLiteral("</tr>"));
    for (const QStringList& row : list.rows) {
        const QStringList cells = shownRow(list, row);
        lines.append(QStringLiteral("<tr>"));
        // The caption cell is written even when empty; only the later columns show '-' for an
        // empty value.
        lines.append(QStringLiteral("<td>%1</td>").arg(cells.value(0).toHtmlEscaped()));
        for (qsizetype c = 1; c < cells.size(); ++c) {
            lines.append(cells[c].isEmpty()
                             ? QStringLiteral("<td>-</td>")
                             : QStringLiteral("<td>%1</td>").arg(cells[c].toHtmlEscaped()));
        }
        lines.append(QStringLiteral("</tr>"));
    }
    lines.append(QStringLiteral("</table>"));
    lines.append(QStringLiteral("</html>"));

    QByteArray content("\xEF\xBB\xBF");
    for (const QString& line : lines)
        content += line.toUtf8() + "\r\n";
    return saveWhole(fileName, content);
}

bool SaveListToText(const ListData& list, const QString& fileName) {
    QString text;
    for (const QStringList& row : list.rows) {
        const QStringList cells = shownRow(list, row);
        // value(0) gives an empty caption for a row with no entries and no headers, instead of
        // reading out of range.
        QString line = oneLine(cells.value(0)) + u'|';
        for (qsizetype c = 1; c < cells.size(); ++c)
            line += oneLine(cells[c]) + u'|';
        text += line + QStringLiteral("\r\n");
    }
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QByteArray content = utf16.encode(text);
    if (content.isEmpty()) // an empty list still gives a Unicode text file: just the mark
        content = QByteArray("\xFF\xFE", 2);
    return saveWhole(fileName, content);
}
