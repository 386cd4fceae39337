/*
 * Runs the basket dialog, which holds a fixed grid of basket lines and a header with client,
 * payment form, seller, date, debt and note, and keeps both in step with the stored copy read by
 * LoadBasket and written by SaveBasket. Grid reads the cells as a BasketGrid of texts, the
 * sales/basket_grid functions change that copy, and SetGrid writes it back under updating_ so the
 * cellChanged handler ignores the program's own writes. loaded_ gates storing: SaveStored writes
 * nothing until RestoreStored or ClearBasket has succeeded once. selling_ turns storing off from
 * the start of a sale until the next showing. The show and hide events bracket each visit.
 */
#include "sales/basket_window.h"

#include "core/base/clock.h"
#include "core/base/computer_name.h"
#include "core/base/number_text.h"
#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_line_target.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/column_titles.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/numeric_input.h"
#include "core/ui/platform.h"
#include "core/ui/small_widgets.h"
#include "core/windows/document_opening.h"
#include "core/windows/form_mode.h"
#include "core/windows/main_window.h"
#include "core/windows/stock_operation_wait.h"
#include "sales/basket_export.h"
#include "sales/till_receipt.h"
#include "spreadsheet/sheet_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Window numbers handed to Forms::Get to find the document windows and the order window; the first
// three also go on to ShowDocumentWithLines.
constexpr int FormSalesReceipt = 62;
constexpr int FormInvoice = 54;
constexpr int FormWaybill = 56;
constexpr int FormOrders = 25;

// The main window, looked up as window 1; every caller here checks it for null first.
TForm1* MainWindow() {
    return Forms::As<TForm1>(1);
}

Database& Db() {
    return Forms::DataModule().IBDatabase1;
}

// Quantities and prices of the grid take only what a numeric field takes.
class NumericColumns : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Builds the default editor and restricts a line-edit editor with InstallNumericInput in any
    // column from BasketQuantity through BasketSum; other columns keep the plain editor. The range
    // test relies on those columns being contiguous in the basket column order.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        const int column = index.column();
        if (auto* edit = qobject_cast<QLineEdit*>(editor);
            edit && column >= BasketQuantity && column <= BasketSum)
            InstallNumericInput(edit);
        return editor;
    }
};

// An empty text or a single space counts as blank; SpeedButton10Click then resets the discount to
// 0.
bool Blank(const QString& text) {
    return text.isEmpty() || text == " ";
}

} // namespace

