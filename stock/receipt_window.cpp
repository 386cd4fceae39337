// The receipt window: its controls and how they are connected.
#include "stock/receipt_window.h"

#include "core/ui/column_titles.h"
#include "core/ui/command_combo_box.h"
#include "core/ui/numeric_input.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Typed cells: a line editor with the number rule in the number columns; Enter ends the edit
// and is then handled by the window like Enter on the grid. The group column and the hidden
// columns take no typing.
class ReceiptCellDelegate : public QStyledItemDelegate {
public:
    // The form is not owned here; it is kept only so that Enter in an editor can run the form's
    // GridEnter.
    ReceiptCellDelegate(TForm2* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

    // Returning no editor keeps a cell from being typed into, so None and EnterOnly columns open
    // nothing; a Number column's line editor gets the numeric input rule, and any other editor
    // stays as the base delegate made it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const ReceiptCellInput input = ReceiptColumnInput(index.column());
        if (input == ReceiptCellInput::None || input == ReceiptCellInput::EnterOnly)
            return nullptr;
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor);
            edit && input == ReceiptCellInput::Number)
            InstallNumericInput(edit);
        return editor;
    }

protected:
    // The base delegate filters its editors' events, so Enter reaches here first: the text is
    // committed before the editor closes with NoHint, which moves to no other cell, and GridEnter
    // then acts on the current cell just as Enter on the grid itself does. Returning true keeps
    // the base class from handling the key as well.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* editor = qobject_cast<QWidget*>(watched);
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                form_->GridEnter();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    TForm2* form_;
};

} // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName("Form2");
    setWindowTitle(QStringLiteral("Приход товара"));
    // The receipt is typed from paper invoices while other windows are looked at.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    BuildControls();
    resize(1100, 640);
}

TForm2::~TForm2() = default;

