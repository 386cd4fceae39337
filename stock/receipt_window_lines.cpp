// The receipt window's state: opening and closing, the draft, the lines as values, and what the
// goods picker writes into it.
#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/ui/command_combo_box.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "stock/markup.h"
#include "stock/receipt_goods.h"
#include "stock/receipt_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QHideEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

// --- Opening and closing ---------------------------------------------------------------------

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows that Qt itself sends, such as show() or exec(), reset the window. A spontaneous
    // show from the window system, such as restoring it from the taskbar, keeps the lines as they
    // are.
    if (!event->spontaneous())
        FormShow();
}

void TForm2::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A hide done by the program saves or drops the draft through FormClose. A spontaneous hide,
    // such as minimizing, leaves the draft alone.
    if (!event->spontaneous())
        FormClose();
}

void TForm2::FormShow() {
    Quiet quiet(this);
    // Every opening starts with these flags reset, so a draft blocked or an error shown during the
    // last opening does not carry over.
    open_ = true;
    posted_ = false;
    posting_ = false;
    draftBlocked_ = false;
    draftErrorShown_ = false;
    SpeedButton12->setVisible(true);
    SpeedButton12->setEnabled(true);
    // "Импорт накладных" where the program has the import window.
    SpeedButton15->setEnabled(Forms::Get(95) != nullptr);
    // Today is only the default: LoadDraft below replaces it when the draft holds a valid date.
    DateTimePicker1->setDate(Today());
    ClearLines();
    Label10->clear();
    pictures_ = {};
    photoFiles_ = {};
    for (QLabel* image : Images)
        image->clear();
    carList_ = flag9_ = flag10_ = false;
    hiddenBox_ = QStringLiteral("ComboBox1");
    // LoadLists must come before LoadDraft, because it clears ComboBox2 and empties its edit text,
    // which would wipe the supplier the draft restores.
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
    // The open_ check makes a second hide without a show do nothing, so a posted receipt's draft
    // is not written back after its removal.
    if (!open_)
        return;
    if (posted_)
        QFile::remove(ReceiptDraftPath());
    else
        SaveDraft();
    open_ = false;
}

void TForm2::ClearLines() {
    Quiet quiet(this);
    // Only cells that hold text are written, and the loop expects an item in every cell of the
    // first ReceiptColumnCount columns.
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        for (int c = 0; c < ReceiptColumnCount; ++c)
            if (!StringGrid1->item(r, c)->text().isEmpty())
                StringGrid1->item(r, c)->setText(QString());
}

void TForm2::LoadLists() {
    Database& db = Forms::DataModule().IBDatabase1;
    // Runs one query and collects one named field of every row as text, in the query's order.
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
        // The supplier starts blank rather than on the first supplier, so one must be typed or
        // picked.
        ComboBox2->setCurrentIndex(-1);
        ComboBox2->setEditText(QString());
        ComboBox6->addItems(column("select SKLAD from SKLADS order by SKLAD", "SKLAD"));
        ComboBox6->setCurrentIndex(ComboBox6->count() > 0 ? 0 : -1);
        // A DbError ends loading at the failing query: lists read before it stay filled, while
        // names_, brands_ or cars_ not yet reached keep what the last opening gave them.
        names_ = column("select * from DOVNAMES order by upper(ZNAMES)", "ZNAMES");
        brands_ = column("select * from BRAND order by upper(ZBRAND)", "ZBRAND");
        cars_ = column("select * from AUTOLIST order by upper(AUTONAMES)", "AUTONAMES");
    } catch (const DbError& e) {
        ShowError(QStringLiteral("Ошибка"), e.message());
    }
    // The currencies are added outside the try, so they are offered even when the database fails.
    ComboBox3->addItems({QStringLiteral("Лей"), QStringLiteral("$")});
    ComboBox3->setCurrentIndex(0);
}

// --- The draft -------------------------------------------------------------------------------

ReceiptDraft TForm2::Draft() const {
    ReceiptDraft draft;
    draft.invoiceNumber = Edit1->text();
    draft.date = DateTimePicker1->date().toString(ReceiptDateFormat);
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
    // Nothing is written while quiet_ is above zero, while an unreadable file blocks the draft, or
    // while the window is closed.
    if (quiet_ > 0 || draftBlocked_ || !open_)
        return;
    if (Cell(1, ColCode).isEmpty() && Cell(1, ColName).isEmpty())
        return;
    QString error;
    // A failing save is reported once per opening; later failures stay silent until FormShow
    // resets draftErrorShown_.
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
        // When load.keptAs is empty, draftBlocked_ keeps SaveDraft from writing over the
        // unreadable file for the rest of this opening.
        draftBlocked_ = load.keptAs.isEmpty();
        ShowWarning(QStringLiteral("Внимание!"), load.message);
        return;
    }
    const ReceiptDraft& draft = load.draft;
    Edit1->setText(draft.invoiceNumber);
    const QDate date = QDate::fromString(draft.date, ReceiptDateFormat);
    if (date.isValid())
        DateTimePicker1->setDate(date);
    ComboBox2->setEditText(draft.supplier);
    // A payment form that is not among ComboBox5's items is ignored, and the first form, chosen in
    // FormShow, stays selected.
    const int payment = ComboBox5->findText(draft.paymentForm);
    if (payment >= 0)
        ComboBox5->setCurrentIndex(payment);
    ComboBox3->setEditText(draft.currency);
    hiddenBox_ = draft.hiddenBox;
    CheckBox20->setChecked(draft.autoMarkup);
    carList_ = draft.carList;
    flag9_ = draft.flag9;
    flag10_ = draft.flag10;
    // Lines past ReceiptLineCount are dropped; draft line i goes to grid line i + 1.
    for (size_t i = 0; i < draft.lines.size() && i < size_t(ReceiptLineCount); ++i)
        SetLine(int(i) + 1, draft.lines[i]);
}