TForm14::TForm14(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Корзина товаров");
    setObjectName("Form14");

    // The grid has a fixed BasketRows by BasketColumns size; Grid and SetGrid walk exactly this
    // range.
    StringGrid1 = new QTableWidget(BasketRows, BasketColumns, this);
    StringGrid1->setHorizontalHeaderLabels({"Артикул", "Наименование", "Производитель",
                                            "Количество", "Закуп.цена", "Прод.цена",
                                            "Сумма продажи", "Склад", "Штрихкод", "ID"});
    KeepColumnTitlesWhole(StringGrid1->horizontalHeader());
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    // The ID column stays hidden, but Grid and SetGrid still carry its text like any other cell.
    StringGrid1->setColumnHidden(BasketId, true);
    StringGrid1->setItemDelegate(new NumericColumns(StringGrid1));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->lineEdit()->setMaxLength(300);
    ComboBox2 = new QComboBox(this);
    ComboBox3 = new QComboBox(this);
    ComboBox3->setEditable(true);
    ComboBox3->lineEdit()->setMaxLength(300);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setToolTip("Укажите дату продажи");
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit2->setMaxLength(300);
    // The discount field starts at 0, and Edit5 starts with the empty total written with a decimal
    // comma; Edit5 later supplies the receipt's total.
    Edit3 = new QLineEdit("0", this);
    Edit4 = new QLineEdit(this);
    Edit5 = new QLineEdit("0,00", this);
    Edit5->hide();
    Edit6 = new QLineEdit(this);
    Edit6->setToolTip("Штрих-код");
    // Only digits can be typed into the barcode field; Edit6Changed acts once there are 13 of
    // them.
    Edit6->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Edit6));
    InstallNumericInput(Edit1);
    InstallNumericInput(Edit3);
    // The card field has its own Enter handling in eventFilter (the card search) and is not part
    // of EnterChain.
    Edit4->installEventFilter(this);
    for (QWidget* field : EnterChain())
        field->installEventFilter(this);
    CheckBox1 = new QCheckBox("Автосуммирование", this);
    CheckBox1->setToolTip("Группировать одинаковые");
    // Grouping starts on; its state goes to ScanBasketBarcode with every scan.
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox("Закуп.цены", this);
    CheckBox2->setToolTip("Показывать закуп.цены");

    SpeedButton1 = TextButton("Продать", "Продать запчасти", this);
    SpeedButton2 = TextButton("Документ", "Выписать документ", this);
    SpeedButton3 = TextButton("Удалить", "Удалить позицию", this);
    SpeedButton4 = TextButton("Очистить", "Очистить корзину", this);
    SpeedButton5 = TextButton("Сумма", "Общая сумма", this);
    SpeedButton6 = TextButton("Excel", "Экспорт списка в Ms Excel", this);
    SpeedButton7 = TextButton("Калькулятор", "Калькулятор", this);
    SpeedButton8 = TextButton("Заказ", "Заказ товара", this);
    SpeedButton9 = TextButton("...", "Поиск по номеру дисконтной карты", this);
    SpeedButton10 = TextButton("Применить скидку", "Применить скидку", this);
    SpeedButton11 = TextButton("Сканировать", "Сканировать", this);
    PopupMenu1 = new QMenu(this);
    ActionReceipt = PopupMenu1->addAction("Товарный чек");
    ActionWaybill = PopupMenu1->addAction("Накладная");
    ActionInvoice = PopupMenu1->addAction("Счет");
    // With an instant popup, the document button only opens the menu, so it has no click handler
    // of its own.
    SpeedButton2->setMenu(PopupMenu1);
    SpeedButton2->setPopupMode(QToolButton::InstantPopup);
    // The document windows and the order window come alive with their windows.
    connect(ActionReceipt, &QAction::triggered, this,
            [this] { DocumentCommand(FormSalesReceipt); });
    connect(ActionWaybill, &QAction::triggered, this, [this] { DocumentCommand(FormWaybill); });
    connect(ActionInvoice, &QAction::triggered, this, [this] { DocumentCommand(FormInvoice); });
    // Both the document items and the order button are set here and again in FormShow.
    UpdateDocumentItems();
    SpeedButton8->setEnabled(FormModeOf(Forms::Get(FormOrders)) != nullptr);

    auto* tools = new QHBoxLayout;
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5,
                           SpeedButton6, SpeedButton7, SpeedButton8})
        tools->addWidget(b);
    tools->addWidget(CheckBox2);
    tools->addStretch(1);

    auto* header = new QGridLayout;
    header->addWidget(new QLabel("Клиент:", this), 0, 0);
    header->addWidget(ComboBox1, 0, 1);
    header->addWidget(new QLabel("Форма оплаты:", this), 0, 2);
    header->addWidget(ComboBox2, 0, 3);
    header->addWidget(new QLabel("Продавец:", this), 0, 4);
    header->addWidget(ComboBox3, 0, 5);
    header->addWidget(new QLabel("Дата продажи:", this), 1, 0);
    header->addWidget(DateTimePicker1, 1, 1);
    header->addWidget(new QLabel("Долг:", this), 1, 2);
    header->addWidget(Edit1, 1, 3);
    header->addWidget(new QLabel("Лей", this), 1, 4);
    header->addWidget(new QLabel("Примечание:", this), 2, 0);
    header->addWidget(Edit2, 2, 1, 1, 5);
    header->addWidget(new QLabel(" Скидка ", this), 3, 0);
    header->addWidget(Edit3, 3, 1);
    header->addWidget(SpeedButton10, 3, 2);
    header->addWidget(new QLabel("Диск.карта №:", this), 3, 3);
    header->addWidget(Edit4, 3, 4);
    header->addWidget(SpeedButton9, 3, 5);
    header->addWidget(new QLabel(" Сканер  штрихкода ", this), 4, 0);
    header->addWidget(Edit6, 4, 1);
    header->addWidget(SpeedButton11, 4, 2);
    header->addWidget(CheckBox1, 4, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(header);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(Edit5);

    // cellChanged also fires for the program's own writes; GridCellEdited tells these apart
    // through updating_.
    connect(StringGrid1, &QTableWidget::cellChanged, this, &TForm14::GridCellEdited);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm14::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm14::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm14::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm14::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm14::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm14::SpeedButton7Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &TForm14::SpeedButton8Click);
    connect(SpeedButton9, &QToolButton::clicked, this, &TForm14::SpeedButton9Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &TForm14::SpeedButton10Click);
    connect(SpeedButton11, &QToolButton::clicked, this, &TForm14::SpeedButton11Click);
    // textEdited fires only for typing, not for setText or clear, so clearing the field after a
    // scan does not run the handler again.
    connect(Edit6, &QLineEdit::textEdited, this, &TForm14::Edit6Changed);
    connect(ComboBox1, &QComboBox::activated, this, &TForm14::ComboBox1Select);
    connect(ComboBox2, &QComboBox::activated, this, &TForm14::ComboBox2Select);
    connect(CheckBox2, &QCheckBox::clicked, this, &TForm14::CheckBox2Click);
    // Header changes reach the stored copy as well.
    connect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, this, &TForm14::HeaderEdited);
    connect(ComboBox3->lineEdit(), &QLineEdit::editingFinished, this, &TForm14::HeaderEdited);
    connect(ComboBox3, &QComboBox::activated, this, &TForm14::HeaderEdited);
    connect(Edit1, &QLineEdit::editingFinished, this, &TForm14::HeaderEdited);
    connect(Edit2, &QLineEdit::editingFinished, this, &TForm14::HeaderEdited);
    connect(DateTimePicker1, &QDateEdit::editingFinished, this, &TForm14::HeaderEdited);
    // Applies the box's initial unchecked state, so the purchase price column starts hidden.
    CheckBox2Click();
    DateTimePicker1->setDate(Today());
}

