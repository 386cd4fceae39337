/*
 * Edits one stored line of the stock issue journal by hand. LoadLine fills the seller and
 * warehouse lists and every field from the line's row, keeping its ID in the hidden Edit13. Card
 * gathers the fields back into an IssueLineCard, and SpeedButton1Click checks it with
 * CheckIssueLineCard: on a refusal it focuses the named field, otherwise it saves through
 * SaveIssueLine and accepts. Quantity, the up-down, the sale price and the sale sum are tied
 * together: typing a quantity or price recomputes the sum, and the arrows rewrite the quantity.
 */
#include "sales/issue_line_card_window.h"

#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/ui/enter_moves_on.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/numeric_input.h"
#include "core/ui/small_widgets.h"
#include "sales/choice_list.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

Database& db() {
    return Forms::DataModule().IBDatabase1;
}

// Collects the first column of every row; a DbError is left to the caller, LoadLine.
QStringList Names(const QString& sql) {
    QStringList names;
    Query q(db(), sql);
    for (q.open(); q.next();)
        names << q.row()[0].toText();
    return names;
}

} // namespace

TForm84::TForm84(QWidget* parent) : QDialog(parent) {
    setObjectName("Form84");
    setWindowTitle("Редактирование товара");

    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    DateTimePicker1->setCalendarPopup(true);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    const auto edit = [this](const char* name) {
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        return field;
    };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    Edit4 = edit("Edit4");
    Edit5 = edit("Edit5");
    Edit6 = edit("Edit6");
    // The arrows count whole pieces from 1 to 999. With no focus policy they never take the
    // keyboard and are used only by clicking.
    UpDown1 = new QSpinBox(this);
    UpDown1->setRange(1, 999);
    UpDown1->setFixedWidth(18);
    UpDown1->setFocusPolicy(Qt::NoFocus);
    UpDown1->setToolTip("Увеличить/уменьшить");
    Edit7 = edit("Edit7");
    Edit8 = edit("Edit8");
    Edit9 = edit("Edit9");
    Edit10 = edit("Edit10");
    Edit11 = edit("Edit11");
    Edit12 = edit("Edit12");
    ComboBox2 = new QComboBox(this);
    Edit13 = edit("Edit13");
    // Never shown; it holds the line's ID between LoadLine and the save.
    Edit13->hide();
    SpeedButton1 = TextButton("Сохранить", "Сохранить", this);
    // Quantity, both prices and the sum take numeric input.
    for (QLineEdit* number : {Edit6, Edit7, Edit8, Edit9})
        InstallNumericInput(number);

    // The quantity field and its arrows share one grid cell with no margin or gap.
    auto* quantity = new QHBoxLayout;
    quantity->setContentsMargins(0, 0, 0, 0);
    quantity->setSpacing(0);
    quantity->addWidget(Edit6, 1);
    quantity->addWidget(UpDown1);
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Puts the label in column 0 and the field, or the box holding it, in column 1 of the next
    // row.
    const auto add = [&](const char* label, QWidget* field, QLayout* box = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        if (box)
            grid->addLayout(box, row, 1);
        else
            grid->addWidget(field, row, 1);
        ++row;
    };
    add("Дата:", DateTimePicker1);
    add("Продавец:", ComboBox1);
    add("Наименование:", Edit1);
    add("Производитель:", Edit2);
    add("Код товара:", Edit3);
    add("Аналоги:", Edit4);
    add("Автомобиль:", Edit5);
    add("Количество:", Edit6, quantity);
    add("Зак.цена:", Edit7);
    add("Прод.цена:", Edit8);
    add("Сумма продажи:", Edit9);
    add("Ед.оплаты:", Edit10);
    add("Штрихкод:", Edit11);
    add("Примечание:", Edit12);
    add("Склад:", ComboBox2);
    grid->addWidget(SpeedButton1, row, 1, Qt::AlignRight);
    grid->setColumnMinimumWidth(1, 320);

    // Enter moves on to the next field, as the clerk goes down the card, and saves in the last.
    EnterMovesOn({DateTimePicker1, ComboBox1, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7,
                  Edit8, Edit9, Edit10, Edit11, Edit12, ComboBox2},
                 [this] { SpeedButton1Click(); });
    // textEdited fires only for typing, not for setText, so LoadLine can fill the quantity and the
    // stored sum without a recount.
    connect(Edit6, &QLineEdit::textEdited, this, [this] {
        SyncUpDown();
        SumChanged();
    });
    connect(Edit8, &QLineEdit::textEdited, this, &TForm84::SumChanged);
    // The arrows overwrite the quantity with their whole number and recount the sum. setText
    // raises no textEdited, so this does not loop back into SyncUpDown.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int value) {
        Edit6->setText(QString::number(value));
        SumChanged();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm84::SpeedButton1Click);
}

