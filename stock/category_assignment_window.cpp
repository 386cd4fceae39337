/*
 * Runs the category assignment pair. TForm39 keeps the goods-name-to-category list in list_ and
 * shows it in the grid row for row, and TForm40 edits the row selected there. TForm39 loads the
 * list on each show and can replace it with every goods name uncategorised, append names not yet
 * listed, or drop a row. TForm40 reads the selected row when shown and, on save, writes the chosen
 * category back into it, after adding the category to MAINCATEGORY when needed. The list reaches
 * the CATEGORY table only when TForm39 closes.
 */
#include "stock/category_assignment_window.h"

#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Same as AssignmentWindow::MakeButton, for TForm40, which is not an AssignmentWindow.
QToolButton* TextButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

TForm39::TForm39(QWidget* parent) : AssignmentWindow(parent) {
    setObjectName(QStringLiteral("Form39"));
    setWindowTitle(QStringLiteral("Назначение категорий"));
    MakeGrid({QStringLiteral("Наименование"), QStringLiteral("Категория")});
    // Qt drops the row and column arguments of the double-click, so a double-click acts like the
    // change button.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TForm39::ChangeClick);

    SpeedButton1 = MakeButton("SpeedButton1", QStringLiteral("Автоформирование списка"));
    SpeedButton2 = MakeButton("SpeedButton2", QStringLiteral("Поиск нового товара"));
    SpeedButton3 = MakeButton("SpeedButton3", QStringLiteral("Изменить категорию"));
    SpeedButton4 = MakeButton("SpeedButton4", QStringLiteral("Удалить назначение"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm39::AutoFillClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm39::FindNewClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm39::ChangeClick);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm39::DeleteClick);

    auto* buttons = new QHBoxLayout;
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(StringGrid1, 1);
    resize(680, 520);
}

void TForm39::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm39::FormShow() {
    // Set before loading, so the close that follows this show stores whatever list_ holds then.
    MarkShown();
    BusyCursor busy;
    try {
        list_ = LoadCategoryAssignments(Forms::DataModule().IBDatabase1);
    } catch (const DbError& e) {
        list_.clear();
        busy.restore();
        ShowError(QStringLiteral("Ошибка"), e.message());
    }
    ShowList();
}

void TForm39::ShowList(int current) {
    QList<QStringList> rows;
    // Rows go in list_ order, so a grid row index is also the list_ index that SelectedAssignment
    // uses.
    for (const CategoryAssignment& row : list_)
        rows << QStringList{row.name, row.category};
    ShowRows(rows, current);
}

CategoryAssignment* TForm39::SelectedAssignment() {
    const int row = Selected();
    // The pointer stays valid only until list_ is reassigned or changes size.
    return row < 0 ? nullptr : &list_[std::size_t(row)];
}

void TForm39::AutoFillClick() {
    if (!AskYesNo(QStringLiteral("Запрос"), QStringLiteral("Сформировать список товара?"), true))
        return;
    BusyCursor busy;
    try {
        // Replaces the whole list, categories set so far included, with every distinct goods name
        // and the blank category. On error the list stays as it was.
        list_ = DefaultCategoryAssignments(Forms::DataModule().IBDatabase1);
    } catch (const DbError& e) {
        busy.restore();
        ShowError(QStringLiteral("Ошибка"), e.message());
        return;
    }
    ShowList();
}

void TForm39::FindNewClick() {
    BusyCursor busy;
    int added = 0;
    try {
        added = AddNewGoodsNames(Forms::DataModule().IBDatabase1, list_);
    } catch (const DbError& e) {
        busy.restore();
        ShowError(QStringLiteral("Ошибка"), e.message());
        return;
    }
    ShowList();
    // The hourglass ends before the message box is shown.
    busy.restore();
    ShowInfo(QStringLiteral("Информация"),
             added > 0 ? QStringLiteral("Добавлен новый товар,назначьте категории")
                       : QStringLiteral("Нет нового товара"));
}

void TForm39::ChangeClick() {
    const int row = Selected();
    if (row < 0) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Выберите товар из списка!"));
        return;
    }
    // TForm40 reads and writes the selected row itself; nothing happens when that window cannot be
    // had.
    auto* editor = Forms::As<TForm40>(40);
    if (!editor)
        return;
    ShowModal(editor);
    // Repainted from list_ so a saved change shows, with the same row selected again.
    ShowList(row);
}

