#include "sales_receipt_window.h"

#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/shop/document_mode.h"
#include "core/shop/goods_picker.h"
#include "core/ui/forms.h"
#include "core/ui/grid_rows.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/numeric_input.h"
#include "core/ui/platform.h"
#include "core/windows/form_mode.h"
#include "receipt_layout.h"
#include "report/report_preview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

const std::array<QString, 4> DefaultConditions = {
    "1.Упаковка чистая,без повреждений(без надписей маркером и следов скотча, наклеек "
    "перевозчика)",
    "2.Деталь чистая без следов установки",
    "3.Деталь без повреждений и в полной комплектации",
    "4.Возврат рассматривается в течении 10 дней с момента получения товара",
};

// Before any line the total shows two decimals; once computed it is AmountToText's.
const QString EmptyTotalLabel = "Общая сумма: 0,00 Лей";

bool IsNumberColumn(int column) {
    return column == TForm62::CountColumn || column == TForm62::PriceColumn ||
           column == TForm62::SumColumn;
}

bool IsEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The grid's editors: numbers typed into the quantity, price and sum take only digits and one
// ","; Enter ends the edit and moves on, as it does outside an edit.
class SalesReceiptCellDelegate : public QStyledItemDelegate {
public:
    SalesReceiptCellDelegate(std::function<void()> onEnter, QObject* parent)
        : QStyledItemDelegate(parent), onEnter_(std::move(onEnter)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && IsNumberColumn(index.column()))
            InstallNumericInput(edit);
        return editor;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (auto* editor = qobject_cast<QWidget*>(object); editor && IsEnter(event)) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            onEnter_();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void()> onEnter_;
};

QToolButton* CommandButton(const QString& text, QWidget* parent, QLayout* layout) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(button);
    return button;
}

} // namespace

TForm62::TForm62(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Товарный чек");
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);

    auto* commands = new QHBoxLayout;
    layout->addLayout(commands);
    SpeedButton1 = CommandButton("Поиск товара", this, commands);
    SpeedButton2 = CommandButton("Калькулятор", this, commands);
    SpeedButton3 = CommandButton("Удалить выбр.товар", this, commands);
    SpeedButton4 = CommandButton("Печать чека", this, commands);
    SpeedButton5 = CommandButton("Сохранить чек", this, commands);
    commands->addStretch();

    auto* header = new QFormLayout;
    layout->addLayout(header);
    Edit1 = new QLineEdit(this);
    header->addRow("№ товарного чека:", Edit1);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    DateTimePicker1->setToolTip("Укажите дату выдачи");
    header->addRow("Дата:", DateTimePicker1);
    Edit2 = new QLineEdit(this);
    header->addRow("Продавец:", Edit2);
    Edit3 = new QLineEdit(this);
    header->addRow("Адрес:", Edit3);
    Edit4 = new QLineEdit(this);
    header->addRow("Телефон:", Edit4);
    Edit5 = new QLineEdit(this);
    header->addRow("Отпустил:", Edit5);
    for (size_t i = 0; i < Conditions.size(); ++i) {
        Conditions[i] = new QLineEdit(DefaultConditions[i], this);
        layout->addWidget(Conditions[i]);
    }

    StringGrid1 = new QTableWidget(GridLines, IdColumn + 1, this);
    StringGrid1->setHorizontalHeaderLabels(
        {"Наименование", "Артикул", "Ед.изм.", "Колич.", "Цена", "Сумма", "ID"});
    StringGrid1->setColumnHidden(IdColumn, true);
    StringGrid1->setColumnWidth(NameColumn, 300);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setToolTip("Дв.клик-Поиск товара");
    StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::EditKeyPressed);
    StringGrid1->setItemDelegate(
        new SalesReceiptCellDelegate([this] { StringGrid1Enter(); }, this));
    StringGrid1->installEventFilter(this);
    layout->addWidget(StringGrid1, 1);

    Label1 = new QLabel(EmptyTotalLabel, this);
    layout->addWidget(Label1);
    Edit10 = new QLineEdit(this);
    Edit10->hide();
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({"Латвийский", "Русский"});
    ComboBox1->setCurrentIndex(1);
    ComboBox1->hide();

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm62::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm62::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm62::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm62::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm62::SpeedButton5Click);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TForm62::SpeedButton1Click);
    connect(StringGrid1, &QTableWidget::itemChanged, this, &TForm62::StringGrid1KeyUp);
}

