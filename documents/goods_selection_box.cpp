/*
 * Implements the warehouse and goods-name chooser shared by the list windows. Fill loads both
 * combo boxes under signal blockers, so loading does not emit changed. After that, each clerk
 * action emits changed once: choosing a warehouse, clicking a radio button or choosing a name.
 * Selection reads the current state, and Missing says what an export still lacks.
 */
#include "documents/goods_selection_box.h"

#include "core/db/query.h"
#include "core/shop/goods_index_lists.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>

// The stretch after the option keeps it only as wide as its caption. A row of -1 appends, because
// insertRow adds out-of-range rows at the end.
void AddOptionRow(QFormLayout* form, QWidget* option, int row) {
    auto* line = new QHBoxLayout;
    line->addWidget(option);
    line->addStretch();
    form->insertRow(row, line);
}

GoodsSelectionBox::GoodsSelectionBox(const QString& title, const QString& allCaption,
                                     QWidget* parent)
    : QGroupBox(title, parent) {
    auto* layout = new QFormLayout(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    layout->addRow("Склад:", ComboBox1);
    RadioButton1 = new QRadioButton(allCaption, this);
    // All goods is the initial mode.
    RadioButton1->setChecked(true);
    AddOptionRow(layout, RadioButton1);
    RadioButton2 = new QRadioButton("Группа товаров:", this);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName("ComboBox2");
    // Goods names run long ("Щетка стеклоочистителя 600мм").
    ComboBox2->setMinimumContentsLength(26);
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    layout->addRow(RadioButton2, ComboBox2);

    connect(ComboBox1, &QComboBox::activated, this, [this] { emit changed(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { emit changed(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { emit changed(); });
    // Choosing a name switches to group mode before changed fires, so listeners already see the
    // group mode.
    connect(ComboBox2, &QComboBox::activated, this, [this] {
        RadioButton2->setChecked(true);
        emit changed();
    });
}

void GoodsSelectionBox::Fill(Database& db) {
    // Both boxes stay silent while they are rebuilt.
    const QSignalBlocker blockWarehouses(ComboBox1);
    const QSignalBlocker blockNames(ComboBox2);
    ComboBox1->clear();
    Query warehouses(db, "select * from SKLADS");
    for (warehouses.open(); warehouses.next();)
        ComboBox1->addItem(warehouses.row()["SKLAD"].toText());
    // The first warehouse is selected when any exists, otherwise none. The name box starts with no
    // name chosen, so in group mode Missing asks for one.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    QStringList names = ReadGoodsNames(db);
    for (QString& name : names)
        name = GoodsNameCaption(name);
    ComboBox2->clear();
    ComboBox2->addItems(names);
    ComboBox2->setCurrentIndex(-1);
}

GoodsSelection GoodsSelectionBox::Selection() const {
    GoodsSelection selection;
    selection.warehouse = ComboBox1->currentText();
    // group is true only in group mode. name is copied in either mode and may be empty text.
    selection.group = RadioButton2->isChecked();
    selection.name = ComboBox2->currentText();
    return selection;
}

QString GoodsSelectionBox::Missing() const {
    // The warehouse is checked first, so when both are missing only "Выберите склад!" is returned.
    if (ComboBox1->currentIndex() < 0)
        return QStringLiteral("Выберите склад!");
    if (RadioButton2->isChecked() && ComboBox2->currentIndex() < 0)
        return QStringLiteral("Выберите группу товаров!");
    return {};
}
