#pragma once

#include "core/db/row.h"
#include "core/windows/form_mode.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTableView;
class QToolButton;
class QueryModel;

// "Расходы": the shop's running costs of one month (or of a search), their totals in the
// local currency and their export. The card is the window registered as 36.
class TForm35 : public QDialog {
    Q_OBJECT
public:
    explicit TForm35(QWidget* parent = nullptr);

    QComboBox* ComboBox1;      // "Январь" .. "Декабрь"
    QSpinBox* SpinEdit1;       // the year, 2010 to 2099
    QLineEdit* Edit1;          // search, "Поиск..." at first
    QToolButton* SpeedButton1; // "Добавить статью расходов"
    QToolButton* SpeedButton2; // "Изменить статью расходов"
    QToolButton* SpeedButton3; // "Удалить статью расходов"
    QToolButton* SpeedButton4; // "Общая сумма расходов"
    QToolButton* SpeedButton5; // "Сумма расходов по выбр.статье"
    QToolButton* SpeedButton6; // "Экспорт расходов в Ms Excel"
    QToolButton* SpeedButton7; // "Калькулятор"
    QToolButton* SpeedButton8; // "Поиск"
    QTableView* DBGrid1;
    QMenu* PopupMenu1;
    QueryModel* IBQuery; // kept for the whole run; the card reads its current row

    std::optional<Row> CurrentRow() const;
    // Reruns the statement shown and makes the first expense of `item` current.
    void ShowItem(const QString& item);

    void FormShow();
    void OpenMonth();         // the chosen month and year
    void SpeedButton1Click(); // add
    void SpeedButton2Click(); // change (also a double click on the grid)
    void SpeedButton3Click(); // delete
    void SpeedButton4Click(); // total
    void SpeedButton5Click(); // total of the current row's item
    void SpeedButton6Click(); // export
    void SpeedButton7Click(); // calculator
    void SpeedButton8Click(); // search

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Reopen();
    // The current row's item, or the refusal "Выберите статью из списка!" and nothing.
    std::optional<Row> ChosenRow();
    void ShowTotal(const std::optional<QString>& item);
};

// The card of one expense: mode 1 adds, mode 2 changes the list's current expense.
class TForm36 : public QDialog, public FormMode {
    Q_OBJECT
public:
    explicit TForm36(QWidget* parent = nullptr);
    void SetFormMode(int mode) override { tag_ = mode; }

    QDateEdit* DateTimePicker1; // "Дата:"
    QComboBox* ComboBox1;       // "Статья расходов:", free text allowed
    QLineEdit* Edit1;           // "Сумма:"
    QComboBox* ComboBox2;       // "Валюта:"
    QLineEdit* Edit2;           // "Примечание:"
    QToolButton* SpeedButton1;  // "Сохранить"

    void FormShow();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int tag_ = 1;
    std::optional<qint64> id_;
};
