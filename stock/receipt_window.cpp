// The receipt window: its controls, opening and closing, the draft, and the lines as values.
#include "stock/receipt_window.h"

#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/ui/command_combo_box.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/numeric_input.h"
#include "stock/markup.h"
#include "stock/receipt_goods.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QStringList ColumnTitles = {"Артикул",        "Наименование", "Производитель",   "Доп.инфо",
                                  "Полка",          "Колич.",       "Закуп.цена",      "Прод.цена",
                                  "Сумма поставки", "Примечание",   "Файлы",           "Штрихкод",
                                  "Склад",          "Наличие",      "Группа/Подгруппа"};

const QString DateFormat = QStringLiteral("dd.MM.yyyy");

// Typed cells: a line editor with the number rule in the number columns; Enter ends the edit
// and is then handled by the window like Enter on the grid. The group column and the hidden
// columns take no typing.
class ReceiptCellDelegate : public QStyledItemDelegate {
public:
    ReceiptCellDelegate(TForm2* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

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

// Edits of the program itself neither write the draft nor count as the clerk's typing.
class Quiet {
public:
    explicit Quiet(int& counter) : counter_(counter) { ++counter_; }
    ~Quiet() { --counter_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    int& counter_;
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

void TForm2::BuildControls() {
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat(DateFormat);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setToolTip(QStringLiteral("Выберите дату прихода"));
    ComboBox2 = new CommandComboBox(this);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->setToolTip(QStringLiteral("Выберите поставщика"));
    ComboBox5 = new QComboBox(this);
    ComboBox5->setObjectName("ComboBox5");
    ComboBox5->addItems({QStringLiteral("Долг"), QStringLiteral("Оплачено")});
    ComboBox5->setToolTip(QStringLiteral("Форма оплаты"));
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName("ComboBox3");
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
    auto* tags = new QMenu(SpeedButton13);
    Action10Tags = tags->addAction(QStringLiteral("10 ценников"));
    Action40Tags = tags->addAction(QStringLiteral("40 ценников"));
    // The price-tag reports and the invoice import are not part of the program yet.
    Action10Tags->setEnabled(false);
    Action40Tags->setEnabled(false);
    SpeedButton13->setMenu(tags);
    SpeedButton13->setPopupMode(QToolButton::InstantPopup);
    SpeedButton15->setEnabled(false);

    auto* scanner = new QGroupBox(QStringLiteral(" Сканер  штрихкода "), this);
    Edit2 = new QLineEdit(scanner);
    Edit2->setObjectName("Edit2");
    Edit2->setToolTip(QStringLiteral("Штрих-код"));
    BitBtn2 = new QPushButton(QStringLiteral("Сканировать"), scanner);
    BitBtn2->setObjectName("BitBtn2");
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
    StringGrid1->setHorizontalHeaderLabels(ColumnTitles);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::SelectedClicked);
    StringGrid1->setItemDelegate(new ReceiptCellDelegate(this, StringGrid1));
    for (int r = 0; r < ReceiptLineCount; ++r)
        for (int c = 0; c < ReceiptColumnCount; ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem);
    StringGrid1->setColumnHidden(ColFiles, true);
    StringGrid1->setColumnHidden(ColOnHand, true);
    StringGrid1->installEventFilter(this);

    ComboBox4 = new QComboBox(StringGrid1->viewport());
    ComboBox4->setObjectName("ComboBox4");
    ComboBox4->setEditable(true);
    ComboBox4->setInsertPolicy(QComboBox::NoInsert);
    ComboBox4->hide();
    ComboBox4->installEventFilter(this);
    ComboBox4->lineEdit()->installEventFilter(this);
    BitBtn3 = new QToolButton(StringGrid1->viewport());
    BitBtn3->setObjectName("BitBtn3");
    BitBtn3->setText(QStringLiteral("..."));
    BitBtn3->hide();
    CheckListBox1 = new QListWidget(StringGrid1->viewport());
    CheckListBox1->setObjectName("CheckListBox1");
    CheckListBox1->hide();
    CheckListBox1->installEventFilter(this);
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

    headerOrder_ = {Edit1, DateTimePicker1, ComboBox2, ComboBox5, ComboBox3, StringGrid1};
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(DateTimePicker1),
                       static_cast<QWidget*>(ComboBox5)})
        w->installEventFilter(this);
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
    connect(StringGrid1, &QTableWidget::cellChanged, this,
            [this](int row, int column) { CellEdited(row, column); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { StringGrid1DblClick(); });
    connect(ComboBox4, &QComboBox::activated, this, [this] { ComboBox4Chosen(); });
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this,
            [this] { CheckListBox1DblClick(); });

    connect(SpeedButton9, &QToolButton::clicked, this, &TForm2::SpeedButton9Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm2::SpeedButton1Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &TForm2::SpeedButton10Click);
    connect(SpeedButton11, &QToolButton::clicked, this, &TForm2::SpeedButton11Click);
    connect(SpeedButton12, &QToolButton::clicked, this, &TForm2::SpeedButton12Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);
    connect(BitBtn3, &QToolButton::clicked, this, &TForm2::BitBtn3Click);
    connect(Edit2, &QLineEdit::returnPressed, this, &TForm2::Edit2KeyPress);
}

// --- Opening and closing ---------------------------------------------------------------------

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm2::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

void TForm2::FormShow() {
    Quiet quiet(quiet_);
    open_ = true;
    posted_ = false;
    posting_ = false;
    draftBlocked_ = false;
    draftErrorShown_ = false;
    SpeedButton12->setVisible(true);
    SpeedButton12->setEnabled(true);
    DateTimePicker1->setDate(Today());
    ClearLines();
    Label10->clear();
    pictures_ = {};
    photoFiles_ = {};
    for (QLabel* image : Images)
        image->clear();
    carList_ = flag9_ = flag10_ = false;
    hiddenBox_ = QStringLiteral("ComboBox1");
    LoadLists();
    ComboBox5->setCurrentIndex(0);
    Edit1->clear();
    Edit1->setFocus();
    if (ReadConfig("MaxPrihod") == "1")
        setWindowState(windowState() | Qt::WindowMaximized);
    LoadDraft();
    StringGrid1->setCurrentCell(0, ColCode);
    HideInCellLists();
}

void TForm2::FormClose() {
    HideInCellLists();
    if (!open_)
        return;
    if (posted_)
        QFile::remove(ReceiptDraftPath());
    else
        SaveDraft();
    open_ = false;
}

void TForm2::ClearLines() {
    Quiet quiet(quiet_);
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        for (int c = 0; c < ReceiptColumnCount; ++c)
            if (!StringGrid1->item(r, c)->text().isEmpty())
                StringGrid1->item(r, c)->setText(QString());
}

void TForm2::LoadLists() {
    Database& db = Forms::DataModule().IBDatabase1;
    auto column = [&db](const QString& sql, const char* field) {
        QStringList values;
        Query q(db, sql);
        for (const Row& row : q.fetchAll())
            values << row[field].toText();
        return values;
    };
    ComboBox2->clear();
    ComboBox6->clear();
    ComboBox3->clear();
    try {
        ComboBox2->addItems(
            column("select ZPOSTAVKA from POSTAVKA order by upper(ZPOSTAVKA)", "ZPOSTAVKA"));
        ComboBox2->setCurrentIndex(-1);
        ComboBox2->setEditText(QString());
        ComboBox6->addItems(column("select SKLAD from SKLADS order by SKLAD", "SKLAD"));
        ComboBox6->setCurrentIndex(ComboBox6->count() > 0 ? 0 : -1);
        names_ = column("select * from DOVNAMES order by upper(ZNAMES)", "ZNAMES");
        brands_ = column("select * from BRAND order by upper(ZBRAND)", "ZBRAND");
        cars_ = column("select * from AUTOLIST order by upper(AUTONAMES)", "AUTONAMES");
    } catch (const DbError& e) {
        ShowError(QStringLiteral("Ошибка"), e.message());
    }
    ComboBox3->addItems({QStringLiteral("Лей"), QStringLiteral("$")});
    ComboBox3->setCurrentIndex(0);
}

// --- The draft -------------------------------------------------------------------------------

ReceiptDraft TForm2::Draft() const {
    ReceiptDraft draft;
    draft.invoiceNumber = Edit1->text();
    draft.date = DateTimePicker1->date().toString(DateFormat);
    draft.supplier = ComboBox2->currentText();
    draft.paymentForm = ComboBox5->currentText();
    draft.currency = ComboBox3->currentText();
    draft.hiddenBox = hiddenBox_;
    draft.autoMarkup = CheckBox20->isChecked();
    draft.carList = carList_;
    draft.flag9 = flag9_;
    draft.flag10 = flag10_;
    // Only the present lines: the draft is written after every change, so the grid's empty
    // rest is not read each time.
    for (int line = 1; line <= StringGrid1->rowCount() && !Cell(line, ColCode).isEmpty(); ++line)
        draft.lines.push_back(Line(line));
    return draft;
}

void TForm2::SaveDraft() {
    if (quiet_ > 0 || draftBlocked_ || !open_)
        return;
    if (Cell(1, ColCode).isEmpty() && Cell(1, ColName).isEmpty())
        return;
    QString error;
    if (!SaveReceiptDraft(ReceiptDraftPath(), Draft(), &error) && !draftErrorShown_) {
        draftErrorShown_ = true;
        ShowError(QStringLiteral("Ошибка"),
                  QStringLiteral("Не удалось сохранить файл прихода %1: %2")
                      .arg(ReceiptDraftPath(), error));
    }
}

void TForm2::LoadDraft() {
    const DraftLoad load = LoadReceiptDraft(ReceiptDraftPath());
    if (load.state == DraftLoad::State::Missing)
        return;
    if (load.state == DraftLoad::State::Unreadable) {
        draftBlocked_ = load.keptAs.isEmpty();
        ShowWarning(QStringLiteral("Внимание!"), load.message);
        return;
    }
    const ReceiptDraft& draft = load.draft;
    Edit1->setText(draft.invoiceNumber);
    const QDate date = QDate::fromString(draft.date, DateFormat);
    if (date.isValid())
        DateTimePicker1->setDate(date);
    ComboBox2->setEditText(draft.supplier);
    const int payment = ComboBox5->findText(draft.paymentForm);
    if (payment >= 0)
        ComboBox5->setCurrentIndex(payment);
    ComboBox3->setEditText(draft.currency);
    hiddenBox_ = draft.hiddenBox;
    CheckBox20->setChecked(draft.autoMarkup);
    carList_ = draft.carList;
    flag9_ = draft.flag9;
    flag10_ = draft.flag10;
    for (size_t i = 0; i < draft.lines.size() && i < size_t(ReceiptLineCount); ++i)
        SetLine(int(i) + 1, draft.lines[i]);
}

// --- Lines as values -------------------------------------------------------------------------

QString TForm2::Cell(int line, int column) const {
    if (line < 1 || line > StringGrid1->rowCount() || column < 0 || column >= ReceiptColumnCount)
        return {};
    return StringGrid1->item(line - 1, column)->text();
}

void TForm2::SetCell(int line, int column, const QString& text) {
    if (line < 1 || line > StringGrid1->rowCount() || column < 0 || column >= ReceiptColumnCount)
        return;
    Quiet quiet(quiet_);
    StringGrid1->item(line - 1, column)->setText(text);
}

ReceiptLine TForm2::Line(int line) const {
    ReceiptLine cells;
    for (int c = 0; c < ReceiptColumnCount; ++c)
        cells[size_t(c)] = Cell(line, c);
    return cells;
}

void TForm2::SetLine(int line, const ReceiptLine& cells) {
    for (int c = 0; c < ReceiptColumnCount; ++c)
        SetCell(line, c, cells[size_t(c)]);
}

std::vector<ReceiptLine> TForm2::Lines() const {
    std::vector<ReceiptLine> lines;
    lines.reserve(size_t(StringGrid1->rowCount()));
    for (int line = 1; line <= StringGrid1->rowCount(); ++line)
        lines.push_back(Line(line));
    return lines;
}

ReceiptHeader TForm2::Header() const {
    ReceiptHeader header;
    header.invoiceNumber = Edit1->text();
    header.date = DateTimePicker1->date();
    header.supplier = ComboBox2->currentText();
    header.paymentForm = ComboBox5->currentText();
    header.currency = ComboBox3->currentText();
    header.toWarehouse = CheckBox13->isChecked();
    header.warehouse = ComboBox6->currentText();
    return header;
}

int TForm2::CurrentLine() const {
    return std::max(StringGrid1->currentRow(), 0) + 1;
}

int TForm2::CurrentColumn() const {
    return std::max(StringGrid1->currentColumn(), 0);
}

// --- GoodsLineTarget -------------------------------------------------------------------------

void TForm2::FillCurrentRow(const GoodsCells& cells) {
    const int line = CurrentLine();
    for (const auto& [column, text] : cells)
        SetCell(line, column, text);
}

QString TForm2::CellText(int row, int column) const {
    if (row == 0)
        return column >= 0 && column < ReceiptColumnCount ? ColumnTitles[column] : QString();
    return Cell(row, column);
}

void TForm2::SetTotalLabel(const QString& text) {
    // The receipt shows no total; its sum is the invoice's, seen in the invoices window.
    (void)text;
}

void TForm2::SetPicture(int slot, const QByteArray& jpeg) {
    if (slot < 0 || slot >= int(pictures_.size()))
        return;
    pictures_[size_t(slot)] = jpeg;
    Images[size_t(slot)]->setPixmap(QPixmap::fromImage(QImage::fromData(jpeg)));
}

void TForm2::ApplyAutoMarkup() {
    if (!CheckBox20->isChecked())
        return;
    const int line = CurrentLine();
    ReceiptLine cells = Line(line);
    ApplyMarkup(cells, MarkupPrice(cells[ColPurchasePrice], cells[ColName], cells[ColBrand]));
    SetCell(line, ColSalePrice, cells[ColSalePrice]);
}

QString TForm2::PhotoFilesText() const {
    return QStringList(photoFiles_.begin(), photoFiles_.end()).join(u'*');
}

void TForm2::RecountLine(int line) {
    SetCell(line, ColLineSum, LineSumText(Line(line)));
}
