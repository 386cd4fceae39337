/*
 * Implements the list and the card of one reference book, both driven entirely by a
 * DirectoryTable. The list runs the table's list or search statement into IBQuery, shows it in the
 * grid, and opens the card registered under the table's card number, setting the card's mode
 * before showing it modally. In mode 2 the card reads the list's current row to fill its fields
 * and remember the ID. On a successful save the card reopens the list's full statement, selects
 * the saved entry by name and closes. Deleting and clearing go through the store functions and
 * then reload the list.
 */
#include "directory_window.h"

#include "choice_list.h"
#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/query_model.h"
#include "core/shop/data_module.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/numeric_input.h"
#include "core/ui/search_prompt.h"
#include "core/ui/small_widgets.h"
#include "core/windows/query_grid.h"
#include "directory_store.h"
#include "expense_store.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The shared connection of the data module, used for every write and for the car list.
Database& db() {
    return Forms::DataModule().IBDatabase1;
}

} // namespace

// --- The list ------------------------------------------------------------------------------

DirectoryListWindow::DirectoryListWindow(const DirectoryTable& table, QWidget* parent)
    : QDialog(parent), table_(table) {
    // For the clients this gives "Form33", the name under which the window is registered.
    setObjectName("Form" + QString::number(table.listForm));
    setWindowTitle(table.listCaption);
    resize(900, 500);

    Edit1 = new QLineEdit(SearchPrompt, this);
    Edit1->setObjectName("Edit1");
    SpeedButton1 = TextButton("Поиск", "Поиск", this);
    SpeedButton2 = TextButton(table.addCommand, table.addCommand, this);
    SpeedButton3 = TextButton("Изменить данные", "Изменить данные", this);
    SpeedButton4 = TextButton(table.deleteCommand, table.deleteCommand, this);
    // This is null for the suppliers; the layout loop and the connect below both skip it.
    SpeedButton5 = table.clearButton ? TextButton("Удалить всех", "Удалить всех", this) : nullptr;
    SpeedButton6 = TextButton("Показать всех", "Показать всех", this);

    IBQuery = new QueryModel(Forms::DataModule().IBDatabase1, this);
    // Titles are keyed by column name, so they apply whatever order the query returns its columns
    // in.
    for (const DirectoryField& field : table.fields)
        IBQuery->setHeaderTitle(field.column, field.title);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    SetUpQueryGrid(DBGrid1, IBQuery);

    PopupMenu1 = new QMenu(this);
    // Binds each menu action to the same slot as the matching button; the menu always contains
    // "Удалить всех", even when the toolbar has no button for it.
    const auto item = [this](const QString& caption, void (DirectoryListWindow::*slot)()) {
        connect(PopupMenu1->addAction(caption), &QAction::triggered, this, slot);
    };
    item("Поиск", &DirectoryListWindow::SpeedButton1Click);
    item(table.addCommand, &DirectoryListWindow::SpeedButton2Click);
    item("Изменить данные", &DirectoryListWindow::SpeedButton3Click);
    item(table.deleteCommand, &DirectoryListWindow::SpeedButton4Click);
    item("Удалить всех", &DirectoryListWindow::SpeedButton5Click);
    item("Показать всех", &DirectoryListWindow::SpeedButton6Click);

    auto* top = new QHBoxLayout;
    top->addWidget(Edit1, 1);
    for (QToolButton* button :
         {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        if (button)
            top->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);

    connect(Edit1, &QLineEdit::returnPressed, this, &DirectoryListWindow::SpeedButton1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &DirectoryListWindow::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &DirectoryListWindow::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &DirectoryListWindow::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &DirectoryListWindow::SpeedButton4Click);
    if (SpeedButton5)
        connect(SpeedButton5, &QToolButton::clicked, this, &DirectoryListWindow::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &DirectoryListWindow::SpeedButton6Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &DirectoryListWindow::SpeedButton3Click);
    // The point arrives in viewport coordinates and is mapped to the screen before the menu pops
    // up.
    connect(DBGrid1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
}

void DirectoryListWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows that come from the window system, such as restoring a minimized window, are
    // spontaneous and do not reload the list; only shows started by the program do.
    if (!event->spontaneous())
        FormShow();
}

void DirectoryListWindow::FormShow() {
    OpenList(table_.listSql);
}

bool DirectoryListWindow::OpenList(const QString& sql, const QString& search) {
    // The busy cursor is restored before the error box, so the message is not shown under a wait
    // cursor.
    BusyCursor cursor;
    // Parameters are cleared first, so a search value does not linger when the plain list
    // statement runs next.
    IBQuery->clearParams();
    IBQuery->setSql(sql);
    // A null search (the default argument) binds nothing, while a search text is always bound as
    // :Name_param1.
    if (!search.isNull())
        IBQuery->setParam("Name_param1", search);
    try {
        IBQuery->open();
    } catch (const DbError& e) {
        cursor.restore();
        ShowError("Ошибка чтения данных", e.message());
        return false;
    }
    // The ID column can only be hidden after open, once the query's columns exist.
    HideIdColumn(DBGrid1, IBQuery);
    // Makes the first row current, or clears the selection when the result is empty.
    SelectGridRow(DBGrid1, IBQuery->rowCount() > 0 ? 0 : -1);
    return true;
}

std::optional<Row> DirectoryListWindow::CurrentRow() const {
    return CurrentGridRow(DBGrid1, IBQuery);
}

void DirectoryListWindow::ShowEntry(const QString& name) {
    // Reopens the full list rather than the last search, so the saved entry is found even when it
    // would not match the search text.
    if (OpenList(table_.listSql))
        SelectGridRow(DBGrid1, FindFirstRow(*IBQuery, table_.nameColumn, name));
}

void DirectoryListWindow::SpeedButton1Click() {
    const QString text = Edit1->text();
    // A text IsSearchText rejects leads to a message, and focus goes back to the box.
    if (!IsSearchText(text)) {
        ShowError("Ошибка", "Укажите данные для поиска!");
        Edit1->setFocus();
        return;
    }
    if (!OpenList(table_.searchSql, text))
        return;
    // A first row with an empty name counts as nothing found, just like an empty result.
    if (IBQuery->rowCount() == 0 || IBQuery->rowAt(0)[table_.nameColumn].toText().isEmpty())
        ShowInfo("Информация", "Ничего не найдено");
}

// If no card is registered under the number, nothing happens. The mode is set before ShowModal
// because the card's FormShow reads it when it is shown.
void DirectoryListWindow::OpenCard(int tag) {
    auto* card = Forms::As<DirectoryCardWindow>(table_.cardForm);
    if (!card)
        return;
    card->SetFormMode(tag);
    ShowModal(card);
}

void DirectoryListWindow::SpeedButton2Click() {
    // Mode 1 opens an empty card for a new entry.
    OpenCard(1);
}

// Changing needs an entry to change, as deleting does: a card filled from no row would
// overwrite nothing or the wrong entry.
void DirectoryListWindow::SpeedButton3Click() {
    const std::optional<Row> row = CurrentRow();
    if (!row || (*row)[table_.nameColumn].toText().isEmpty()) {
        ShowError("Ошибка", table_.chooseMessage);
        return;
    }
    OpenCard(2);
}

void DirectoryListWindow::SpeedButton4Click() {
    const std::optional<Row> row = CurrentRow();
    // A current row with an empty name is treated the same as having no row.
    const QString name = row ? (*row)[table_.nameColumn].toText() : QString();
    if (name.isEmpty()) {
        ShowError("Ошибка", table_.chooseMessage);
        return;
    }
    if (!AskYesNo("Удаление", DeleteQuestion(name)))
        return;
    try {
        // The entry is deleted by the row's ID column, not by its name, so two entries with the
        // same name do not get mixed up.
        DeleteDirectoryEntry(db(), table_, (*row)["ID"].toInt());
    } catch (const DbError& e) {
        ShowError(table_.deleteError, e.message());
        return;
    }
    // The list is reloaded only after a successful delete; on an error the grid keeps showing what
    // it had.
    OpenList(table_.listSql);
}

void DirectoryListWindow::SpeedButton5Click() {
    if (!AskYesNo("Внимание!", table_.clearQuestion, false))
        return;
    try {
        // A failure to clear everything is reported under the table's delete error caption.
        ClearDirectory(db(), table_);
    } catch (const DbError& e) {
        ShowError(table_.deleteError, e.message());
        return;
    }
    OpenList(table_.listSql);
}

void DirectoryListWindow::SpeedButton6Click() {
    OpenList(table_.listSql);
}

// --- The card ------------------------------------------------------------------------------

DirectoryCardWindow::DirectoryCardWindow(const DirectoryTable& table, QWidget* parent)
    : QDialog(parent), table_(table) {
    setObjectName("Form" + QString::number(table.cardForm));
    // This is the add caption; FormShow sets the real caption for the mode each time the card is
    // shown.
    setWindowTitle(table.addCommand);
    auto* grid = new QGridLayout(this);
    // Editors are named Edit1, Edit2, ... in field order, matching the layout described in the
    // header.
    int number = 1;
    SpeedButton2 = nullptr;
    for (const DirectoryField& field : table.fields) {
        QWidget* editor = nullptr;
        switch (field.kind) {
        case DirectoryFieldKind::Text:
            editor = new QLineEdit(this);
            break;
        case DirectoryFieldKind::Number: {
            auto* edit = new QLineEdit(this);
            InstallNumericInput(edit);
            editor = edit;
            break;
        }
        case DirectoryFieldKind::Choice: {
            auto* box = new QComboBox(this);
            box->setEditable(true);
            // Typed text stays in the edit part but is never added to the drop-down list.
            box->setInsertPolicy(QComboBox::NoInsert);
            editor = box;
            break;
        }
        case DirectoryFieldKind::Currency: {
            auto* box = new QComboBox(this);
            box->addItems(ExpenseCurrencies());
            editor = box;
            break;
        }
        case DirectoryFieldKind::Percent: {
            auto* box = new QSpinBox(this);
            // The control accepts up to 500; the 0..100 limit is applied by the save check through
            // percentColumn.
            box->setRange(0, 500);
            editor = box;
            break;
        }
        }
        editor->setObjectName("Edit" + QString::number(number++));
        // Each editor passes its keys through eventFilter so Enter can move to the next field.
        editor->installEventFilter(this);
        // The row is taken before push_back, so the grid row, the Fields index and fieldIndex all
        // agree; Field() depends on that.
        const int row = int(Fields.size());
        grid->addWidget(new QLabel(field.label, this), row, 0);
        grid->addWidget(editor, row, 1);
        // A Choice field gets a "Обновить" button in the third grid column, on its own row.
        if (field.kind == DirectoryFieldKind::Choice) {
            SpeedButton2 = TextButton("Обновить", "Обновить", this);
            SpeedButton2->setObjectName("SpeedButton2");
            connect(SpeedButton2, &QToolButton::clicked, this,
                    &DirectoryCardWindow::SpeedButton2Click);
            grid->addWidget(SpeedButton2, row, 2);
        }
        Fields.push_back(editor);
    }
    SpeedButton1 = TextButton("Сохранить", table.saveHint, this);
    SpeedButton1->setObjectName("SpeedButton1");
    connect(SpeedButton1, &QToolButton::clicked, this, &DirectoryCardWindow::SpeedButton1Click);
    // The save button sits on the row after the last field.
    grid->addWidget(SpeedButton1, int(Fields.size()), 1, Qt::AlignRight);
}

void DirectoryCardWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Enter moves to the next field, as the clerk fills the card from top to bottom.
bool DirectoryCardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Consuming the key also keeps QDialog from treating Enter as pressing the default
            // button and closing the card.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QWidget* DirectoryCardWindow::Field(const QString& column) const {
    const int i = table_.fieldIndex(column);
    // An unknown column gives null, which FieldText and SetFieldText then treat as a field that
    // does nothing.
    return i < 0 ? nullptr : Fields[size_t(i)];
}

