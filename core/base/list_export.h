#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A list as the program's list views show it: column titles, and per item its caption
// (rows[i][0]) followed by its values for the further columns. When `headers` is not empty
// every row is taken with exactly headers.size() entries: missing values count as empty and
// values past the last column (which a list view would not show) are left out.
struct ListData {
    QStringList headers;
    QList<QStringList> rows;
};

// Writes the list as an HTML table, one line per piece, each line ended by "\r\n", UTF-8 with
// a byte order mark (a browser opening a local file without one would guess a legacy code page
// and garble the Cyrillic text):
//   <html> <head> <title>Список</title> </head> <table border="1" bordercolor="#000000">
//   <tr>, one line per header cell (<td><b><center>title</center></b></td> when centred, else
//   <td><b>title</b></td>), </tr>,
//   per item: <tr>, <td>caption</td>, per further column <td>value</td> or <td>-</td> for an
//   empty value, </tr>,
//   </table> </html>.
// Titles and values are HTML-escaped, so a name such as "<Bosch> & Co" shows as typed. The
// file's folder is created when missing; the file is replaced only when the whole text has
// been written. False on any failure.
bool ExportListToHtml(const ListData& list, const QString& fileName, bool centredHeaders);

// Writes one line per item: caption, "|", then each further value followed by "|" (so "A|1|2|"
// for caption "A" and values "1", "2"; "A|" for an item without values); a line break inside a
// caption or value also becomes "|", so an item never spans two lines. Lines end in "\r\n"; the
// file is UTF-16 little-endian with a byte order mark (Windows "Unicode" text). Folder creation,
// replacement and result as for ExportListToHtml.
bool SaveListToText(const ListData& list, const QString& fileName);
