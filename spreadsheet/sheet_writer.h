#pragma once

#include "core/db/app_error.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// How a column's values go into the sheet: as text (a code of digits keeps its leading zeros) or
// as a number read from the stored text with ParseNumberText.
enum class CellKind { Text, Number };

struct SheetColumn {
    QString title;
    double width = 10; // in characters, as a spreadsheet measures a column
    CellKind kind = CellKind::Text;
};

// A cell above the column titles, such as a list's title with its date.
struct SheetTitleCell {
    int row = 0; // zero-based sheet row, above headerRow
    int column = 0;
    QString text;
};

// One list export: sheet name, columns, the title cells and the row of the column titles. The
// data rows follow the title row; the borders cover the title row and the data, the data rows
// are aligned to the left.
struct SheetLayout {
    QString sheetName;
    std::vector<SheetColumn> columns;
    std::vector<SheetTitleCell> titles;
    int headerRow = 0; // zero-based; 0 is row 1
};

// Hands out the next data row into `row` (one text per column; missing texts are empty cells)
// and returns true, or returns false when there are no more rows. It may throw (a database
// error); the writer then leaves no file behind and lets the exception through.
using SheetRowSource = std::function<bool(QStringList& row)>;
// Told the number of data rows written so far, every few hundred rows and at the end.
using SheetProgress = std::function<void(int rows)>;

// A spreadsheet file that could not be written; message() says why.
class SheetWriteError : public AppError {
public:
    using AppError::AppError;
};

// Writes the sheet as an .xlsx file at `path`: one sheet named layout.sheetName, the column
// widths, Arial 10 throughout, the title row in Arial 11 centred on the classic palette's cyan
// (colour index 8, #00FFFF), text cells as text and number cells as numbers, thin borders from
// the title row to the last data row, the data rows left-aligned, A4 landscape with margins, A1
// selected. Rows stream from `next` to the file (libxlsxwriter's constant-memory mode), so a long
// list does not sit in memory. The file appears under `path` only when complete: it is written
// under a temporary name beside it and renamed; an existing file at `path` is left alone and
// counts as a failure. Returns the number of data rows. Throws SheetWriteError on failure, with
// no file left behind.
int WriteSheetFile(const SheetLayout& layout, const QString& path, const SheetRowSource& next,
                   const SheetProgress& progress = {});

// The same for rows already in memory.
int WriteSheetFile(const SheetLayout& layout, const QString& path,
                   const std::vector<QStringList>& rows, const SheetProgress& progress = {});

// "A1:R2" for zero-based rows and columns: the range names the export sequence speaks of.
QString SheetRange(int firstRow, int firstColumn, int lastRow, int lastColumn);
