/*
 * Runs the spreadsheet receipt from a dialog. The clerk picks a file with the button, Enter or a
 * click on the path field, chooses the warehouse option and presses "Приход". SpeedButton2Click
 * reads and checks the sheet, refuses it with the fault list and asks about invoices already
 * booked. It then books the sheet inside WaitStockOperation while a 50 ms timer copies the count
 * of booked rows into the progress bar and labels. On success the main window's goods and group
 * tree are refreshed and the dialog closes accepted; booking_ stops a second press from starting
 * another booking.
 */
#include "stock/sheet_receipt_window.h"

#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/file_chooser.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/small_widgets.h"
#include "core/windows/main_window.h"
#include "core/windows/stock_operation_wait.h"
#include "spreadsheet/sheet_reader.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString NumberCaption = QStringLiteral("№п/п:");
const QString CodeCaption = QStringLiteral("Код товара:");

} // namespace

TForm8::TForm8(QWidget* parent) : QDialog(parent) {
    setObjectName("Form8");
    setWindowTitle(QStringLiteral("Приход товара с таблицы Ms Excel"));

    Edit1 = ReadOnlyEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setToolTip(QStringLiteral("Файл-образец example.xls в папке программы"));
    // The path field is read-only; the filter turns a left click on it into the file chooser.
    Edit1->installEventFilter(this);
    SpeedButton1 =
        TextButton(QStringLiteral("..."), QStringLiteral("Выбор таблицы для импорта"), this);
    SpeedButton1->setObjectName("SpeedButton1");

    GroupBox1 = new QGroupBox(QStringLiteral(" Поступление  "), this);
    RadioButton1 = new QRadioButton(QStringLiteral("На \"Главный склад\""), GroupBox1);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton(QStringLiteral("На указанный в таблице склад"), GroupBox1);
    RadioButton2->setObjectName("RadioButton2");
    RadioButton2->setChecked(true);
    auto* options = new QVBoxLayout(GroupBox1);
    options->addWidget(RadioButton1);
    options->addWidget(RadioButton2);

    SpeedButton2 = TextButton(QStringLiteral("Приход"), QStringLiteral("Приход товара"), this);
    SpeedButton2->setObjectName("SpeedButton2");

    auto* information = new QGroupBox(QStringLiteral(" Информация "), this);
    ProgressBar1 = new QProgressBar(information);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    Label1 = new QLabel(NumberCaption, information);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(CodeCaption, information);
    Label2->setObjectName("Label2");
    auto* informationLayout = new QVBoxLayout(information);
    informationLayout->addWidget(ProgressBar1);
    informationLayout->addWidget(Label1);
    informationLayout->addWidget(Label2);

    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("Таблица:"), this));
    file->addWidget(Edit1, 1);
    file->addWidget(SpeedButton1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(GroupBox1, 1);
    middle->addWidget(SpeedButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addLayout(middle);
    layout->addWidget(information);
    resize(520, 260);

    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(50);
    connect(progressTimer_, &QTimer::timeout, this, &TForm8::ShowProgress);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm8::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm8::SpeedButton2Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm8::SpeedButton1Click);
    // These four controls get the Enter handling in eventFilter.
    for (QWidget* control :
         {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(SpeedButton2),
          static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2)})
        control->installEventFilter(this);
}

