#pragma once

#include "core/db/row.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolButton;
class QueryModel;

// "Приходные накладные": the incoming invoices of a month (or found by a search) with their
// totals; view, delete, supplier total, exports. The invoice itself is the window registered
// as 23.
class TForm9 : public QDialog {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);

    QSpinBox* UpDown1;          // the year, 1990 to 2099
    QComboBox* ComboBox1;       // "Январь" .. "Декабрь"
    QLineEdit* Edit1;           // search, "Поиск..." at first
    QRadioButton* RadioButton1; // "По номеру накладной"
    QRadioButton* RadioButton2; // "По поставщику"
    QRadioButton* RadioButton3; // "По коду запчасти"
    QRadioButton* RadioButton4; // "По наименованию"
    QCheckBox* CheckBox1;       // "Частичное совпадение"
    QToolButton* SpeedButton6;  // "Поиск"
    QToolButton* SpeedButton3;  // "Просмотр накладной"
    QToolButton* SpeedButton7;  // "Удалить накладную"
    QToolButton* SpeedButton9;  // "Сумма по поставщику"
    QToolButton* SpeedButton1;  // "Экспорт в MS Excel"
    QToolButton* SpeedButton5;  // "Экспорт в HTML"
    QToolButton* SpeedButton2;  // "Калькулятор"
    QTableView* DBGrid1;
    QMenu* PopupMenu1;
    QueryModel* IBQuery;

    std::optional<Row> CurrentRow() const;

    void FormShow();
    void OpenMonth();
    void SpeedButton6Click(); // search
    void SpeedButton3Click(); // view
    void SpeedButton7Click(); // delete
    void SpeedButton9Click(); // supplier total
    void SpeedButton1Click(); // spreadsheet export
    void SpeedButton5Click(); // HTML export
    void SpeedButton2Click(); // calculator

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Reopen();
};
