#pragma once

#include "core/db/app_error.h"

#include <QString>
#include <QStringView>
#include <vector>

// The cell texts of a worksheet's used range, from A1 to its last used cell: row 0 is sheet row 1,
// column 0 sheet column A. Cells outside the range, and empty cells, are the empty text.
class SheetGrid {
public:
    int rowCount() const { return int(rows_.size()); }
    int columnCount() const { return columns_; }
    const QString& cell(int row, int column) const;
    // Puts a non-empty text into the cell, widening the range; an empty text is left out.
    void set(int row, int column, QString text);
    // Room for `rows` rows of `columns` cells, when the file tells its size before its cells.
    void reserve(int rows, int columns);
    // Drops rows and columns at the end that hold no text.
    void trim();

private:
    std::vector<std::vector<QString>> rows_; // each row up to its last set cell
    int columns_ = 0;
    int reservedColumns_ = 0; // the width a new row is given room for
};

// A spreadsheet file that cannot be read: message() says why in words for the clerk (not a
// spreadsheet, damaged, protected by a password, nothing on its first sheet).
class SheetReadError : public AppError {
public:
    using AppError::AppError;
};

// Reads the first worksheet of an .xls (Excel 97-2003, through FreeXL) or .xlsx (Office Open XML,
// through minizip and QXmlStreamReader) file into texts, as a spreadsheet program hands out cell
// values: texts exactly as typed (leading zeros and blanks kept), numbers in their shortest form
// of up to 15 significant digits with the program's decimal comma and no ".0" (12,5; 42; -5),
// dates as dd.MM.yyyy (with " hh:mm:ss" when the value has a time of day; a time alone as
// hh:mm:ss), formulas as the value the spreadsheet program last computed and stored. The kind of
// file is told by its contents, not by its name. Throws SheetReadError when the file is missing,
// not a spreadsheet, damaged, protected by a password, or has nothing on its first worksheet.
SheetGrid ReadSheetToGrid(const QString& path);

// The column of a column name: "A" is 0, "Z" 25, "AD" 29; -1 for anything else.
int SheetColumnIndex(QStringView letters);

// --- Cell values as texts (what both readers share) ----------------------------------------------

// A number as the readers give it: "12,5", "42", "-5", "0,3" for 0.30000000000000004.
QString SheetNumberText(double value);

// What a cell's number format makes of its number.
enum class SheetFormatKind { Number, Date, Time, DateTime };

// The kind of a number format by its code ("dd.mm.yyyy", "[$-419]d mmmm yyyy", "0.00%",
// "hh:mm:ss"): quoted texts, escaped characters and bracketed parts are not looked at.
SheetFormatKind SheetFormatKindOf(QStringView code);
// The kind of the formats every workbook knows by number (14 a date, 20 a time, ...).
SheetFormatKind SheetBuiltinFormatKind(int id);

// A date serial number (days since 30.12.1899, or since 01.01.1904 in the 1904 date system,
// the fraction a time of day) as text: "01.02.2024", "01.02.2024 13:45:30", "12:00:00".
QString SheetDateText(double serial, bool system1904);
