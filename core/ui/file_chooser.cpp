#include "core/ui/file_chooser.h"

#include "core/ui/modal.h"

#include <QApplication>
#include <QFileDialog>

QString ChooseFile(QWidget* parent, const QString& title, const QStringList& filters,
                   const QString& folder) {
    QFileDialog dialog(parent, title, folder);
    dialog.setObjectName(QStringLiteral("FileChooser"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    const bool chosen = ShowModal(&dialog) == QDialog::Accepted;
    // Enter in the list that completes the typed name closes the chooser with the list still
    // open, and an open list keeps the keyboard from every window: closed, and the keyboard
    // handed back to the window that asked.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (parent)
        parent->window()->activateWindow();
    if (!chosen || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QStringList SpreadsheetFileFilters() {
    return {QStringLiteral("Файл Excel 2003/XP (*.XLS)"),
            QStringLiteral("Файл Excel 2007/2010 (*.XLSX)"), QStringLiteral("Все файлы(*.*)")};
}
