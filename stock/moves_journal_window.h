#pragma once

#include <QDialog>

class QComboBox;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;
class QueryModel;

// "Журнал перемещений и возвратов": the moves and the returns of one month, on two tabs.
class TForm15 : public QDialog {
    Q_OBJECT
public:
    explicit TForm15(QWidget* parent = nullptr);

    QComboBox* ComboBox1; // "Январь" .. "Декабрь"
    QSpinBox* UpDown1;    // the year, 2010 to 2099
    QTabWidget* PageControl1; // "Журнал перемещений", "Журнал возвратов"
    QTableView* DBGrid1;      // moves
    QTableView* DBGrid2;      // returns
    QToolButton* SpeedButton1; // "Сумма возвратов"
    QToolButton* SpeedButton2; // "Калькулятор"
    QueryModel* IBQuery1;      // MOVES
    QueryModel* IBQuery2;      // VOZVRATS

    void FormShow();
    void ListActiveTab(); // a change of tab, month or year
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent* event) override;
};
