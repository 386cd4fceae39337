/*
 * Writes a list into a new .xlsx through libxlsxwriter: title cells above a cyan header row, then
 * one row per call of the row source until it returns false. The rows go into a hidden
 * ".name.part" file beside the target, with the workbook in constant-memory mode. Only a workbook
 * that closes without error is renamed to the target, and any exception removes the part file
 * before passing on. Every library error becomes a SheetWriteError that says what failed.
 */
#include "sheet_writer.h"

#include "core/base/number_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <xlsxwriter.h>

namespace {

// Rows a sheet can hold (1 048 576), less nothing: the limit is checked on the sheet row.
constexpr int MaxSheetRows = 1048576;
// Progress is reported every 500 rows and once more at the end.
constexpr int ProgressEvery = 500;
// The classic palette's colour index 8.
constexpr lxw_color_t Cyan = 0x00FFFF;
// Inches, as the page set-up takes them.
constexpr double SideMargin = 0.4;
constexpr double TopBottomMargin = 0.6;

// The library's own words for the error, shown after what failed.
QString Reason(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

void Check(lxw_error error, const QString& what) {
    if (error != LXW_NO_ERROR)
        throw SheetWriteError(what + ": " + Reason(error));
}

// Per cell the name of the cell is made only when the write failed: formatting it for every
// cell of a long list would cost more than writing the cell.
void CheckCell(lxw_error error, int row, int column) {
    if (error != LXW_NO_ERROR)
        Check(error, "Ячейка " + SheetRange(row, column, row, column));
}

// Owns the workbook until it is closed; a workbook given up on (a row source that threw, a cell
// that would not go in) is freed without writing anything.
class Workbook {
public:
    explicit Workbook(const QByteArray& path) {
        lxw_workbook_options options{};
        // Keeps memory flat on long lists, but each row is flushed once a later one begins, so
        // cells must arrive in row order.
        options.constant_memory = LXW_TRUE;
        book_ = workbook_new_opt(path.constData(), &options);
        // workbook_new_opt returns NULL when it cannot set up the book; there is then nothing to
        // free.
        if (!book_)
            throw SheetWriteError("Не удалось создать книгу");
    }
    ~Workbook() {
        if (book_)
            lxw_workbook_free(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return book_; }
    lxw_error close() {
        // workbook_close writes the file and frees the book whatever its result, so book_ is
        // cleared first and the destructor does not free it a second time.
        lxw_workbook* book = book_;
        book_ = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook* book_ = nullptr;
};

// Each call adds a new format to the workbook, which owns it and frees it with the book.
lxw_format* Font(lxw_workbook* book, double size) {
    lxw_format* format = workbook_add_format(book);
    format_set_font_name(format, "Arial");
    format_set_font_size(format, size);
    return format;
}

struct Formats {
    explicit Formats(lxw_workbook* book)
        : sheet(Font(book, 10)), header(Font(book, 11)), text(Font(book, 10)),
          number(Font(book, 10)) {
        format_set_align(header, LXW_ALIGN_CENTER);
        format_set_pattern(header, LXW_PATTERN_SOLID);
        format_set_bg_color(header, Cyan);
        format_set_border(header, LXW_BORDER_THIN);
        // Data cells of both kinds are left-aligned with a thin border.
        for (lxw_format* data : {text, number}) {
            format_set_align(data, LXW_ALIGN_LEFT);
            format_set_border(data, LXW_BORDER_THIN);
        }
        // "@": the cell stays text when the user edits it, as a typed apostrophe would keep it.
        format_set_num_format(text, "@");
    }
    lxw_format* sheet;
    lxw_format* header;
    lxw_format* text;
    lxw_format* number;
};

void WriteText(lxw_worksheet* sheet, int row, int column, const QString& text, lxw_format* format) {
    // An empty value is still written, as a blank that carries the format, so the bordered grid
    // has no holes.
    if (text.isEmpty()) {
        CheckCell(worksheet_write_blank(sheet, lxw_row_t(row), lxw_col_t(column), format), row,
                  column);
        return;
    }
    // The library takes UTF-8; the byte array lives until the call returns.
    const QByteArray utf8 = text.toUtf8();
    CheckCell(
        worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), format),
        row, column);
}

int WriteSheet(const SheetLayout& layout, lxw_workbook* book, const SheetRowSource& next,
               const SheetProgress& progress) {
    const int columns = int(layout.columns.size());
    // Checked before any sheet is added, so a layout with no columns writes nothing.
    if (columns == 0)
        throw SheetWriteError("Нет столбцов для выгрузки");
    const QByteArray name = layout.sheetName.toUtf8();
    // Checked first so the message carries the library's reason; workbook_add_worksheet alone
    // would only return NULL.
    Check(workbook_validate_sheet_name(book, name.constData()),
          "Имя листа \"" + layout.sheetName + "\"");
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
    if (!sheet)
        throw SheetWriteError("Не удалось добавить лист \"" + layout.sheetName + "\"");
    const Formats formats(book);

    for (int c = 0; c < columns; ++c)
        Check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                   layout.columns[size_t(c)].width, formats.sheet),
              "Ширина столбца");
    worksheet_set_paper(sheet, 9); // A4
    worksheet_set_landscape(sheet);
    worksheet_set_margins(sheet, SideMargin, SideMargin, TopBottomMargin, TopBottomMargin);
    worksheet_set_selection(sheet, 0, 0, 0, 0);

