/*
 * Shows one goods row as a read-only two-column grid of labels and values, with up to four
 * pictures, and rebuilds everything on each showing. The row comes from the main window,
 * registered under 1: the analogue grid's current row when the opener set mode 2, the goods grid's
 * current row otherwise. The purchase price and the supply sum appear only while the check box is
 * ticked, and ticking rewrites just the three price cells. A click on the first picture opens the
 * window registered under 81 modally, in this window's mode. The grid's context menu copies the
 * current row's value, starts the calculator or closes the window.
 */
#include "full_info_window.h"

#include "core/base/number_text.h"
#include "core/db/row.h"
#include "core/ui/forms.h"
#include "core/ui/modal.h"
#include "core/ui/platform.h"
#include "core/windows/main_window.h"
#include "core/windows/picture_window.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The column of each grid row; row 16 is the fixed text "Наличие на складах".
const char* const Fields[18] = {"ZNUMNKL",   "ZDATE", "ZPOSTAVKA",  "ZCODE",        "ZNAME",
                                "ZANALOGI",  "ZAUTO", "ZBRAND",     "ZCOUNT",       "ZZAKCENA",
                                "ZPRODCENA", "ZSUMA", "ZODOPLATI",  "ZPRIMECHANIE", "ZNAMEPHOTOS",
                                "ZSKLAD",    nullptr, "ZSHTRIHCODE"};
// Grid row indexes that match the positions in Fields and Labels. Rows 9 and 11 are filled only by
// FillPrices, row 14 may be left blank, and row 16 has no field.
constexpr int PurchaseRow = 9;
constexpr int PriceRow = 10;
constexpr int TotalRow = 11;
constexpr int GroupRow = 14;
constexpr int StockRow = 16;

// Gives the value text of one grid row. The stock row returns its fixed text before Fields is
// read, because Fields[16] is nullptr. The text is empty when there is no row or the row lacks the
// column. Rows 8 to 11 go through AmountToText unless the value is null; for example, row 10 reads
// ZPRODCENA as a decimal.
QString FieldText(const std::optional<Row>& row, int gridRow) {
    if (gridRow == StockRow)
        return "Наличие на складах";
    const QString field = QString::fromLatin1(Fields[gridRow]);
    if (!row || !row->has(field))
        return QString();
    const Value& value = (*row)[field];
    if (gridRow >= 8 && gridRow <= TotalRow && !value.isNull())
        return AmountToText(value.toDecimal());
    return value.toText();
}

// A new item replaces whatever the cell held. Its flags leave out ItemIsEditable, so the value can
// be selected but not edited.
void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    grid->setItem(row, column, item);
}

} // namespace

// Built once and shared. The 18 entries follow the order of Fields, so index i labels grid row i.
const QStringList& TForm7::Labels() {
    static const QStringList labels = {
        "№ прих. накладной:",  "Дата поставки:", "Поставщик:",        "Код запчасти:",
        "Наименование:",       "Аналоги:",       "Назначение:",       "Производитель:",
        "Количество:",         "Закуп.цена:",    "Продажная цена:",   "Сумма поставки:",
        "Единица оплаты:",     "Примечание:",    "Группа/подгруппа:", "Склад:",
        "Наличие на складах:", "Штрих-код:"};
    return labels;
}

TForm7::TForm7(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm7");
    setWindowTitle("Полная информация");
    resize(820, 560);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    // The 18 rows must match Fields and Labels, because FormShow and FieldText index all three by
    // the same row number.
    StringGrid1 = new QTableWidget(18, 2, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setColumnWidth(0, 160);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(StringGrid1, 1);
    auto* bottom = new QHBoxLayout;
    CheckBox1 = new QCheckBox("Закуп.цены", this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setToolTip("Отметьте для просмотра полной информации");
    Button1 = new QPushButton("Калькулятор", this);
    Button1->setObjectName("Button1");
    Button1->setToolTip("Вызов калькулятора");
    bottom->addWidget(CheckBox1);
    bottom->addStretch();
    bottom->addWidget(Button1);
    left->addLayout(bottom);
    layout->addLayout(left, 3);

    auto* pictures = new QVBoxLayout;
    // The first picture is larger (240×180); the other three are 160×120.
    for (size_t i = 0; i < Images.size(); ++i) {
        Images[i] = new QLabel(this);
        Images[i]->setObjectName("Image" + QString::number(i + 1));
        Images[i]->setFixedSize(i == 0 ? QSize(240, 180) : QSize(160, 120));
        Images[i]->setAlignment(Qt::AlignCenter);
        pictures->addWidget(Images[i], 0, Qt::AlignHCenter);
    }
    Images[0]->setToolTip("Нажмите чтобы увеличить фото");
    Images[0]->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so the first picture's clicks are caught in eventFilter.
    Images[0]->installEventFilter(this);
    pictures->addStretch();
    layout->addLayout(pictures, 1);

    PopupMenu1 = new QMenu(this);
    ActionCopy = PopupMenu1->addAction("Копировать");
    ActionCalculator = PopupMenu1->addAction("Калькулятор");
    ActionClose = PopupMenu1->addAction("Закрыть");
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // For an item view the requested point is in viewport coordinates, so it is mapped from
        // the viewport and not from the grid.
        PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at));
    });
    connect(ActionCopy, &QAction::triggered, this, &TForm7::CopyCommand);
    connect(ActionCalculator, &QAction::triggered, this, &TForm7::Button1Click);
    connect(ActionClose, &QAction::triggered, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm7::CheckBox1Click);
}

