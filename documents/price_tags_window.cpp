/*
 * A dialog that keeps a list of price tags and prints it. The list's item texts are the only store
 * of tags. RefillList replaces the whole list from the database whenever the source or an option
 * changes. The entry window (form 69) is handed this dialog through SetTagList before it opens to
 * add or change a tag, and the goods picker (form 17) in price-tag mode reaches it through the
 * GoodsLineTarget overrides CellText and AddLine. Tags and SelectedTag rebuild PriceTag values
 * column by column through TagOf. Printing passes every row to MakeTagSheet and shows the result
 * in a report preview.
 */
#include "documents/price_tags_window.h"

#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_picker.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/column_titles.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/small_widgets.h"
#include "core/windows/form_mode.h"
#include "documents/goods_selection_box.h"
#include "documents/price_lists.h"
#include "documents/tag_entry_window.h"
#include "documents/tag_sheets.h"
#include "report/report_preview.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Every database call in this file goes through the data module's IBDatabase1.
Database& db() {
    return Forms::DataModule().IBDatabase1;
}

// The field order matches the TagColumn enum (name, brand, code, shelf, price, barcode), so text i
// lands in column i; TagOf and ReplaceSelectedTag depend on this match.
QStringList TagTexts(const PriceTag& tag) {
    return {tag.name, tag.brand, tag.code, tag.shelf, tag.price, tag.barcode};
}

// Reverses TagTexts, reading each field back from its TagColumn.
PriceTag TagOf(const QTreeWidgetItem* item) {
    return {item->text(TForm68::NameColumn),  item->text(TForm68::BrandColumn),
            item->text(TForm68::CodeColumn),  item->text(TForm68::ShelfColumn),
            item->text(TForm68::PriceColumn), item->text(TForm68::BarcodeColumn)};
}

} // namespace

