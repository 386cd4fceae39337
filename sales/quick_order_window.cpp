/*
 * Fills the "Заказ товара" dialog from one of three sources chosen by tag_ and saves it as a
 * customer order. Each show the program requests clears every field and reloads the customer list.
 * It then loads the item from the main window's goods row, the data module's current sale or the
 * basket's current line; the last two read shelf, analogues, supplier and stock from the database
 * by code and brand. Edits to the quantity or the sale price rewrite the sum. Saving checks the
 * required fields, recomputes the sum, builds an OrderAddition and runs MergeOrder inside
 * WaitStockOperation, closing the dialog only after the write succeeded.
 */
#include "sales/quick_order_window.h"

#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/ui/enter_moves_on.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/small_widgets.h"
#include "core/windows/main_window.h"
#include "core/windows/stock_operation_wait.h"
#include "sales/basket_window.h"
#include "sales/choice_list.h"
#include "sales/order_fields.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Forms number of the basket window that mode 3 reads.
constexpr int FormBasket = 14;

Database& db() {
    return Forms::DataModule().IBDatabase1;
}

QString Amount(const Value& value) {
    return AmountToText(value.toDecimal());
}

// A column the row lacks gives an empty text rather than an error, so goods, sale and basket rows
// can fill the same fields.
QString Text(const Row& row, const char* column) {
    return row.has(column) ? row[column].toText() : QString();
}

} // namespace

TForm25::TForm25(QWidget* parent) : QDialog(parent) {
    setObjectName("Form25");
    setWindowTitle("Заказ товара");
    setWindowFlag(Qt::WindowStaysOnTopHint);

    // Edit6 is read-only: the stock is only looked up, never typed.
    Edit1 = OrderTextField(OrderName, this);
    Edit2 = OrderTextField(OrderCode, this);
    Edit3 = OrderTextField(OrderBrand, this);
    Edit4 = OrderTextField(OrderShelf, this);
    Edit5 = OrderTextField(OrderAnalogues, this);
    Edit6 = ReadOnlyEdit(this);
    Edit7 = OrderNumberField(this);
    Edit8 = OrderNumberField(this);
    Edit9 = OrderNumberField(this);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Edit10 = OrderTextField(OrderSupplier, this);
    Edit11 = OrderNumberField(this);
    UpDown1 = UpDownControl(1, 9999, "Добавить/Уменьшить", this);
    ComboBox1 = OrderPickList(OrderCustomer, this);
    ComboBox1->setToolTip("Введите или выберите заказчика");
    Edit12 = OrderTextField(OrderPhone, this);
    Edit12->setToolTip("Укажите номер телефона");
    Edit13 = OrderNumberField(this);
    DateTimePicker1 = OrderDateField("Выберите дату заказа", this);
    DateTimePicker2 = OrderDateField("Выберите дату заказа", this);
    SpeedButton1 = TextButton("Сохранить", "Сохранить заказ", this);

    auto* grid = new QGridLayout;
    OrderFormRows rows(grid);
    rows.add("Наименование:", Edit1);
    rows.add("Артикул:", Edit2);
    rows.add("Производитель:", Edit3);
    rows.add("Полка:", Edit4);
    rows.add("Доп.инфо:", Edit5);
    rows.add("Наличие:", Edit6, nullptr, new QLabel("шт.", this));
    rows.add("Зак.цена:", Edit7, nullptr, Label1);
    rows.add("Прод.цена:", Edit8, nullptr, Label2);
    rows.add("Прод.сумма:", Edit9, nullptr, Label3);
    rows.add("Поставщик:", Edit10);
    rows.add("Количество:", Edit11, UpDown1);
    rows.add("Заказчик:", ComboBox1);
    rows.add("Телефон:", Edit12);
    rows.add("Предоплата:", Edit13);
    rows.add("Заказ:", DateTimePicker1);
    rows.add("Перезаказ:", DateTimePicker2);
    grid->setColumnMinimumWidth(1, 320);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(SpeedButton1, 0, Qt::AlignRight);

    // The sum follows every change the clerk makes to the quantity or the sale price, and the
    // up-down control's steps.
    LinkUpDown(Edit11, UpDown1, [this] { RecomputeSum(); });
    connect(Edit8, &QLineEdit::textEdited, this, &TForm25::RecomputeSum);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm25::SpeedButton1Click);
    // How many, for whom, the phone, the prepayment; Enter in the prepayment saves.
    EnterMovesOn({Edit11, ComboBox1, Edit12, Edit13}, [this] { SpeedButton1Click(); });
}

