/*
 * Runs the dialog that adds a price tag to the list in list_ or, in ChangeMode, changes the
 * selected one. FormShow refills the name, maker and car lists on each showing and, when changing,
 * copies in the selected tag. SpeedButton1Click looks the typed code up in MAINLIST and fills the
 * fields from it, remembering the code found and its barcode in foundCode_ and barcode_.
 * BitBtn1Click checks the required fields, builds the PriceTag and hands it to list_ before
 * closing as accepted.
 */
#include "documents/tag_entry_window.h"

#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_index_lists.h"
#include "core/shop/goods_prices.h"
#include "core/shop/goods_queries.h"
#include "core/ui/enter_moves_on.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/numeric_input.h"
#include "core/ui/small_widgets.h"
#include "documents/price_tags_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Database& db() {
    return Forms::DataModule().IBDatabase1;
}

// The list is editable, but typed text is never added as an item. currentText() then returns
// whatever was typed, whether or not it is in the list.
QComboBox* EditableList(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// Leaves nothing selected and the edit text empty, so the field starts blank after being refilled.
void FillList(QComboBox* box, const QStringList& items) {
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// One text per row of `field`. A DbError is not caught here and reaches the catch in FormShow.
QStringList Column(const QString& sql, const QString& field) {
    QStringList texts;
    Query q(db(), sql);
    for (q.open(); q.next();)
        texts << q.row()[field].toText();
    return texts;
}

} // namespace

TForm69::TForm69(QWidget* parent) : QDialog(parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(480, 220);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    ComboBox1 = EditableList(this, "ComboBox1");
    form->addRow("Наименование:", ComboBox1);
    ComboBox2 = EditableList(this, "ComboBox2");
    form->addRow("Производитель:", ComboBox2);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    SpeedButton1 = TextButton("...", "Поиск товара", this);
    auto* code = new QHBoxLayout;
    code->addWidget(Edit1, 1);
    code->addWidget(SpeedButton1);
    form->addRow("Код товара:", code);
    ComboBox3 = EditableList(this, "ComboBox3");
    form->addRow("Автомобиль:", ComboBox3);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    // The price field accepts numeric input only, as set up by InstallNumericInput.
    InstallNumericInput(Edit2);
    auto* price = new QHBoxLayout;
    price->addWidget(Edit2, 1);
    price->addWidget(new QLabel("Лей", this));
    form->addRow("Цена:", price);
    BitBtn1 = TextButton("Сохранить", "Сохранить товар", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
    // Enter moves on from field to field; in the code it finds the item and moves on once found
    // (an unknown code stays to be corrected); in the price it saves.
    EnterMovesOn({ComboBox1, ComboBox2}, [this] { Edit1->setFocus(); });
    // The focus moves to the car field only when the code was found. An unknown code keeps the
    // focus for correction.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        if (SpeedButton1Click())
            ComboBox3->setFocus();
    });
    EnterMovesOn({ComboBox3, Edit2}, [this] { BitBtn1Click(); });
}

void TForm69::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TForm69::FormShow() {
    setWindowTitle(mode_ == ChangeMode ? "Изменить товар" : "Добавить товар");
    Edit1->clear();
    Edit2->clear();
    // Clearing these first means a tag shown earlier cannot pass its barcode on to the next one.
    foundCode_.clear();
    barcode_.clear();
    try {
        QStringList names = ReadGoodsNames(db());
        for (QString& name : names)
            name = GoodsNameCaption(name);
        FillList(ComboBox1, names);
        FillList(ComboBox2, Column("select ZBRAND from BRAND order by upper(ZBRAND)", "ZBRAND"));
        FillList(ComboBox3,
                 Column("select AUTONAMES from AUTOLIST order by upper(AUTONAMES)", "AUTONAMES"));
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
    }
    // When changing a tag, foundCode_ is set to the tag's own code, so saving it unchanged keeps
    // the tag's barcode.
    if (mode_ == ChangeMode && list_) {
        if (const std::optional<PriceTag> tag = list_->SelectedTag()) {
            ComboBox1->setEditText(tag->name);
            ComboBox2->setEditText(tag->brand);
            Edit1->setText(tag->code);
            ComboBox3->setEditText(tag->shelf);
            Edit2->setText(tag->price);
            foundCode_ = tag->code;
            barcode_ = tag->barcode;
        }
    }
    ComboBox1->setFocus();
}

// Returns true only when an item with that code, ignoring case, was found and the fields were
// filled. An empty code, a database error or an unknown code returns false and changes nothing.
bool TForm69::SpeedButton1Click() {
    const QString code = Edit1->text();
    if (code.isEmpty())
        return false;
    std::optional<Row> goods;
    LeiPrices prices;
    try {
        Query q(db(), "SELECT * FROM MAINLIST WHERE upper(ZCODE) = :Name_param1");
        q.setParam("Name_param1", code.toUpper());
        goods = q.first();
        if (goods)
            prices = GoodsPricesInLei(db(), *goods);
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
        return false;
    }
    // The first row's stored code must equal the typed code ignoring case, or the code counts as
    // not found.
    if (!goods || (*goods)["ZCODE"].toText().toUpper() != code.toUpper()) {
        ShowWarning("Внимание", "Код товара не найден");
        return false;
    }
    // The article as stored, whatever letter case it was typed in.
    Edit1->setText((*goods)["ZCODE"].toText());
    ComboBox1->setEditText((*goods)["ZNAME"].toText());
    ComboBox2->setEditText((*goods)["ZBRAND"].toText());
    ComboBox3->setEditText((*goods)["ZAUTO"].toText());
    // The price field shows the item's sale price in lei, as GoodsPricesInLei gives it.
    Edit2->setText(AmountToText(prices.sale));
    foundCode_ = Edit1->text();
    barcode_ = (*goods)["ZSHTRIHCODE"].toText();
    return true;
}

void TForm69::BitBtn1Click() {
    struct Required {
        QWidget* field;
        QString text;
        const char* message;
    };
    // The fields are checked in this order, and the first empty one gets the message and the
    // focus. A text of spaces is not empty and passes. The car field is optional.
    const Required required[] = {
        {ComboBox1, ComboBox1->currentText(), "Укажите наименование!"},
        {ComboBox2, ComboBox2->currentText(), "Укажите производителя!"},
        {Edit1, Edit1->text(), "Укажите код товара!"},
        {Edit2, Edit2->text(), "Укажите цену товара!"},
    };
    for (const Required& r : required) {
        if (r.text.isEmpty()) {
            ShowError("Ошибка", r.message);
            r.field->setFocus();
            return;
        }
    }
    // A code typed over the one found carries no barcode of another item.
    const QString barcode =
        Edit1->text().compare(foundCode_, Qt::CaseInsensitive) == 0 ? barcode_ : QString();
    const PriceTag tag{ComboBox1->currentText(),
                       ComboBox2->currentText(),
                       Edit1->text(),
                       ComboBox3->currentText(),
                       Edit2->text(),
                       barcode};
    // Without list_ nothing is stored, but the dialog still closes as accepted.
    if (list_) {
        if (mode_ == ChangeMode)
            list_->ReplaceSelectedTag(tag);
        else
            list_->AddTag(tag);
    }
    SetModalResult(this, QDialog::Accepted);
}
