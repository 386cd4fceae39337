#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Chooses one existing file: a file dialog (object name "FileChooser") titled `title` with the
// `filters` in QFileDialog's form ("Файл Excel 2003/XP (*.XLS)"), the first one chosen, opening
// in `folder`. Shown through ShowModal, so that tests drive it as a clerk does. Qt's own dialog
// on every desktop: it matches "*.XLS" whatever the letters of the name, where a desktop's dialog
// may not. The full path of the chosen file, or the empty text when the clerk cancels.
QString ChooseFile(QWidget* parent, const QString& title, const QStringList& filters,
                   const QString& folder);

// The filters of a spreadsheet to read: .xls first, then .xlsx, then every file.
QStringList SpreadsheetFileFilters();
