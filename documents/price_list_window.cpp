/*
 * Builds the price list window. The selection box, the currency choice and the price change
 * options feed Request, and Read hands that request to ReadPriceList. Printing shows the lines
 * both in the list view and in a TForm67 preview; export writes them to a spreadsheet through
 * ExportSheet in a different column order. Choosing a client puts that client's stored discount
 * into the percentage, and FormShow refills the selection box and the client list on every show.
 */
#include "documents/price_list_window.h"

#include "core/base/clock.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/column_titles.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/small_widgets.h"
#include "documents/goods_selection_box.h"
#include "documents/list_layouts.h"
#include "report/report_preview.h"
#include "spreadsheet/sheet_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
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

Database& db() {
    return Forms::DataModule().IBDatabase1;
}

// The ten columns match the order in which SpeedButton2Click builds each row. The only title is
// the dated one from PriceListSheetTitle, with headerRow set to 1.
SheetLayout PriceSheetLayout(const QDate& today) {
    const CellKind text = CellKind::Text;
    const CellKind number = CellKind::Number;
    SheetLayout layout;
    layout.sheetName = "Прайс товара";
    layout.columns = {{"Код товара", 25, text}, {"Наименование", 30, text},  {"Аналоги", 30, text},
                      {"Автомобиль", 35, text}, {"Производитель", 35, text}, {"Кол.", 10, number},
                      {"Цена", 10, number},     {"Ед.оплаты", 10, text},     {"Склад", 20, text},
                      {"Штрих-код", 14, text}};
    layout.titles = {{0, 1, PriceListSheetTitle(today)}};
    layout.headerRow = 1;
    return layout;
}

} // namespace

