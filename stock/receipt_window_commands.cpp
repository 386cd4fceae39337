// The receipt window's commands: Enter and the in-cell lists, lookups and scanning, the pickers,
// line deletion and the posting.
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_picker.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/command_combo_box.h"
#include "core/ui/forms.h"
#include "core/ui/grid_rows.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/platform.h"
#include "core/windows/form_mode.h"
#include "core/windows/main_window.h"
#include "core/windows/stock_operation_wait.h"
#include "stock/booked_invoices.h"
#include "stock/group_chooser_window.h"
#include "stock/receipt_goods.h"
#include "stock/receipt_tags.h"
#include "stock/receipt_window.h"
#include "stock/warehouse_picker_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

namespace {

Database& Db() {
    return Forms::DataModule().IBDatabase1;
}

bool IsEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

const QString LookupCaption = QStringLiteral("Ошибка поиска товара");

} // namespace

// --- Keys and the in-cell lists --------------------------------------------------------------

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1 && IsEnter(event)) {
        GridEnter();
        return true;
    }
    // Enter in the list ends the entry; a focus loss writes the list's text into its cell only
    // when the focus went elsewhere, not into the combo or a child of it and not into the window
    // of its drop-down view. Other events pass on.
    if (watched == ComboBox4 || watched == ComboBox4->lineEdit()) {
        if (IsEnter(event)) {
            ComboBox4Enter();
            return true;
        }
        // Leaving for the list's own drop-down is no leaving.
        const QWidget* focus = QApplication::focusWidget();
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            !ComboBox4->isAncestorOf(focus) && focus != ComboBox4 &&
            !(focus && focus->window() == ComboBox4->view()->window()))
            ComboBox4Leave();
        return false;
    }
    // Enter, like a right click on the list, closes the check-list without writing its checks;
    // only a double click writes them.
    if (watched == CheckListBox1 && IsEnter(event)) {
        CheckListBox1Close();
        return true;
    }
    if (watched == CheckListBox1->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        CheckListBox1Close();
        return true;
    }
    // Enter in a header control moves on in headerOrder_ and is consumed; ComboBox3's line editor
    // stands for the combo, since only the combo is in the list.
    if (IsEnter(event)) {
        QWidget* from =
            watched == ComboBox3->lineEdit() ? ComboBox3 : qobject_cast<QWidget*>(watched);
        if (headerOrder_.contains(from)) {
            FocusNextHeader(from);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Nothing happens for a widget outside the list or for the last one; from ComboBox5, index 3, the
// focus goes to ComboBox3.
void TForm2::FocusNextHeader(QWidget* from) {
    const qsizetype i = headerOrder_.indexOf(from);
    if (i >= 0 && i + 1 < headerOrder_.size())
        headerOrder_[i + 1]->setFocus();
}

void TForm2::SelectCell(int line, int column) {
    line = std::clamp(line, 1, StringGrid1->rowCount());
    // Scrolled first: scrolling closes the in-cell lists that the selection opens.
    StringGrid1->scrollToItem(StringGrid1->item(line - 1, column));
    // setCurrentCell on the cell that is already current emits no change, so the handler is called
    // directly to reopen its list.
    if (StringGrid1->currentRow() == line - 1 && StringGrid1->currentColumn() == column)
        CurrentCellChanged(line - 1, column);
    else
        StringGrid1->setCurrentCell(line - 1, column);
}

// The rectangle is in viewport coordinates, matching the lists' parent; the width is at least 160
// pixels so narrow columns still show a usable list.
void TForm2::PlaceOver(QWidget* widget, int row, int column, int height) {
    const QRect cell = StringGrid1->visualItemRect(StringGrid1->item(row, column));
    widget->setGeometry(cell.x(), cell.y(), std::max(cell.width(), 160), height);
}

void TForm2::CurrentCellChanged(int row, int column) {
    // Hiding first writes an open list's text into the cell it stood over, before listLine_ and
    // listColumn_ move to the new cell.
    HideInCellLists();
    // Nothing opens during program edits, while the window is not open, or when the grid has no
    // current cell (row -1).
    if (quiet_ > 0 || !open_ || row < 0)
        return;
    listLine_ = row + 1;
    listColumn_ = column;
    if (column == ColName || column == ColBrand || column == ColWarehouse) {
        // Names and brands fill the list; for the warehouse it stays empty, so that cell is typed
        // or picked with "...".
        ComboBox4->clear();
        if (column == ColName)
            ComboBox4->addItems(names_);
        else if (column == ColBrand)
            ComboBox4->addItems(brands_);
        ComboBox4->setCurrentIndex(-1);
        ComboBox4->setEditText(Cell(listLine_, column));
        PlaceOver(ComboBox4, row, column, StringGrid1->rowHeight(row));
        // Worked example: a cell 120 wide and 22 high gives a combo 98 wide and a 22-pixel button
        // at x + 98; a cell narrower than twice its height keeps the combo one height wide.
        if (column == ColWarehouse) {
            // "..." takes the right end of the cell, so it is seen wherever the grid is scrolled.
            const QRect cell = StringGrid1->visualItemRect(StringGrid1->item(row, column));
            const int button = cell.height();
            ComboBox4->setGeometry(cell.x(), cell.y(), std::max(cell.width() - button, button),
                                   cell.height());
            BitBtn3->setGeometry(ComboBox4->geometry().right() + 1, cell.y(), button,
                                 cell.height());
            BitBtn3->show();
            BitBtn3->raise();
        }
        ComboBox4->show();
        ComboBox4->raise();
        ComboBox4->setFocus();
    } else if (column == ColShelf && carList_) {
        CheckListBox1->clear();
        const std::vector<bool> checked = CheckedCars(Cell(listLine_, column), cars_);
        for (qsizetype i = 0; i < cars_.size(); ++i) {
            auto* item = new QListWidgetItem(cars_[i], CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(checked[size_t(i)] ? Qt::Checked : Qt::Unchecked);
        }
        PlaceOver(CheckListBox1, row, column, 160);
        CheckListBox1->show();
        CheckListBox1->raise();
        CheckListBox1->setFocus();
    }
}

// Only the combo's text is written back, into the cell the list was opened for; the check-list is
// hidden without writing.
void TForm2::HideInCellLists() {
    // A focused widget that is hidden hands the focus on to the next one, and for the grid that is
    // a Tab: the current cell would move on by itself. The grid takes the focus first.
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* list : {static_cast<QWidget*>(ComboBox4), static_cast<QWidget*>(BitBtn3),
                          static_cast<QWidget*>(CheckListBox1)})
        if (list->isVisible() && (list == focus || list->isAncestorOf(focus)))
            StringGrid1->setFocus();
    if (ComboBox4->isVisible()) {
        SetCell(listLine_, listColumn_, ComboBox4->currentText());
        ComboBox4->hide();
    }
    BitBtn3->hide();
    CheckListBox1->hide();
}

// Each edit of a cell outside a Quiet scope recounts its line, renews the hidden file list and
// writes the draft.
void TForm2::CellEdited(int row, int column) {
    if (quiet_ > 0)
        return;
    (void)column;
    const int line = row + 1;
    RecountLine(line);
    SetCell(line, ColFiles, PhotoFilesText());
    SaveDraft();
}

void TForm2::MoveTo(const ReceiptMove& move) {
    if (!move.caption.isEmpty())
        ShowWarning(move.caption, move.text);
    StringGrid1->setFocus();
    SelectCell(move.line, move.column);
}

// Enter on a code with text looks the code up; after a database error the line is handled as
// unknown, so hasName is false for the move.
void TForm2::GridEnter() {
    const int line = CurrentLine();
    const int column = CurrentColumn();
    bool hasName = !Cell(line, ColName).isEmpty();
    if (column == ColCode) {
        if (!Cell(line, ColCode).isEmpty()) {
            ReceiptLine cells = Line(line);
            bool found = false;
            try {
                found = FillRowFromCode(Db(), cells);
            } catch (const DbError& e) {
                ShowError(LookupCaption, e.message());
            }
            if (found) {
                SetLine(line, cells);
                ApplyAutoMarkup();
            }
            // An unknown code is a new item: its name comes next.
            hasName = found && !Cell(line, ColName).isEmpty();
        }
    } else {
        ApplyAutoMarkup();
    }
    RecountLine(line);
    SetCell(line, ColFiles, PhotoFilesText());
    MoveTo(GridEnterMove(line, column, hasName));
    SaveDraft();
}

// The list's cell is copied first; hiding writes the typed text into it, and the move is computed
// from that cell.
void TForm2::ComboBox4Enter() {
    const int line = listLine_;
    const int column = listColumn_;
    HideInCellLists();
    MoveTo(ListEnterMove(line, column));
    SaveDraft();
}

// Does nothing once the list is hidden, so a focus loss after HideInCellLists writes nothing a
// second time.
void TForm2::ComboBox4Leave() {
    if (!ComboBox4->isVisible())
        return;
    SetCell(listLine_, listColumn_, ComboBox4->currentText());
    ComboBox4->hide();
    SaveDraft();
}

// A chosen name also fills the group column when GroupOfName finds one; without one the group cell
// keeps its text. The list stays open.
void TForm2::ComboBox4Chosen() {
    const QString text = ComboBox4->currentText();
    SetCell(listLine_, listColumn_, text);
    if (listColumn_ == ColName) {
        try {
            if (const std::optional<QString> group = GroupOfName(Db(), text))
                SetCell(listLine_, ColGroup, *group);
        } catch (const DbError& e) {
            ShowError(LookupCaption, e.message());
        }
    }
    SaveDraft();
}

// Checked entries are collected in list order and written as one text by CarsCellText; the move
// then goes to the column right of the shelf with no warning, since the caption is empty.
void TForm2::CheckListBox1DblClick() {
    QStringList checked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            checked << CheckListBox1->item(i)->text();
    SetCell(listLine_, ColShelf, CarsCellText(checked));
    const int line = listLine_;
    HideInCellLists();
    MoveTo({line, ColShelf + 1, {}, {}});
    SaveDraft();
}

void TForm2::CheckListBox1Close() {
    HideInCellLists();
}

// --- Header ----------------------------------------------------------------------------------

void TForm2::ComboBox2Click() {
    // A supplier with a stored currency replaces the currency list with that one entry; without
    // one the list is left alone. The draft is written even after a database error.
    try {
        if (const std::optional<QString> currency =
                SupplierCurrency(Db(), ComboBox2->currentText())) {
            ComboBox3->clear();
            ComboBox3->addItem(*currency);
            ComboBox3->setCurrentIndex(0);
        }
    } catch (const DbError& e) {
        ShowError(QStringLiteral("Ошибка"), e.message());
    }
    SaveDraft();
}

// --- Pickers ---------------------------------------------------------------------------------

void TForm2::StringGrid1DblClick() {
    // Double click opens the goods search in the code column and the group chooser in the group
    // column; other columns do nothing.
    const int column = CurrentColumn();
    if (column == ColCode) {
        SpeedButton9Click();
        return;
    }
    if (column != ColGroup)
        return;
    auto* chooser = Forms::As<TForm86>(86);
    if (!chooser)
        return;
    const int line = CurrentLine();
    chooser->SetFormMode(TForm86::ModeReceiptLine);
    chooser->SetGoods(Cell(line, ColName), Cell(line, ColGroup));
    if (ShowModal(chooser) == QDialog::Accepted)
        SetCell(line, ColGroup, chooser->ChosenGroupText());
    SaveDraft();
}

// The goods picker is shown modally in receipt mode; afterwards the current line is recounted and
// the draft written, whatever the picker did.
void TForm2::SpeedButton9Click() {
    HideInCellLists();
    QWidget* picker = Forms::Get(17);
    if (!picker)
        return;
    if (FormMode* mode = FormModeOf(picker))
        mode->SetFormMode(PickerMode::Receipt);
    ShowModal(picker);
    RecountLine(CurrentLine());
    SaveDraft();
}

void TForm2::BitBtn3Click() {
    // The line is taken before hiding: it is the line the list was opened on, or the current line
    // when no list has been opened.
    const int line = listLine_ > 0 ? listLine_ : CurrentLine();
    HideInCellLists();
    auto* picker = Forms::As<TForm82>(82);
    if (!picker)
        return;
    if (ShowModal(picker) != QDialog::Accepted || picker->ChosenWarehouse().isEmpty())
        return;
    SetCell(line, ColWarehouse, picker->ChosenWarehouse());
    HideInCellLists();
    StringGrid1->setFocus();
    // On hand is set to 0 first, so a failed lookup leaves 0 rather than the count of the former
    // warehouse.
    SetCell(line, ColOnHand, QStringLiteral("0"));
    try {
        SetCell(line, ColOnHand, OnHandText(Db(), Line(line)));
    } catch (const DbError& e) {
        ShowError(LookupCaption, e.message());
    }
    SaveDraft();
}

// --- Scanning --------------------------------------------------------------------------------

void TForm2::BitBtn2Click() {
    // Scanners type like a keyboard; no layout needs switching here.
    Edit2->setFocus();
}

// AddScannedQuantity works on a copy of all lines; a result of 0 or more is the 0-based index of
// the changed line, written back as line hit + 1.
void TForm2::Edit2KeyPress() {
    const QString barcode = Edit2->text();
    if (barcode.isEmpty())
        return;
    HideInCellLists();
    std::vector<ReceiptLine> lines = Lines();
    const int hit = AddScannedQuantity(lines, barcode);
    if (hit >= 0) {
        SetLine(hit + 1, lines[size_t(hit)]);
        Edit2->clear();
        SaveDraft();
        return;
    }
    const int free = FirstFreeLine(lines);
    if (free < 0) {
        ShowWarning(QStringLiteral("Внимание!"),
                    QStringLiteral("Заполнена последняя строка таблицы!"));
        Edit2->clear();
        return;
    }
    const int line = free + 1;
    // The barcode is kept in the hidden ColOnHand cell, and the line is made current before the
    // lookup fills it.
    SetCell(line, ColOnHand, barcode);
    SelectCell(line, ColCode);
    ReceiptLine cells = Line(line);
    try {
        if (FillRowFromBarcode(Db(), barcode, cells)) {
            SetLine(line, cells);
            ApplyAutoMarkup();
        } else {
            ShowError(QStringLiteral("Ошибка"), QStringLiteral("Код товара не найден!"));
        }
    } catch (const DbError& e) {
        ShowError(LookupCaption, e.message());
    }
    Label10->setText(QStringLiteral("Штрих-код введен вручную"));
    // A code cell still empty after the lookup, from a miss or a database error, asks the clerk to
    // type the line in.
    if (Cell(line, ColCode).isEmpty()) {
        ShowInfo(QStringLiteral("Поиск в БД"),
                 QStringLiteral("Товар не найден! Внесите данные вручную,\n\r       после нажмите "
                                "кнопку \"Сканировать\"."));
        StringGrid1->setFocus();
    }
    Edit2->clear();
    SaveDraft();
}

// --- Lines, calculator, markup ---------------------------------------------------------------

void TForm2::SpeedButton1Click() {
    // The default answer is No. The current row, or the first when none is current, is removed
    // inside a Quiet scope so the removal and the refill run no edit handling; the draft is
    // written once afterwards.
    if (!AskYesNo(QStringLiteral("Удаление"), QStringLiteral("Удалить выбранный товар?"), false))
        return;
    HideInCellLists();
    const int row = std::max(StringGrid1->currentRow(), 0);
    {
        Quiet quiet(this);
        DeleteGridRow(StringGrid1, row);
        // The grid always offers its 999 lines.
        while (StringGrid1->rowCount() < ReceiptLineCount) {
            const int r = StringGrid1->rowCount();
            StringGrid1->insertRow(r);
            for (int c = 0; c < ReceiptColumnCount; ++c)
                StringGrid1->setItem(r, c, new QTableWidgetItem);
        }
    }
    SaveDraft();
}

void TForm2::SpeedButton10Click() {
    StartCalculator();
    SaveDraft();
}

// Nothing happens without an installed tag printer; a failure to read the rates ends the command
// after its message.
void TForm2::PrintTags(TagSheet sheet) {
    PriceTagPrinter* printer = InstalledPriceTagPrinter();
    if (!printer)
        return;
    CurrencyRates rates;
    try {
        rates = ReadCurrencyRates(Db());
    } catch (const DbError& e) {
        ShowError(QStringLiteral("Ошибка"), e.message());
        return;
    }
    printer->PreviewTags(ReceiptTags(Lines(), ComboBox3->currentText(), rates), sheet, this);
}

void TForm2::SpeedButton11Click() {
    if (QWidget* markup = Forms::Get(20))
        ShowModal(markup);
}

void TForm2::SpeedButton15Click() {
    HideInCellLists();
    if (QWidget* import = Forms::Get(95))
        ShowModal(import);
}

// --- Posting ---------------------------------------------------------------------------------

void TForm2::SpeedButton12Click() {
    // A second click or Enter while the receipt posts, or after it is posted, posts nothing.
    if (posting_ || posted_)
        return;
    HideInCellLists();
    const std::vector<ReceiptLine> lines = Lines();
    const ReceiptHeader header = Header();
    try {
        // The first fault found stops the posting with its message; nothing is asked or stored.
        CheckReceipt(header, lines);
    } catch (const PostingError& e) {
        ShowError(e.caption(), e.message());
        return;
    }
    // The present lines are rewritten cleaned before the question, so they stay cleaned even when
    // the clerk answers No.
    const int n = PresentLineCount(lines);
    for (int i = 0; i < n; ++i)
        SetLine(i + 1, CleanReceiptLine(lines[size_t(i)]));
    if (!AskYesNo(QStringLiteral("Сохранение"), QStringLiteral("Сохранить приходную накладную?"),
                  false))
        return;
    // The same invoice posted once more (an invoice imported twice) would book its goods twice.
    std::vector<BookedInvoice> booked;
    try {
        booked = BookedInvoices(Db(), {{header.invoiceNumber, header.supplier, Cell(1, ColCode)}});
    } catch (const DbError& e) {
        ShowError(QStringLiteral("Ошибка"), e.message());
        return;
    }
    if (!booked.empty() &&
        !AskYesNo(QStringLiteral("Внимание!"), RepeatedInvoicesQuestion(booked), false))
        return;

    // posting_ and the disabled button keep a second click from starting another posting while the
    // wait runs.
    posting_ = true;
    SpeedButton12->setEnabled(false);
    // The draft on disk is the receipt being posted, should the program end before the commit.
    SaveDraft();
    TForm1* main = Forms::As<TForm1>(1);
    try {
        const std::vector<ReceiptLine> posted = Lines();
        // A false result re-enables the button without a message, leaving the receipt ready for
        // another try.
        if (!WaitStockOperation(this, QStringLiteral("Приход"),
                                QStringLiteral("Идет запись прихода..."),
                                [&](Database& db) { PostReceipt(db, header, posted); })) {
            posting_ = false;
            SpeedButton12->setEnabled(true);
            return;
        }
    } catch (const PostingError& e) {
        // PostingError is caught before AppError, from which it derives; the other order would
        // show every refusal under the generic caption.
        posting_ = false;
        SpeedButton12->setEnabled(true);
        ShowError(e.caption(), e.message());
        return;
    } catch (const AppError& e) {
        // The connection of the posting could not be made.
        posting_ = false;
        SpeedButton12->setEnabled(true);
        ShowError(QStringLiteral("Ошибка обновления данных"), e.message());
        return;
    }
    {
        BusyCursor busy;
        posted_ = true;
        SpeedButton12->setVisible(false);
        if (main) {
            main->FillGoodsNames();
            main->EmptyGoods();
        }
    }
    ShowInfo(QStringLiteral("Информация"), QStringLiteral("Приход выполнен"));
    close();
    posting_ = false;
    if (main)
        main->RebuildGroupTree();
}
