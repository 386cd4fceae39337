/*
 * Lists the database archives so the clerk can restore from one or delete one. FormShow fills the
 * list from ListArchives on each program-driven show. RestoreClick, reached by the button or a
 * double click, and DeleteClick both require a selected item and a yes/no confirmation. A restore
 * runs RestoreDatabase on the data module under the busy cursor and then has the main window
 * refresh and reopen its goods list; a delete removes the file that ArchiveFileOf names and drops
 * its item.
 */
#include "restore_window.h"

#include "core/shop/data_module.h"
#include "core/shop/database_restore.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/windows/main_window.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm27::TForm27(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form27"));
    setWindowTitle(QStringLiteral("Восстановление БД"));
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("Дв.клик - Восстановить БД"));
    SpeedButton1 = new QPushButton(QStringLiteral("Восстановить"), this);
    SpeedButton1->setToolTip(QStringLiteral("Восстановить БД"));
    SpeedButton2 = new QPushButton(QStringLiteral("Удалить"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListView1);
    layout->addLayout(buttons);
    resize(280, 360);

    connect(SpeedButton1, &QPushButton::clicked, this, &TForm27::RestoreClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm27::DeleteClick);
    connect(ListView1, &QListWidget::itemDoubleClicked, this, &TForm27::RestoreClick);
}

void TForm27::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows do not refill the list, so the clerk's selection survives the window being
    // re-exposed.
    if (!event->spontaneous())
        FormShow();
}

void TForm27::FormShow() {
    ListView1->clear();
    ListView1->addItems(ListArchives());
}

void TForm27::RestoreClick() {
    QListWidgetItem* item = ListView1->currentItem();
    // A current item can exist without being selected, for example after a ctrl-click deselects
    // it, so both conditions are checked.
    if (!item || !item->isSelected()) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Выберите дату!"));
        return;
    }
    // The item's text, as shown in the list, is what both RestoreDatabase and ArchiveFileOf take.
    const QString text = item->text();
    if (!AskYesNo(QStringLiteral("Восстановление БД"),
                  QStringLiteral("Восстановить БД от ") + text + QStringLiteral("?"), false))
        return;
    BusyCursor busy;
    try {
        RestoreDatabase(Forms::DataModule(), text);
    } catch (const AppError& e) {
        busy.restore();
        ShowError(QStringLiteral("Ошибка восстановления БД"), e.message());
        // On failure the window stays open with its list unchanged, so another archive can be
        // tried.
        return;
    }
    // The dialog is hidden before the main window is refreshed and the message appears, so the
    // confirmation is not shown over this dialog.
    hide();
    busy.restore();
    // Every list of the main window showed the replaced database.
    if (auto* main = Forms::As<TForm1>(1)) {
        main->RefreshGoods();
        main->ReopenGoods();
    }
    ShowInfo(QStringLiteral("Информация"), QStringLiteral("БД восстановлена"));
    // accept on an already hidden dialog still sets its result and ends a running exec.
    accept();
}

void TForm27::DeleteClick() {
    QListWidgetItem* item = ListView1->currentItem();
    if (!item || !item->isSelected()) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Выберите дату!"));
        return;
    }
    const QString text = item->text();
    if (!AskYesNo(QStringLiteral("Удаление"),
                  QStringLiteral("Удалить архив за ") + text + QStringLiteral("?"), false))
        return;
    QFile file(ArchiveFileOf(text));
    // A failed removal leaves the item in the list and reports the path, in native separators,
    // with Qt's reason.
    if (!file.remove()) {
        ShowError(QStringLiteral("Ошибка"),
                  QStringLiteral("Не удалось удалить файл «%1»: %2")
                      .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
        return;
    }
    // takeItem detaches the item so the list no longer owns it, which is why it is deleted here.
    delete ListView1->takeItem(ListView1->row(item));
}