// --- The working copy --------------------------------------------------------------------------

BasketGrid TForm14::Grid() const {
    // Starts from an empty grid, so a cell without an item reads as empty text.
    BasketGrid grid = EmptyBasketGrid();
    for (int r = 0; r < BasketRows; ++r)
        for (int c = 0; c < BasketColumns; ++c)
            if (const QTableWidgetItem* item = StringGrid1->item(r, c))
                grid[size_t(r)][size_t(c)] = item->text();
    return grid;
}

// An item is created only for a non-empty text, and only differing texts are rewritten, so
// unchanged cells raise no cellChanged and empty rows stay without items. Both callers set
// updating_ around it.
void TForm14::SetRow(int row, const BasketRow& cells) {
    for (int c = 0; c < BasketColumns; ++c) {
        QTableWidgetItem* item = StringGrid1->item(row, c);
        const QString& text = cells[size_t(c)];
        if (!item) {
            if (text.isEmpty())
                continue;
            StringGrid1->setItem(row, c, new QTableWidgetItem(text));
        } else if (item->text() != text) {
            item->setText(text);
        }
    }
}

void TForm14::SetGrid(const BasketGrid& grid) {
    updating_ = true;
    for (int r = 0; r < BasketRows; ++r)
        SetRow(r, r < int(grid.size()) ? grid[size_t(r)] : BasketRow{});
    updating_ = false;
}

BasketSaleHeader TForm14::Header() const {
    return {ComboBox1->currentText(), ComboBox2->currentText(),       ComboBox3->currentText(),
            DateTimePicker1->date(),  ParseNumberText(Edit1->text()), Edit2->text()};
}

std::vector<BasketLine> TForm14::CurrentLines() {
    // If the restore fails, loaded_ stays false and the lines are built from whatever the grid
    // holds.
    if (!loaded_)
        RestoreStored();
    return StoredBasketLines(Grid(), Header());
}

