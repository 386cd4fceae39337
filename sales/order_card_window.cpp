/*
 * Card for one customer order: a new order, or in mode 1 the current order of the orders list
 * (window 12). Each show clears the fields, reloads the pick lists from their tables and, in mode
 * 1, loads the list's current row. Enter in the code field looks the goods up by code and copies
 * name, brand, shelf, stock, prices, supplier and currency into the card. Saving gathers the
 * fields into OrderValues and stores them with SaveOrder. It then closes the card, has the list
 * show the order by its code and confirms with a message.
 */
#include "sales/order_card_window.h"

#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/ui/enter_moves_on.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/small_widgets.h"
#include "sales/choice_list.h"
#include "sales/order_fields.h"
#include "sales/orders_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The number under which the orders list is looked up through Forms.
constexpr int FormOrders = 12;

Database& db() {
    return Forms::DataModule().IBDatabase1;
}

// The currencies the card offers, reset into ComboBox4 on each show.
QStringList Currencies() {
    return {"Лей", "Dollar", "Euro"};
}

// Turns a stored number into display text through Decimal, for the amount fields.
QString Amount(const Value& value) {
    return AmountToText(value.toDecimal());
}

} // namespace

TForm26::TForm26(QWidget* parent) : QDialog(parent) {
    setObjectName("Form26");
    setWindowTitle("Новый заказ");

    // Each field is built by a helper keyed with the order field it feeds.
    Edit1 = OrderTextField(OrderCode, this);
    Edit1->setToolTip("Введите код и нажмите Enter");
    SpeedButton1 = TextButton("...", "Поиск по коду товара", this);
    ComboBox1 = OrderPickList(OrderName, this);
    ComboBox2 = OrderPickList(OrderBrand, this);
    ComboBox3 = OrderPickList(OrderShelf, this);
    Edit2 = OrderTextField(OrderAnalogues, this);
    Edit3 = OrderNumberField(this);
    Edit4 = OrderNumberField(this);
    UpDown1 = UpDownControl(1, 9999, "Добавить/Уменьшить", this);
    Edit5 = OrderNumberField(this);
    Edit6 = OrderNumberField(this);
    Edit7 = OrderNumberField(this);
    // These three labels stand beside the purchase price, sale price and sale sum and show the
    // chosen currency.
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    ComboBox4 = new QComboBox(this);
    ComboBox5 = OrderPickList(OrderCustomer, this);
    Edit8 = OrderTextField(OrderPhone, this);
    Edit9 = OrderNumberField(this);
    DateTimePicker1 = OrderDateField("Выберите дату заказа", this);
    DateTimePicker2 = OrderDateField("Выберите дату заказа", this);
    ComboBox6 = OrderPickList(OrderSupplier, this);
    SpeedButton2 = TextButton("Сохранить", "Сохранить заказ", this);

    auto* grid = new QGridLayout;
    // Each add call lays out one labelled row, with an optional widget beside the field and an
    // optional label after it.
    OrderFormRows rows(grid);
    rows.add("Артикул:", Edit1, SpeedButton1);
    rows.add("Наименование:", ComboBox1);
    rows.add("Производитель:", ComboBox2);
    rows.add("Полка:", ComboBox3);
    rows.add("Доп.инфо:", Edit2);
    rows.add("Наличие:", Edit3, nullptr, new QLabel("шт.", this));
    rows.add("Количество:", Edit4, UpDown1);
    rows.add("Зак.цена:", Edit5, nullptr, Label1);
    rows.add("Прод.цена:", Edit6, nullptr, Label2);
    rows.add("Прод.сумма:", Edit7, nullptr, Label3);
    rows.add("Валюта:", ComboBox4);
    rows.add("Заказчик:", ComboBox5);
    rows.add("Телефон:", Edit8);
    rows.add("Предоплата:", Edit9);
    rows.add("Дата:", DateTimePicker1);
    rows.add("Повт.заказ:", DateTimePicker2);
    rows.add("Поставщик:", ComboBox6);
    grid->setColumnMinimumWidth(1, 320);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(SpeedButton2, 0, Qt::AlignRight);

    // The code field is watched here and left out of the Enter chain, so Enter in it runs the
    // lookup instead of moving on.
    Edit1->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm26::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm26::SpeedButton2Click);
    LinkUpDown(Edit4, UpDown1);
    // The labels beside the prices name the currency chosen.
    connect(ComboBox4, &QComboBox::currentTextChanged, this, [this](const QString& currency) {
        for (QLabel* label : {Label1, Label2, Label3})
            label->setText(currency);
    });
    // The clerk fills the card from top to bottom; Enter in the last field saves.
    EnterMovesOn({ComboBox1, ComboBox2, ComboBox3, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7,
                  ComboBox4, ComboBox5, Edit8, Edit9, DateTimePicker1, DateTimePicker2, ComboBox6},
                 [this] { SpeedButton2Click(); });
}

