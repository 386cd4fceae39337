/*
 * Runs the "Продать товар" dialog for the main window's current goods row. Each requested show
 * loads the row with its prices in lei, fills the client, payment and seller lists, and resets
 * quantity, sum and discount. Edits to quantity, price or discount recompute the sum through
 * SaleSum. Selling builds a SaleRequest from the fields and runs PostSale inside
 * WaitStockOperation, with selling_ blocking a second post. The order button merges the item into
 * the client's order, and the document menu passes the line to the receipt, invoice or waybill
 * window.
 */
#include "sales/sale_window.h"

#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_line_target.h"
#include "core/shop/goods_prices.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/numeric_input.h"
#include "core/ui/platform.h"
#include "core/ui/small_widgets.h"
#include "core/windows/document_opening.h"
#include "core/windows/main_window.h"
#include "core/windows/stock_operation_wait.h"
#include "sales/order_merge.h"
#include "sales/sale_amounts.h"
#include "sales/sale_posting.h"
#include "sales/till_receipt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Forms numbers of the document windows the menu fills. An action is enabled only while its window
// exists as a GoodsLineTarget.
constexpr int FormSalesReceipt = 62;
constexpr int FormInvoice = 54;
constexpr int FormWaybill = 56;

// A discount left empty or as one space counts as no discount, and RecomputeSum replaces it with
// 0.
bool BlankDiscount(const QString& text) {
    return text.isEmpty() || text == " ";
}

TForm1* MainWindow() {
    return Forms::As<TForm1>(1);
}

} // namespace

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Продать товар");
    setObjectName("Form5");

    Edit1 = ReadOnlyEdit(this);
    Edit2 = ReadOnlyEdit(this);
    Edit3 = ReadOnlyEdit(this);
    Edit4 = ReadOnlyEdit(this);
    Edit5 = ReadOnlyEdit(this);
    Edit6 = new QLineEdit(this);
    // The quantity up-down, 1 to 999. The handler connected below writes its value into Edit6.
    UpDown1 = UpDownControl(1, 999, QString(), this);
    Edit7 = new QLineEdit(this);
    Edit8 = new QLineEdit(this);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setToolTip("Укажите дату продажи");
    Edit9 = new QLineEdit(this);
    UpDown2 = UpDownControl(1, 999, "Увеличит/уменьшить", this);
    Edit10 = new QLineEdit(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setToolTip("Выберите из списка");
    Edit11 = new QLineEdit(this);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setToolTip("Учитывать скидку при продаже");
    Edit12 = new QLineEdit(this);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setEditable(true);
    ComboBox3 = new QComboBox(this);
    ComboBox3->setEditable(true);
    ComboBox3->setToolTip("Выберите из списка");
    Edit13 = new QLineEdit(this);
    // The widths of the SALES columns: a longer text would only be refused by the database.
    ComboBox1->lineEdit()->setMaxLength(300);
    ComboBox2->lineEdit()->setMaxLength(100);
    ComboBox3->lineEdit()->setMaxLength(300);
    Edit13->setMaxLength(300);

    for (QLineEdit* edit : {Edit6, Edit7, Edit8, Edit9, Edit11, Edit12})
        InstallNumericInput(edit);
    // Key presses in the card number field go through eventFilter, where Enter starts the card
    // search.
    Edit10->installEventFilter(this);
    // The sum follows every change the clerk makes to the text (typed, pasted, dropped), and
    // nothing else: a key released without a change (Ctrl+A, an arrow) leaves the caret alone.
    connect(Edit6, &QLineEdit::textEdited, this, &TForm5::QuantityChanged);
    connect(Edit7, &QLineEdit::textEdited, this, [this] { RecomputeSum(false); });
    connect(Edit11, &QLineEdit::textEdited, this, [this] { RecomputeSum(false); });

    SpeedButton1 = TextButton("Продать", "Продать запчасть", this);
    SpeedButton2 = TextButton("Документ", "Выписать документ", this);
    SpeedButton3 = TextButton("Калькулятор", "Калькулятор", this);
    SpeedButton4 = TextButton("...", "Поиск по номеру дисконтной карты", this);
    SpeedButton5 = TextButton("Заказать", "Заказать товар", this);
    PopupMenu1 = new QMenu(this);
    ActionReceipt = PopupMenu1->addAction("Товарный чек");
    ActionWaybill = PopupMenu1->addAction("Накладная");
    ActionInvoice = PopupMenu1->addAction("Счет");
    SpeedButton2->setMenu(PopupMenu1);
    SpeedButton2->setPopupMode(QToolButton::InstantPopup);

    auto* grid = new QGridLayout;
    int row = 0;
    auto add = [&](const QString& label, QWidget* field, const QString& unit = {},
                   QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        if (!unit.isEmpty())
            grid->addWidget(new QLabel(unit, this), row, 3);
        ++row;
    };
    add("Склад:", Edit1);
    add("Артикул: ", Edit2);
    add("Наименование:", Edit3);
    add("Производитель:", Edit4);
    add("Наличие:", Edit5, "шт.");
    add("Колич.:", Edit6, "шт.", UpDown1);
    add("Продажная цена:", Edit7, "Лей");
    add("Сумма:", Edit8, "Лей");
    add("Дата продажи:", DateTimePicker1);
    add("Заказ(шт.):", Edit9, "", UpDown2);
    // The order button goes into the fourth column of the order row, which stays free because that
    // row has no unit.
    grid->addWidget(SpeedButton5, row - 1, 3);
    add("Диск.карта №:", Edit10, "", SpeedButton4);
    add("Клиент:", ComboBox1);
    add("Скидка в %:", Edit11, "", CheckBox1);
    add("Долг:", Edit12, "Лей");
    add("Форма оплаты:", ComboBox2);
    add("Продавец:", ComboBox3);
    add("Примечание:", Edit13);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton3);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // A step of the up-down control replaces whatever quantity was typed, then checks it against
    // the stock and recomputes the sum.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int value) {
        Edit6->setText(QString::number(value));
        QuantityChanged();
    });
    // The order quantity only mirrors its control; nothing reads it until the order button takes
    // Edit9.
    connect(UpDown2, &QSpinBox::valueChanged, this,
            [this](int value) { Edit9->setText(QString::number(value)); });
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm5::CheckBox1Click);
    connect(ComboBox1, &QComboBox::activated, this, &TForm5::ComboBox1Select);
    connect(ComboBox2, &QComboBox::activated, this, &TForm5::ComboBox2Select);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm5::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm5::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm5::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm5::SpeedButton5Click);
    connect(ActionReceipt, &QAction::triggered, this,
            [this] { DocumentCommand(FormSalesReceipt); });
    connect(ActionWaybill, &QAction::triggered, this, [this] { DocumentCommand(FormWaybill); });
    connect(ActionInvoice, &QAction::triggered, this, [this] { DocumentCommand(FormInvoice); });
    UpdateDocumentItems();
}