bool TForm14::SaveStored() {
    // Reported as success without writing until the stored copy was read, so an unread, empty grid
    // cannot overwrite the stored lines. A database error shows a message and returns false, and
    // the grid keeps its texts.
    if (!loaded_)
        return true;
    try {
        SaveBasket(Forms::DataModule(), StoredBasketLines(Grid(), Header()));
    } catch (const DbError& e) {
        ShowError("Ошибка сохранения корзины", e.message());
        return false;
    }
    return true;
}

void TForm14::RestoreStored() {
    std::vector<BasketLine> lines;
    try {
        lines = LoadBasket(Forms::DataModule());
    } catch (const DbError& e) {
        // A load error leaves loaded_ false, so every later SaveStored stays a no-op until a load
        // or ClearBasket succeeds.
        ShowError("Ошибка загрузки корзины", e.message());
        return;
    }
    loaded_ = true;
    // An empty stored copy leaves the grid and header as they are.
    if (lines.empty())
        return;
    SetGrid(BasketGridOf(lines));
    // The header is taken from the first stored line alone.
    const BasketLine& first = lines.front();
    ComboBox1->setEditText(first.client);
    // findText gives -1 for a payment form no longer in the list, which leaves no choice made.
    ComboBox2->setCurrentIndex(ComboBox2->findText(first.payment));
    ComboBox3->setEditText(first.seller);
    // An invalid stored date keeps the date already shown.
    if (first.date.isValid())
        DateTimePicker1->setDate(first.date);
    Edit1->setText(AmountToText(first.debt));
    Edit2->setText(first.note);
}

void TForm14::HeaderEdited() {
    // A field still holding the cursor finishes its editing when the window goes, after a sale
    // too, whose transaction emptied the stored copy: what the hidden window holds is not the
    // clerk's work any more. Its closing stores the header instead (FormClose).
    if (isVisible() && !selling_)
        SaveStored();
}

void TForm14::GridCellEdited(int row, int column) {
    if (updating_)
        return;
    // An edit in any other column recomputes the row's sum from its quantity and price, while an
    // edit of the sum itself is kept as typed. The rewrite happens under updating_ so that it does
    // not come back into this handler.
    if (column != BasketSum) {
        BasketGrid grid = Grid();
        BasketRow& line = grid[size_t(row)];
        line[BasketSum] = BasketLineSum(line[BasketQuantity], line[BasketPrice]);
        updating_ = true;
        SetRow(row, line);
        updating_ = false;
    }
    // Every user edit of a cell is stored at once.
    SaveStored();
}

void TForm14::UpdatePanel() {
    // Sends the grid's summary to the main window, if there is one.
    if (TForm1* main = MainWindow())
        main->SetBasketSummary(SummariseBasketGrid(Grid()));
}

// --- Opening and closing -----------------------------------------------------------------------

void TForm14::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when the window is restored
    // after being minimised; only the program's own showing runs FormShow.
    if (!event->spontaneous())
        FormShow();
}

void TForm14::FormShow() {
    // A new visit allows storing again after a finished sale.
    selling_ = false;
    DateTimePicker1->setDate(Today());
    CheckBox2Click();
    FillLists();
    UpdateDocumentItems();
    SpeedButton8->setEnabled(FormModeOf(Forms::Get(FormOrders)) != nullptr);
    Edit4->setFocus();
    // Runs last, after FillLists has emptied the combo boxes, so the stored header is what they
    // end up showing. The grid is reloaded from the stored copy on every showing.
    RestoreStored();
}

void TForm14::UpdateDocumentItems() {
    // An item is enabled only when its window exists and implements GoodsLineTarget.
    ActionReceipt->setEnabled(dynamic_cast<GoodsLineTarget*>(Forms::Get(FormSalesReceipt)));
    ActionWaybill->setEnabled(dynamic_cast<GoodsLineTarget*>(Forms::Get(FormWaybill)));
    ActionInvoice->setEnabled(dynamic_cast<GoodsLineTarget*>(Forms::Get(FormInvoice)));
}