void TForm25::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show the program asked for reloads. A spontaneous show from the window system, such
    // as a restore after minimising, keeps what the clerk typed.
    if (!event->spontaneous())
        FormShow();
}

// Resets the dialog to an empty order of one piece dated today. FormShow runs it before loading,
// so a source with no row leaves nothing of the previous order behind.
void TForm25::ClearFields() {
    const QDate today = Today();
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit10, Edit12})
        edit->clear();
    for (QLineEdit* number : {Edit6, Edit7, Edit8, Edit9, Edit13})
        number->setText("0");
    {
        // With its signals blocked, setting the up-down control reaches no handler connected to
        // its value change, so nothing recomputes during the reset; Edit11 is then set directly.
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(1);
    }
    Edit11->setText("1");
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    ReloadPickList(ComboBox1, db(), "select CLIENT from CLIENTS order by upper(CLIENT)", "Клиент");
    SetCurrency("Лей");
}

void TForm25::FormShow() {
    ClearFields();
    // tag_ comes from SetFormMode before the show. A mode other than 1, 2 or 3, or a source
    // without a current row, leaves the cleared fields.
    if (tag_ == 1) {
        auto* main = Forms::As<TForm1>(1);
        if (const std::optional<Row> goods = main ? main->CurrentGoodsRow() : std::nullopt)
            LoadGoods(*goods);
    } else if (tag_ == 2) {
        if (const std::optional<Row> sale = Forms::DataModule().CurrentSaleRow())
            LoadSale(*sale);
    } else if (tag_ == 3) {
        LoadBasketLine();
    }
    // The quantity gets the focus with its text selected, so typing replaces it.
    Edit11->setFocus();
    Edit11->selectAll();
}

void TForm25::SetCurrency(const QString& currency) {
    for (QLabel* label : {Label1, Label2, Label3})
        label->setText(currency);
}

void TForm25::LoadGoods(const Row& goods) {
    Edit1->setText(Text(goods, "ZNAME"));
    Edit2->setText(Text(goods, "ZCODE"));
    Edit3->setText(Text(goods, "ZBRAND"));
    Edit4->setText(Text(goods, "ZAUTO"));
    Edit5->setText(Text(goods, "ZANALOGI"));
    Edit6->setText(Amount(goods["ZCOUNT"]));
    Edit7->setText(Amount(goods["ZZAKCENA"]));
    Edit8->setText(Amount(goods["ZPRODCENA"]));
    // The sum starts as the sale price, the sum for the single piece ClearFields set.
    Edit9->setText(Amount(goods["ZPRODCENA"]));
    Edit10->setText(Text(goods, "ZPOSTAVKA"));
    // The goods row names its own currency in ZODOPLATI, and all three price labels show it.
    SetCurrency(Text(goods, "ZODOPLATI"));
}

// Looks the item up by the code and brand already in Edit2 and Edit3, so callers set those first.
// A found goods row fills shelf, analogues and supplier. The stock comes from the row of the given
// warehouse, and is 0 when that warehouse has none. A database error shows a message and leaves
// whatever was filled so far.
void TForm25::LoadItemDetails(const QString& warehouse) {
    try {
        if (const std::optional<Row> item = GoodsOfItem(db(), Edit2->text(), Edit3->text())) {
            Edit4->setText(Text(*item, "ZAUTO"));
            Edit5->setText(Text(*item, "ZANALOGI"));
            Edit10->setText(Text(*item, "ZPOSTAVKA"));
        }
        const std::optional<Row> stock =
            GoodsOfItemIn(db(), Edit2->text(), Edit3->text(), warehouse);
        Edit6->setText(stock ? Amount((*stock)["ZCOUNT"]) : QStringLiteral("0"));
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
    }
}

void TForm25::LoadSale(const Row& sale) {
    Edit1->setText(Text(sale, "ZNAMES"));
    Edit2->setText(Text(sale, "ZCODE"));
    Edit3->setText(Text(sale, "ZBRAND"));
    Edit7->setText(Amount(sale["ZZAKCENA"]));
    Edit8->setText(Amount(sale["ZPRODCENA"]));
    Edit9->setText(Amount(sale["ZPRODCENA"]));
    SetCurrency(Text(sale, "ZODOPLATI"));
    // The sale row has no shelf, analogues, supplier or current stock, so these are read for the
    // warehouse SKLAD it was sold from.
    LoadItemDetails(Text(sale, "SKLAD"));
}