    // Constant-memory mode takes the rows strictly top to bottom.
    std::vector<SheetTitleCell> titles = layout.titles;
    // stable_sort keeps titles aimed at the same cell in layout order, so the later one is written
    // last.
    std::stable_sort(titles.begin(), titles.end(), [](const auto& a, const auto& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (const SheetTitleCell& title : titles) {
        // Titles must lie above the header row, which is written right after them.
        if (title.row < 0 || title.row >= layout.headerRow || title.column < 0)
            throw SheetWriteError("Заголовок вне строк над шапкой таблицы");
        WriteText(sheet, title.row, title.column, title.text, formats.sheet);
    }
    for (int c = 0; c < columns; ++c)
        WriteText(sheet, layout.headerRow, c, layout.columns[size_t(c)].title, formats.header);

    int rows = 0;
    QStringList values;
    while (true) {
        // Cleared for each row, so values of the previous row never remain for a source that only
        // appends.
        values.clear();
        if (!next(values))
            break;
        // With headerRow 3 the first data row is index 4, the fifth sheet row, the second index 5,
        // and so on.
        const int row = layout.headerRow + 1 + rows;
        // Checked before the row is written, on the sheet row, so the titles and the header count
        // toward the limit.
        if (row >= MaxSheetRows)
            throw SheetWriteError("Строк больше, чем вмещает лист");
        for (int c = 0; c < columns; ++c) {
            // A row shorter than the layout gets empty cells for its missing columns; values past
            // the last column are not written.
            const QString text = c < values.size() ? values[c] : QString();
            if (layout.columns[size_t(c)].kind == CellKind::Number) {
                // A Number column stores the parsed value as a number cell, not as the text.
                const double number = ParseNumberText(text).toDouble();
                CheckCell(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(c), number,
                                                 formats.number),
                          row, c);
            } else {
                WriteText(sheet, row, c, text, formats.text);
            }
        }
        ++rows;
        // A 1000-row list reports 500, 1000 and, after the loop, 1000 again; an empty progress
        // reports nothing.
        if (progress && rows % ProgressEvery == 0)
            progress(rows);
    }
    if (progress)
        progress(rows);
    return rows;
}

QString PartName(const QString& path) {
    const QFileInfo info(path);
    // In the target's folder, so the final rename stays on one file system: "/d/List.xlsx" becomes
    // "/d/.List.xlsx.part", which the leading dot hides on Unix-like systems.
    return info.dir().filePath("." + info.fileName() + ".part");
}

} // namespace

QString SheetRange(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    // Sized by the library's limit for a cell name; (0, 0, 2, 3) gives "A1:D3".
    char first[LXW_MAX_CELL_NAME_LENGTH];
    char last[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(first, lxw_row_t(firstRow), lxw_col_t(firstColumn));
    lxw_rowcol_to_cell(last, lxw_row_t(lastRow), lxw_col_t(lastColumn));
    return QString::fromLatin1(first) + ":" + QString::fromLatin1(last);
}

int WriteSheetFile(const SheetLayout& layout, const QString& path, const SheetRowSource& next,
                   const SheetProgress& progress) {
    // An existing file is never replaced; ExportSheet gets a free name from NewSheetFileName
    // beforehand.
    if (QFileInfo::exists(path))
        throw SheetWriteError("Файл уже существует: " + path);
    const QString part = PartName(path);
    // Tried before the first row, so an unwritable folder is told at once with the system's
    // reason, not after a long list has been read for nothing.
    QFile probe(part);
    // Opening for writing creates or empties the part file, which the workbook later writes under
    // the same name.
    if (!probe.open(QIODevice::WriteOnly))
        throw SheetWriteError("Не удалось записать файл " + path + ": " + probe.errorString());
    probe.close();
    int rows = 0;
    try {
        // The C library takes the name in the local file name encoding that QFile::encodeName
        // gives.
        Workbook book(QFile::encodeName(part));
        rows = WriteSheet(layout, book.get(), next, progress);
        const lxw_error closed = book.close();
        if (closed != LXW_NO_ERROR)
            throw SheetWriteError("Не удалось записать файл " + path + ": " + Reason(closed));
        QFile written(part);
        // QFile::rename does not replace an existing file, so a file that appeared at `path` in
        // the meantime is kept and this throws.
        if (!written.rename(path))
            throw SheetWriteError("Не удалось записать файл " + path + ": " +
                                  written.errorString());
    } catch (...) {
        // Every failure after the probe, exceptions of the row source included, removes the part
        // file before the exception goes on.
        QFile::remove(part);
        throw;
    }
    return rows;
}

int WriteSheetFile(const SheetLayout& layout, const QString& path,
                   const std::vector<QStringList>& rows, const SheetProgress& progress) {
    // Captured by reference, so it moves on across calls of the lambda.
    size_t index = 0;
    return WriteSheetFile(
        layout, path,
        [&](QStringList& row) {
            if (index >= rows.size())
                return false;
            // Each row is copied into the writer's list; returning false after the last one ends
            // the sheet.
            row = rows[index++];
            return true;
        },
        progress);
}