TForm66::TForm66(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Прайс товара");
    resize(820, 600);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    Selection = new GoodsSelectionBox(" Режим выборки ", "Все товары выбранного склада", this);
    CheckBox1 = new QCheckBox("Только в наличии", Selection);
    // The in-stock option joins the selection box's own form layout, which is taken as a
    // QFormLayout.
    AddOptionRow(static_cast<QFormLayout*>(Selection->layout()), CheckBox1);
    top->addWidget(Selection);

    auto* money = new QGroupBox(" Денежная единица ", this);
    auto* moneyLayout = new QVBoxLayout(money);
    RadioButton3 = new QRadioButton("Euro", money);
    RadioButton4 = new QRadioButton("Доллар", money);
    RadioButton5 = new QRadioButton("Евро", money);
    // By default the first currency button and "Скидка" are checked, so a fresh Request asks for
    // that currency and for a discount when the change is switched on.
    RadioButton3->setChecked(true);
    for (QRadioButton* button : {RadioButton3, RadioButton4, RadioButton5})
        moneyLayout->addWidget(button, 0, Qt::AlignLeft);
    top->addWidget(money);

    auto* change = new QGroupBox(" Режим изменения цен  ", this);
    auto* changeLayout = new QFormLayout(change);
    ComboBox3 = new QComboBox(change);
    ComboBox3->setObjectName("ComboBox3");
    ComboBox3->setToolTip("Выберите клиента для поиска скидки");
    changeLayout->addRow("Клиент:", ComboBox3);
    RadioButton6 = new QRadioButton("Скидка", change);
    RadioButton7 = new QRadioButton("Наценка", change);
    RadioButton6->setChecked(true);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(RadioButton6);
    kinds->addWidget(RadioButton7);
    kinds->addStretch();
    changeLayout->addRow(kinds);
    CheckBox2 = new QCheckBox("Изменить прод.цену на", change);
    Edit1 = new QDoubleSpinBox(change);
    // The Russian locale shows a comma as the decimal separator. The range is 0 to 1000 percent
    // with two decimals, starting at 5.
    Edit1->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    Edit1->setRange(0, 1000);
    Edit1->setDecimals(2);
    Edit1->setValue(5);
    Edit1->setToolTip("Укажите скидку");
    auto* percent = new QHBoxLayout;
    percent->addWidget(CheckBox2);
    percent->addWidget(Edit1);
    percent->addWidget(new QLabel("%", change));
    percent->addStretch();
    changeLayout->addRow(percent);
    CheckBox3 = new QCheckBox("Округлить прод.цену", change);
    AddOptionRow(changeLayout, CheckBox3);
    top->addWidget(change);

    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setHeaderLabels(
        {"Наименование", "Артикул", "Производитель", "Полка", "Кол.", "Цена", "Валюта"});
    ListView1->setToolTip("Дв.клик-Изменить");
    ListView1->header()->resizeSection(0, 260);
    KeepColumnTitlesWhole(ListView1->header());
    layout->addWidget(ListView1, 1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    SpeedButton1 = TextButton("Печать", "Печать прайса", this);
    SpeedButton2 = TextButton("Экспорт", "Экспорт прайса в MS Excel", this);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch();

    // activated fires only on a user's choice, not on setCurrentIndex in FormShow, so filling the
    // list does not overwrite the percentage.
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
}

void TForm66::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Runs on each show, so clients added since the last show appear.
void TForm66::FormShow() {
    try {
        Selection->Fill(db());
        ComboBox3->clear();
        Query clients(db(), "select * from CLIENTS order by upper(CLIENT)");
        for (clients.open(); clients.next();)
            ComboBox3->addItem(clients.row()["CLIENT"].toText());
        // No client is chosen at first, and the percentage keeps its value until one is.
        ComboBox3->setCurrentIndex(-1);
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
    }
    // Focus goes to the selection combo even after a database error.
    Selection->ComboBox1->setFocus();
}

void TForm66::ComboBox3Change() {
    try {
        // Names are compared upper-cased. When no client matches, the percentage is left as it
        // was.
        Query q(db(), "select CLIENT,SKIDKA from CLIENTS where upper(CLIENT)=:Param_name1");
        q.setParam("Param_name1", ComboBox3->currentText().toUpper());
        if (const std::optional<Row> client = q.first())
            Edit1->setValue((*client)["SKIDKA"].toDecimal().toDouble());
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
    }
}

PriceListRequest TForm66::Request() const {
    PriceListRequest request;
    request.selection = Selection->Selection();
    request.onlyInStock = CheckBox1->isChecked();
    // Falls back to the first button's text when neither of the other two is checked.
    request.currency = RadioButton4->isChecked()   ? RadioButton4->text()
                       : RadioButton5->isChecked() ? RadioButton5->text()
                                                   : RadioButton3->text();
    request.change.on = CheckBox2->isChecked();
    request.change.markup = RadioButton7->isChecked();
    // QString::number always writes a point regardless of the spinbox's locale, and with 'f', 2 it
    // gives exactly two decimals, so 7.5 becomes "7.50" before it is parsed.
    request.change.percent = *Decimal::parse(QString::number(Edit1->value(), 'f', 2).toStdString());
    request.change.round = CheckBox3->isChecked();
    return request;
}

bool TForm66::Read(std::vector<PriceListLine>& lines) {
    // The wait cursor covers the read. restore puts the normal cursor back before the error box
    // appears, so the user is not left with the wait cursor behind it.
    BusyCursor busy;
    try {
        lines = ReadPriceList(db(), Request());
    } catch (const DbError& e) {
        busy.restore();
        ShowError("Ошибка", e.message());
        return false;
    }
    return true;
}

void TForm66::SpeedButton1Click() {
    std::vector<PriceListLine> lines;
    if (!Read(lines))
        return;
    std::vector<QStringList> entries;
    entries.reserve(lines.size());
    // The list view is cleared and refilled only after a successful read; on failure it keeps the
    // previous lines.
    ListView1->clear();
    QList<QTreeWidgetItem*> items;
    for (const PriceListLine& line : lines) {
        // The seven texts follow the TForm67 columns in order: name, article, maker, shelf, count,
        // price, label.
        entries.push_back(
            {line.name, line.code, line.brand, line.shelf, line.count, line.price, line.label});
        items.append(new QTreeWidgetItem(entries.back()));
    }
    ListView1->addTopLevelItems(items);
    TForm67 layout(std::move(entries));
    ShowReportPreview(layout, this);
}

void TForm66::SpeedButton2Click() {
    // Export first asks the selection box what is missing and stops with that message; printing
    // does not make this check.
    if (const QString missing = Selection->Missing(); !missing.isEmpty()) {
        ShowError("Ошибка", missing);
        return;
    }
    std::vector<PriceListLine> lines;
    if (!Read(lines))
        return;
    std::vector<QStringList> rows;
    rows.reserve(lines.size());
    for (const PriceListLine& l : lines)
        rows.push_back({l.code, l.name, l.analogues, l.shelf, l.brand, l.count, l.price, l.label,
                        l.warehouse, l.barcode});
    // ExportSheet pulls rows through this callback, which returns false after the last row; the
    // row count is passed alongside.
    size_t next = 0;
    ExportSheet(
        PriceSheetLayout(Today()),
        [&](QStringList& row) {
            if (next >= rows.size())
                return false;
            row = rows[next++];
            return true;
        },
        "Невозможно поключиться к серверу Excel", int(rows.size()));
}
