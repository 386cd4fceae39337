/*
 * Window that edits the group and subgroup assignment list kept in list_. The grid is only its
 * view and is redrawn from list_ after every change. Each show opened by the program reloads the
 * list from LGROUPS2. Auto-fill rebuilds it from the goods names, and the change button edits one
 * row through the group chooser. Apply copies the database file when one exists, writes the list
 * into the goods items, and closes. StoreList is the override through which the base class saves
 * list_.
 */
#include "stock/group_assignment_window.h"

#include "core/base/archive.h"
#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/shop/database_archive.h"
#include "core/shop/database_files.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/windows/main_window.h"
#include "stock/group_chooser_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TForm88::TForm88(QWidget* parent) : AssignmentWindow(parent) {
    setObjectName(QStringLiteral("Form88"));
    setWindowTitle(QStringLiteral("Назначение групп/подгрупп"));
    // A double-click on a cell goes to the same handler as the change button.
    MakeGrid(
        {QStringLiteral("Наименование"), QStringLiteral("Группа"), QStringLiteral("Подгруппа")});
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TForm88::ChangeClick);

    SpeedButton1 = MakeButton("SpeedButton1", QStringLiteral("Автоформирование списка"));
    SpeedButton2 = MakeButton("SpeedButton2", QStringLiteral("Изменить назначение"));
    SpeedButton3 = MakeButton("SpeedButton3", QStringLiteral("Удалить назначение"));
    SpeedButton4 = MakeButton("SpeedButton4", QStringLiteral("Выполнить назначения"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm88::AutoFillClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm88::ChangeClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm88::DeleteClick);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm88::ApplyClick);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Matches the percent that ApplyGroupAssignments reports.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    auto* buttons = new QHBoxLayout;
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(ProgressBar1);
    resize(760, 520);
}

void TForm88::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore after minimizing;
    // skipping them keeps unsaved edits in list_.
    if (!event->spontaneous())
        FormShow();
}

void TForm88::FormShow() {
    MarkShown();
    ProgressBar1->setValue(0);
    BusyCursor busy;
    try {
        list_ = LoadGroupAssignments(Forms::DataModule().IBDatabase1);
    } catch (const DbError& e) {
        // On a failed load the grid is shown empty; busy.restore puts the cursor back before the
        // message is shown.
        list_.clear();
        busy.restore();
        ShowError(QStringLiteral("Ошибка"), e.message());
    }
    ShowList();
}

// current is the row handed to ShowRows for selection; -1 by default.
void TForm88::ShowList(int current) {
    QList<QStringList> rows;
    for (const GroupAssignment& row : list_)
        rows << QStringList{row.name, row.group, row.subgroup};
    ShowRows(rows, current);
}

void TForm88::AutoFillClick() {
    if (!AskYesNo(QStringLiteral("Запрос"), QStringLiteral("Сформировать список товара?"), true))
        return;
    BusyCursor busy;
    try {
        // Replaces the whole list and discards edits; on failure the previous list stays.
        list_ = DefaultGroupAssignments(Forms::DataModule().IBDatabase1);
    } catch (const DbError& e) {
        busy.restore();
        ShowError(QStringLiteral("Ошибка"), e.message());
        return;
    }
    ShowList();
}

void TForm88::ChangeClick() {
    const int row = Selected();
    if (row < 0)
        return;
    // No chooser window available leaves the row unchanged.
    auto* chooser = Forms::As<TForm86>(86);
    if (!chooser)
        return;
    // Updated in place; the row index stays valid because list_ is not resized while the chooser
    // runs.
    GroupAssignment& assignment = list_[std::size_t(row)];
    chooser->SetFormMode(TForm86::ModeAssignment);
    chooser->SetGoods(assignment.name, GroupText(assignment));
    if (ShowModal(chooser) != QDialog::Accepted)
        return;
    // The chooser's text is split at its first '#'; a text without one leaves the row unchanged.
    const std::optional<GroupChoice> choice = SplitGroupChoice(chooser->ChosenGroupText());
    if (!choice)
        return;
    assignment.group = choice->group;
    assignment.subgroup = choice->subgroup;
    ShowList(row);
}

void TForm88::DeleteClick() {
    const int row = Selected();
    if (row < 0)
        return;
    if (!AskYesNo(QStringLiteral("Запрос"),
                  QStringLiteral("Удалить ") + list_[std::size_t(row)].name + QStringLiteral("?"),
                  true))
        return;
    list_.erase(list_.begin() + row);
    // For example, deleting row 2 of 3 selects row 1; deleting the only row gives -1, which
    // selects none.
    ShowList(std::min(row, int(list_.size()) - 1));
}

void TForm88::ApplyClick() {
    if (list_.empty()) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Список товаров пуст!"));
        return;
    }
    if (!AskYesNo(QStringLiteral("Запрос"), QStringLiteral("Выполнить назначения для товаров?"),
                  true))
        return;
    BusyCursor busy;
    ProgressBar1->setValue(0);
    TDataModule11& dm = Forms::DataModule();
    // No goods item is rewritten without a copy of the database taken first. A client
    // workstation has no database file of its own; its server keeps the copies.
    if (QFile::exists(DatabaseFileName)) {
        try {
            // A failed copy stops before any goods item is touched.
            ArchiveDatabase(dm);
        } catch (const AppError& e) {
            busy.restore();
            ShowError(QStringLiteral("Ошибка архивации"), e.message());
            return;
        }
    }
    try {
        // processEvents lets the bar repaint while the single long transaction runs.
        ApplyGroupAssignments(dm.IBDatabase1, list_, [this](int percent) {
            ProgressBar1->setValue(percent);
            QCoreApplication::processEvents();
        });
    } catch (const DbError& e) {
        busy.restore();
        // Reset because the failed transaction changed no item.
        ProgressBar1->setValue(0);
        ShowError(QStringLiteral("Ошибка обновления группы"), e.message());
        return;
    }
    ProgressBar1->setValue(100);
    // The goods list shows each item's group: it is read again with the new ones.
    if (auto* main = Forms::As<TForm1>(1))
        main->ReopenGoods();
    busy.restore();
    // Hidden before the message so the message stands alone; per the class comment, the close that
    // follows stores the list in LGROUPS2.
    hide();
    ShowInfo(QStringLiteral("Информация"), QStringLiteral("Процедура назначения выполнена"));
    close();
}

void TForm88::StoreList() {
    // Any DbError from the save propagates to the caller.
    SaveGroupAssignments(Forms::DataModule().IBDatabase1, list_);
}
