#pragma once

#include "spreadsheet/sheet_writer.h"

#include <QDateTime>
#include <QString>

// The list exports as the commands run them: the file goes into the user's documents folder
// under the sheet name and the time, and opens in the desktop's spreadsheet program.

// The user's documents folder, or the folder a test put in its place.
QString SheetExportFolder();
// Puts `folder` in place of the documents folder; an empty text gives it back.
void SetSheetExportFolder(const QString& folder);

// A name for a new file in `folder`: the sheet name (characters no file name may hold become
// "_") and the time, "Список товара 2025-03-01 14-05-09.xlsx"; " (2)", " (3)" ... before the
// extension when that name is taken, so one export never replaces another.
QString NewSheetFileName(const QString& folder, const QString& sheetName, const QDateTime& when);

// What the clerk is told when the sheet was written but no program opens it: the file first,
// then that nothing opens it.
QString SheetWrittenNotOpenedText(const QString& path);

// Writes the sheet into a new file of SheetExportFolder() with the hourglass showing and, past a
// few hundred rows, a small window counting the rows written (`expectedRows` < 0: not known),
// then opens the file through the Platform seam. A failure to write (the row source's error
// too) shows `failureText` with the reason under "Ошибка", and a file not wholly written is not
// left behind; a file written that no program opens is named in a warning
// (SheetWrittenNotOpenedText). Returns the file's path, empty when it could not be written.
QString ExportSheet(const SheetLayout& layout, const SheetRowSource& next,
                    const QString& failureText, int expectedRows = -1);