void TForm5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm5::FormShow() {
    // With no main window or no current goods row, the fields of the last load stay.
    TForm1* main = MainWindow();
    if (!main)
        return;
    if (const std::optional<Row> row = main->CurrentGoodsRow())
        LoadGoods(*row);
}

void TForm5::LoadGoods(const Row& row) {
    auto text = [&row](const char* field) {
        return row.has(field) ? row[field].toText() : QString();
    };
    auto number = [&row](const char* field) {
        return row.has(field) ? row[field].toDecimal() : Decimal();
    };
    // The money of this window is lei: an item priced in "$" or "Euro" sells at the lei price
    // the goods grid showed the clerk, and its purchase price counts in lei as well.
    LeiPrices prices;
    try {
        prices = GoodsPricesInLei(Forms::DataModule().IBDatabase1, row);
    } catch (const DbError& e) {
        // Without the rates there is no price to sell at.
        selling_ = true;
        ShowError("Ошибка", e.message());
        // reject is queued, so the dialog closes after this show has finished. selling_, set
        // above, keeps Продать from posting in the meantime.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    selling_ = false;
    // The ID is what PostSale locks. The shelf, analogues and supplier are kept for the order
    // button, which has no field for them.
    goodsId_ = row.has("ID") ? row["ID"].toInt() : 0;
    shelf_ = text("ZAUTO");
    analogues_ = text("ZANALOGI");
    supplier_ = text("ZPOSTAVKA");
    purchasePrice_ = prices.purchase;
    listPrice_ = prices.sale;

    Edit1->setText(text("ZSKLAD"));
    Edit2->setText(text("ZCODE"));
    Edit3->setText(text("ZNAME"));
    Edit4->setText(text("ZBRAND"));
    Edit5->setText(AmountToText(number("ZCOUNT")));
    {
        // With signals blocked, the up-down handlers neither rewrite the fields nor recompute the
        // sum during the load; Edit6 and Edit9 are then set directly.
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(1);
    }
    Edit6->setText("1");
    Edit7->setText(AmountToText(listPrice_));
    // The price field's tooltip shows the purchase price in lei.
    Edit7->setToolTip(AmountToText(purchasePrice_));
    // For one piece with no discount, the sum is the list price.
    Edit8->setText(AmountToText(listPrice_));
    DateTimePicker1->setDate(Today());
    {
        const QSignalBlocker block(UpDown2);
        UpDown2->setValue(1);
    }
    Edit9->setText("1");
    Edit10->clear();
    Edit11->setText("0");
    Edit12->setText("0");
    Edit13->clear();
    FillLists();
    UpdateDocumentItems();
    Edit6->setFocus();
}

// Reloads the three lists from their tables. Each list is cleared and refilled with its signals
// blocked. A failed query leaves that list empty after a message and moves on to the next. No
// entry is left chosen, so the placeholder text goes into the sale unless the clerk picks or types
// another.
void TForm5::FillLists() {
    struct List {
        QComboBox* box;
        const char* sql;
        const char* column;
        const char* placeholder;
    };
    const List lists[] = {
        {ComboBox2, "select * from FORMIOPLATI order by upper(FORMA)", "FORMA", "Наличными"},
        {ComboBox3, "select * from PRODAVCI order by upper(PRODAVEC)", "PRODAVEC", "Продавец"},
        {ComboBox1, "select * from CLIENTS order by upper(CLIENT)", "CLIENT", "Клиент"},
    };
    for (const List& list : lists) {
        const QSignalBlocker block(list.box);
        list.box->clear();
        try {
            Query q(Forms::DataModule().IBDatabase1, list.sql);
            for (const Row& r : q.fetchAll())
                list.box->addItem(r[list.column].toText());
        } catch (const DbError& e) {
            ShowError("Ошибка", e.message());
        }
        list.box->setCurrentIndex(-1);
        list.box->setEditText(QString::fromUtf8(list.placeholder));
    }
}

// A missing window gives null, which the cast keeps null. Runs at construction and at each load,
// so the items follow the document windows that exist at that moment.
void TForm5::UpdateDocumentItems() {
    ActionReceipt->setEnabled(dynamic_cast<GoodsLineTarget*>(Forms::Get(FormSalesReceipt)));
    ActionWaybill->setEnabled(dynamic_cast<GoodsLineTarget*>(Forms::Get(FormWaybill)));
    ActionInvoice->setEnabled(dynamic_cast<GoodsLineTarget*>(Forms::Get(FormInvoice)));
}

Decimal TForm5::Number(const QLineEdit* edit) const {
    return ParseNumberText(edit->text());
}

// Enter or Return in the card field runs the search and is consumed, so it goes no further. Every
// other event goes on to QDialog.
bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == Edit10) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton4Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The caret is put at the end after the recompute, because RecomputeSum may rewrite the quantity
// and show a warning.
void TForm5::QuantityChanged() {
    RecomputeSum(false);
    Edit6->setFocus();
    Edit6->setCursorPosition(int(Edit6->text().size()));
}

