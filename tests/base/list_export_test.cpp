/*
 * Checks the exact bytes that ExportListToHtml and SaveListToText write for a ListData of headers
 * and rows, and that the QTreeWidget overloads write the same files as the data they show. HTML is
 * UTF-8 with a byte-order mark and CRLF lines; empty values become "-", and every row is as wide
 * as the header. Text is UTF-16LE with a byte-order mark and one line per row, where each item is
 * followed by "|". Both functions return false for a null view or a path that cannot be written,
 * and they create missing folders.
 */
#include "core/base/list_export.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/ui/list_view_export.h"
#include <gtest/gtest.h>

namespace {

class ListExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        list.headers = QStringList{"Код", "Наименование", "Цена"};
        // The second row has an empty name, which the HTML shows as "-" and the text file leaves
        // empty.
        list.rows = {{"A1", "Фильтр масляный", "12,50"}, {"B2", "", "3"}};
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QByteArray bytes(const char* name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray html(const QStringList& lines) {
        // The UTF-8 byte-order mark comes first, and every line, the last one included, ends with
        // CRLF.
        return "\xEF\xBB\xBF" + lines.join("\r\n").toUtf8() + "\r\n";
    }
    static QStringList bodyLines() {
        return QStringList{"<tr>", "<td>A1</td>", "<td>Фильтр масляный</td>", "<td>12,50</td>",
                           "</tr>"} +
               QStringList{"<tr>", "<td>B2</td>", "<td>-</td>", "<td>3</td>", "</tr>"} +
               QStringList{"</table>", "</html>"};
    }

    QTemporaryDir dir;
    ListData list;
};

// The head is the same in every export, and the table follows it without a body element.
const QStringList htmlHead = {"<html>", "<head>", "<title>Список</title>", "</head>",
                              "<table border=\"1\" bordercolor=\"#000000\">"};

TEST_F(ListExportTest, HtmlWithCentredHeaders) {
    ASSERT_TRUE(ExportListToHtml(list, path("Накладные.html"), true));
    EXPECT_EQ(bytes("Накладные.html"),
              html(htmlHead +
                   QStringList{"<tr>", "<td><b><center>Код</center></b></td>",
                               "<td><b><center>Наименование</center></b></td>",
                               "<td><b><center>Цена</center></b></td>", "</tr>"} +
                   bodyLines()));
}

TEST_F(ListExportTest, HtmlWithPlainHeaders) {
    ASSERT_TRUE(ExportListToHtml(list, path("list.html"), false));
    EXPECT_EQ(bytes("list.html"),
              html(htmlHead +
                   QStringList{"<tr>", "<td><b>Код</b></td>", "<td><b>Наименование</b></td>",
                               "<td><b>Цена</b></td>", "</tr>"} +
                   bodyLines()));
}

TEST_F(ListExportTest, HtmlEscapesTextsAndKeepsEveryRowAsWideAsTheHeader) {
    ListData odd;
    odd.headers = QStringList{"", "<b>"};
    // A row shorter than the header is filled with "-", and one longer is cut to the header's
    // width.
    odd.rows = {{"", "Fram & <Bosch>"}, {"only caption"}, {"x", "y", "not shown"}};
    ASSERT_TRUE(ExportListToHtml(odd, path("odd.html"), true));
    EXPECT_EQ(bytes("odd.html"),
              html(htmlHead + QStringList{"<tr>", "<td><b><center></center></b></td>",
                                          "<td><b><center>&lt;b&gt;</center></b></td>", "</tr>",
                                          // An empty caption stays empty; only values get "-".
                                          "<tr>", "<td></td>", "<td>Fram &amp; &lt;Bosch&gt;</td>",
                                          "</tr>", "<tr>", "<td>only caption</td>", "<td>-</td>",
                                          "</tr>", "<tr>", "<td>x</td>", "<td>y</td>", "</tr>",
                                          "</table>", "</html>"}));
}

TEST_F(ListExportTest, TextIsUtf16WithOneLinePerItem) {
    // A line break inside a value, whether CRLF or a lone LF, splits it into separate items.
    // "две\r\nстроки" becomes "две|строки|".
    list.rows.append({"C3", "две\r\nстроки", "a\nb"});
    ASSERT_TRUE(SaveListToText(list, path("list.txt")));
    const QString text = "A1|Фильтр масляный|12,50|\r\n"
                         "B2||3|\r\n"
                         "C3|две|строки|a|b|\r\n";
    // FF FE marks little-endian UTF-16. Each character is written low byte first, one 16-bit unit
    // each, which holds for the Cyrillic here.
    QByteArray expected("\xFF\xFE", 2);
    for (QChar c : text) {
        expected.append(static_cast<char>(c.unicode() & 0xFF));
        expected.append(static_cast<char>(c.unicode() >> 8));
    }
    EXPECT_EQ(bytes("list.txt"), expected);
}

TEST_F(ListExportTest, EmptyListGivesHeaderOnlyTableAndBareTextFile) {
    list.rows.clear();
    ASSERT_TRUE(SaveListToText(list, path("empty.txt")));
    // The text file has no header line, so an empty list leaves only the byte-order mark.
    EXPECT_EQ(bytes("empty.txt"), QByteArray("\xFF\xFE", 2));
    ASSERT_TRUE(ExportListToHtml(list, path("empty.html"), false));
    EXPECT_EQ(
        bytes("empty.html"),
        html(htmlHead + QStringList{"<tr>", "<td><b>Код</b></td>", "<td><b>Наименование</b></td>",
                                    "<td><b>Цена</b></td>", "</tr>", "</table>", "</html>"}));
}

TEST_F(ListExportTest, ListViewGivesTheSameFilesAsItsData) {
    QTreeWidget view;
    view.setColumnCount(3);
    view.setHeaderLabels(list.headers);
    for (const QStringList& row : list.rows)
        view.addTopLevelItem(new QTreeWidgetItem(row));
    ASSERT_TRUE(ExportListToHtml(&view, path("view.html"), true));
    ASSERT_TRUE(ExportListToHtml(list, path("data.html"), true));
    EXPECT_EQ(bytes("view.html"), bytes("data.html"));
    ASSERT_TRUE(SaveListToText(&view, path("view.txt")));
    ASSERT_TRUE(SaveListToText(list, path("data.txt")));
    EXPECT_EQ(bytes("view.txt"), bytes("data.txt"));

    // The cast chooses the view overload for the null pointer.
    EXPECT_FALSE(ExportListToHtml(static_cast<const QTreeWidget*>(nullptr), path("n.html"), true));
    EXPECT_FALSE(SaveListToText(static_cast<const QTreeWidget*>(nullptr), path("n.txt")));
}

TEST_F(ListExportTest, MissingFolderIsCreated) {
    ASSERT_TRUE(ExportListToHtml(list, path("a/b/list.html"), true));
    ASSERT_TRUE(SaveListToText(list, path("c/d/list.txt")));
    EXPECT_FALSE(bytes("a/b/list.html").isEmpty());
    EXPECT_FALSE(bytes("c/d/list.txt").isEmpty());
}

TEST_F(ListExportTest, UnwritablePathReturnsFalse) {
    QFile blocker(path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder where the file should be, and a file where a folder should be.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.html"));
    // A file under a plain file, a deeper folder under it, and a path that is itself a folder must
    // all fail for both formats.
    for (const char* name : {"blocker/list.html", "blocker/sub/list.html", "folder.html"}) {
        EXPECT_FALSE(ExportListToHtml(list, path(name), true)) << name;
        EXPECT_FALSE(SaveListToText(list, path(name))) << name;
    }
}

} // namespace
