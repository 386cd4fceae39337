/*
 * The stock issue window: a day list or search over TRASHOD, a barcode field that sets the current
 * seller or books parts, and delete, edit and print commands on the shown lines. Every command
 * fills and reopens the one query model IBQuery1, and OpenList re-reads whatever SQL and
 * parameters it last got, so after an edit or delete the current day list or search is shown
 * again. The current seller lives in master_, survives reopening the window and is passed to every
 * scan. After most commands the scanner field is cleared and focused for the next scan.
 */
#include "sales/stock_issue_window.h"

#include "core/base/clock.h"
#include "core/db/db_error.h"
#include "core/db/query_model.h"
#include "core/shop/data_module.h"
#include "core/shop/stock_issue_print.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/modal.h"
#include "core/ui/small_widgets.h"
#include "core/windows/query_grid.h"
#include "sales/issue_line_card_window.h"
#include "sales/stock_issue.h"
#include "sales/stock_issue_scan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The number under which Forms keeps the line card window.
constexpr int FormCard = 84;
constexpr const char* NoMaster = "Не указан";

Database& db() {
    return Forms::DataModule().IBDatabase1;
}

} // namespace

TForm83::TForm83(QWidget* parent) : QDialog(parent) {
    setObjectName("Form83");
    setWindowTitle("Расход товара");
    resize(1000, 600);

    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setToolTip("Выберите дату прихода");
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems(IssueSortNames());
    // The list starts sorted by maker.
    ComboBox1->setCurrentIndex(int(IssueSort::ByMaker));

    GroupBox1 = new QGroupBox(" Продавец ", this);
    // Shows the current seller, or NoMaster when none has been scanned.
    Label1 = new QLabel(NoMaster, GroupBox1);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label1->setFont(big);
    Label1->setMinimumWidth(200);

    GroupBox2 = new QGroupBox(" Сканер  штрих-кода ", this);
    Edit1 = new QLineEdit(GroupBox2);
    Edit1->setObjectName("Edit1");
    Edit1->setToolTip("Штрих-код");
    Edit1->setMinimumWidth(200);
    SpeedButton1 = TextButton("Сканировать", "Сканировать", GroupBox2);

    GroupBox3 = new QGroupBox(" Поиск  ", this);
    Edit2 = new QLineEdit(GroupBox3);
    Edit2->setObjectName("Edit2");
    Edit2->setPlaceholderText("Поиск...");
    SpeedButton2 = TextButton("Поиск", "Поиск ", GroupBox3);
    const QStringList modes = IssueSearchModeNames();
    RadioButton1 = new QRadioButton(modes[0], GroupBox3);
    RadioButton2 = new QRadioButton(modes[1], GroupBox3);
    RadioButton3 = new QRadioButton(modes[2], GroupBox3);
    RadioButton1->setChecked(true);
    CheckBox1 = new QCheckBox("С учетом выбр.даты", GroupBox3);

    SpeedButton3 = TextButton("Удалить из списка", "Удалить из списка", this);
    SpeedButton4 = TextButton("Изменить данные", "Изменить данные", this);
    SpeedButton5 = TextButton("Печать списка", "Печать списка", this);

    // The column titles come from the same list OpenList uses to order the columns.
    IBQuery1 = new QueryModel(db(), this);
    for (const IssueColumn& column : IssueListColumns())
        IBQuery1->setHeaderTitle(column.column, column.title);
    ListView1 = new QTableView(this);
    ListView1->setObjectName("ListView1");
    SetUpQueryGrid(ListView1, IBQuery1);

    auto* master = new QHBoxLayout(GroupBox1);
    master->addWidget(Label1);
    auto* scanner = new QHBoxLayout(GroupBox2);
    scanner->addWidget(Edit1, 1);
    scanner->addWidget(SpeedButton1);
    auto* search = new QHBoxLayout(GroupBox3);
    search->addWidget(Edit2, 1);
    search->addWidget(SpeedButton2);
    for (QWidget* choice :
         std::initializer_list<QWidget*>{RadioButton1, RadioButton2, RadioButton3, CheckBox1})
        search->addWidget(choice);

    auto* day = new QGridLayout;
    day->addWidget(new QLabel("Дата:", this), 0, 0);
    day->addWidget(DateTimePicker1, 0, 1);
    day->addWidget(new QLabel("Сортировка:", this), 1, 0);
    day->addWidget(ComboBox1, 1, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(day);
    top->addWidget(GroupBox1);
    top->addWidget(GroupBox2, 1);
    auto* commands = new QHBoxLayout;
    for (QToolButton* button : {SpeedButton3, SpeedButton4, SpeedButton5})
        commands->addWidget(button);
    commands->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GroupBox3);
    layout->addLayout(commands);
    layout->addWidget(ListView1, 1);

    // The mouse over the scanner group or its button readies the field, so the clerk only has
    // to point at it before scanning.
    GroupBox2->installEventFilter(this);
    SpeedButton1->installEventFilter(this);

    // A changed date reloads the day list at once, even when a search was shown.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TForm83::DayList);
    connect(ComboBox1, &QComboBox::activated, this, &TForm83::DayList);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm83::Edit1KeyPress);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm83::SpeedButton1Click);
    connect(Edit2, &QLineEdit::returnPressed, this, &TForm83::SpeedButton2Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm83::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm83::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm83::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm83::SpeedButton5Click);
    connect(ListView1, &QTableView::doubleClicked, this, &TForm83::SpeedButton4Click);
}