TForm62::~TForm62() = default;

void TForm62::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

bool TForm62::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1 && IsEnter(event)) {
        StringGrid1Enter();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm62::FormShow() {
    saved_ = false;
    filling_ = true;
    StringGrid1->clearContents();
    StringGrid1->setRowCount(GridLines);
    StringGrid1->setCurrentCell(0, NameColumn);
    filling_ = false;
    SetTotalLabel(EmptyTotalLabel);
    DateTimePicker1->setDate(Today());
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit10})
        edit->clear();
    ComboBox1->setCurrentIndex(ReadReceiptLanguage() == ReceiptLanguage::Latvian ? 0 : 1);
    Edit1->setText(FreshNumber());
    Edit1->end(false);

    if (CurrentDocumentMode() == DocumentMode::OpenSalesReceipt) {
        try {
            const StoredReceipt receipt = LoadReceipt(Forms::DataModule().IBDatabase1, toOpen_);
            filling_ = true;
            for (size_t i = 0; i < receipt.lines.size() && i < size_t(GridLines); ++i) {
                const SalesReceiptLine& line = receipt.lines[i];
                const int row = int(i) + 1;
                SetCell(row, NameColumn, line.name);
                SetCell(row, CodeColumn, line.code);
                SetCell(row, UnitColumn, line.unit);
                SetCell(row, CountColumn, line.quantity);
                SetCell(row, PriceColumn, line.price);
                SetCell(row, SumColumn, line.sum);
                SetCell(row, IdColumn, line.id);
            }
            filling_ = false;
            if (!receipt.lines.empty()) {
                const SalesReceiptHeader& h = receipt.header;
                Edit1->setText(h.number);
                DateTimePicker1->setDate(h.date);
                Edit2->setText(h.seller);
                Edit3->setText(h.address);
                Edit4->setText(h.phone);
                Edit5->setText(h.releasedBy);
                for (size_t i = 0; i < Conditions.size(); ++i)
                    Conditions[i]->setText(h.conditions[i]);
            }
        } catch (const DbError& e) {
            filling_ = false;
            ShowError("Ошибка открытия тов.чека", e.message());
        }
    }

    if (!CellText(1, NameColumn).isEmpty())
        UpdateTotal();
    WriteHandedLines();
}

QString TForm62::FreshNumber() {
    try {
        return NextReceiptNumber(Forms::DataModule().IBDatabase1);
    } catch (const DbError& e) {
        ShowError("Ошибка", e.message());
        return QString();
    }
}

bool TForm62::FormCloseQuery() {
    if (!saved_ && !AskYesNo("Внимание!", "Закрыть без сохранения чека?"))
        return false;
    SetDocumentMode(DocumentMode::New);
    return true;
}

void TForm62::reject() {
    if (FormCloseQuery())
        QDialog::reject();
}

void TForm62::SpeedButton1Click() {
    QWidget* picker = Forms::Get(17);
    if (!picker)
        return;
    if (FormMode* modes = FormModeOf(picker))
        modes->SetFormMode(PickerMode::SalesReceipt);
    ShowModal(picker);
}

void TForm62::SpeedButton2Click() {
    if (!CurrentPlatform().OpenCalculator())
        ShowError("Ошибка", "Калькулятор не найден!");
}

void TForm62::SpeedButton3Click() {
    const int row = CurrentLine();
    const QString name = CellText(row, NameColumn);
    if (row < 1 || name.isEmpty())
        return;
    if (!AskYesNo("Удаление", "Удалить " + name.toLower() + " " + CellText(row, CodeColumn) + "?"))
        return;
    filling_ = true;
    DeleteGridRow(StringGrid1, row - 1);
    filling_ = false;
    UpdateTotal();
}

void TForm62::SpeedButton4Click() {
    const ReceiptPrint print = MakeReceiptPrint(Header(), Lines());
    Edit10->setText(print.total);
    const ShopDetails shop = ReadShopDetails();
    if (ComboBox1->currentText() == "Латвийский") {
        LatvianReceiptLayout layout(print, shop);
        ShowReportPreview(layout, this);
    } else {
        TForm63 layout(print, shop);
        ShowReportPreview(layout, this);
    }
}