void TForm25::LoadBasketLine() {
    auto* basket = Forms::As<TForm14>(FormBasket);
    // A missing basket window, no current row, or a row past the grid's lines all leave the
    // cleared fields.
    if (!basket)
        return;
    const int row = basket->StringGrid1->currentRow();
    const BasketGrid lines = basket->Grid();
    if (row < 0 || row >= int(lines.size()))
        return;
    const BasketRow& line = lines[size_t(row)];
    Edit1->setText(line[BasketName]);
    Edit2->setText(line[BasketCode]);
    Edit3->setText(line[BasketBrand]);
    Edit7->setText(line[BasketPurchase]);
    Edit8->setText(line[BasketPrice]);
    Edit9->setText(line[BasketPrice]);
    // The basket sells in lei.
    SetCurrency("Лей");
    LoadItemDetails(line[BasketWarehouse]);
}

QString TForm25::SumText() const {
    // Example: sale price 12.5 and quantity 4 give 50 before AmountToText. Both fields are parsed
    // as they stand.
    return AmountToText(ParseNumberText(Edit8->text()) * ParseNumberText(Edit11->text()));
}

void TForm25::RecomputeSum() {
    try {
        Edit9->setText(SumText());
    } catch (const AppError&) {
        // A number too large for any sum: the field keeps its last sum.
    }
}

OrderAddition TForm25::Addition() const {
    OrderAddition order;
    OrderValues& v = order.values;
    v[OrderCode] = Edit2->text();
    v[OrderSupplier] = Edit10->text();
    v[OrderBrand] = Edit3->text();
    v[OrderName] = Edit1->text();
    v[OrderShelf] = Edit4->text();
    v[OrderAnalogues] = Edit5->text();
    v[OrderStock] = ParseNumberText(Edit6->text());
    v[OrderQuantity] = ParseNumberText(Edit11->text());
    v[OrderPurchasePrice] = ParseNumberText(Edit7->text());
    v[OrderPrice] = ParseNumberText(Edit8->text());
    v[OrderSum] = ParseNumberText(Edit9->text());
    // Label1 carries the currency that SetCurrency gave all three labels.
    v[OrderCurrency] = Label1->text();
    v[OrderDate] = DateTimePicker1->date();
    v[OrderCustomer] = ComboBox1->currentText();
    v[OrderPhone] = Edit12->text();
    v[OrderPrepayment] = ParseNumberText(Edit13->text());
    v[OrderReorderDate] = DateTimePicker2->date();
    // The customer may leave another phone; the re-order date stays as the order has it.
    order.replacePhone = true;
    return order;
}

void TForm25::SpeedButton1Click() {
    // Checked in this order. The first empty field gets the message and the focus, so the clerk
    // fixes one at a time. The prepayment starts at 0 from ClearFields and is empty only when
    // erased.
    const std::pair<QLineEdit*, const char*> required[] = {
        {Edit1, "Укажите наименование!"},
        {Edit2, "Укажите код товара!"},
        {Edit11, "Укажите количество!"},
        {Edit13, "Укажите предоплату!"},
    };
    for (const auto& [field, refusal] : required)
        if (field->text().isEmpty()) {
            ShowError("Ошибка", refusal);
            field->setFocus();
            return;
        }
    try {
        // The sum is computed again from price and quantity, so the stored sum matches them even
        // if the clerk typed into the sum field. A product too large refuses the save and returns
        // the focus to the quantity.
        Edit9->setText(SumText());
    } catch (const AppError& e) {
        ShowError("Ошибка добавления в заказы", e.message());
        Edit11->setFocus();
        return;
    }
    const OrderAddition order = Addition();
    // merge receives MergeOrder's result inside the wait. A false return from WaitStockOperation
    // ends the save without a message and leaves the window open.
    OrderMerge merge = OrderMerge::Added;
    try {
        if (!WaitStockOperation(this, "Заказ", "Идет запись заказа...",
                                [&](Database& database) { merge = MergeOrder(database, order); }))
            return;
    } catch (const OrderError& e) {
        // Nothing was stored: the window stays with what the clerk typed.
        ShowError(e.merging() ? "Ошибка обновления кол.в заказе" : "Ошибка добавления в заказы",
                  e.message());
        return;
    } catch (const AppError& e) {
        ShowError("Ошибка добавления в заказы", e.message());
        return;
    }
    // The dialog is closed first. The confirmation text is chosen from the order values and the
    // merge result.
    accept();
    ShowInfo("Информация", OrderMergeText(order.values, merge));
}