void TForm14::DocumentCommand(int form) {
    const BasketGrid grid = Grid();
    // The receipt form's label takes a space after the colon; the waybill and invoice labels take
    // none.
    const QString colon = form == FormSalesReceipt ? "Общая сумма: " : "Общая сумма:";
    // The basket's discount is already in each line's price, so the documents name none.
    ShowDocumentWithLines(form,
                          {BasketDocumentRows(grid),
                           colon + AmountToText(BasketDocumentTotal(grid)) + " Лей", QString()});
}

void TForm14::FillLists() {
    struct List {
        QComboBox* box;
        const char* sql;
        const char* column;
    };
    const List lists[] = {
        {ComboBox1, "select CLIENT from CLIENTS order by upper(CLIENT)", "CLIENT"},
        {ComboBox2, "select FORMA from FORMIOPLATI order by upper(FORMA)", "FORMA"},
        {ComboBox3, "select PRODAVEC from PRODAVCI order by upper(PRODAVEC)", "PRODAVEC"},
    };
    for (const List& list : lists) {
        // Signals are blocked while the list is cleared and refilled, so no change handler runs. A
        // query error shows a message and leaves that list empty or partly filled, and the next
        // list is still loaded.
        const QSignalBlocker block(list.box);
        list.box->clear();
        try {
            for (const Row& r : Query(Db(), list.sql).fetchAll())
                list.box->addItem(r[list.column].toText());
        } catch (const DbError& e) {
            ShowError("Ошибка", e.message());
        }
        // No item stays chosen and the editable boxes show empty text, which leaves RestoreStored
        // to decide what they show.
        list.box->setCurrentIndex(-1);
        if (list.box->isEditable())
            list.box->setEditText(QString());
    }
}

void TForm14::FormClose() {
    // What the clerk typed into the header last goes with the lines; a sold basket stays empty.
    if (!selling_)
        SaveStored();
    // An emptied discount field goes back to 0 before the window is left.
    if (Edit3->text().isEmpty())
        Edit3->setText("0");
    UpdatePanel();
    if (TForm1* main = MainWindow())
        main->activateWindow();
}

// However the window goes (its close button, Esc, the end of a sale), the panel follows it.
void TForm14::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide, such as minimising, does not count as closing.
    if (!event->spontaneous())
        FormClose();
}

void TForm14::CheckBox2Click() {
    // The purchase price column shows only while the box is checked.
    StringGrid1->setColumnHidden(BasketPurchase, !CheckBox2->isChecked());
}

// --- Adding --------------------------------------------------------------------------------------

bool TForm14::AddGoods(const Row& goods, Decimal quantity) {
    // Loads the stored copy first, so the new line joins it instead of the next save replacing it.
    if (!loaded_)
        RestoreStored();
    LeiPrices prices;
    try {
        prices = GoodsPricesInLei(Db(), goods);
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
        // A price lookup error adds nothing, and the panel is not updated.
        return false;
    }
    BasketGrid grid = Grid();
    // AddGoodsToBasket calls this question when the goods are already in the basket; the answer
    // decides whether the quantity is added to that line.
    const BasketAdd added = AddGoodsToBasket(grid, goods, prices, quantity, [] {
        return AskYesNo("Внимание!", "Запчасть уже есть в корзине.Добавить указанное количество?",
                        false);
    });
    // A full basket stores nothing but still updates the panel; the result is true only for Added
    // or Merged.
    if (added == BasketAdd::Full)
        ShowError("Ошибка", "Корзина заполнена!");
    if (added == BasketAdd::Added || added == BasketAdd::Merged) {
        SetGrid(grid);
        SaveStored();
    }
    UpdatePanel();
    return added == BasketAdd::Added || added == BasketAdd::Merged;
}

// --- Commands ------------------------------------------------------------------------------------