void TForm62::SpeedButton5Click() {
    if (Edit2->text().isEmpty()) {
        ShowError("Ошибка", "Укажите продавца!");
        Edit2->setFocus();
        return;
    }
    if (CellText(1, NameColumn).isEmpty()) {
        ShowError("Ошибка", "Таблица не заполнена!");
        StringGrid1->setFocus();
        return;
    }
    if (Edit1->text().isEmpty() || Edit1->text() == " ")
        Edit1->setText(FreshNumber());
    if (!AskYesNo("Сохранение", "Сохранить товарный чек?"))
        return;
    std::vector<QString> ids;
    try {
        ids = SaveReceipt(Forms::DataModule().IBDatabase1, Header(), Lines());
    } catch (const ReceiptSaveError& e) {
        ShowError(e.caption(), e.message());
        return;
    }
    filling_ = true;
    for (size_t i = 0; i < ids.size(); ++i)
        SetCell(int(i) + 1, IdColumn, ids[i]);
    filling_ = false;
    saved_ = true;
    ShowInfo("Информация", "Товарный чек сохранен");
}

void TForm62::StringGrid1Enter() {
    const int row = StringGrid1->currentRow();
    const int column = StringGrid1->currentColumn();
    if (row < 0)
        return;
    if (column < SumColumn) {
        StringGrid1->setCurrentCell(row, column + 1);
    } else if (row + 1 < StringGrid1->rowCount()) {
        StringGrid1->setCurrentCell(row + 1, NameColumn);
    } else {
        ShowWarning("Внимание!", "Последняя строка таблицы!");
    }
}

void TForm62::StringGrid1KeyUp() {
    if (filling_)
        return;
    const int row = CurrentLine();
    if (row < 1)
        return;
    filling_ = true;
    SetCell(row, SumColumn, LineSumText(CellText(row, PriceColumn), CellText(row, CountColumn)));
    filling_ = false;
    UpdateTotal();
}

std::vector<SalesReceiptLine> TForm62::Lines() const {
    std::vector<SalesReceiptLine> lines;
    for (int row = 1; !CellText(row, NameColumn).isEmpty(); ++row)
        lines.push_back({CellText(row, NameColumn), CellText(row, CodeColumn),
                         CellText(row, UnitColumn), CellText(row, CountColumn),
                         CellText(row, PriceColumn), CellText(row, SumColumn),
                         CellText(row, IdColumn)});
    return lines;
}

SalesReceiptHeader TForm62::Header() const {
    SalesReceiptHeader h;
    h.number = Edit1->text();
    h.date = DateTimePicker1->date();
    h.seller = Edit2->text();
    h.address = Edit3->text();
    h.phone = Edit4->text();
    h.releasedBy = Edit5->text();
    for (size_t i = 0; i < Conditions.size(); ++i)
        h.conditions[i] = Conditions[i]->text();
    return h;
}

int TForm62::CurrentLine() const {
    return StringGrid1->currentRow() + 1;
}

void TForm62::SetCell(int row, int column, const QString& text) {
    if (row < 1 || row > StringGrid1->rowCount())
        return;
    QTableWidgetItem* item = StringGrid1->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        StringGrid1->setItem(row - 1, column, item);
    }
    item->setText(text);
}

void TForm62::UpdateTotal() {
    SetTotalLabel(ReceiptTotalLabel(ReceiptTotal(Lines())));
}

void TForm62::FillCurrentRow(const GoodsCells& cells) {
    filling_ = true;
    for (const auto& [column, text] : cells)
        SetCell(CurrentLine(), column, text);
    filling_ = false;
}

QString TForm62::CellText(int row, int column) const {
    if (row == 0) {
        const QTableWidgetItem* title = StringGrid1->horizontalHeaderItem(column);
        return column < IdColumn && title ? title->text() : QString();
    }
    const QTableWidgetItem* item = StringGrid1->item(row - 1, column);
    return item ? item->text() : QString();
}

void TForm62::SetTotalLabel(const QString& text) {
    Label1->setText(text);
}

void TForm62::FillRow(int row, const GoodsCells& cells) {
    if (row < 1 || row > GridLines)
        return;
    filling_ = true;
    for (const auto& [column, text] : cells)
        SetCell(row, column, text);
    filling_ = false;
}