void TForm83::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows that come from the program run FormShow, so restoring a minimized window keeps
    // the list, date and selection.
    if (!event->spontaneous())
        FormShow();
}

bool TForm83::eventFilter(QObject* watched, QEvent* event) {
    // Entering either widget moves focus to the scanner field; the event still goes on to the base
    // filter.
    if (event->type() == QEvent::Enter && (watched == GroupBox2 || watched == SpeedButton1))
        Edit1->setFocus();
    return QDialog::eventFilter(watched, event);
}

void TForm83::FormShow() {
    // Without an installed printer the print command stays disabled.
    SpeedButton5->setEnabled(InstalledStockIssuePrinter() != nullptr);
    // master_ is kept between shows, so the seller from the last session is still current.
    Label1->setText(master_.isEmpty() ? QString(NoMaster) : master_);
    {
        // Blocking the date signal stops setDate from loading the list, so DayList below loads it
        // once.
        const QSignalBlocker block(DateTimePicker1);
        DateTimePicker1->setDate(Today());
    }
    DayList();
    ReadyForScan();
}

void TForm83::ReadyForScan() {
    Edit1->clear();
    Edit1->setFocus();
}

bool TForm83::OpenList() {
    BusyCursor cursor;
    try {
        IBQuery1->open();
    } catch (const DbError& e) {
        // The busy cursor goes back before the message, so the message is not shown under it.
        cursor.restore();
        ShowError("Ошибка чтения данных", e.message());
        return false;
    }
    QStringList columns;
    for (const IssueColumn& column : IssueListColumns())
        columns << column.column;
    ArrangeGridColumns(ListView1, *IBQuery1, columns);
    if (!columnsSized_) {
        // Names and masters take room; the clerk's own widths stay for the rest of the run.
        columnsSized_ = true;
        for (const char* wide : {"MASTER", "ZNAMES"})
            ListView1->setColumnWidth(IBQuery1->columnIndex(wide), 180);
    }
    // The first line is selected, or no line when the list is empty.
    SelectGridRow(ListView1, IBQuery1->rowCount() > 0 ? 0 : -1);
    return true;
}

void TForm83::DayList() {
    IBQuery1->clearParams();
    // A combo box without a current item reports -1; std::max turns that into the date sort.
    IBQuery1->setSql(IssueDayListSql(IssueSort(std::max(0, ComboBox1->currentIndex()))));
    IBQuery1->setParam("Name_param1", DateTimePicker1->date());
    OpenList();
}

void TForm83::SelectLine(qint64 id) {
    // IDs are matched as text; a line not in the list leaves the selection as it is.
    const int row = FindFirstRow(*IBQuery1, "ID", QString::number(id));
    if (row >= 0)
        SelectGridRow(ListView1, row);
}

std::optional<Row> TForm83::CurrentLine() const {
    return CurrentGridRow(ListView1, IBQuery1);
}