void TForm14::FocusField(BasketField field) {
    switch (field) {
    case BasketField::PaymentForm:
        ComboBox2->setFocus();
        break;
    case BasketField::Client:
        ComboBox1->setFocus();
        break;
    case BasketField::Seller:
        ComboBox3->setFocus();
        break;
    case BasketField::None:
        break;
    }
}

void TForm14::SpeedButton1Click() {
    // A click while a sale runs, or after one has finished, is ignored until the next showing
    // resets selling_.
    if (selling_)
        return;
    const BasketSaleHeader header = Header();
    try {
        // The header is checked before the grid is touched; a failure names the field to focus.
        CheckBasketHeader(header);
    } catch (const BasketSaleError& e) {
        ShowWarning(e.caption(), e.message());
        FocusField(e.field());
        return;
    }
    BasketGrid grid = Grid();
    // Recomputes the total into the grid and keeps it in the hidden field, which later becomes the
    // receipt's total.
    Edit5->setText(AmountToText(RecomputeBasketTotal(grid)));
    SetGrid(grid);
    // From here on, HeaderEdited and FormClose store nothing.
    selling_ = true;
    try {
        const std::vector<BasketSaleLine> lines = BasketSaleLines(grid);
        const QString workstation = ComputerName();
        // SellBasket runs inside WaitStockOperation on the database it passes in; a false return
        // means no sale, and clearing selling_ lets the clerk try again.
        if (!WaitStockOperation(
                this, "Продажа", "Идет продажа товаров из корзины...",
                [&](Database& db) { SellBasket(db, header, lines, workstation); })) {
            selling_ = false;
            return;
        }
    } catch (const BasketSaleError& e) {
        selling_ = false;
        // The error's caption decides between a warning and an error box.
        if (e.caption() == "Внимание!")
            ShowWarning(e.caption(), e.message());
        else
            ShowError(e.caption(), e.message());
        // Lines are counted from 1, and 0 means no line; otherwise the grid moves to that line's
        // quantity cell.
        if (e.line() > 0)
            StringGrid1->setCurrentCell(e.line() - 1, BasketQuantity);
        FocusField(e.field());
        return;
    } catch (const AppError& e) {
        selling_ = false;
        ShowError("Ошибка продажи из корзины", e.message());
        return;
    }
    {
        // The goods list is reopened under a busy cursor that ends before the window hides.
        BusyCursor busy;
        if (TForm1* main = MainWindow())
            main->ReopenGoods();
    }
    // Hiding runs FormClose, which with selling_ set stores nothing and only resets an empty
    // discount, updates the panel and activates the main window.
    hide();
    StringGrid1->setCurrentCell(0, 0);
    QStringList receipt;
    // Printing happens only when the AutoprintChek setting reads exactly "1".
    const bool print = ReadConfig("AutoprintChek") == "1";
    if (print) {
        // The receipt is built from the local grid and from the total before ClearFields resets
        // the window.
        std::vector<TillReceiptLine> lines;
        for (const BasketSaleLine& l : BasketSaleLines(grid))
            lines.push_back(
                {l.name, l.brand, l.code, AmountToText(l.quantity), AmountToText(l.sum)});
        // The receipt shows the sale's date together with the current time.
        receipt = TillReceiptText(ReadTillReceiptHead(), QDateTime(header.date, Now().time()),
                                  lines, Edit5->text());
    }
    // The stored copy went in the sale's own transaction; only the window is left to empty.
    ClearFields();
    ShowInfo("Информация", "Продажа товаров выполнена");
    done(QDialog::Accepted);
    // The receipt is printed last, after the info message and done.
    if (print)
        PrintTillReceipt(receipt);
}

// Resets only the window and never touches the stored copy; the client, payment form, seller, note
// and discount keep their values.
void TForm14::ClearFields() {
    SetGrid(EmptyBasketGrid());
    DateTimePicker1->setDate(Today());
    Edit5->setText("0,00");
    Edit4->clear();
    Edit1->setText("0");
    UpdatePanel();
}

