/*
 * A search dialog over the goods list. A query model feeds a column-mapping proxy that the grid
 * displays. Typing in the name or code field reruns the query with a statement built from that
 * text, and Enter in a field moves focus into the list. A double-click or Enter in the list reads
 * the current row with the currency rates and hands it to PickGoods together with the mode and the
 * target. Each showing reloads the whole list and clears both fields. Each hiding drops the handed
 * target and closes the query.
 */
#include "goods_picker_window.h"

#include "core/db/query_model.h"
#include "core/shop/currency_rate.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_grid_model.h"
#include "core/shop/goods_picker.h"
#include "core/ui/column_titles.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Column order of the picker grid. Column 1 is the name, which gets its wider width below.
std::vector<GoodsGridModel::Column> PickerColumns() {
    return {
        {"ZCODE", "Артикул"},        {"ZNAME", "Наименование"},  {"ZCOUNT", "Количество"},
        {"ZZAKCENA", "Зак.цена"},    {"ZPRODCENA", "Прод.цена"}, {"ZODOPLATI", "Валюта"},
        {"ZBRAND", "Производитель"}, {"ZAUTO", "Полка"},         {"ZSKLAD", "Склад"},
    };
}

// Wraps a line edit in a group box that carries the caption, adds the box to the given layout and
// returns the edit.
QLineEdit* InputBox(const QString& caption, QLayout* layout, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    auto* edit = new QLineEdit(box);
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(edit);
    layout->addWidget(box);
    return edit;
}

} // namespace

TForm17::TForm17(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Поиск товара");
    resize(1000, 520);
    auto* layout = new QVBoxLayout(this);
    auto* inputs = new QHBoxLayout;
    layout->addLayout(inputs);
    Edit1 = InputBox(" По наименованию ", inputs, this);
    Edit2 = InputBox(" По артикулу ", inputs, this);

    // The query runs on the data module's database; GoodsColumns maps its fields to the columns
    // above.
    IBQuery3 = new QueryModel(Forms::DataModule().IBDatabase1, this);
    GoodsColumns = new GoodsGridModel(PickerColumns(), this);
    GoodsColumns->setSourceModel(IBQuery3);
    DBGrid1 = new QTableView(this);
    DBGrid1->setModel(GoodsColumns);
    DBGrid1->setToolTip("Дв.клик-Выбор данных");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->hide();
    // One line per item: a long name is cut at the column's end, never wrapped onto a second line
    // that the fixed row height would hide half of.
    DBGrid1->setWordWrap(false);
    DBGrid1->setColumnWidth(1, 280);
    KeepColumnTitlesWhole(DBGrid1->horizontalHeader());
    layout->addWidget(DBGrid1);

    // textEdited fires only for the user's typing, so the clear() calls in FormShow start no
    // search.
    connect(Edit1, &QLineEdit::textEdited, this, &TForm17::Edit1KeyUp);
    connect(Edit2, &QLineEdit::textEdited, this, &TForm17::Edit2KeyUp);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TForm17::DBGrid1DblClick);
    // The keyboard: Enter in a search field moves into the list, Enter in the list chooses.
    for (QWidget* watched : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2),
                             static_cast<QWidget*>(DBGrid1)})
        watched->installEventFilter(this);
}

// Return and Enter are consumed for all three watched widgets. In the list they choose the current
// row; in a field they move focus to the list. Other keys pass through.
bool TForm17::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == DBGrid1)
                DBGrid1DblClick();
            else
                DBGrid1->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TForm17::~TForm17() = default;

void TForm17::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The opener's own target serves one showing; the next opener registers or hands its own.
void TForm17::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Without this reset, a target handed for one showing would receive the next showing's choice.
    target_ = nullptr;
    IBQuery3->close();
}

void TForm17::FormShow() {
    Fill(PickerAllSql, {});
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
}

// The query is closed before its SQL and parameters change. On DbError it is closed again, the
// error is shown and the current row is not moved. After a successful fill the first row becomes
// current, so Enter in the list chooses it without a click.
void TForm17::Fill(const QString& sql, const Params& params) {
    try {
        IBQuery3->close();
        IBQuery3->setSql(sql);
        IBQuery3->clearParams();
        for (const auto& [name, value] : params)
            IBQuery3->setParam(name, value);
        IBQuery3->open();
    } catch (const DbError& e) {
        IBQuery3->close();
        ShowError("Ошибка поиска товара", e.message());
        return;
    }
    if (GoodsColumns->rowCount() > 0)
        DBGrid1->setCurrentIndex(GoodsColumns->index(0, 0));
}

void TForm17::Edit1KeyUp() {
    // Emptying the field runs no search; the list keeps what the last non-empty text found.
    if (!Edit1->text().isEmpty()) {
        const GoodsStatement statement = PickerNameStatement(Edit1->text());
        Fill(statement.sql, statement.params);
    }
}

void TForm17::Edit2KeyUp() {
    if (!Edit2->text().isEmpty()) {
        const GoodsStatement statement = PickerCodeStatement(Edit2->text());
        Fill(statement.sql, statement.params);
    }
}

// A handed target wins. Otherwise the window registered under PickerTargetForm(mode_) is used, or
// nullptr when that window is missing or is not a GoodsLineTarget.
GoodsLineTarget* TForm17::Target() const {
    if (target_)
        return target_;
    return dynamic_cast<GoodsLineTarget*>(Forms::Get(PickerTargetForm(mode_)));
}

void TForm17::DBGrid1DblClick() {
    std::optional<GoodsLine> line;
    const QModelIndex current = DBGrid1->currentIndex();
    // The line stays empty when the query is closed, nothing is current, or the row lies beyond
    // the fetched rows. PickGoods still gets the call, and its result picks the outcome.
    if (IBQuery3->isOpen() && current.isValid() && current.row() < IBQuery3->fetchedRows()) {
        const Row row = IBQuery3->rowAt(current.row());
        try {
            line = ReadGoodsLine(row, ReadCurrencyRates(Forms::DataModule().IBDatabase1));
        } catch (const DbError& e) {
            ShowError("Ошибка", e.message());
            return;
        }
    }
    // Written ends the dialog with Accepted and NoTarget with Rejected. The two error results
    // return without a modal result, so the picker stays for another choice.
    switch (PickGoods(mode_, line, Target())) {
    case PickResult::NoGoods:
        ShowError("Ошибка", "Выберите товар из списка!");
        return;
    case PickResult::NoStock:
        ShowError("Ошибка", "Товара нет, выбор запрещен!");
        return;
    case PickResult::Written:
        SetModalResult(this, QDialog::Accepted);
        return;
    case PickResult::NoTarget:
        SetModalResult(this, QDialog::Rejected);
        return;
    }
}
