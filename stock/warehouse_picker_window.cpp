#include "stock/warehouse_picker_window.h"

#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

// Lists the SKLADS warehouses in one column, sorted by name with letter case ignored, on each
// programmatic showing. A double-click stores the current item's text as the choice and accepts.
// FormShow clears the previous choice first, so a showing closed without a double-click leaves
// ChosenWarehouse empty.
TForm82::TForm82(QWidget* parent) : QDialog(parent) {
    setObjectName("Form82");
    setWindowTitle(QStringLiteral("Склады"));
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setColumnCount(1);
    ListView1->setHeaderLabels({QStringLiteral("Склад")});
    ListView1->setRootIsDecorated(false);
    ListView1->setToolTip(QStringLiteral("Дв.клик-Выбрать склад"));
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListView1);
    resize(260, 320);
}

void TForm82::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm82::FormShow() {
    chosen_.clear();
    ListView1->clear();
    try {
        Query q(Forms::DataModule().IBDatabase1, "select * from SKLADS order by upper(SKLAD)");
        // Each item is created with the list as its parent, which owns it; the clear() at the next
        // showing deletes them.
        for (const Row& row : q.fetchAll())
            new QTreeWidgetItem(ListView1, {row["SKLAD"].toText()});
    } catch (const DbError& e) {
        // Any failure is thrown before an item is added, so the picker opens with an empty list.
        ShowError(QStringLiteral("Ошибка"), e.message());
    }
}

void TForm82::ListView1DblClick() {
    QTreeWidgetItem* item = ListView1->currentItem();
    // A double-click with no current item chooses nothing and keeps the picker open.
    if (!item)
        return;
    chosen_ = item->text(0);
    accept();
}