// The check box path skips the stock clamp and the blank-discount fix. Example: stock 3 and 5
// typed make Edit6 3 with a warning; then price 100 with 10 % applied gives 100 x 3 - 30 = 270.
void TForm5::RecomputeSum(bool fromCheckBox) {
    if (!fromCheckBox) {
        if (Number(Edit6) > Number(Edit5)) {
            Edit6->setText(Edit5->text());
            ShowWarning("Внимание!", "Превышено допустимое количество! Aвтокорректировка");
        }
        if (BlankDiscount(Edit11->text()))
            Edit11->setText("0");
    }
    try {
        Edit8->setText(AmountToText(
            SaleSum(Number(Edit7), Number(Edit6), Number(Edit11), CheckBox1->isChecked())));
    } catch (const AppError&) {
        // A number too large for any sum: the field keeps its last sum.
    }
}

// Ticking the box with no discount entered puts 5 in. Unticking keeps the text, and SaleSum then
// ignores it.
void TForm5::CheckBox1Click() {
    if (CheckBox1->isChecked() &&
        (BlankDiscount(Edit11->text()) || ParseNumberText(Edit11->text()).isZero()))
        Edit11->setText("5");
    RecomputeSum(true);
}

// Every client whose name equals the chosen text exactly sets the card and the discount, so among
// duplicates the last row read wins. No match leaves both fields as they were.
void TForm5::ComboBox1Select() {
    try {
        Query q(Forms::DataModule().IBDatabase1, "select * from CLIENTS order by upper(CLIENT)");
        for (const Row& r : q.fetchAll())
            if (r["CLIENT"].toText() == ComboBox1->currentText()) {
                Edit10->setText(r["DISKONTKA"].toText());
                Edit11->setText(AmountToText(r["SKIDKA"].toDecimal()));
            }
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
    }
}

