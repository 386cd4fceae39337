#pragma once

#include "core/db/row.h"

#include <QDialog>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTableView;
class QToolButton;
class QueryModel;

// "Заказы": the customer orders of one month (or of a search) with their total, export,
// printout and deletion. The order card (26) adds and changes orders; the statements and sums
// are sales/orders_list.h, the writes sales/order_store.h.
class TForm12 : public QDialog {
    Q_OBJECT
public:
    explicit TForm12(QWidget* parent = nullptr);

    QComboBox* ComboBox1;      // "Январь" .. "Декабрь"
    QSpinBox* UpDown1;         // the year, 2010 to 2099
    QLineEdit* Edit1;          // search, "Поиск..." at first
    QCheckBox* CheckBox1;      // "Зак.цена": the purchase price column shown
    QToolButton* SpeedButton1; // "Новый заказ"
    QToolButton* SpeedButton2; // "Изменить заказ"
    QToolButton* SpeedButton3; // "Удалить заказ"
    QToolButton* SpeedButton4; // "Калькулятор"
    QToolButton* SpeedButton5; // "Экспорт заказов"
    QToolButton* SpeedButton6; // "Печать заказов"
    QToolButton* SpeedButton7; // "Общая сумма заказов"
    QToolButton* SpeedButton8; // "Найти"
    QTableView* DBGrid1;
    QMenu* PopupMenu1;
    QueryModel* IBQuery9; // the orders shown, kept for the whole run; the card reads its row

    std::optional<Row> CurrentRow() const;
    // Reruns the month query and makes the first order of `code` current.
    void ShowOrder(const QString& code);

    void FormShow();
    void MonthQuery();        // a month chosen, the year changed
    void CheckBox1Click();    // purchase prices shown or hidden
    void SpeedButton1Click(); // new order
    void SpeedButton2Click(); // change (also a double click on the grid)
    void SpeedButton3Click(); // delete
    void SpeedButton4Click(); // calculator
    void SpeedButton5Click(); // export
    void SpeedButton6Click(); // print
    void SpeedButton7Click(); // total
    void SpeedButton8Click(); // search, also Enter in the search field
    void CopyCommand(const QString& column);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Open();
    // The current row when it is an order with a code, else "Выберите заказ из списка!".
    std::optional<Row> ChosenRow();
    // Every row shown, or nothing after a message.
    std::optional<std::vector<Row>> ShownRows();
    void OpenCard(int mode);
};
