/*
 * Builds the stock view dialog and turns its controls into a StockSelection, which StockStatement
 * makes into a goods statement. Viewing hands that statement to the main window's goods list.
 * Exporting does the same and, only if that succeeded, runs the statement again row by row into a
 * spreadsheet laid out by StockSheetLayout. Deleting reads the zero-stock row ids, asks with their
 * count, deletes exactly those ids and reopens the main window's list if its query is open. Each
 * show event reloads the goods names and warehouses and resets the range.
 */
#include "stock_view_window.h"

#include "core/base/clock.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_commands.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/small_widgets.h"
#include "core/windows/main_window.h"
#include "spreadsheet/sheet_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The range runs from 0 to 999999, and Selection reads the values back as text.
QSpinBox* RangeBox(QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, 999999);
    return box;
}

TDataModule11& dm() {
    return Forms::DataModule();
}

} // namespace

// Title and header rows are zero-based here: the title goes to row 0, column 1, and the column
// titles go to row 1.
SheetLayout StockSheetLayout(const QDate& today) {
    const CellKind text = CellKind::Text;
    const CellKind number = CellKind::Number;
    SheetLayout layout;
    layout.sheetName = "Список остатков";
    // In the order of GoodsExportFields(), with the goods export's widths.
    layout.columns = {
        {"Код товара", 25, text},    {"Наименование", 30, text},  {"Аналоги", 30, text},
        {"Автомобиль", 35, text},    {"Производитель", 35, text}, {"Поставщик", 48, text},
        {"Дата поставки", 14, text}, {"Количество", 13, number},  {"Зак.цена", 10, number},
        {"Прод.цена", 10, number},   {"Сумма", 10, number},       {"Ед.оплаты", 10, text},
        {"Примечание", 13, text},    {"Фото", 20, text},          {"Имена файлов", 20, text},
        {"№ прих.накл.", 20, text},  {"Склад", 20, text},         {"Штрих-код", 12, text},
    };
    layout.titles = {{0, 1, "Список остатков на " + today.toString("dd.MM.yyyy") + "г."}};
    layout.headerRow = 1;
    return layout;
}

TForm31::TForm31(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Просмотр остатков");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems(StockModeCaptions());
    form->addRow("Режим:", ComboBox1);
    ComboBox2 = new QComboBox(this);
    form->addRow("Склад:", ComboBox2);

    auto* group = new QGroupBox(" Выборка по группе  ", this);
    auto* groupLayout = new QHBoxLayout(group);
    ComboBox3 = new QComboBox(group);
    CheckBox1 = new QCheckBox("Учитывать", group);
    CheckBox1->setToolTip("Учитывать группу");
    groupLayout->addWidget(ComboBox3, 1);
    groupLayout->addWidget(CheckBox1);
    layout->addWidget(group);

    auto* range = new QGroupBox(" Диапазон ", this);
    auto* rangeLayout = new QHBoxLayout(range);
    Edit1 = RangeBox(range);
    Edit2 = RangeBox(range);
    rangeLayout->addWidget(new QLabel("От:", range));
    rangeLayout->addWidget(Edit1);
    rangeLayout->addWidget(new QLabel("до:", range));
    rangeLayout->addWidget(Edit2);
    layout->addWidget(range);

    auto* buttons = new QHBoxLayout;
    SpeedButton1 = TextButton("Просмотр", QString(), this);
    SpeedButton2 = TextButton("Экспорт", "Экспорт в Ms Excel", this);
    SpeedButton3 = TextButton("Удалить", "Удалить нулевой остаток", this);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton3);
    layout->addLayout(buttons);

    connect(ComboBox3, &QComboBox::activated, this, &TForm31::ComboBox3Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm31::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm31::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm31::SpeedButton3Click);
}