// Both lists are read before any field is touched, so on failure the fields are left as they were
// and the caller gets false.
bool TForm84::LoadLine(const Row& line) {
    QStringList sellers;
    QStringList warehouses;
    try {
        sellers = Names("select PRODAVEC from PRODAVCI order by upper(PRODAVEC)");
        warehouses = Names("select SKLAD from SKLADS order by upper(SKLAD)");
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return false;
    }
    const IssueLineCard card = IssueLineCardOf(line);
    ComboBox1->clear();
    ComboBox1->addItems(sellers);
    // The seller goes in as edit text, so it shows even when it is not among the listed sellers.
    ComboBox1->setEditText(card.master);
    ComboBox2->clear();
    ComboBox2->addItems(warehouses);
    // A warehouse renamed or deleted since stays the line's own until the clerk picks another.
    if (card.warehouse.isEmpty())
        ComboBox2->setCurrentIndex(-1);
    else
        ChooseListText(ComboBox2, card.warehouse);
    DateTimePicker1->setDate(card.date);
    Edit1->setText(card.name);
    Edit2->setText(card.brand);
    Edit3->setText(card.code);
    Edit4->setText(card.analogues);
    Edit5->setText(card.car);
    Edit6->setText(card.quantity);
    // Only the arrows follow the loaded quantity; the sum keeps its stored value instead of being
    // recounted.
    SyncUpDown();
    Edit7->setText(card.purchasePrice);
    Edit8->setText(card.salePrice);
    Edit9->setText(card.sum);
    Edit10->setText(card.currency);
    Edit11->setText(card.barcode);
    Edit12->setText(card.note);
    Edit13->setText(line["ID"].toText());
    // Focus lands on the quantity with its text selected, ready to be typed over.
    Edit6->setFocus();
    Edit6->selectAll();
    return true;
}

IssueLineCard TForm84::Card() const {
    IssueLineCard card;
    card.date = DateTimePicker1->date();
    card.master = ComboBox1->currentText();
    card.name = Edit1->text();
    card.brand = Edit2->text();
    card.code = Edit3->text();
    card.analogues = Edit4->text();
    card.car = Edit5->text();
    card.quantity = Edit6->text();
    card.purchasePrice = Edit7->text();
    card.salePrice = Edit8->text();
    card.sum = Edit9->text();
    card.currency = Edit10->text();
    card.barcode = Edit11->text();
    card.note = Edit12->text();
    card.warehouse = ComboBox2->currentText();
    return card;
}

void TForm84::SyncUpDown() {
    // The arrows step from the whole pieces of the quantity as it stands.
    const QSignalBlocker block(UpDown1);
    // The blocker keeps UpDown1's valueChanged from writing its whole number back over a typed
    // fraction.
    const Decimal quantity = ParseNumberText(Edit6->text());
    // A quantity of 1500 gives 999, 3.7 gives 3, and 0 or a negative quantity gives 1, the arrows'
    // floor.
    UpDown1->setValue(quantity >= Decimal(999) ? 999 : std::max(1, int(quantity.integerPart())));
}

// The sum is worked out from the sale price and quantity texts and replaces whatever was typed
// into the sum field.
void TForm84::SumChanged() {
    Edit9->setText(IssueLineSumText(Edit8->text(), Edit6->text()));
}

// Turns the field a refusal names into the widget to focus. Quantity, and any value not listed,
// falls back to the quantity field.
QWidget* TForm84::FieldOf(IssueCardField field) const {
    switch (field) {
    case IssueCardField::Warehouse:
        return ComboBox2;
    case IssueCardField::Master:
        return ComboBox1;
    case IssueCardField::Quantity:
        break;
    }
    return Edit6;
}

void TForm84::SpeedButton1Click() {
    const IssueLineCard card = Card();
    if (const std::optional<IssueCardRefusal> refusal = CheckIssueLineCard(card)) {
        ShowError("Ошибка", refusal->message);
        FieldOf(refusal->field)->setFocus();
        return;
    }
    try {
        // The ID comes from the hidden field; toLongLong gives 0 when it is empty or not a number.
        // AppError is caught, so any failure keeps the card open.
        SaveIssueLine(db(), Edit13->text().trimmed().toLongLong(), card);
    } catch (const AppError& e) {
        // Nothing was stored: the card stays open with what the clerk typed.
        ShowError("Ошибка сохранения расхода", e.message());
        return;
    }
    // The card closes as accepted only after the line is stored.
    accept();
}
