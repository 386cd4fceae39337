#pragma once

#include "stock/sheet_receipt.h"

#include <QDialog>
#include <atomic>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTimer;
class QToolButton;

// "Приход товара с таблицы Ms Excel" (the main window's "Товар" → "Приход" → "Из Ms Excel"):
// books a whole spreadsheet of goods lines into the goods and the receipts. The sheet is read
// (spreadsheet/sheet_reader.h) and every row checked before anything is written; the rows that
// fail are listed by their sheet row. A sheet whose invoices are already booked is booked again
// only when the clerk says so. Then the whole sheet is booked at once (stock/sheet_receipt.h),
// on a connection of its own while the window shows its progress, with "Отмена" when it waits.
class TForm8 : public QDialog {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    QLineEdit* Edit1;           // "Таблица:", the chosen file; a click chooses one
    QToolButton* SpeedButton1;  // "Выбор таблицы для импорта"
    QGroupBox* GroupBox1;       // " Поступление  "
    QRadioButton* RadioButton1; // На "Главный склад"
    QRadioButton* RadioButton2; // "На указанный в таблице склад"
    QToolButton* SpeedButton2;  // "Приход"
    QProgressBar* ProgressBar1;
    QLabel* Label1; // "№п/п:"
    QLabel* Label2; // "Код товара:"

    void FormShow();
    void SpeedButton1Click(); // choose the file
    void SpeedButton2Click(); // book it

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowProgress();

    bool booking_ = false;
    std::vector<SheetReceiptRow> rows_; // the rows being booked
    std::atomic<int> done_{0};          // rows booked so far, told by the booking's thread
    QTimer* progressTimer_;
};