void TForm83::Edit1KeyPress() {
    const QString barcode = Edit1->text();
    ScanResult scan;
    try {
        BusyCursor cursor;
        // The busy cursor lives only for the scan and is restored before any message.
        scan = ScanIssueBarcode(db(), master_, barcode, Today());
    } catch (const AppError& e) {
        ReadyForScan();
        ShowError("Ошибка внесения расхода", e.message());
        Edit1->setFocus();
        return;
    }
    // Whatever the scan did, the field is empty for the next one, also after a message.
    ReadyForScan();
    switch (scan.outcome) {
    case ScanOutcome::Nothing:
        return;
    case ScanOutcome::Master:
        master_ = scan.master;
        Label1->setText(master_);
        return;
    case ScanOutcome::MasterGone:
        // Renamed or deleted in the sellers' directory: the clerk scans the card again.
        master_.clear();
        Label1->setText(NoMaster);
        // A vanished seller is cleared and then reported with the same message as a missing one.
        [[fallthrough]];
    case ScanOutcome::NoMaster:
        ShowError("Ошибка", "Укажите продавца!");
        break;
    case ScanOutcome::UnknownBarcode:
        ShowWarning("Внимание!", "Штрих-код товара не найден!");
        break;
    case ScanOutcome::NewLine:
    case ScanOutcome::AddedPiece:
        // The day list is reloaded, replacing any search result, so the booked line appears and
        // can be selected by its ID.
        DayList();
        SelectLine(scan.line);
        break;
    }
    // Messages can take the focus away, so it is set again here.
    Edit1->setFocus();
}

void TForm83::SpeedButton1Click() {
    ReadyForScan();
}

void TForm83::SpeedButton2Click() {
    const QString text = Edit2->text();
    // Blank or space-only text leaves the list as it is.
    if (text.trimmed().isEmpty())
        return;
    const bool withDate = CheckBox1->isChecked();
    // The first radio button and no checked button both mean the seller search.
    const IssueSearchMode mode = RadioButton2->isChecked()   ? IssueSearchMode::Name
                                 : RadioButton3->isChecked() ? IssueSearchMode::Code
                                                             : IssueSearchMode::Master;
    IBQuery1->clearParams();
    IBQuery1->setSql(
        IssueSearchSql(mode, withDate, IssueSort(std::max(0, ComboBox1->currentIndex()))));
    IBQuery1->setParam("Name_param1", text);
    if (withDate)
        IBQuery1->setParam("Name_param2", DateTimePicker1->date());
    // The empty-result message only comes when the query opened; a read error has already been
    // shown.
    if (OpenList() && IBQuery1->rowCount() == 0)
        ShowInfo("Информация", "Ничего не найдено");
}

void TForm83::SpeedButton3Click() {
    const std::optional<Row> line = CurrentLine();
    if (!line) {
        ShowError("Ошибка", "Выберите товар из списка!");
        return;
    }
    if (!AskYesNo("Удаление", IssueDeleteQuestion(*line)))
        return;
    // The row number is kept before the delete so the same position is selected afterwards,
    // clamped to the new end: deleting row 4 of 5 selects row 3.
    const int row = ListView1->currentIndex().row();
    try {
        DeleteIssueLine(db(), (*line)["ID"].toInt());
    } catch (const DbError& e) {
        ShowError("Ошибка удаления товара", e.message());
        return;
    }
    if (OpenList() && IBQuery1->rowCount() > 0)
        SelectGridRow(ListView1, std::min(row, IBQuery1->rowCount() - 1));
}

void TForm83::SpeedButton4Click() {
    const std::optional<Row> line = CurrentLine();
    if (!line) {
        ShowError("Ошибка", "Выберите товар из списка!");
        return;
    }
    auto* card = Forms::As<TForm84>(FormCard);
    // A missing card window or a line the card cannot load ends the command without a message
    // here.
    if (!card || !card->LoadLine(*line))
        return;
    const int result = ShowModal(card);
    ReadyForScan();
    // After a saved card the list is reread and the edited line selected by its ID; a cancelled
    // card leaves the list as it was.
    if (result == QDialog::Accepted && OpenList())
        SelectLine((*line)["ID"].toInt());
}

void TForm83::SpeedButton5Click() {
    StockIssuePrinter* printer = InstalledStockIssuePrinter();
    if (!printer)
        return;
    std::vector<Row> lines;
    try {
        BusyCursor cursor;
        // All rows of the current day list or search are read, in their shown order, before
        // printing.
        lines = AllRows(*IBQuery1);
    } catch (const DbError& e) {
        ShowError("Ошибка чтения данных", e.message());
        return;
    }
    printer->PreviewIssueList(IssuePrintList(lines), this);
    ReadyForScan();
}