// Reads the value according to the editor type; a null widget fails every qobject_cast and yields
// an empty QString.
QString DirectoryCardWindow::FieldText(const QString& column) const {
    QWidget* field = Field(column);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(field))
        return box->currentText();
    if (auto* spin = qobject_cast<QSpinBox*>(field))
        return QString::number(spin->value());
    return QString();
}

void DirectoryCardWindow::SetFieldText(const QString& column, const QString& text) {
    QWidget* field = Field(column);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->setText(text);
    } else if (auto* box = qobject_cast<QComboBox*>(field)) {
        // An editable box (the car) takes any text, while a fixed box (the currency) goes through
        // ChooseListText to pick from its list.
        if (box->isEditable()) {
            box->setEditText(text);
        } else {
            ChooseListText(box, text);
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(field)) {
        // Whole percents only; the control keeps a stored value within its range.
        const Decimal value = ParseNumberText(text);
        // Checking against the maximum before the int cast keeps a huge value from overflowing the
        // conversion; for example "12,7" gives 12 and "700" gives 500.
        spin->setValue(value > Decimal(spin->maximum()) ? spin->maximum()
                                                        : int(value.integerPart()));
    }
}

// Values come in table column order, which is the order the write procedure's parameters expect.
QStringList DirectoryCardWindow::Values() const {
    QStringList values;
    for (const QString& column : table_.columns())
        values << FieldText(column);
    return values;
}