// --- Lines as values -------------------------------------------------------------------------

QString TForm2::Cell(int line, int column) const {
    // Lines are 1-based and map to grid row line - 1. An out-of-range line or column gives an
    // empty string, for example Cell(0, ColCode).
    if (line < 1 || line > StringGrid1->rowCount() || column < 0 || column >= ReceiptColumnCount)
        return {};
    return StringGrid1->item(line - 1, column)->text();
}

void TForm2::SetCell(int line, int column, const QString& text) {
    if (line < 1 || line > StringGrid1->rowCount() || column < 0 || column >= ReceiptColumnCount)
        return;
    Quiet quiet(this);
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
    // Unlike Draft, this returns every grid row, empty ones included.
    std::vector<ReceiptLine> lines;
    lines.reserve(size_t(StringGrid1->rowCount()));
    for (int line = 1; line <= StringGrid1->rowCount(); ++line)
        lines.push_back(Line(line));
    return lines;
}

ReceiptHeader TForm2::Header() const {
    // Header carries the warehouse choice, which Draft does not, and leaves out the hidden box and
    // flags that the draft keeps.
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

void TForm2::TakeInvoice(const QString& supplier, const QString& currency,
                         const std::optional<QString>& invoiceNumber,
                         const std::vector<ReceiptLine>& lines) {
    HideInCellLists();
    {
        Quiet quiet(this);
        ClearLines();
        ComboBox2->setEditText(supplier);
        // The currency list is replaced by the invoice's single currency instead of offering Лей
        // and $.
        ComboBox3->clear();
        ComboBox3->addItem(currency);
        ComboBox3->setCurrentIndex(0);
        // An empty optional keeps the invoice number typed before.
        if (invoiceNumber)
            Edit1->setText(*invoiceNumber);
        for (size_t i = 0; i < lines.size() && i < size_t(ReceiptLineCount); ++i)
            SetLine(int(i) + 1, lines[i]);
        StringGrid1->setCurrentCell(0, ColCode);
    }
    // The draft is saved once, after the Quiet scope ends and the whole invoice is in the grid.
    SaveDraft();
}

// --- GoodsLineTarget -------------------------------------------------------------------------

void TForm2::FillCurrentRow(const GoodsCells& cells) {
    const int line = CurrentLine();
    // Each pair names a column and its text for the current line; columns not named keep their
    // text.
    for (const auto& [column, text] : cells)
        SetCell(line, column, text);
}

QString TForm2::CellText(int row, int column) const {
    // Row 0 answers with the column titles, like a grid header, and rows from 1 are lines as Cell
    // reads them.
    if (row == 0)
        return column >= 0 && column < ReceiptColumnCount ? ReceiptColumnTitles()[column]
                                                          : QString();
    return Cell(row, column);
}

void TForm2::SetTotalLabel(const QString& text) {
    // The receipt shows no total; its sum is the invoice's, seen in the invoices window.
    (void)text;
}

void TForm2::SetPicture(int slot, const QByteArray& jpeg) {
    // Out-of-range slots are ignored, and Images must have an entry for every slot of pictures_.
    if (slot < 0 || slot >= int(pictures_.size()))
        return;
    pictures_[size_t(slot)] = jpeg;
    // The raw bytes are kept in pictures_ and also shown decoded; bytes that fail to decode give
    // an empty picture.
    Images[size_t(slot)]->setPixmap(QPixmap::fromImage(QImage::fromData(jpeg)));
}

void TForm2::ApplyAutoMarkup() {
    if (!CheckBox20->isChecked())
        return;
    const int line = CurrentLine();
    // The markup is worked out on a copy of the whole line from its purchase price, name and
    // brand, and only the sale price column is written back.
    ReceiptLine cells = Line(line);
    ApplyMarkup(cells, MarkupPrice(cells[ColPurchasePrice], cells[ColName], cells[ColBrand]));
    SetCell(line, ColSalePrice, cells[ColSalePrice]);
}

QString TForm2::PhotoFilesText() const {
    // Joins the photo file names with '*': a.jpg and b.jpg give a.jpg*b.jpg.
    return QStringList(photoFiles_.begin(), photoFiles_.end()).join(u'*');
}

void TForm2::RecountLine(int line) {
    // LineSumText derives the sum from the line's own cells, and an out-of-range line writes
    // nothing.
    SetCell(line, ColLineSum, LineSumText(Line(line)));
}
