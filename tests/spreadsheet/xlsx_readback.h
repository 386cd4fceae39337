#pragma once

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>
#include <map>

// An .xlsx file as an independent reader (openpyxl, through read_xlsx.py beside this file) sees
// it: the first sheet's used range cell by cell, widths, page set-up and selection.
struct XlsxCell {
    QJsonValue value;
    QString type; // "s" text, "n" number
    QString font;
    double size = 0;
    QString fill;
    QString fillColour;
    QString align;
    QStringList borders; // left, right, top, bottom; empty for none
    QString format;
};

struct XlsxSheet {
    QJsonObject raw;
    std::map<QString, XlsxCell> cells;

    QStringList sheets() const { return raw["sheets"].toVariant().toStringList(); }
    int maxRow() const { return raw["maxRow"].toInt(); }
    int maxColumn() const { return raw["maxColumn"].toInt(); }
    double width(const QString& column) const { return raw["widths"][column].toDouble(); }
    const XlsxCell& cell(const QString& ref) const {
        static const XlsxCell none;
        const auto it = cells.find(ref);
        return it == cells.end() ? none : it->second;
    }
};

inline XlsxSheet ReadXlsx(const QString& path) {
    // openpyxl comes with the system's Python; a python3 earlier on PATH may not have it.
    const QString python =
        QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString("python3");
    QProcess reader;
    reader.start(python, {KORVEX_SOURCE_DIR "/tests/spreadsheet/read_xlsx.py", path});
    XlsxSheet sheet;
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "read_xlsx.py failed on " << path.toStdString() << ": "
                      << reader.readAllStandardError().toStdString();
        return sheet;
    }
    sheet.raw = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    for (const QJsonValue& value : sheet.raw["cells"].toArray()) {
        const QJsonObject c = value.toObject();
        XlsxCell cell;
        cell.value = c["value"];
        cell.type = c["type"].toString();
        cell.font = c["font"].toString();
        cell.size = c["size"].toDouble();
        cell.fill = c["fill"].toString();
        cell.fillColour = c["fillColour"].toString();
        cell.align = c["align"].toString();
        for (const QJsonValue& border : c["borders"].toArray())
            cell.borders.append(border.toString());
        cell.format = c["format"].toString();
        sheet.cells[c["ref"].toString()] = cell;
    }
    return sheet;
}

// The column letters "A", "B", ... of a zero-based column below 26.
inline QString ColumnLetter(int column) {
    return QString(QChar('A' + column));
}
