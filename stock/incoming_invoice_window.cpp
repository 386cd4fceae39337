/*
 * Read-only view of one incoming invoice. The opener passes the invoice key and total through
 * SetInvoice. Each show opened by the program fills the header from the key and the grid from
 * InvoiceLines. Printing builds its data from the widgets rather than the database, so it prints
 * what is shown. The calculator button asks the platform to open its calculator.
 */
#include "stock/incoming_invoice_window.h"

#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/column_titles.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/platform.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// GridTitles and GridColumns are parallel: column c shows field GridColumns[c]. FormShow indexes
// GridColumns up to GridTitles.size(), so both must keep the same length.
const QStringList GridTitles = {"Наименование", "Код товара", "Производитель",
                                "Колич.",       "Закуп.цена", "Сумма"};
const char* const GridColumns[] = {"ZNAMES", "ZCODE", "ZBRAND", "ZCOUNT", "ZZAKCENA", "ZSUMA"};

QLineEdit* ReadOnlyEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TForm23::TForm23(QWidget* parent) : QDialog(parent) {
    setObjectName("Form23");
    setWindowTitle("Приходная накладная");
    resize(860, 520);
    Edit1 = ReadOnlyEdit("Edit1", this);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setReadOnly(true);
    DateTimePicker1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    Edit2 = ReadOnlyEdit("Edit2", this);
    Edit3 = ReadOnlyEdit("Edit3", this);
    Label5 = new QLabel(this);
    Label5->setObjectName("Label5");
    StringGrid1 = new QTableWidget(0, GridTitles.size(), this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setHorizontalHeaderLabels(GridTitles);
    KeepColumnTitlesWhole(StringGrid1->horizontalHeader());
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setObjectName("SpeedButton3");
    SpeedButton3->setText("Печать накладной");
    SpeedButton4 = new QToolButton(this);
    SpeedButton4->setObjectName("SpeedButton4");
    SpeedButton4->setText("Калькулятор");

    auto* total = new QHBoxLayout;
    total->addWidget(Edit3);
    total->addWidget(Label5);
    auto* head = new QFormLayout;
    head->addRow("Накладная №:", Edit1);
    head->addRow("Дата:", DateTimePicker1);
    head->addRow("Поставщик:", Edit2);
    head->addRow("Сумма:", total);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton3);
    buttons->addWidget(SpeedButton4);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(head);
    layout->addWidget(StringGrid1, 1);

    connect(SpeedButton3, &QToolButton::clicked, this, &TForm23::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm23::SpeedButton4Click);
}

void TForm23::SetInvoice(const InvoiceKey& key, const QString& total) {
    key_ = key;
    total_ = total;
}

void TForm23::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm23::FormShow() {
    // Cleared first, so a failed read leaves an empty grid under the new header.
    StringGrid1->setRowCount(0);
    Edit1->setText(key_.number.toText());
    DateTimePicker1->setDate(key_.date.toDate());
    Edit2->setText(key_.supplier.toText());
    Edit3->setText(total_);
    Label5->setText(key_.currency.toText());
    std::vector<Row> lines;
    {
        // Scoped to the block, so the cursor comes back before the grid is filled; restore runs
        // before the error message.
        BusyCursor cursor;
        try {
            lines = InvoiceLines(Forms::DataModule().IBDatabase1, key_);
        } catch (const DbError& e) {
            cursor.restore();
            ShowError("Ошибка чтения данных", e.message());
            return;
        }
    }
    // Every line is shown, with each cell's value taken as text.
    StringGrid1->setRowCount(int(lines.size()));
    for (int r = 0; r < int(lines.size()); ++r)
        for (int c = 0; c < GridTitles.size(); ++c)
            StringGrid1->setItem(r, c,
                                 new QTableWidgetItem(lines[size_t(r)][GridColumns[c]].toText()));
}

// Everything is read back from the widgets, so the print matches the window even if the stored
// invoice changed since.
IncomingInvoicePrint TForm23::PrintData() const {
    IncomingInvoicePrint print;
    print.number = Edit1->text();
    print.date = DateTimePicker1->date();
    print.supplier = Edit2->text();
    print.total = Edit3->text();
    print.currency = Label5->text();
    const auto cell = [this](int row, int column) {
        const QTableWidgetItem* item = StringGrid1->item(row, column);
        return item ? item->text() : QString();
    };
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        const QString name = cell(r, 0);
        // Stops at the first empty or single-space name; for example, names "A", " ", "B" print
        // only "A", as entry 1.
        if (name.isEmpty() || name == " ")
            break;
        // Entries are numbered from 1, and the name is joined to the code with a space.
        print.entries.push_back({QString::number(r + 1), name + " " + cell(r, 1), cell(r, 2),
                                 cell(r, 3), cell(r, 4), cell(r, 5)});
    }
    return print;
}

void TForm23::SpeedButton3Click() {
    // With no printer installed the button does nothing.
    if (IncomingInvoicePrinter* printer = InstalledIncomingInvoicePrinter())
        printer->PreviewInvoice(PrintData(), this);
}

void TForm23::SpeedButton4Click() {
    // A calculator the platform cannot open gives an error message and nothing else.
    if (!CurrentPlatform().OpenCalculator())
        ShowError("Ошибка", "Калькулятор не найден!");
}