// Like ComboBox1Select but keyed by card number: the last client with that card wins. The "not
// found" message appears only when no row matched, and a database error stops before it.
void TForm5::SpeedButton4Click() {
    if (Edit10->text().isEmpty()) {
        ShowError("Ошибка", "Укажите номер дисконтной карты!");
        Edit10->setFocus();
        return;
    }
    bool found = false;
    try {
        Query q(Forms::DataModule().IBDatabase1, "select * from CLIENTS order by upper(CLIENT)");
        for (const Row& r : q.fetchAll())
            if (r["DISKONTKA"].toText() == Edit10->text()) {
                ComboBox1->setEditText(r["CLIENT"].toText());
                Edit11->setText(AmountToText(r["SKIDKA"].toDecimal()));
                found = true;
            }
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
        return;
    }
    if (!found) {
        ShowError("Ошибка", "Номер не найден!");
        Edit10->setFocus();
    }
}

// The payment form "Долг" copies the current sum into the debt; any other form leaves the debt as
// it was.
void TForm5::ComboBox2Select() {
    if (ComboBox2->currentText() == "Долг")
        Edit12->setText(Edit8->text());
}

void TForm5::SpeedButton1Click() {
    // A double click or a held Enter arrives here again while the first sale runs or after it.
    if (selling_)
        return;
    // The limit holds only when the discount is applied, since an unapplied discount does not
    // enter the sum.
    if (CheckBox1->isChecked() && Number(Edit11) > Decimal(100)) {
        ShowWarning("Внимание!", "Скидка не может быть больше 100%!");
        Edit11->setFocus();
        return;
    }
    // Set before posting and cleared on every failure path. After a sale it stays set while the
    // dialog closes.
    selling_ = true;
    SaleRequest sale;
    sale.goodsId = goodsId_;
    sale.code = Edit2->text();
    sale.name = Edit3->text();
    sale.brand = Edit4->text();
    sale.warehouse = Edit1->text();
    sale.quantity = Number(Edit6);
    sale.price = Number(Edit7);
    sale.sum = Number(Edit8);
    sale.purchasePrice = purchasePrice_;
    sale.listPrice = listPrice_;
    sale.debt = Number(Edit12);
    sale.date = DateTimePicker1->date();
    sale.client = ComboBox1->currentText();
    sale.paymentForm = ComboBox2->currentText();
    sale.seller = ComboBox3->currentText();
    sale.note = Edit13->text();

    try {
        SaleResult result;
        // A false return from WaitStockOperation ends the sale without a message and allows
        // another attempt.
        if (!WaitStockOperation(this, "Продажа", "Идет продажа товара...",
                                [&](Database& db) { result = PostSale(db, sale); })) {
            selling_ = false;
            return;
        }
        Edit5->setText(AmountToText(result.stockAfter));
    } catch (const SaleError& e) {
        selling_ = false;
        // A refusal made after the lock carries the stock read, which replaces the stock shown.
        if (e.stock())
            Edit5->setText(AmountToText(*e.stock()));
        if (e.isRefusal())
            ShowWarning(e.caption(), e.message());
        else
            ShowError(e.caption(), e.message());
        return;
    } catch (const AppError& e) {
        selling_ = false;
        ShowError("Ошибка продажи", e.message());
        return;
    }
    {
        BusyCursor busy;
        // The goods list is reopened and put back on the sold code, so it shows the lowered stock.
        if (TForm1* main = MainWindow()) {
            main->ReopenGoods();
            main->LocateGoodsCode(sale.code);
        }
    }
    // The dialog is hidden before the message. The hide runs hideEvent, which reopens the goods
    // list once more.
    hide();
    ShowInfo("Информация", "Товар продан");
    // When AutoprintChek is 1, the till receipt is printed after the sale.
    if (ReadConfig("AutoprintChek") == "1")
        PrintTillReceipt(ReceiptText());
    done(QDialog::Accepted);
}