void TForm8::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool TForm8::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        SpeedButton1Click();
        return true;
    }
    // Enter moves on from the options to "Приход" and presses a button that has the focus.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter on an option only moves focus to "Приход", so picking a warehouse never starts
            // a booking; Enter on either button clicks it.
            if (watched == RadioButton1 || watched == RadioButton2)
                SpeedButton2->setFocus(Qt::TabFocusReason);
            else if (watched == SpeedButton1 || watched == SpeedButton2)
                static_cast<QToolButton*>(watched)->click();
            else
                return QDialog::eventFilter(watched, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm8::FormShow() {
    // The file chosen last stays, so that a sheet corrected after a refusal is booked again at
    // once.
    booking_ = false;
    SpeedButton2->setEnabled(true);
    ProgressBar1->setValue(0);
    Label1->setText(NumberCaption);
    Label2->setText(CodeCaption);
    // Enter chooses a file first, then books it.
    if (Edit1->text().isEmpty())
        Edit1->setFocus();
    else
        SpeedButton2->setFocus();
}

void TForm8::SpeedButton1Click() {
    const QString path = ChooseFile(this, QStringLiteral("Выберите файл таблицы БД"),
                                    SpreadsheetFileFilters(), QDir::currentPath());
    // An empty path leaves the previous file and the focus as they were.
    if (!path.isEmpty()) {
        Edit1->setText(QDir::toNativeSeparators(path));
        SpeedButton2->setFocus();
    }
}

void TForm8::ShowProgress() {
    // done_ is only stored by the booking's progress callback; the widgets are changed here, from
    // the timer, never by the callback.
    const int done = done_.load();
    const int total = int(rows_.size());
    if (total == 0)
        return;
    // Computed in 64 bits and rounded down: 37 of 150 rows booked shows 24 percent.
    ProgressBar1->setValue(int(qint64(done) * 100 / total));
    if (done > 0) {
        Label1->setText(NumberCaption + ' ' + QString::number(done));
        // done counts rows booked, so the code shown is that of the last booked row, rows_[done -
        // 1].
        Label2->setText(CodeCaption + ' ' + rows_[size_t(done - 1)].code);
    }
}

void TForm8::SpeedButton2Click() {
    if (booking_)
        return;
    const QString path = Edit1->text();
    if (path.isEmpty()) {
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Выберите файл таблицы!"));
        // With no file chosen yet, the error is followed at once by the file chooser.
        SpeedButton1Click();
        return;
    }
    ProgressBar1->setValue(0);
    Label1->setText(NumberCaption);
    Label2->setText(CodeCaption);
    const SheetWarehouse warehouse =
        RadioButton1->isChecked() ? SheetWarehouse::Main : SheetWarehouse::FromSheet;
    SheetReceiptCheck check;
    std::vector<BookedInvoice> booked;
    {
        BusyCursor busy;
        try {
            // Reading, checking and the lookup of booked invoices all happen before anything is
            // written; the lookup runs only when no row has a fault.
            check = CheckSheetReceipt(ReadSheetToGrid(path), warehouse);
            if (check.faults.empty())
                booked = BookedInvoices(Forms::DataModule().IBDatabase1, SheetInvoices(check.rows));
        } catch (const AppError& e) {
            // The cursor is put back before the message so the error is not shown under the busy
            // cursor.
            busy.restore();
            ShowError(QStringLiteral("Ошибка"), e.message());
            return;
        }
    }
    if (!check.faults.empty()) {
        ShowError(QStringLiteral("Ошибка"), SheetFaultsMessage(check.faults));
        return;
    }
    if (check.rows.empty()) {
        ShowError(QStringLiteral("Ошибка"),
                  QStringLiteral("В таблице нет строк товара: строка 1 — заголовки, товар — со "
                                 "строки 2, код товара — в столбце A."));
        return;
    }
    // Already booked invoices do not stop the receipt by themselves; the clerk decides, and "No"
    // leaves it unbooked.
    if (!booked.empty() &&
        !AskYesNo(QStringLiteral("Внимание!"), RepeatedInvoicesQuestion(booked), false))
        return;

    booking_ = true;
    SpeedButton2->setEnabled(false);
    // rows_ holds the rows for both the booking lambda and ShowProgress, which reads codes from it
    // while the booking runs.
    rows_ = std::move(check.rows);
    done_ = 0;
    progressTimer_->start();
    bool finished = false;
    QString caption, failure;
    try {
        finished = WaitStockOperation(this, QStringLiteral("Приход товара"),
                                      QStringLiteral("Идет запись прихода..."), [&](Database& db) {
                                          BookSheetReceipt(db, rows_, warehouse,
                                                           [&](int done, int) { done_ = done; });
                                      });
    } catch (const PostingError& e) {
        // A PostingError's own caption names the failed step and row; any other AppError gets the
        // first step's caption.
        caption = e.caption();
        failure = e.message();
    } catch (const AppError& e) {
        // The connection of the booking could not be made.
        caption = QStringLiteral("Ошибка обновления при импорте данных");
        failure = e.message();
    }
    // The timer is stopped and the button re-enabled on every path after the booking, before any
    // message.
    progressTimer_->stop();
    booking_ = false;
    SpeedButton2->setEnabled(true);
    if (!failure.isEmpty()) {
        ProgressBar1->setValue(0);
        ShowError(caption, failure);
        return;
    }
    if (!finished)
        return; // cancelled: nothing stored, said so already
    // Setting done_ to the row count makes this last ShowProgress show 100 percent and the last
    // row's code.
    done_ = int(rows_.size());
    ShowProgress();
    TForm1* main = Forms::As<TForm1>(1);
    {
        BusyCursor busy;
        if (main) {
            main->FillGoodsNames();
            main->EmptyGoods();
        }
    }
    hide();
    ShowInfo(QStringLiteral("Информация"), QStringLiteral("Приход товара успешно завершен"));
    done(QDialog::Accepted);
    // The group tree is rebuilt after the dialog has finished, through the main window pointer
    // fetched before.
    if (main)
        main->RebuildGroupTree();
}
