/*
 * The import dialog of the receipt window. The clerk picks a spreadsheet file and a supplier
 * layout. Import then reads the sheet, looks up the supplier's currency, and hands the supplier,
 * currency, number and lines to the receipt window registered as 2 before closing as accepted. The
 * file field is read-only; a left click on it, Enter on it and Enter on the file button all open
 * the file chooser, the latter two through the event filter.
 */
#include "stock/invoice_import_window.h"

#include "core/db/db_error.h"
#include "core/shop/data_module.h"
#include "core/shop/stock_movement.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/enter_moves_on.h"
#include "core/ui/file_chooser.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/ui/small_widgets.h"
#include "spreadsheet/sheet_reader.h"
#include "stock/booked_invoices.h"
#include "stock/invoice_import.h"
#include "stock/markup.h"
#include "stock/receipt_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShowEvent>
#include <QToolButton>

TForm95::TForm95(QWidget* parent) : QDialog(parent) {
    setObjectName("Form95");
    setWindowTitle(QStringLiteral("Импорт накладных"));
    Edit1 = ReadOnlyEdit(this);
    Edit1->setObjectName("Edit1");
    // The filter on Edit1 turns a left-button release into a file choice.
    Edit1->installEventFilter(this);
    SpeedButton1 = TextButton(QStringLiteral("..."), QStringLiteral("Выбор файла таблицы"), this);
    SpeedButton1->setObjectName("SpeedButton1");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    // Editable with NoInsert, so any supplier can be typed without being added to the list.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(InvoiceLayouts());
    SpeedButton2 = TextButton(QStringLiteral("Импорт"), QStringLiteral("Импорт"), this);
    SpeedButton2->setObjectName("SpeedButton2");

    auto* file = new QHBoxLayout;
    file->addWidget(Edit1, 1);
    file->addWidget(SpeedButton1);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Приходная накладная:"), file);
    form->addRow(QStringLiteral("Поставщик:"), ComboBox1);
    form->addRow(SpeedButton2);
    resize(480, 140);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm95::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm95::SpeedButton2Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm95::SpeedButton1Click);
    SpeedButton1->installEventFilter(this);
    // Enter in the supplier moves on to "Импорт", and there imports.
    EnterMovesOn({ComboBox1, SpeedButton2}, [this] { SpeedButton2Click(); });
}

void TForm95::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Returning true consumes the event, so the field and the button do not handle it as well.
bool TForm95::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        SpeedButton1Click();
        return true;
    }
    if (watched == SpeedButton1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm95::FormShow() {
    // An empty supplier falls back to the first known layout.
    if (ComboBox1->currentText().isEmpty())
        ComboBox1->setCurrentIndex(0);
    // Enter chooses a file first, then moves on through the supplier to "Импорт".
    if (Edit1->text().isEmpty())
        Edit1->setFocus();
    else
        SpeedButton2->setFocus();
}

void TForm95::SpeedButton1Click() {
    const QString path = ChooseFile(this, QStringLiteral("Выбор файла таблицы"),
                                    SpreadsheetFileFilters(), QDir::currentPath());
    if (!path.isEmpty()) {
        Edit1->setText(QDir::toNativeSeparators(path));
        ComboBox1->setFocus();
    }
}

void TForm95::SpeedButton2Click() {
    const QString path = Edit1->text();
    if (path.isEmpty()) {
        ShowWarning(QStringLiteral("Внимание!"), QStringLiteral("Выберите приходную накладную!"));
        return;
    }
    // When the receipt window cannot be obtained, the import stops with no message.
    auto* receipt = Forms::As<TForm2>(2);
    if (!receipt)
        return;
    const QString supplier = ComboBox1->currentText();
    // Only a receipt that already has lines asks first; the default answer is no.
    if (PresentLineCount(receipt->Lines()) > 0 &&
        !AskYesNo(QStringLiteral("Внимание!"),
                  QStringLiteral("Строки прихода будут заменены строками накладной. Продолжить?"),
                  false))
        return;

    BusyCursor busy;
    // Only the known layouts are read; another supplier's invoice fills no lines.
    const bool known = ComparedText(supplier.trimmed()) == ComparedText(PescomLayout);
    ImportedInvoice invoice;
    QString currency;
    try {
        if (known) {
            // The markup is set only when the receipt's CheckBox20 is checked. An empty function
            // makes ReadPescomInvoice keep the purchase price as the sale price.
            ImportPrice markup;
            if (receipt->CheckBox20->isChecked())
                markup = [](const QString& price, const QString& name, const QString& brand) {
                    return MarkupPriceImport(price, name, brand);
                };
            // The line count is capped at ReceiptLineCount.
            invoice = ReadPescomInvoice(ReadSheetToGrid(path), markup, ReceiptLineCount);
        }
        // A supplier without a stored currency gets an empty one.
        currency = SupplierCurrency(Forms::DataModule().IBDatabase1, supplier).value_or(QString());
    } catch (const AppError& e) {
        busy.restore();
        ShowError(QStringLiteral("Ошибка"), e.message());
        return;
    }
    hide();
    receipt->TakeInvoice(supplier, currency,
                         known ? std::optional<QString>(invoice.number) : std::nullopt,
                         invoice.lines);
    done(QDialog::Accepted);
}
