#pragma once

#include "core/db/row.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;
class QueryModel;

// "Расход товара": goods handed out to masters, recorded by scanning a master's card and then
// each part (a scanner types the digits and Enter into the barcode field). The lines of a day,
// or of a search, with their sorts; a line deleted, or corrected in the line card (84); the list
// printed through the printout (85). Nothing here changes the stock. The statements and the
// scan are sales/stock_issue.h and sales/stock_issue_scan.h.
class TForm83 : public QDialog {
    Q_OBJECT
public:
    explicit TForm83(QWidget* parent = nullptr);

    QDateEdit* DateTimePicker1; // "Выберите дату прихода"
    QComboBox* ComboBox1;       // "Сортировка:"
    QGroupBox* GroupBox1;       // " Продавец "
    QLabel* Label1;             // the current master, "Не указан"
    QGroupBox* GroupBox2;       // " Сканер  штрих-кода "
    QLineEdit* Edit1;           // the barcode, "Штрих-код"
    QToolButton* SpeedButton1;  // "Сканировать"
    QGroupBox* GroupBox3;       // " Поиск  "
    QLineEdit* Edit2;           // the search text
    QToolButton* SpeedButton2;  // "Поиск "
    QRadioButton* RadioButton1; // "По мастеру"
    QRadioButton* RadioButton2; // "По наименованию"
    QRadioButton* RadioButton3; // "По коду товара"
    QCheckBox* CheckBox1;       // "С учетом выбр.даты"
    QToolButton* SpeedButton3;  // "Удалить из списка"
    QToolButton* SpeedButton4;  // "Изменить данные"
    QToolButton* SpeedButton5;  // "Печать списка"
    QTableView* ListView1;
    QueryModel* IBQuery1; // the lines shown

    // The master of the last card scanned in this run; empty until then.
    const QString& CurrentMaster() const { return master_; }
    std::optional<Row> CurrentLine() const;

    void FormShow();
    void DayList();
    void Edit1KeyPress();     // Enter in the barcode field: one scan
    void SpeedButton1Click(); // "Сканировать": the barcode field ready
    void SpeedButton2Click(); // search, also Enter in its text
    void SpeedButton3Click(); // delete the chosen line
    void SpeedButton4Click(); // the line card
    void SpeedButton5Click(); // the printout

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the list's statement; false (after the message) when the database refused.
    bool OpenList();
    void SelectLine(qint64 id);
    void ReadyForScan();
    QString master_;
    bool columnsSized_ = false;
};