void DirectoryCardWindow::FormShow() {
    setWindowTitle(tag_ == 2 ? table_.changeCaption : table_.addCommand);
    // The ID is cleared first, so a card opened to add never carries the last changed entry's ID.
    id_.reset();
    for (const DirectoryField& field : table_.fields) {
        switch (field.kind) {
        case DirectoryFieldKind::Percent:
            SetFieldText(field.column, "0");
            break;
        case DirectoryFieldKind::Currency:
            // The static_cast relies on the constructor, which always builds a Currency field as a
            // QComboBox.
            ResetChoiceList(static_cast<QComboBox*>(Field(field.column)), ExpenseCurrencies());
            break;
        default:
            SetFieldText(field.column, QString());
        }
    }
    // In mode 2 with no list window or no current row, the fields stay cleared and id_ stays
    // empty, so a save adds a new entry instead.
    if (tag_ == 2) {
        auto* list = Forms::As<DirectoryListWindow>(table_.listForm);
        const std::optional<Row> row = list ? list->CurrentRow() : std::nullopt;
        if (row) {
            id_ = (*row)["ID"].toInt();
            for (const DirectoryField& field : table_.fields)
                SetFieldText(field.column, (*row)[field.column].toText());
        }
    }
    if (!Fields.empty())
        Fields.front()->setFocus();
}

