#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QToolButton;

// "Импорт накладных" (the receipt window's "Импорт накладных"): fills the goods receipt from a
// supplier's invoice spreadsheet of a known layout (stock/invoice_import.h), then the clerk
// checks the lines and posts them in the receipt window. The sheet is read before anything of the
// receipt changes, so a file that cannot be read leaves the receipt as it was; a receipt that
// already has lines is replaced only when the clerk says so.
class TForm95 : public QDialog {
    Q_OBJECT
public:
    explicit TForm95(QWidget* parent = nullptr);

    QLineEdit* Edit1; // "Приходная накладная:", the chosen file; a click chooses one
    QToolButton* SpeedButton1; // "Выбор файла таблицы"
    QComboBox* ComboBox1;      // "Поставщик:", the layouts; free text allowed
    QToolButton* SpeedButton2; // "Импорт"

    void FormShow();
    void SpeedButton1Click(); // choose the file
    void SpeedButton2Click(); // import it

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
