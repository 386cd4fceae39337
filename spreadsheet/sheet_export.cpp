/*
 * Runs a list export end to end. It picks the folder (the documents folder unless
 * SetSheetExportFolder put another in its place), finds a file name not yet taken, and writes the
 * sheet through WriteSheetFile under an hourglass, with a progress window once the row count
 * reaches 500. It then opens the file with the desktop's program. The folder override is one
 * process-wide string that SheetExportFolder and SetSheetExportFolder share.
 */
#include "sheet_export.h"

#include "core/base/clock.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/messages.h"
#include "core/ui/platform.h"
#include "spreadsheet/sheet_progress_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>

namespace {

// A function-local static, made on first use; while it is empty the documents folder is used.
QString& FolderOverride() {
    static QString folder;
    return folder;
}

// Exports shorter than this finish before a window counting them would be read.
constexpr int ProgressFrom = 500;

} // namespace

QString SheetExportFolder() {
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void SetSheetExportFolder(const QString& folder) {
    FolderOverride() = folder;
}

QString NewSheetFileName(const QString& folder, const QString& sheetName, const QDateTime& when) {
    QString base = sheetName.trimmed();
    // Each character a file name may not hold, and each control character, becomes "_": "Итог 1/2"
    // gives "Итог 1_2".
    for (QChar& c : base)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // A name that was only blanks falls back to "Лист".
    if (base.isEmpty())
        base = QStringLiteral("Лист");
    base += QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QDir dir(folder);
    QString name = dir.filePath(base + ".xlsx");
    // The first free name wins: when the plain name is taken, " (2)" is tried, then " (3)", and so
    // on.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = dir.filePath(base + " (" + QString::number(n) + ").xlsx");
    return name;
}

QString SheetWrittenNotOpenedText(const QString& path) {
    return "Таблица сохранена в файл\n" + QDir::toNativeSeparators(path) +
           "\nПрограмма, открывающая таблицы, не найдена: откройте файл вручную.";
}

QString ExportSheet(const SheetLayout& layout, const SheetRowSource& next,
                    const QString& failureText, int expectedRows) {
    BusyCursor busy;
    std::unique_ptr<SheetProgressWindow> progressWindow;
    // The writer calls this every 500 rows and once at the end, so a 499-row list reports only
    // once, with 499, and never shows the window; a 500-row list shows it at 500.
    const auto progress = [&](int rows) {
        if (!progressWindow && rows >= ProgressFrom) {
            progressWindow =
                std::make_unique<SheetProgressWindow>(expectedRows, QApplication::activeWindow());
            progressWindow->show();
        }
        if (progressWindow)
            progressWindow->setRows(rows);
    };

    QString path;
    try {
        const QString folder = SheetExportFolder();
        // mkpath also returns true when the folder is already there.
        if (!QDir().mkpath(folder))
            throw SheetWriteError("Не удалось создать папку " + folder);
        path = NewSheetFileName(folder, layout.sheetName, Now());
        WriteSheetFile(layout, path, next, progress);
    } catch (const AppError& e) {
        // The window and the hourglass go first, so the error message is not shown behind the
        // window or under a busy cursor.
        progressWindow.reset();
        busy.restore();
        ShowError("Ошибка", failureText + "\n" + e.message());
        // An empty path tells the caller that nothing was written.
        return {};
    }
    progressWindow.reset();
    busy.restore();
    // The list is there even when nothing opens it: the clerk is told where, not that it failed.
    if (!CurrentPlatform().OpenDocument(path))
        ShowWarning("Внимание!", SheetWrittenNotOpenedText(path));
    return path;
}
