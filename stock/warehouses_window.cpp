/*
 * Two dialogs over SKLADS: TForm41 lists the warehouses, and TForm42 is the card that adds or
 * edits one. The list keeps each row's identifier in the user data of its first column. Its add
 * and edit buttons call SetFormMode with 1 or 2, then show the card modally. In mode 2 the card
 * fills itself from the list's current entry. On save it writes through SaveWarehouse and reopens
 * the list with the saved name selected. Deletion asks first, then calls DeleteWarehouse. Whenever
 * the program hides the list, it hands the fresh warehouse names to the main window.
 */
#include "stock/warehouses_window.h"

#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/ui/enter_moves_on.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/small_widgets.h"
#include "core/windows/main_window.h"
#include "stock/warehouse_store.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Every query in these windows goes through the data module's shared connection.
Database& db() {
    return Forms::DataModule().IBDatabase1;
}

// Each row's SKLADS identifier is stored under this role in column 0, and CurrentEntry reads it
// back.
constexpr int IdRole = Qt::UserRole;

} // namespace

// --- The list ------------------------------------------------------------------------------

TForm41::TForm41(QWidget* parent) : QDialog(parent) {
    setObjectName("Form41");
    setWindowTitle("Список складов");
    resize(960, 400);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setHeaderLabels({"Склад", "Адрес", "Менеджер", "Контакты", "Примечание"});
    ListView1->setRootIsDecorated(false);
    SpeedButton1 = TextButton("Добавить", "Добавить склад", this);
    SpeedButton3 = TextButton("Изменить", "Изменить склад", this);
    SpeedButton4 = TextButton("Удалить", "Удалить склад", this);

    auto* top = new QHBoxLayout;
    for (QToolButton* button : {SpeedButton1, SpeedButton3, SpeedButton4})
        top->addWidget(button);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListView1, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm41::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm41::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm41::SpeedButton4Click);
    // A double-click edits, as the "Изменить" button does.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TForm41::SpeedButton3Click);
}

void TForm41::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm41::hideEvent(QHideEvent* event) {
    // Only a hide the program causes pushes the names to the main window; a spontaneous hide, such
    // as minimizing, does not.
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormCloseQuery();
}

void TForm41::FormShow() {
    Reopen();
}

// An empty name selects nothing. Otherwise the row whose name equals `name` exactly, letter case
// counting, becomes current; this is how the card shows the warehouse it saved.
void TForm41::Reopen(const QString& name) {
    ListView1->clear();
    try {
        Query q(db(), WarehouseListSql);
        for (const Row& row : q.fetchAll()) {
            auto* item = new QTreeWidgetItem(
                ListView1, {row["SKLAD"].toText(), row["ADRESS"].toText(), row["MANAGER"].toText(),
                            row["CONTACTS"].toText(), row["PRIMECHANIE"].toText()});
            item->setData(0, IdRole, row["ID"].toInt());
            if (!name.isEmpty() && item->text(0) == name)
                ListView1->setCurrentItem(item);
        }
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
    }
    // A shop has a few warehouses: each column shows its title and its texts whole.
    for (int column = 0; column < ListView1->columnCount(); ++column)
        ListView1->resizeColumnToContents(column);
}

std::optional<TForm41::Entry> TForm41::CurrentEntry() const {
    const QTreeWidgetItem* item = ListView1->currentItem();
    if (!item)
        return std::nullopt;
    // The identifier comes from the item's data; an item without it gives 0.
    return Entry{item->data(0, IdRole).toLongLong(),
                 item->text(0),
                 item->text(1),
                 item->text(2),
                 item->text(3),
                 item->text(4)};
}

void TForm41::SpeedButton1Click() {
    // When Forms::As gives no card, the click does nothing.
    if (auto* card = Forms::As<TForm42>(42)) {
        card->SetFormMode(1);
        ShowModal(card);
    }
}

void TForm41::SpeedButton3Click() {
    const std::optional<Entry> entry = CurrentEntry();
    // The card reads the list's current entry by itself; this check only keeps it from opening
    // blank in mode 2.
    if (!entry || entry->name.isEmpty())
        return;
    if (auto* card = Forms::As<TForm42>(42)) {
        card->SetFormMode(2);
        ShowModal(card);
    }
}