void TForm39::DeleteClick() {
    const int row = Selected();
    if (row < 0) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Выберите товар из списка!"));
        return;
    }
    if (!AskYesNo(QStringLiteral("Удаление"),
                  QStringLiteral("Удалить ") + list_[std::size_t(row)].name.toLower() +
                      QStringLiteral("?"),
                  true))
        return;
    list_.erase(list_.begin() + row);
    // Selects the row that took the deleted one's place, or the new last row. Deleting row 2 of 3
    // leaves 2 rows and selects min(2, 1) = 1. Deleting the only row gives min(0, -1) = -1, so
    // nothing is selected.
    ShowList(std::min(row, int(list_.size()) - 1));
}

void TForm39::StoreList() {
    SaveCategoryAssignments(Forms::DataModule().IBDatabase1, list_);
}

TForm40::TForm40(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form40"));
    setWindowTitle(QStringLiteral("Изменить категорию"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Editable, so a category not yet in the list can be typed.
    ComboBox1->setEditable(true);
    SpeedButton1 = TextButton(this, "SpeedButton1", QStringLiteral("Сохранить"));
    SpeedButton1->setToolTip(QStringLiteral("Сохранить изменения"));
    SpeedButton2 = TextButton(this, "SpeedButton2", QStringLiteral("Удалить из категорий"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm40::SaveClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm40::DeleteCategoryClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch();
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Наименование:"), Edit1);
    layout->addRow(QStringLiteral("Категория:"), ComboBox1);
    layout->addRow(buttons);
    resize(460, 140);
}

void TForm40::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm40::LoadCategoryList() {
    // Combo items are added in categories_ order, so a combo index is also a categories_ index,
    // which DeleteCategoryClick relies on.
    ComboBox1->clear();
    try {
        categories_ = LoadCategories(Forms::DataModule().IBDatabase1);
    } catch (const DbError& e) {
        categories_.clear();
        ShowError(QStringLiteral("Ошибка"), e.message());
    }
    for (const Category& category : categories_)
        ComboBox1->addItem(category.name);
    // No item is chosen, so the edit text that FormShow sets next is what shows.
    ComboBox1->setCurrentIndex(-1);
}

void TForm40::FormShow() {
    LoadCategoryList();
    auto* list = Forms::As<TForm39>(39);
    // With no list window or no selected row, both fields come up empty.
    const CategoryAssignment* row = list ? list->SelectedAssignment() : nullptr;
    Edit1->setText(row ? row->name : QString());
    ComboBox1->setEditText(row ? row->category : QString());
}

void TForm40::SaveClick() {
    const QString category = ComboBox1->currentText();
    if (category.trimmed().isEmpty()) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Укажите категорию!"));
        return;
    }
    try {
        // A typed category that MAINCATEGORY lacks is added to it first, with case ignored in the
        // check. If that fails, the row is left unchanged.
        AddCategoryIfMissing(Forms::DataModule().IBDatabase1, category);
    } catch (const DbError& e) {
        ShowError(QStringLiteral("Ошибка добавления категории в справочник"), e.message());
        return;
    }
    auto* list = Forms::As<TForm39>(39);
    // The change goes only into TForm39's list_; it reaches CATEGORY when that window closes.
    if (CategoryAssignment* row = list ? list->SelectedAssignment() : nullptr) {
        row->name = Edit1->text();
        row->category = category;
    }
    accept();
}

void TForm40::DeleteCategoryClick() {
    const QString category = ComboBox1->currentText();
    if (category.trimmed().isEmpty()) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Укажите категорию!"));
        return;
    }
    // MatchFixedString compares without case, so typing "овощи" finds "Овощи".
    const int index = ComboBox1->findText(category, Qt::MatchFixedString);
    if (index < 0 || index >= int(categories_.size())) {
        ShowError(QStringLiteral("Ошибка удаления категории"),
                  QStringLiteral("Категории «") + category + QStringLiteral("» нет в списке"));
        return;
    }
    try {
        // The row is removed by its id, and the combo is then reloaded from the table.
        DeleteCategory(Forms::DataModule().IBDatabase1, categories_[std::size_t(index)].id);
    } catch (const DbError& e) {
        ShowError(QStringLiteral("Ошибка удаления категории"), e.message());
        return;
    }
    LoadCategoryList();
}