// Runs on every showing, so the mode set just before and the main window's current row at that
// moment are what get displayed.
void TForm7::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Only a left-button release on the first picture is consumed; every other event goes on to the
// dialog.
bool TForm7::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Images[0] && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Image1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Empty when the main window is not registered, and then every value cell stays blank. Mode 2
// reads the analogue row; mode 1 and any other value read the goods row.
std::optional<Row> TForm7::SourceRow() const {
    auto* main = Forms::As<TForm1>(1);
    if (!main)
        return std::nullopt;
    return mode_ == 2 ? main->CurrentAnalogueRow() : main->CurrentGoodsRow();
}

// The pictures are kept in pictures_ so that Picture(index) returns the loaded images;
// GoodsPicture receives the numbers 1 to 4. Every cell is first reset to its label and a single
// space, and then the values are written.
void TForm7::FormShow() {
    const std::optional<Row> row = SourceRow();
    for (int i = 0; i < 4; ++i) {
        pictures_[size_t(i)] = GoodsPicture(row, i + 1);
        ShowPictureIn(Images[size_t(i)], pictures_[size_t(i)]);
    }
    for (int i = 0; i < 18; ++i) {
        SetCell(StringGrid1, i, 0, Labels()[i]);
        SetCell(StringGrid1, i, 1, " ");
    }
    for (int i = 0; i < 18; ++i) {
        if (i == PurchaseRow || i == TotalRow)
            continue;
        QString text = FieldText(row, i);
        // Older rows held a picture's file path ("C:\...") in this column, not a group.
        if (i == GroupRow && text.size() > 1 && text[1] == ':')
            continue;
        SetCell(StringGrid1, i, 1, text);
    }
    // The purchase and total rows were skipped above so that this call alone decides whether they
    // are shown.
    FillPrices(row);
    // A current row exists from the start, so Copy works without a click.
    StringGrid1->setCurrentCell(0, 1);
}

// The sale price is always written. The purchase price and the supply sum are written only while
// CheckBox1 is ticked, and otherwise get the same blank as an empty cell.
void TForm7::FillPrices(const std::optional<Row>& row) {
    const bool shown = CheckBox1->isChecked();
    SetCell(StringGrid1, PurchaseRow, 1, shown ? FieldText(row, PurchaseRow) : " ");
    SetCell(StringGrid1, PriceRow, 1, FieldText(row, PriceRow));
    SetCell(StringGrid1, TotalRow, 1, shown ? FieldText(row, TotalRow) : " ");
}

// Rereads the row, so the prices shown are those of the main window's current row now, which may
// differ from the row read at showing.
void TForm7::CheckBox1Click() {
    FillPrices(SourceRow());
}

void TForm7::Button1Click() {
    StartCalculator();
}

void TForm7::CopyCommand() {
    // currentRow is -1 when nothing is current, and then the clipboard is left untouched.
    const int row = StringGrid1->currentRow();
    if (row < 0)
        return;
    const QTableWidgetItem* item = StringGrid1->item(row, 1);
    QGuiApplication::clipboard()->setText(item ? item->text() : QString());
}

// Does nothing when no window is registered under 81. That window gets this window's mode, so it
// reads the same grid's row before it is shown modally.
void TForm7::Image1Click() {
    QWidget* window = Forms::Get(81);
    if (!window)
        return;
    if (FormMode* modes = FormModeOf(window))
        modes->SetFormMode(mode_);
    ShowModal(window);
}