bool TForm14::ClearBasket() {
    // The stored copy is emptied first; only if that works is it marked as read, which allows
    // later saves, and is the window cleared.
    try {
        SaveBasket(Forms::DataModule(), {});
    } catch (const DbError& e) {
        ShowError("Ошибка сохранения корзины", e.message());
        return false;
    }
    loaded_ = true;
    ClearFields();
    return true;
}

void TForm14::SpeedButton3Click() {
    // Without a current row nothing happens; a confirmed deletion goes through DeleteBasketRow,
    // and then the grid, the stored copy and the panel follow.
    const int row = StringGrid1->currentRow();
    if (row < 0)
        return;
    if (!AskYesNo("Удаление", "Удалить выбранную позицию?", false))
        return;
    BasketGrid grid = Grid();
    DeleteBasketRow(grid, row);
    SetGrid(grid);
    SaveStored();
    UpdatePanel();
}

void TForm14::SpeedButton4Click() {
    if (!AskYesNo("Очистка корзины", "Очистить корзину покупок?", false))
        return;
    // The current cell moves to the top before the clear, even if the clear then fails.
    StringGrid1->setCurrentCell(0, 0);
    ClearBasket();
}

void TForm14::SpeedButton5Click() {
    BasketGrid grid = Grid();
    // Recomputing may rewrite the grid's cells, and SetGrid shows them; nothing is stored here.
    const Decimal total = RecomputeBasketTotal(grid);
    SetGrid(grid);
    ShowInfo("Информация", "Общая сумма товара в корзине: " + AmountToText(total) + " Лей");
}

void TForm14::SpeedButton6Click() {
    const BasketGrid grid = Grid();
    const std::vector<QStringList> rows = BasketSheetRows(grid);
    size_t next = 0;
    // ExportSheet pulls one row per callback call, and the callback returns false once all rows
    // are handed out; the row count goes along as the last argument.
    ExportSheet(
        BasketSheetLayout(ComboBox1->currentText(), DateTimePicker1->date()),
        [&rows, &next](QStringList& row) {
            if (next >= rows.size())
                return false;
            row = rows[next++];
            return true;
        },
        "Список покупок не сохранён", int(rows.size()));
}

void TForm14::SpeedButton7Click() {
    StartCalculator();
}

void TForm14::SpeedButton9Click() {
    // An empty card number is refused before any query runs.
    if (Edit4->text().isEmpty()) {
        ShowError("Ошибка", "Укажите номер дисконтной карты!");
        Edit4->setFocus();
        return;
    }
    bool found = false;
    try {
        // Reads every client and compares the card number as text; when several clients match, the
        // last one in name order sets the client and the discount.
        for (const Row& r : Query(Db(), "select * from CLIENTS order by upper(CLIENT)").fetchAll())
            if (r["DISKONTKA"].toText() == Edit4->text()) {
                ComboBox1->setEditText(r["CLIENT"].toText());
                Edit3->setText(AmountToText(r["SKIDKA"].toDecimal()));
                found = true;
            }
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
        return;
    }
    if (!found) {
        ShowError("Ошибка", "Номер не найден!");
        Edit4->setFocus();
        return;
    }
    // The header is stored only when a card was found.
    SaveStored();
}

void TForm14::ComboBox1Select() {
    try {
        Query q(Db(), "select SKIDKA from CLIENTS where CLIENT=:Name_param1");
        q.setParam("Name_param1", ComboBox1->currentText());
        // An unknown client leaves the discount as it was; the header is stored even after a query
        // error.
        if (const std::optional<Row> r = q.first())
            Edit3->setText(AmountToText((*r)["SKIDKA"].toDecimal()));
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
    }
    SaveStored();
}

void TForm14::ComboBox2Select() {
    // Choosing Долг sets the debt to the recomputed basket total, and any other choice sets it to
    // 0; the recomputed grid is not written back.
    if (ComboBox2->currentText() == "Долг") {
        BasketGrid grid = Grid();
        Edit1->setText(AmountToText(RecomputeBasketTotal(grid)));
    } else {
        Edit1->setText("0");
    }
    SaveStored();
}

