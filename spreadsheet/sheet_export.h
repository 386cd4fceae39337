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

// Writes the sheet into a new file of SheetExportFolder() with the hourglass showing and, past a
// few hundred rows, a small window counting the rows written (`expectedRows` < 0: not known),
// then opens the file through the Platform seam. A failure to write (the row source's error
// too) or to open shows `failureText` with the reason under "Ошибка"; a file not wholly
// written is not left behind. Returns the file's path, empty when it could not be written.
QString ExportSheet(const SheetLayout& layout, const SheetRowSource& next,
                    const QString& failureText, int expectedRows = -1);