void TForm41::SpeedButton4Click() {
    const std::optional<Entry> entry = CurrentEntry();
    if (!entry || entry->name.isEmpty()) {
        ShowError("Ошибка", "Выберите склад!");
        return;
    }
    // The question is not worth asking when the answer cannot be carried out.
    try {
        // The count runs outside any transaction, before the question. DeleteWarehouse counts
        // again inside its own transaction, so a warehouse deleted meanwhile elsewhere is still
        // caught there.
        if (Query(db(), "select SKLAD from SKLADS").fetchAll().size() == 1) {
            ShowError("Ошибка", "Нельзя удалять единственный склад!");
            return;
        }
    } catch (const DbError& e) {
        ShowError("Ошибка удаления склада", e.message());
        return;
    }
    // The name is lower-cased in the question, e.g. "Главный склад" gives "Удалить главный
    // склад?".
    if (!AskYesNo("Удаление", "Удалить " + entry->name.toLower() + "?", true))
        return;
    try {
        DeleteWarehouse(db(), entry->id);
    } catch (const WarehouseError& e) {
        ShowError(e.caption(), e.message());
        return;
    }
    // Reopened without a name, so no row is current afterwards.
    Reopen();
}

void TForm41::FormCloseQuery() {
    TForm1* main = Forms::As<TForm1>(1);
    if (!main)
        return;
    try {
        main->FillWarehouses(WarehouseNamesInTableOrder(db()));
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
    }
}

// --- The card ------------------------------------------------------------------------------

TForm42::TForm42(QWidget* parent) : QDialog(parent) {
    setObjectName("Form42");
    setWindowTitle("Добавить склад");
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    Edit5 = new QLineEdit(this);
    // The widths of the SKLADS columns.
    Edit1->setMaxLength(200);
    for (QLineEdit* edit : {Edit2, Edit3, Edit4, Edit5})
        edit->setMaxLength(300);
    BitBtn1 = TextButton("Сохранить", "Сохранить склад", this);
    auto* form = new QFormLayout(this);
    form->addRow("Склад:", Edit1);
    form->addRow("Адрес:", Edit2);
    form->addRow("Менеджер", Edit3);
    form->addRow("Контакты:", Edit4);
    form->addRow("Примечание:", Edit5);
    form->addRow(BitBtn1);
    connect(BitBtn1, &QToolButton::clicked, this, &TForm42::BitBtn1Click);
    EnterMovesOn({Edit1, Edit2, Edit3, Edit4, Edit5}, [this] { BitBtn1Click(); });
}

void TForm42::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm42::FormShow() {
    // The previous identifier is cleared first, so a card opened for adding never updates the
    // warehouse edited before it.
    id_.reset();
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5})
        edit->clear();
    Edit1->setFocus();
    setWindowTitle(tag_ == 2 ? "Изменить склад" : "Добавить склад");
    if (tag_ != 2)
        return;
    // Without the list window or its current entry, the card opens blank with no identifier.
    const auto* list = Forms::As<TForm41>(41);
    const std::optional<TForm41::Entry> entry = list ? list->CurrentEntry() : std::nullopt;
    if (!entry)
        return;
    id_ = entry->id;
    Edit1->setText(entry->name);
    Edit2->setText(entry->address);
    Edit3->setText(entry->manager);
    Edit4->setText(entry->contacts);
    Edit5->setText(entry->note);
}

void TForm42::BitBtn1Click() {
    const WarehouseCard card{Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(),
                             Edit5->text()};
    try {
        // In any mode but 2 the identifier is dropped, so SaveWarehouse adds a warehouse. In mode
        // 2 with no identifier it adds one too.
        SaveWarehouse(db(), tag_ == 2 ? id_ : std::nullopt, card);
    } catch (const WarehouseError& e) {
        ShowError(e.caption(), e.message());
        // Focus returns to the name, and the card stays open with what was typed.
        Edit1->setFocus();
        return;
    }
    // The list is reopened with the saved name, so that row becomes current.
    if (auto* list = Forms::As<TForm41>(41))
        list->Reopen(card.name);
    done(QDialog::Accepted);
}