// Rewrites the sum and price fields with the discounted values before building the receipt.
// Example: price 100, 3 pieces, 5 % applied: Edit8 becomes 285 and Edit7 95. It runs after the
// sale is stored, so these rewrites do not reach the SALES row.
QStringList TForm5::ReceiptText() {
    if (Edit11->text().isEmpty())
        Edit11->setText("0");
    const Decimal price = Number(Edit7);
    const Decimal quantity = Number(Edit6);
    const Decimal discount = Number(Edit11);
    const bool apply = CheckBox1->isChecked();
    Edit8->setText(AmountToText(SaleSum(price, quantity, discount, apply)));
    Edit7->setText(AmountToText(DiscountedUnitPrice(price, discount, apply)));
    const TillReceiptLine line{Edit3->text(), Edit4->text(), Edit2->text(), Edit6->text(),
                               Edit7->text()};
    return TillReceiptText(ReadTillReceiptHead(), QDateTime(DateTimePicker1->date(), Now().time()),
                           {line}, Edit8->text());
}

// Orders the quantity in Edit9, not the quantity sold, at the sale price, with the purchase price
// and item details kept by LoadGoods.
void TForm5::SpeedButton5Click() {
    const QDate today = Today();
    const Decimal price = Number(Edit7);
    const Decimal quantity = Number(Edit9);
    OrderAddition order;
    OrderValues& v = order.values;
    v[OrderCode] = Edit2->text();
    v[OrderSupplier] = supplier_;
    v[OrderBrand] = Edit4->text();
    v[OrderName] = Edit3->text();
    v[OrderShelf] = shelf_;
    v[OrderAnalogues] = analogues_;
    v[OrderStock] = Number(Edit5);
    v[OrderQuantity] = quantity;
    v[OrderPurchasePrice] = purchasePrice_;
    v[OrderPrice] = price;
    v[OrderCurrency] = QStringLiteral("Лей");
    v[OrderDate] = today;
    v[OrderCustomer] = ComboBox1->currentText();
    v[OrderPhone] = QString("");
    v[OrderPrepayment] = Decimal();
    v[OrderReorderDate] = today;
    // An order found is ordered again today: the day of this sale becomes its re-order date.
    order.replaceReorderDate = true;
    try {
        // Computed inside the try, like the merge, so a failure of either ends in an error box.
        v[OrderSum] = price * quantity;
        OrderMerge merge = OrderMerge::Added;
        // merge comes back from MergeOrder through the wait; a false return skips the
        // confirmation.
        if (!WaitStockOperation(this, "Заказ", "Идет запись заказа...",
                                [&](Database& db) { merge = MergeOrder(db, order); }))
            return;
        ShowInfo("Информация", OrderMergeText(v, merge));
    } catch (const OrderError& e) {
        ShowError(e.merging() ? "Ошибка обновления кол.в заказе из продаж;"
                              : "Ошибка добавления в заказы из продаж",
                  e.message());
    } catch (const AppError& e) {
        ShowError("Ошибка добавления в заказы из продаж", e.message());
    }
}

void TForm5::SpeedButton3Click() {
    StartCalculator();
}

void TForm5::DocumentCommand(int form) {
    const bool receipt = form == FormSalesReceipt;
    // The receipt's total label has a space before the amount and the other documents' label has
    // none; the currency follows the amount.
    const QString colon = receipt ? "Общая сумма: " : "Общая сумма:";
    // The invoice and the waybill take the discount the sum was computed with; the receipt has
    // no place for it.
    const QString discount =
        !receipt && CheckBox1->isChecked() ? AmountToText(Number(Edit11)) : QString();
    // One line in columns 0 to 5: name, code, unit, quantity, price and sum, as the fields show
    // them.
    ShowDocumentWithLines(form, {{{{0, Edit3->text()},
                                   {1, Edit2->text()},
                                   {2, "шт."},
                                   {3, Edit6->text()},
                                   {4, Edit7->text()},
                                   {5, Edit8->text()}}},
                                 colon + Edit8->text() + " Лей",
                                 discount});
}

void TForm5::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // However the window closes, the goods list shows the stock as it is now.
    if (!event->spontaneous())
        if (TForm1* main = MainWindow())
            main->ReopenGoods();
}
