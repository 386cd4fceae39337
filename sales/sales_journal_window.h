#pragma once

#include "core/db/row.h"

#include <QDialog>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTableView;
class QToolButton;

// "Журнал продаж": the sales of a day, a month, a period or a search over the data module's
// journal query, their totals and net profit, the export, and the return (window 13) and order
// (window 25) of the current sale. The statements and sums are sales/sales_journal.h.
class TForm10 : public QDialog {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);

    QDateEdit* DateTimePicker1; // "От:"
    QDateEdit* DateTimePicker2; // "До:"
    QComboBox* ComboBox1;       // month, "Январь" .. "Декабрь"
    QSpinBox* UpDown1;          // the year, 2010 to 2099
    QLineEdit* Edit1;           // search, "Поиск..." at first
    QComboBox* ComboBox2;       // search mode
    QCheckBox* CheckBox1;       // "Частичное совпадение"
    QCheckBox* CheckBox2;       // "Зак.цены"
    QToolButton* SpeedButton1;  // "Просмотр за период"
    QToolButton* SpeedButton2;  // "Общая сумма  продаж"
    QToolButton* SpeedButton3;  // "Экспорт продаж в MS Excel"
    QToolButton* SpeedButton4;  // "Калькулятор"
    QToolButton* SpeedButton5;  // "Возврат запчасти"
    QToolButton* SpeedButton6;  // "Заказать товар"
    QToolButton* SpeedButton7;  // " Поиск"
    QTableView* DBGrid1;
    QMenu* PopupMenu1;
    QAction* ActionOrder; // "Товар" -> "Заказать"

    std::optional<Row> CurrentRow() const;

    void FormShow();
    void CheckBox2Click();                // purchase price column
    void PeriodQuery();                   // "Просмотр за период"
    void TodayQuery();                    // "За сегодня"
    void CurrentMonthQuery();             // "За текущий месяц"
    void MonthQuery();                    // month chosen, year's up-down pressed
    void SearchQuery();                   // " Поиск", Enter in the search field
    void TotalCommand();                  // "Общая сумма  продаж"
    void NetProfitCommand(bool paidOnly); // "Оплаченная", "Общая"
    void ExportCommand();
    void CalculatorCommand();
    void CopyCodeCommand();
    void ReturnCommand();
    void OrderCommand();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Open();
    std::vector<Row> ShownRows(bool& ok);
    void CurrentChanged();
};
