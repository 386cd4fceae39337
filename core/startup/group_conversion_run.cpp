#include "group_conversion_run.h"

#include "core/base/archive.h"
#include "core/base/settings.h"
#include "core/shop/data_module.h"
#include "core/shop/database_archive.h"
#include "core/shop/database_files.h"
#include "core/shop/group_conversion.h"
#include "core/startup/progress_window.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <memory>

bool RunGroupConversion(TDataModule11& dm) {
    std::unique_ptr<TForm87> ownForm;
    TForm87* form = Forms::As<TForm87>(87);
    if (!form) {
        ownForm = std::make_unique<TForm87>();
        form = ownForm.get();
    }
    form->Label1->setText(ConversionProgressText(0, 1));
    form->show();
    QCoreApplication::processEvents();
    BusyCursor cursor;

    // A copy of the file before any row is rewritten. A client workstation has no database file
    // of its own to copy; its server keeps the copies.
    if (QFile::exists(DatabaseFileName)) {
        try {
            ArchiveDatabase(dm);
        } catch (const AppError& e) {
            form->hide();
            cursor.restore();
            ShowError(QStringLiteral("Ошибка архивации"), e.message());
            return false;
        }
    }

    const QString rowErrorTitle = QStringLiteral("Ошибка обновления группы");
    try {
        ConvertGoodsGroups(
            dm.IBDatabase1,
            [form](const QString& text) {
                form->Label1->setText(text);
                QCoreApplication::processEvents();
            },
            [&](const QString& message) {
                // The box gets the normal pointer; the hourglass comes back for the rows after.
                QApplication::restoreOverrideCursor();
                ShowError(rowErrorTitle, message);
                QApplication::setOverrideCursor(Qt::WaitCursor);
            });
    } catch (const DbError& e) {
        form->hide();
        cursor.restore();
        ShowError(rowErrorTitle, e.message());
        return false;
    }
    form->Label1->setText(ConversionProgressText(1, 1));
    QCoreApplication::processEvents();
    form->hide();
    WriteConfig("ChangeBD", "1");
    return true;
}