void DirectoryCardWindow::SpeedButton1Click() {
    // On a refusal, the message is shown and focus goes to the field it names, if the card has
    // that field.
    if (const std::optional<CardRefusal> refusal = CheckDirectoryCard(table_, Values())) {
        ShowError("Ошибка", refusal->message);
        if (QWidget* field = Field(refusal->column))
            field->setFocus();
        return;
    }
    // Writing "0" into an empty Number editor before Values() is read makes both the stored value
    // and what the clerk sees 0.
    for (const DirectoryField& field : table_.fields)
        if (field.kind == DirectoryFieldKind::Number && FieldText(field.column).isEmpty())
            SetFieldText(field.column, "0");
    // Only mode 2 with a known ID overwrites an entry; every other case adds one.
    const bool adding = tag_ != 2 || !id_;
    try {
        SaveDirectoryEntry(db(), table_, adding ? std::nullopt : id_, Values());
    } catch (const AppError& e) {
        // Nothing was stored: the card stays open with what the clerk typed.
        ShowError(adding ? table_.addError : table_.saveError, e.message());
        return;
    }
    // The list is reloaded and the first entry carrying the saved name is selected before the card
    // closes.
    if (auto* list = Forms::As<DirectoryListWindow>(table_.listForm))
        list->ShowEntry(FieldText(table_.nameColumn));
    accept();
}

void DirectoryCardWindow::SpeedButton2Click() {
    // The editor is found by the column name AUTONAMES, so on cards without it the button does
    // nothing.
    auto* box = qobject_cast<QComboBox*>(Field("AUTONAMES"));
    if (!box)
        return;
    QStringList cars;
    try {
        // Every car name in AUTOLIST is read before anything changes; on a read error the box
        // keeps its old list.
        Query q(db(), "select * from AUTOLIST order by upper(AUTONAMES)");
        for (q.open(); q.next();)
            cars << q.row()["AUTONAMES"].toText();
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return;
    }
    // The typed text is kept across clear(), so refreshing the list never loses what the clerk
    // entered.
    const QString typed = box->currentText();
    box->clear();
    box->addItems(cars);
    box->setEditText(typed);
}