void TForm26::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Return and keypad Enter in the code field both start the lookup, and returning true stops the
// key there. Other objects and events go on to QDialog.
bool TForm26::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Numbers start at 0 and the quantity at 1; the blocker keeps the arrows from emitting
// valueChanged while they are set to 1. The pick lists are re-read from their tables on every
// show, so entries added elsewhere appear.
void TForm26::ClearFields() {
    const QDate today = Today();
    Edit1->clear();
    Edit2->clear();
    for (QLineEdit* number : {Edit3, Edit5, Edit6, Edit7, Edit9})
        number->setText("0");
    {
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(1);
    }
    Edit4->setText("1");
    Edit8->clear();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    ReloadPickList(ComboBox1, db(), "select ZNAMES from DOVNAMES order by upper(ZNAMES)");
    ReloadPickList(ComboBox2, db(), "select ZBRAND from BRAND order by upper(ZBRAND)");
    ReloadPickList(ComboBox3, db(), "select AUTONAMES from AUTOLIST order by upper(AUTONAMES)");
    ReloadPickList(ComboBox5, db(), "select CLIENT from CLIENTS order by upper(CLIENT)", "Клиент");
    ReloadPickList(ComboBox6, db(), "select ZPOSTAVKA from POSTAVKA order by upper(ZPOSTAVKA)");
    ResetChoiceList(ComboBox4, Currencies());
}

// id_ is cleared first so only a row loaded during this showing can make the save a change. In
// mode 1 with no list or no current row, the card stays empty and saving adds a new order.
void TForm26::FormShow() {
    id_.reset();
    ClearFields();
    setWindowTitle(tag_ == 1 ? "Изменение заказа" : "Новый заказ");
    if (tag_ == 1) {
        auto* list = Forms::As<TForm12>(FormOrders);
        if (const std::optional<Row> order = list ? list->CurrentRow() : std::nullopt)
            LoadOrder(*order);
    }
    Edit1->setFocus();
}

// Copies the order's columns into the fields, amounts through Amount. ZCOUNT fills the stock field
// and ZAMCOUNT the ordered quantity.
void TForm26::LoadOrder(const Row& order) {
    id_ = order["ID"].toInt();
    Edit1->setText(order["ZCODE"].toText());
    ComboBox1->setEditText(order["ZNAMES"].toText());
    ComboBox2->setEditText(order["ZBRAND"].toText());
    ComboBox3->setEditText(order["ZAUTO"].toText());
    Edit2->setText(order["ANALOGI"].toText());
    Edit3->setText(Amount(order["ZCOUNT"]));
    Edit4->setText(Amount(order["ZAMCOUNT"]));
    Edit7->setText(Amount(order["SUMA"]));
    Edit9->setText(Amount(order["PSUMA"]));
    Edit5->setText(Amount(order["ZAKCENA"]));
    Edit6->setText(Amount(order["PRODCENA"]));
    DateTimePicker1->setDate(order["ZDATE"].toDate());
    DateTimePicker2->setDate(order["ZPDATE"].toDate());
    ComboBox5->setEditText(order["ZAMOVNIK"].toText());
    Edit8->setText(order["PHONE"].toText());
    ChooseListText(ComboBox4, order["ODOPLATI"].toText());
    ComboBox6->setEditText(order["ZPOSTAVKA"].toText());
}