void TForm14::SpeedButton10Click() {
    // A blank field becomes 0, so for example an emptied field applies a 0% discount.
    if (Blank(Edit3->text()))
        Edit3->setText("0");
    const Decimal percent = ParseNumberText(Edit3->text());
    // Only percentages above 100 are refused here.
    if (percent > Decimal(100)) {
        ShowWarning("Внимание!", "Скидка не может быть больше 100%!");
        Edit3->setFocus();
        return;
    }
    if (!AskYesNo("Скидка", "Применить скидку " + Edit3->text() + "% на все товары?", false))
        return;
    BasketGrid grid = Grid();
    try {
        // ApplyBasketDiscount reads the database and rewrites the prices in the local copy; a
        // failure leaves the window and the stored copy unchanged.
        ApplyBasketDiscount(Db(), grid, percent);
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
        return;
    }
    SetGrid(grid);
    SaveStored();
    UpdatePanel();
}

void TForm14::SpeedButton11Click() {
    Edit6->setFocus();
}

void TForm14::Edit6Changed() {
    const QString barcode = Edit6->text();
    // Only a text of exactly 13 digits starts a scan; any other length does nothing.
    if (barcode.size() != 13)
        return;
    BasketGrid grid = Grid();
    int row = -1;
    BasketScan scan = BasketScan::Ignored;
    try {
        scan = ScanBasketBarcode(Db(), grid, barcode, CheckBox1->isChecked(), &row);
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
        return;
    }
    if (scan == BasketScan::Full)
        ShowError("Ошибка", "Корзина заполнена!");
    // For Ignored and Full the barcode stays in the field and nothing is written.
    if (scan == BasketScan::Ignored || scan == BasketScan::Full)
        return;
    // In every other case the grid is written, the field is cleared for the next scan and the row
    // that was touched becomes current.
    SetGrid(grid);
    Edit6->clear();
    if (row >= 0)
        StringGrid1->setCurrentCell(row, 0);
    // An unknown barcode still writes the grid and clears the field, then sends the clerk to the
    // grid.
    if (scan == BasketScan::NotFound) {
        ShowError("Ошибка", "Код товара не найден!");
        ShowInfo("Информация", "Штрихкод введен вручную");
        ShowError("Поиск в БД", "Товар не найден! Внесите данные вручную,\n\r       после нажмите "
                                "кнопку \"Сканировать\".");
        StringGrid1->setFocus();
    }
    SaveStored();
    UpdatePanel();
}

std::vector<QWidget*> TForm14::EnterChain() const {
    // An editable combo box takes the keys itself and hands them to its line edit.
    return {ComboBox1, ComboBox2, ComboBox3, DateTimePicker1, Edit1, Edit2, Edit3, StringGrid1};
}

// Only Return and Enter key presses are handled; every other event goes on to the default filter.
bool TForm14::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // Enter in the card field runs the card search and moves to the client box when that box then
    // shows a name.
    if (watched == Edit4) {
        SpeedButton9Click();
        if (!ComboBox1->currentText().isEmpty())
            ComboBox1->setFocus();
        return true;
    }
    // Enter walks the header down to the grid, as the clerk fills it in.
    const std::vector<QWidget*> chain = EnterChain();
    // The grid, the last member, has no successor, so Enter there goes on to the default handling.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        if (watched == chain[i]) {
            chain[i + 1]->setFocus();
            return true;
        }
    return QDialog::eventFilter(watched, event);
}

void TForm14::SpeedButton8Click() {
    QWidget* orders = Forms::Get(FormOrders);
    FormMode* modes = orders ? FormModeOf(orders) : nullptr;
    // Needs the order window with a FormMode, a current row inside the grid and a non-empty code
    // in that row.
    if (!modes)
        return;
    const int row = StringGrid1->currentRow();
    const BasketGrid grid = Grid();
    if (row < 0 || row >= int(grid.size()) || grid[size_t(row)][BasketCode].isEmpty()) {
        ShowError("Ошибка", "Выберите товар для заказа!");
        return;
    }
    // The order window reads the current line of this window.
    modes->SetFormMode(3);
    ShowModal(orders);
}