// Creates every control as a child of the window, lays out the header, the tool row, the grid and
// the hidden photo panel, then wires the Enter order, the draft writes and the commands; each
// control's object name is its member's name.
void TForm2::BuildControls() {
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat(ReceiptDateFormat);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setToolTip(QStringLiteral("Выберите дату прихода"));
    // The supplier box is a CommandComboBox: its entered signal moves the focus on and its chosen
    // signal loads the supplier's currency, both connected further down.
    ComboBox2 = new CommandComboBox(this);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->setToolTip(QStringLiteral("Выберите поставщика"));
    ComboBox5 = new QComboBox(this);
    ComboBox5->setObjectName("ComboBox5");
    ComboBox5->addItems({QStringLiteral("Долг"), QStringLiteral("Оплачено")});
    ComboBox5->setToolTip(QStringLiteral("Форма оплаты"));
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName("ComboBox3");
    // The currency is typed or picked; ComboBox2Click replaces its list with the chosen supplier's
    // stored currency.
    ComboBox3->setEditable(true);
    ComboBox3->setToolTip(QStringLiteral("Валюта"));
    CheckBox13 = new QCheckBox(QStringLiteral("Приход на склад:"), this);
    CheckBox13->setObjectName("CheckBox13");
    CheckBox13->setChecked(true);
    ComboBox6 = new QComboBox(this);
    ComboBox6->setObjectName("ComboBox6");
    CheckBox20 = new QCheckBox(QStringLiteral("Активна"), this);
    CheckBox20->setObjectName("CheckBox20");
    CheckBox20->setToolTip(QStringLiteral("Автоподсчет прод.цены"));
    SpeedButton11 = new QToolButton(this);
    SpeedButton11->setObjectName("SpeedButton11");
    SpeedButton11->setText(QStringLiteral("Настройка автонаценки"));

    // Header grid: row 0 holds the invoice label, the number and the date, row 1 the supplier
    // spanning two cells; payment spans both rows in column 3, and column 4 has the warehouse on
    // row 0 and the markup box on row 1.
    auto* header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("№ накладной:"), this), 0, 0);
    header->addWidget(Edit1, 0, 1);
    header->addWidget(DateTimePicker1, 0, 2);
    header->addWidget(new QLabel(QStringLiteral("Поставщик:"), this), 1, 0);
    header->addWidget(ComboBox2, 1, 1, 1, 2);
    auto* payment = new QGroupBox(QStringLiteral(" Оплата "), this);
    auto* paymentLayout = new QHBoxLayout(payment);
    paymentLayout->addWidget(ComboBox5);
    paymentLayout->addWidget(ComboBox3);
    header->addWidget(payment, 0, 3, 2, 1);
    auto* warehouse = new QHBoxLayout;
    warehouse->addWidget(CheckBox13);
    warehouse->addWidget(ComboBox6);
    header->addLayout(warehouse, 0, 4);
    auto* markup = new QGroupBox(QStringLiteral(" Автонаценка "), this);
    auto* markupLayout = new QHBoxLayout(markup);
    markupLayout->addWidget(CheckBox20);
    markupLayout->addWidget(SpeedButton11);
    header->addWidget(markup, 1, 4);

    auto button = [this](QToolButton*& b, const char* name, const QString& text,
                         const QString& hint) {
        b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
    };
    button(SpeedButton9, "SpeedButton9", QStringLiteral("Поиск"), QStringLiteral("Поиск товара"));
    button(SpeedButton1, "SpeedButton1", QStringLiteral("Удалить"),
           QStringLiteral("Удалить выбранный товар"));
    button(SpeedButton10, "SpeedButton10", QStringLiteral("Калькулятор"),
           QStringLiteral("Вызов калькулятора"));
    button(SpeedButton13, "SpeedButton13", QStringLiteral("Ценники"),
           QStringLiteral("Печать ценников"));
    button(SpeedButton15, "SpeedButton15", QStringLiteral("Импорт"),
           QStringLiteral("Импорт накладных"));
    button(SpeedButton12, "SpeedButton12", QStringLiteral("Сохранить"),
           QStringLiteral("Сохранить прих.накладную"));
    // With InstantPopup a click opens the menu instead of emitting clicked, so tags are printed
    // only through its two actions.
    auto* tags = new QMenu(SpeedButton13);
    Action10Tags = tags->addAction(QStringLiteral("10 ценников"));
    Action40Tags = tags->addAction(QStringLiteral("40 ценников"));
    SpeedButton13->setMenu(tags);
    SpeedButton13->setPopupMode(QToolButton::InstantPopup);

    auto* scanner = new QGroupBox(QStringLiteral(" Сканер  штрихкода "), this);
    Edit2 = new QLineEdit(scanner);
    Edit2->setObjectName("Edit2");
    Edit2->setToolTip(QStringLiteral("Штрих-код"));
    BitBtn2 = new QPushButton(QStringLiteral("Сканировать"), scanner);
    BitBtn2->setObjectName("BitBtn2");
    // A dialog's auto-default buttons can be pressed by Enter typed elsewhere; with this off,
    // Enter in the barcode field is not taken by this button.
    BitBtn2->setAutoDefault(false);
    Label10 = new QLabel(scanner);
    Label10->setObjectName("Label10");
    auto* scannerLayout = new QHBoxLayout(scanner);
    scannerLayout->addWidget(Edit2);
    scannerLayout->addWidget(BitBtn2);
    scannerLayout->addWidget(Label10);

    auto* tools = new QHBoxLayout;
    for (QToolButton* b :
         {SpeedButton9, SpeedButton1, SpeedButton10, SpeedButton13, SpeedButton15, SpeedButton12})
        tools->addWidget(b);
    tools->addWidget(scanner, 1);

    StringGrid1 = new QTableWidget(ReceiptLineCount, ReceiptColumnCount, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setHorizontalHeaderLabels(ReceiptColumnTitles());
    KeepColumnTitlesWhole(StringGrid1->horizontalHeader());
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double click is left out of the edit triggers, so a double click reaches the pickers of
    // StringGrid1DblClick instead of opening an editor.
    StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::SelectedClicked);
    // The delegate is owned by the grid and calls back into this window on Enter.
    StringGrid1->setItemDelegate(new ReceiptCellDelegate(this, StringGrid1));
    // Every cell gets an item up front, so item(row, column), used for scrolling and for placing
    // the in-cell lists, is not null for these rows; row deletion refills the same way.
    for (int r = 0; r < ReceiptLineCount; ++r)
        for (int c = 0; c < ReceiptColumnCount; ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem);
    // The files and on-hand columns stay hidden but still hold values: edits write the photo file
    // list into ColFiles, and the warehouse picker and the scanner write into ColOnHand.
    StringGrid1->setColumnHidden(ColFiles, true);
    StringGrid1->setColumnHidden(ColOnHand, true);
    // Enter on the grid without an open editor is caught by this window's eventFilter and goes to
    // GridEnter.
    StringGrid1->installEventFilter(this);

    // The in-cell list is a child of the grid's viewport, so the cell rectangles from
    // visualItemRect can be used as its geometry; it stays hidden until CurrentCellChanged places
    // it over a name, brand or warehouse cell.
    ComboBox4 = new QComboBox(StringGrid1->viewport());
    ComboBox4->setObjectName("ComboBox4");
    ComboBox4->setEditable(true);
    // Typed text is not added to the list; it reaches the cell as the combo's current text when
    // the list is hidden or left.
    ComboBox4->setInsertPolicy(QComboBox::NoInsert);
    ComboBox4->hide();
    ComboBox4->installEventFilter(this);
    // Keys and focus changes of an editable combo arrive at its line editor, so both are filtered.
    ComboBox4->lineEdit()->installEventFilter(this);
    // The "..." button is shown only beside the warehouse cell and opens the warehouse picker.
    BitBtn3 = new QToolButton(StringGrid1->viewport());
    BitBtn3->setObjectName("BitBtn3");
    BitBtn3->setText(QStringLiteral("..."));
    BitBtn3->hide();
    CheckListBox1 = new QListWidget(StringGrid1->viewport());
    CheckListBox1->setObjectName("CheckListBox1");
    CheckListBox1->hide();
    CheckListBox1->installEventFilter(this);
    // Mouse presses land on the list's viewport, which is filtered so that a right click closes
    // the check-list.
    CheckListBox1->viewport()->installEventFilter(this);

    auto* photos = new QWidget(this);
    photos->setObjectName("Panel1");
    auto* photoLayout = new QHBoxLayout(photos);
    for (size_t i = 0; i < Images.size(); ++i) {
        Images[i] = new QLabel(photos);
        Images[i]->setObjectName(QString("Image%1").arg(i + 1));
        Images[i]->setFixedSize(96, 96);
        Images[i]->setScaledContents(true);
        photoLayout->addWidget(Images[i]);
    }
    // The photo panel only feeds column 10 and is not shown, as in the window it stands for.
    photos->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(tools);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(photos);

    // Enter in a header control moves the focus to the next entry of this list, ending in the
    // grid; the supplier box is not filtered here, as its entered signal does the same.
    headerOrder_ = {Edit1, DateTimePicker1, ComboBox2, ComboBox5, ComboBox3, StringGrid1};
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(DateTimePicker1),
                       static_cast<QWidget*>(ComboBox5)})
        w->installEventFilter(this);
    // Enter in the editable currency box arrives at its line editor; eventFilter maps that editor
    // back to ComboBox3 to find it in the order.
    ComboBox3->lineEdit()->installEventFilter(this);
    ComboBox3->installEventFilter(this);
    connect(ComboBox2, &CommandComboBox::entered, this, [this] { FocusNextHeader(ComboBox2); });
    connect(ComboBox2, &CommandComboBox::chosen, this, [this] { ComboBox2Click(); });

    // The draft follows every change of the header.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { SaveDraft(); });
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { SaveDraft(); });
    connect(ComboBox2, &QComboBox::editTextChanged, this, [this] { SaveDraft(); });
    connect(ComboBox5, &QComboBox::currentIndexChanged, this, [this] { SaveDraft(); });
    connect(ComboBox3, &QComboBox::editTextChanged, this, [this] { SaveDraft(); });
    connect(CheckBox13, &QCheckBox::toggled, this, [this] { SaveDraft(); });
    connect(CheckBox20, &QCheckBox::toggled, this, [this] { SaveDraft(); });

    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { CurrentCellChanged(row, column); });
    // The lists stand over their cell; a scrolled grid would leave them over another one.
    for (QScrollBar* bar : {StringGrid1->verticalScrollBar(), StringGrid1->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { HideInCellLists(); });
    // cellChanged fires for program edits as well; CellEdited returns at once while quiet_ is
    // above 0.
    connect(StringGrid1, &QTableWidget::cellChanged, this,
            [this](int row, int column) { CellEdited(row, column); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { StringGrid1DblClick(); });
    // activated is emitted only for a choice made by the user, so setCurrentIndex(-1) in
    // CurrentCellChanged does not count as a choice.
    connect(ComboBox4, &QComboBox::activated, this, [this] { ComboBox4Chosen(); });
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this,
            [this] { CheckListBox1DblClick(); });

    connect(SpeedButton9, &QToolButton::clicked, this, &TForm2::SpeedButton9Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm2::SpeedButton1Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &TForm2::SpeedButton10Click);
    connect(Action10Tags, &QAction::triggered, this, [this] { PrintTags(TagSheet::Ten); });
    connect(Action40Tags, &QAction::triggered, this, [this] { PrintTags(TagSheet::Forty); });
    connect(SpeedButton11, &QToolButton::clicked, this, &TForm2::SpeedButton11Click);
    connect(SpeedButton12, &QToolButton::clicked, this, &TForm2::SpeedButton12Click);
    connect(SpeedButton15, &QToolButton::clicked, this, &TForm2::SpeedButton15Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);
    connect(BitBtn3, &QToolButton::clicked, this, &TForm2::BitBtn3Click);
    // Enter in the barcode field, typed or sent by a scanner, runs the lookup in Edit2KeyPress.
    connect(Edit2, &QLineEdit::returnPressed, this, &TForm2::Edit2KeyPress);
}