void TForm31::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Both lists are read before any combo box is touched. On a DbError the message is shown and the
// boxes get whatever was read before the error, so the warehouse list stays empty when the goods
// names query failed.
void TForm31::FormShow() {
    QStringList names;
    QStringList warehouses;
    try {
        Query q(dm().IBDatabase1, GoodsNamesSql);
        for (q.open(); q.next();)
            names << GoodsNameCaption(q.row()["ZNAME"].toText());
        warehouses = StockWarehouses(dm().IBDatabase1);
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
    }
    ComboBox3->clear();
    ComboBox3->addItems(names);
    // An empty list leaves no item selected (index -1), and Selection then reads an empty text
    // from that box.
    ComboBox3->setCurrentIndex(names.isEmpty() ? -1 : 0);
    ComboBox2->clear();
    ComboBox2->addItems(warehouses);
    ComboBox2->setCurrentIndex(warehouses.isEmpty() ? -1 : 0);
    // The range is reset to 0 to 1 on every show.
    Edit1->setValue(0);
    Edit2->setValue(1);
}

void TForm31::ComboBox3Change() {
    CheckBox1->setChecked(true);
}

StockSelection TForm31::Selection() const {
    StockSelection s;
    // With no mode selected, currentIndex is -1, which is clamped to the first mode.
    s.mode = StockMode(std::max(0, ComboBox1->currentIndex()));
    s.warehouse = ComboBox2->currentText();
    s.group = CheckBox1->isChecked();
    s.name = ComboBox3->currentText();
    s.from = Edit1->text();
    s.to = Edit2->text();
    return s;
}

// The selection replaces the main window's goods list.
bool TForm31::RunSelection(const GoodsStatement& statement) {
    // Returns false when Forms slot 1 holds no TForm1; otherwise it returns what FillGoods
    // reports, passing along the caption for its errors.
    auto* main = Forms::As<TForm1>(1);
    if (!main)
        return false;
    return main->FillGoods(statement, "Ошибка отбора товара");
}

void TForm31::SpeedButton1Click() {
    RunSelection(StockStatement(Selection()));
    // The dialog closes as accepted even when the selection could not be run.
    SetModalResult(this, QDialog::Accepted);
}

void TForm31::SpeedButton2Click() {
    const GoodsStatement statement = StockStatement(Selection());
    if (RunSelection(statement)) {
        // The export reads its own query of the same statement rather than the main window's list.
        Query rows(dm().IBDatabase1, statement.sql);
        rows.setParams(statement.params);
        bool opened = false;
        ExportSheet(
            StockSheetLayout(Today()),
            [&](QStringList& row) {
                // The query is opened lazily on the first row request, so nothing runs if
                // ExportSheet stops before asking for rows. Returning false tells the export that
                // the rows have ended.
                if (!opened) {
                    rows.open();
                    opened = true;
                }
                if (!rows.next())
                    return false;
                row = GoodsExportRow(rows.row());
                return true;
            },
            "Невозможно поключиться к серверу Excel");
    }
    SetModalResult(this, QDialog::Accepted);
}

void TForm31::SpeedButton3Click() {
    std::vector<qint64> ids;
    try {
        // Ids are read first so that the question can give their count and the delete touches
        // exactly those rows.
        ids = ZeroStockIds(dm().IBDatabase1);
    } catch (const DbError& e) {
        ShowError("Ошибка удаления остатка", e.message());
        return;
    }
    if (ids.empty()) {
        ShowInfo("Информация", "Товара с нулевым остатком нет");
        return;
    }
    if (!AskYesNo("Удаление", ZeroStockQuestion(int(ids.size()))))
        return;
    try {
        // BusyCursor shows the wait cursor for the scope of the delete only.
        BusyCursor busy;
        DeleteZeroStock(dm().IBDatabase1, ids);
    } catch (const DbError& e) {
        ShowError("Ошибка удаления остатка", e.message());
        return;
    }
    ShowInfo("Информация", "Товар с нулевым остатком удален");
    // The goods list must not go on showing rows that are gone.
    if (auto* main = Forms::As<TForm1>(1); main && dm().IBQuery1->isOpen())
        main->ReopenGoods();
}
