#pragma once

// What the two file readers behind ReadSheetToGrid share, for the sources of spreadsheet/ only.

#include "spreadsheet/sheet_reader.h"

#include <QString>

// The first worksheet of an Office Open XML workbook (.xlsx). Throws SheetReadError.
SheetGrid ReadXlsxSheet(const QString& path);

// The first worksheet of an Excel 97-2003 workbook (.xls), or the refusal of an encrypted Office
// Open XML workbook, which lives in the same kind of container. Throws SheetReadError.
SheetGrid ReadXlsSheet(const QString& path);

// The messages, by the file's name.
QString DamagedSheetMessage(const QString& path, const QString& detail = {});
QString NotASheetMessage(const QString& path);
QString PasswordSheetMessage(const QString& path);