void TForm26::SpeedButton1Click() {
    const QString code = Edit1->text();
    // An empty code or a single space is refused before the database is asked.
    if (code.isEmpty() || code == " ") {
        ShowWarning("Внимание", "Укажите код товара!");
        Edit1->setFocus();
        return;
    }
    std::optional<Row> goods;
    try {
        goods = GoodsOfCode(db(), code);
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return;
    }
    // The found goods count only if their ZCODE equals the typed code ignoring case, so 'ab12'
    // matches 'AB12' and any other code counts as not found.
    if (!goods || (*goods)["ZCODE"].toText().toUpper() != code.toUpper()) {
        ShowError("Ошибка", "Товар не найден");
        Edit1->setFocus();
        return;
    }
    const Row& row = *goods;
    ComboBox1->setEditText(row["ZNAME"].toText());
    ComboBox2->setEditText(row["ZBRAND"].toText());
    ComboBox3->setEditText(row["ZAUTO"].toText());
    Edit2->setText(row["ZANALOGI"].toText());
    Edit3->setText(Amount(row["ZCOUNT"]));
    Edit5->setText(Amount(row["ZZAKCENA"]));
    Edit6->setText(Amount(row["ZPRODCENA"]));
    // The sale sum starts at the single sale price; the quantity field is left as it was.
    Edit7->setText(Amount(row["ZPRODCENA"]));
    ComboBox6->setEditText(row["ZPOSTAVKA"].toText());
    ChooseListText(ComboBox4, row["ZODOPLATI"].toText());
    Edit4->setFocus();
    Edit4->selectAll();
}

// Text fields go in as typed, numeric fields are parsed with ParseNumberText, and dates are taken
// as QDate.
OrderValues TForm26::Values() const {
    OrderValues v;
    v[OrderCode] = Edit1->text();
    v[OrderSupplier] = ComboBox6->currentText();
    v[OrderBrand] = ComboBox2->currentText();
    v[OrderName] = ComboBox1->currentText();
    v[OrderShelf] = ComboBox3->currentText();
    v[OrderAnalogues] = Edit2->text();
    v[OrderStock] = ParseNumberText(Edit3->text());
    v[OrderQuantity] = ParseNumberText(Edit4->text());
    v[OrderPurchasePrice] = ParseNumberText(Edit5->text());
    v[OrderPrice] = ParseNumberText(Edit6->text());
    v[OrderSum] = ParseNumberText(Edit7->text());
    v[OrderCurrency] = ComboBox4->currentText();
    v[OrderDate] = DateTimePicker1->date();
    v[OrderCustomer] = ComboBox5->currentText();
    v[OrderPhone] = Edit8->text();
    v[OrderPrepayment] = ParseNumberText(Edit9->text());
    v[OrderReorderDate] = DateTimePicker2->date();
    return v;
}

void TForm26::SpeedButton2Click() {
    // Changing needs mode 1 and a loaded ID; otherwise the order is saved as new, even in mode 1.
    const bool changing = tag_ == 1 && id_;
    const OrderValues values = Values();
    try {
        SaveOrder(db(), changing ? id_ : std::nullopt, values);
    } catch (const AppError& e) {
        // Nothing was stored: the card stays open with what the clerk typed.
        ShowError(changing ? "Ошибка изменения заказа" : "Ошибка сохранения нового заказа",
                  e.message());
        return;
    }
    // accept closes the card before the list is asked to show the saved order by its code and the
    // confirmation appears.
    accept();
    if (auto* list = Forms::As<TForm12>(FormOrders))
        list->ShowOrder(values[OrderCode].toText());
    // The confirmation names a new order by its name and code; a change gets a fixed text.
    ShowInfo("Информация", changing ? QStringLiteral("Изменение сохранены")
                                    : values[OrderName].toText() + " " +
                                          values[OrderCode].toText() + " добавлен в заказы");
}
