/*
 * Shows one reference list at a time, chosen by a radio button per list, and lets the user add,
 * change or delete its values. tag_ picks the list and values_ holds its sorted values in memory.
 * Add and change run TForm71 on a copy that replaces values_ once accepted, while delete removes
 * the value from values_ directly. After each change SaveList rewrites the whole table and the
 * list box is redrawn. When saving fails, the list is read back from the database so the window
 * shows what the table holds.
 */
#include "reference_lists_window.h"

#include "core/shop/data_module.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "stock/reference_entry_window.h"
#include "stock/reference_lists.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TForm70::TForm70(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form70"));
    setWindowTitle(QStringLiteral("Справочники"));
    auto* radios = new QVBoxLayout;
    for (const ReferenceList& list : ReferenceLists()) {
        auto* radio = new QRadioButton(list.caption, this);
        const int tag = list.tag;
        // Each button keeps its own tag, so a click switches the list and reloads it.
        connect(radio, &QRadioButton::clicked, this, [this, tag] {
            tag_ = tag;
            LoadList();
        });
        RadioButtons.push_back(radio);
        radios->addWidget(radio);
    }
    radios->addStretch();
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto button = [this](const QString& text) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    SpeedButton1 = button(QStringLiteral("Добавить в справочник"));
    SpeedButton2 = button(QStringLiteral("Изменить данные"));
    SpeedButton3 = button(QStringLiteral("Удалить из справочника"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm70::AddClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm70::EditClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm70::DeleteClick);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm70::EditClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton3);
    buttons->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(radios);
    body->addWidget(ListBox1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(body);
    resize(560, 420);
}

const ReferenceList* TForm70::List() const {
    return ReferenceListOf(tag_);
}

void TForm70::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm70::FormShow() {
    // A tag that names no list, such as one never set, falls back to the first list, so LoadList
    // below has a list to read.
    if (!List())
        tag_ = ReferenceLists().front().tag;
    LoadList();
}

void TForm70::LoadList() {
    const ReferenceList* list = List();
    // RadioButtons were built in ReferenceLists order, so button i is checked exactly when list i
    // is shown.
    for (std::size_t i = 0; i < ReferenceLists().size(); ++i)
        RadioButtons[i]->setChecked(&ReferenceLists()[i] == list);
    try {
        values_ = LoadReferenceList(Forms::DataModule().IBDatabase1, *list);
    } catch (const DbError& e) {
        values_.clear();
        ShowError(QStringLiteral("Ошибка"), e.message());
    }
    // The values are sorted again here so the order is the one SortReferenceValues gives, the same
    // as after an edit.
    SortReferenceValues(values_);
    ShowValues();
}

void TForm70::ShowValues(const QString& current) {
    ListBox1->clear();
    ListBox1->addItems(values_);
    // indexOf finds the first equal value, so among duplicates the first one is selected; an empty
    // current selects nothing.
    const int row = current.isEmpty() ? -1 : int(values_.indexOf(current));
    if (row >= 0)
        ListBox1->setCurrentRow(row);
}

int TForm70::Selected() const {
    QListWidgetItem* item = ListBox1->currentItem();
    // A current item that is not selected counts as no selection.
    return item && item->isSelected() ? ListBox1->row(item) : -1;
}

void TForm70::SaveList() {
    BusyCursor busy;
    try {
        SaveReferenceList(Forms::DataModule().IBDatabase1, *List(), values_);
    } catch (const DbError& e) {
        // The busy cursor is put back before the message, so the error is not shown under it.
        busy.restore();
        ShowError(QStringLiteral("Ошибка сохранения справочника"), e.message());
        LoadList();
    }
}

void TForm70::AddClick() {
    auto* entry = Forms::As<TForm71>(71);
    if (!entry)
        return;
    // The dialog works on a copy, so cancelling leaves values_ untouched.
    QStringList edited = values_;
    entry->SetFormMode(1);
    entry->SetTarget(&edited, -1);
    if (ShowModal(entry) != QDialog::Accepted)
        return;
    // TForm71 in mode 1 appends, so the new value is the copy's last entry, read before sorting
    // moves it.
    const QString added = edited.last();
    values_ = edited;
    SortReferenceValues(values_);
    SaveList();
    ShowValues(added);
}

void TForm70::EditClick() {
    const int row = Selected();
    if (row < 0) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Выберите нужное для изменения!"));
        return;
    }
    auto* entry = Forms::As<TForm71>(71);
    if (!entry)
        return;
    QStringList edited = values_;
    entry->SetFormMode(2);
    entry->SetTarget(&edited, row);
    if (ShowModal(entry) != QDialog::Accepted)
        return;
    // TForm71 in mode 2 replaces in place, so the changed value is still at row until the sort.
    const QString changed = edited.at(row);
    values_ = edited;
    SortReferenceValues(values_);
    SaveList();
    ShowValues(changed);
}

void TForm70::DeleteClick() {
    const int row = Selected();
    if (row < 0) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Выберите нужное для удаления!"));
        return;
    }
    if (!AskYesNo(QStringLiteral("Удаление"),
                  QStringLiteral("Удалить ") + values_.at(row).toLower() + QStringLiteral("?"),
                  false))
        return;
    // If the save fails, SaveList reloads from the table, so the deleted value shows again.
    values_.removeAt(row);
    SaveList();
    ShowValues();
}