TForm68::TForm68(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Ценники");
    resize(860, 600);
    auto* layout = new QVBoxLayout(this);

    auto* commands = new QHBoxLayout;
    layout->addLayout(commands);
    SpeedButton1 = TextButton("Добавить товар", "Добавить товар", this);
    SpeedButton2 = TextButton("Изменить товар", "Изменить товар", this);
    SpeedButton3 = TextButton("Удалить из списка", "Удалить из списка", this);
    SpeedButton4 = TextButton("Поиск товара", "Поиск товара", this);
    SpeedButton5 = TextButton("Очистить список ценников", "Очистить список ценников", this);
    for (QToolButton* button :
         {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        commands->addWidget(button);
    commands->addStretch();
    SpeedButton6 = TextButton("Печать ценников", "Печать ценников", this);
    SpeedButton7 = TextButton("Сохранить ценники", "Сохранить ценники", this);
    SpeedButton8 = TextButton("Экспорт ценников в Ms Excel", "Экспорт ценников в Ms Excel", this);
    SpeedButton9 = TextButton("Открыть ценники", "Открыть ценники", this);
    // Kept as the shop knows them, without a command behind them yet.
    for (QToolButton* button : {SpeedButton7, SpeedButton8, SpeedButton9})
        button->setEnabled(false);

    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    Selection = new GoodsSelectionBox(" Источник ", "Все товары", this);
    Selection->RadioButton1->setToolTip("Все товары БД");
    Selection->RadioButton2->setToolTip("Выборочно по группе");
    // The list as the clerk builds it, until a source is chosen.
    RadioButton3 = new QRadioButton("По списку", Selection);
    // With "По списку" checked at start, RefillList returns at once, so opening the dialog reads
    // nothing from the database until the clerk picks a source.
    RadioButton3->setChecked(true);
    // The cast assumes GoodsSelectionBox lays itself out with a QFormLayout; the new options are
    // added as extra rows of that form.
    auto* form = static_cast<QFormLayout*>(Selection->layout());
    AddOptionRow(form, RadioButton3, 1);
    CheckBox1 = new QCheckBox("Только в наличии", Selection);
    CheckBox1->setToolTip("Исключить с нулевым остатком");
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox("Округлять", Selection);
    AddOptionRow(form, CheckBox1);
    AddOptionRow(form, CheckBox2);
    top->addWidget(Selection, 1);

    auto* print = new QGroupBox(" Печать ", this);
    auto* printLayout = new QVBoxLayout(print);
    printLayout->addWidget(new QLabel("Количество:", print));
    RadioButton4 = new QRadioButton("40 шт./лист", print);
    RadioButton5 = new QRadioButton("10 шт./лист", print);
    RadioButton4->setChecked(true);
    printLayout->addWidget(RadioButton4, 0, Qt::AlignLeft);
    printLayout->addWidget(RadioButton5, 0, Qt::AlignLeft);
    CheckBox3 = new QCheckBox("Штрих-код на ценниках", print);
    CheckBox3->setToolTip("Печатать штрих-код товара на каждом ценнике");
    printLayout->addWidget(CheckBox3, 0, Qt::AlignLeft);
    printLayout->addStretch();
    // The print button is placed inside the print group rather than in the command row.
    printLayout->addWidget(SpeedButton6, 0, Qt::AlignLeft);
    top->addWidget(print);

    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setHeaderLabels(
        {"Наименование", "Производитель", "Артикул", "Полка", "Цена", "Штрих-код"});
    // The barcode column is only hidden, not dropped, so TagOf still reads it and barcodes stay
    // with the tags through editing and printing.
    ListView1->setColumnHidden(BarcodeColumn, true);
    ListView1->header()->resizeSection(NameColumn, 280);
    KeepColumnTitlesWhole(ListView1->header());
    layout->addWidget(ListView1, 1);
    auto* files = new QHBoxLayout;
    layout->addLayout(files);
    for (QToolButton* button : {SpeedButton7, SpeedButton8, SpeedButton9})
        files->addWidget(button);
    files->addStretch();

    // Each change of source or option refills the list, replacing every row, including tags added
    // by hand.
    connect(Selection, &GoodsSelectionBox::changed, this, [this] { RefillList(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { RefillList(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { RefillList(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { RefillList(); });
    // The barcode choice is written at once through SetTagBarcodesOn, and FormShow reads it back
    // through TagBarcodesOn.
    connect(CheckBox3, &QCheckBox::clicked, this, [this](bool on) { SetTagBarcodesOn(on); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    // A double-click on a row does the same as "Изменить товар".
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { SpeedButton2Click(); });
}

void TForm68::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs on every show, so the source box is refilled each time the dialog appears.
    FormShow();
}

void TForm68::FormShow() {
    try {
        // A database error is reported, but the rest of FormShow still runs.
        Selection->Fill(db());
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
    }
    // setChecked does not emit clicked, so restoring the saved value does not write the setting
    // again.
    CheckBox3->setChecked(TagBarcodesOn());
    ListView1->setFocus();
}

void TForm68::RefillList() {
    if (RadioButton3->isChecked())
        return;
    const GoodsSelection selection = Selection->Selection();
    // A read needs a warehouse, and in group mode also a goods name; for example, group mode with
    // an empty name returns and leaves the list as it is.
    if (selection.warehouse.isEmpty() || (selection.group && selection.name.isEmpty()))
        return;
    std::vector<PriceTag> tags;
    try {
        // The busy cursor lasts only for the read.
        BusyCursor busy;
        tags = ReadTagList(db(), selection, CheckBox1->isChecked(), CheckBox2->isChecked());
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
        // On a failed read the old list is kept, because clear() comes later.
        return;
    }
    // The list is cleared only after a successful read, then filled in one batch.
    ListView1->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(tags.size()));
    for (const PriceTag& tag : tags)
        items.append(new QTreeWidgetItem(TagTexts(tag)));
    ListView1->addTopLevelItems(items);
}

std::vector<PriceTag> TForm68::Tags() const {
    std::vector<PriceTag> tags;
    // Tags come back in row order, which is the order MakeTagSheet receives.
    tags.reserve(size_t(ListView1->topLevelItemCount()));
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        tags.push_back(TagOf(ListView1->topLevelItem(i)));
    return tags;
}

std::optional<PriceTag> TForm68::SelectedTag() const {
    const QTreeWidgetItem* item = ListView1->currentItem();
    // A current item can remain after its selection is cleared, so both the item and its selected
    // state are checked.
    if (!item || !item->isSelected())
        return std::nullopt;
    return TagOf(item);
}

void TForm68::AddTag(const PriceTag& tag) {
    auto* item = new QTreeWidgetItem(TagTexts(tag));
    ListView1->addTopLevelItem(item);
    // The new row becomes current, so a following ReplaceSelectedTag or delete acts on it.
    ListView1->setCurrentItem(item);
}

void TForm68::ReplaceSelectedTag(const PriceTag& tag) {
    QTreeWidgetItem* item = ListView1->currentItem();
    // This works on the current item whether or not it is selected; with no current item nothing
    // changes.
    if (!item)
        return;
    const QStringList texts = TagTexts(tag);
    for (int column = 0; column < texts.size(); ++column)
        item->setText(column, texts[column]);
}

void TForm68::OpenEntry(int mode) {
    // Form 69 is looked up and cast to TForm69; if it is missing or of another type, nothing
    // opens.
    auto* entry = Forms::As<TForm69>(69);
    if (!entry)
        return;
    entry->SetFormMode(mode);
    // The list is handed over before the modal loop starts, so the entry window can reach this
    // dialog while it is open.
    entry->SetTagList(this);
    ShowModal(entry);
}

void TForm68::SpeedButton1Click() {
    OpenEntry(TForm69::AddMode);
}

void TForm68::SpeedButton2Click() {
    // Only the selection check is made here; the entry window gets the change mode.
    if (!SelectedTag()) {
        ShowError("Ошибка", "Выберите товар из списка!");
        return;
    }
    OpenEntry(TForm69::ChangeMode);
}

void TForm68::SpeedButton3Click() {
    const std::optional<PriceTag> tag = SelectedTag();
    if (!tag) {
        ShowError("Ошибка", "Выберите товар из списка!");
        return;
    }
    // For example, name "Молоко", brand "X" and code "1" give the question "Удалить молоко X 1?".
    if (!AskYesNo("Внимание",
                  "Удалить " + tag->name.toLower() + " " + tag->brand + " " + tag->code + "?"))
        return;
    // SelectedTag succeeded, so currentItem is not null; deleting a QTreeWidgetItem removes it
    // from the tree.
    delete ListView1->currentItem();
}

void TForm68::SpeedButton4Click() {
    // If form 17 is missing or carries no FormMode, the search does nothing.
    QWidget* picker = Forms::Get(17);
    FormMode* modes = picker ? FormModeOf(picker) : nullptr;
    if (!modes)
        return;
    // The mode is set before ShowModal, so the picker opens in its price-tag mode.
    modes->SetFormMode(PickerMode::PriceTags);
    ShowModal(picker);
}

void TForm68::SpeedButton5Click() {
    if (!AskYesNo("Внимание", "Очистить список ценников?"))
        return;
    // Only the on-screen list is cleared; nothing is removed from the database.
    ListView1->clear();
}

void TForm68::SpeedButton6Click() {
    // The 40-tag sheet is used unless "10 шт./лист" is checked.
    const std::unique_ptr<TagSheetLayout> layout =
        MakeTagSheet(Tags(), RadioButton5->isChecked() ? TagSheet::Ten : TagSheet::Forty,
                     CheckBox3->isChecked());
    // The sheet layout stays alive until the preview returns, then the unique_ptr frees it.
    ShowReportPreview(*layout, this);
}

QString TForm68::CellText(int row, int column) const {
    // Rows are 1-based here: row 1 reads topLevelItem(0); row 0 or a row past the end gives an
    // empty string.
    const QTreeWidgetItem* item = ListView1->topLevelItem(row - 1);
    return item ? item->text(column) : QString();
}

void TForm68::AddLine(const QStringList& texts) {
    // QStringList::value gives an empty string for a missing index, so a short list leaves the
    // remaining fields blank and extra entries are ignored.
    AddTag({texts.value(0), texts.value(1), texts.value(2), texts.value(3), texts.value(4),
            texts.value(5)});
}
