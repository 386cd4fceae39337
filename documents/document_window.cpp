/*
 * Implements the shared document window: a QTableWidget grid whose lines the goods picker and the
 * sale windows address 1-based through CellText, SetCell, FillRow and FillCurrentRow, plus a total
 * label and the Enter walk. Enter reaches StringGrid1Enter along two paths: the window's filter on
 * the grid when no editor is open, and the delegate's filter, which first commits and closes the
 * editor. Each itemChanged runs StringGrid1KeyUp, which recomputes the current line's sum and then
 * the total. The filling_ flag, set around the cell writes made here, keeps those writes from
 * re-entering it. ClearGrid and then ShowLines load a document, and KeepSavedIds marks it saved.
 */
#include "document_window.h"

#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_picker.h"
#include "core/ui/forms.h"
#include "core/ui/grid_rows.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/numeric_input.h"
#include "core/ui/platform.h"
#include "core/windows/form_mode.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <functional>

namespace {

// Before any line the total shows two decimals; once computed it is AmountToText's.
const QString EmptyTotalLabel = "Общая сумма: 0,00 Лей";

// The columns whose editors get the numeric filter; the name, article, unit and hidden ID columns
// keep free text.
bool IsNumberColumn(int column) {
    return column == DocumentWindow::CountColumn || column == DocumentWindow::PriceColumn ||
           column == DocumentWindow::SumColumn;
}

// The cast is reached only after the type check, so only real key presses are read. Both the main
// Return key and the keypad Enter count.
bool IsEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The grid's editors: numbers typed into the quantity, price and sum take only digits and one
// ","; Enter ends the edit and moves on, as it does outside an edit.
class DocumentCellDelegate : public QStyledItemDelegate {
public:
    // onEnter_ is the window's StringGrid1Enter, so an Enter inside an editor walks the grid the
    // same way as one outside it.
    DocumentCellDelegate(std::function<void()> onEnter, QObject* parent)
        : QStyledItemDelegate(parent), onEnter_(std::move(onEnter)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The base editor is kept as it is. Only a QLineEdit in a number column gains the numeric
        // input, and any other editor type passes through unchanged.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && IsNumberColumn(index.column()))
            InstallNumericInput(edit);
        return editor;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // The order matters: the typed text is committed before the editor closes, and the move
        // comes last, so the next cell is chosen after the edit is stored. Returning true stops
        // the Enter from being handled further.
        if (auto* editor = qobject_cast<QWidget*>(object); editor && IsEnter(event)) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            onEnter_();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void()> onEnter_;
};

} // namespace

DocumentWindow::DocumentWindow(const QStringList& titles, const QString& gridHint, QWidget* parent)
    : QDialog(parent) {
    // One column more than the titles: the last one, IdColumn, holds the stored line's ID and is
    // hidden. Table rows are 0-based, while the window's lines are 1-based.
    StringGrid1 = new QTableWidget(GridLines, IdColumn + 1, this);
    StringGrid1->setHorizontalHeaderLabels(QStringList(titles) << "ID");
    StringGrid1->setColumnHidden(IdColumn, true);
    StringGrid1->setColumnWidth(NameColumn, 300);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setToolTip(gridHint);
    // Typing or the platform edit key opens an editor. A double click does not, so it stays free
    // for other use.
    StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::EditKeyPressed);
    StringGrid1->setItemDelegate(new DocumentCellDelegate([this] { StringGrid1Enter(); }, this));
    // With this filter, an Enter pressed while no editor is open still reaches StringGrid1Enter;
    // see eventFilter.
    StringGrid1->installEventFilter(this);
    Label1 = new QLabel(EmptyTotalLabel, this);
    // Every cell change emits itemChanged, whether typed or written by code. StringGrid1KeyUp
    // ignores the ones made while filling_ is set.
    connect(StringGrid1, &QTableWidget::itemChanged, this, &DocumentWindow::StringGrid1KeyUp);
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1 && IsEnter(event)) {
        StringGrid1Enter();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Escape and a close both end in reject. The dialog closes only when the subclass's FormCloseQuery
// agrees.
void DocumentWindow::reject() {
    if (FormCloseQuery())
        QDialog::reject();
}

void DocumentWindow::ClearGrid() {
    saved_ = false;
    // filling_ is held across the reset, so no change signal raised while the grid is emptied
    // reaches StringGrid1KeyUp.
    filling_ = true;
    StringGrid1->clearContents();
    // The row count goes back to GridLines, whatever earlier deletions left.
    StringGrid1->setRowCount(GridLines);
    StringGrid1->setCurrentCell(0, NameColumn);
    filling_ = false;
    SetTotalLabel(EmptyTotalLabel);
}

void DocumentWindow::ShowLines(const std::vector<DocumentLine>& lines) {
    filling_ = true;
    // Lines beyond GridLines are dropped. Line i goes to 1-based row i + 1, which is table row i.
    // An empty list skips UpdateTotal and keeps ClearGrid's label.
    for (size_t i = 0; i < lines.size() && i < size_t(GridLines); ++i) {
        const DocumentLine& line = lines[i];
        const int row = int(i) + 1;
        SetCell(row, NameColumn, line.name);
        SetCell(row, CodeColumn, line.code);
        SetCell(row, UnitColumn, line.unit);
        SetCell(row, CountColumn, line.quantity);
        SetCell(row, PriceColumn, line.price);
        SetCell(row, SumColumn, line.sum);
        SetCell(row, IdColumn, line.id);
    }
    filling_ = false;
    if (!lines.empty())
        UpdateTotal();
}

// ids[i] lands on row i + 1, in the same order in which Lines() handed the lines to the save.
void DocumentWindow::KeepSavedIds(const std::vector<QString>& ids) {
    filling_ = true;
    for (size_t i = 0; i < ids.size(); ++i)
        SetCell(int(i) + 1, IdColumn, ids[i]);
    filling_ = false;
    saved_ = true;
}

QToolButton* DocumentWindow::CommandButton(QLayout* row, const QString& caption) {
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setToolTip(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(button);
    return button;
}

// Returns quietly when the form registry gives no picker. The mode is set only if the picker
// exposes a FormMode, and then the picker runs modally.
void DocumentWindow::SearchGoods(int pickerMode) {
    QWidget* picker = Forms::Get(17);
    if (!picker)
        return;
    if (FormMode* modes = FormModeOf(picker))
        modes->SetFormMode(pickerMode);
    ShowModal(picker);
}

void DocumentWindow::RemoveSelectedLine() {
    const int row = CurrentLine();
    const QString name = CellText(row, NameColumn);
    // CurrentLine is 0 when no cell is current, so row < 1 covers that case. An empty name marks a
    // blank line, which has nothing to delete.
    if (row < 1 || name.isEmpty())
        return;
    if (!AskYesNo("Удаление", "Удалить " + name.toLower() + " " + CellText(row, CodeColumn) + "?"))
        return;
    filling_ = true;
    // DeleteGridRow takes the 0-based table row. filling_ keeps the shifted cells from triggering
    // a sum recomputation, and the total is updated once afterwards.
    DeleteGridRow(StringGrid1, row - 1);
    filling_ = false;
    UpdateTotal();
}

void DocumentWindow::FillClients(QComboBox* box) {
    // The blocker silences the box while it is cleared and refilled. On a DbError the names added
    // so far stay, and the box still ends with nothing chosen and empty edit text.
    const QSignalBlocker block(box);
    box->clear();
    try {
        for (const QString& name : ClientNames(Forms::DataModule().IBDatabase1))
            box->addItem(name);
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
    }
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// Each document type passes in its own numbering query. An empty result means an error box has
// already been shown.
QString DocumentWindow::FreshNumber(const std::function<QString(Database&)>& next) {
    try {
        return next(Forms::DataModule().IBDatabase1);
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
        return QString();
    }
}

bool DocumentWindow::CheckHasLines() {
    // Only row 1's name is tested: Lines() stops at the first empty name, so an empty first line
    // means the document has no lines.
    if (!CellText(1, NameColumn).isEmpty())
        return true;
    ShowError("Ошибка", "Таблица не заполнена!");
    StringGrid1->setFocus();
    return false;
}

void DocumentWindow::StringGrid1Enter() {
    const int row = StringGrid1->currentRow();
    const int column = StringGrid1->currentColumn();
    if (row < 0)
        return;
    // Example: Enter on the price of row 3 moves to the sum of row 3, and Enter on that sum moves
    // to the name of row 4. On the last table row it warns instead of moving. The hidden IdColumn
    // is never entered by this walk.
    if (column < SumColumn) {
        StringGrid1->setCurrentCell(row, column + 1);
    } else if (row + 1 < StringGrid1->rowCount()) {
        StringGrid1->setCurrentCell(row + 1, NameColumn);
    } else {
        ShowWarning("Внимание!", "Последняя строка таблицы!");
    }
}

// Guards against re-entry: setting SumColumn below emits itemChanged again, and without filling_
// that would call this method recursively.
void DocumentWindow::StringGrid1KeyUp() {
    if (filling_)
        return;
    const int row = CurrentLine();
    if (row < 1)
        return;
    // sum stays empty when LineSumText throws, so the line's sum cell is cleared.
    QString sum;
    try {
        sum = LineSumText(CellText(row, PriceColumn), CellText(row, CountColumn));
    } catch (const AppError& e) {
        // A product beyond what any amount can hold: the line keeps no sum, and says why.
        ShowError("Ошибка", e.message());
    }
    filling_ = true;
    SetCell(row, SumColumn, sum);
    filling_ = false;
    UpdateTotal();
}

std::vector<DocumentLine> DocumentWindow::Lines() const {
    std::vector<DocumentLine> lines;
    // Stops at the first row whose name is empty, so lines after a gap are not returned. Past the
    // last table row CellText gives empty text, which also ends the loop.
    for (int row = 1; !CellText(row, NameColumn).isEmpty(); ++row)
        lines.push_back({CellText(row, NameColumn), CellText(row, CodeColumn),
                         CellText(row, UnitColumn), CellText(row, CountColumn),
                         CellText(row, PriceColumn), CellText(row, SumColumn),
                         CellText(row, IdColumn)});
    return lines;
}

int DocumentWindow::CurrentLine() const {
    // currentRow is -1 when no cell is current, which gives 0, the title row.
    return StringGrid1->currentRow() + 1;
}

void DocumentWindow::SetCell(int row, int column, const QString& text) {
    // Valid rows are 1 to rowCount, meaning table rows 0 to rowCount - 1; writes outside that
    // range are ignored. A missing item is created before its text is set.
    if (row < 1 || row > StringGrid1->rowCount())
        return;
    QTableWidgetItem* item = StringGrid1->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        StringGrid1->setItem(row - 1, column, item);
    }
    item->setText(text);
}

void DocumentWindow::UpdateTotal() {
    try {
        // Only the lines up to the first empty name are summed. On an AppError the label keeps its
        // previous text.
        SetTotalLabel(DocumentTotalLabel(DocumentLinesTotal(Lines())));
    } catch (const AppError& e) {
        ShowError("Ошибка", e.message());
    }
}

void DocumentWindow::FillCurrentRow(const GoodsCells& cells) {
    filling_ = true;
    // All the cells land on one row, because SetCell never moves the current cell.
    for (const auto& [column, text] : cells)
        SetCell(CurrentLine(), column, text);
    filling_ = false;
}

QString DocumentWindow::CellText(int row, int column) const {
    // Row 0 answers with the column titles, as the goods picker counts rows. The title of the
    // hidden ID column comes back as empty text.
    if (row == 0) {
        const QTableWidgetItem* title = StringGrid1->horizontalHeaderItem(column);
        return column < IdColumn && title ? title->text() : QString();
    }
    const QTableWidgetItem* item = StringGrid1->item(row - 1, column);
    return item ? item->text() : QString();
}

void DocumentWindow::SetTotalLabel(const QString& text) {
    Label1->setText(text);
}

void DocumentWindow::FillRow(int row, const GoodsCells& cells) {
    // Rows are bounded by GridLines here, not by the table's current row count.
    if (row < 1 || row > GridLines)
        return;
    filling_ = true;
    for (const auto& [column, text] : cells)
        SetCell(row, column, text);
    filling_ = false;
}
