#pragma once

#include "core/db/row.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QIdentityProxyModel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;
class QueryModel;

// "Долги": the sales on credit ("Клиентов", over the sales journal's shared query, so the
// return window acts on the row chosen here) and the incoming invoices on credit
// ("Поставщикам"). Paying marks a whole sale or a whole invoice paid.
class TForm22 : public QDialog {
    Q_OBJECT
public:
    explicit TForm22(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    // Clients page.
    QComboBox* ComboBox1;       // month
    QSpinBox* UpDown1;          // year, 1990 to 2099
    QLineEdit* Edit1;           // search, "Поиск..."
    QRadioButton* RadioButton1; // "По клиенту"
    QRadioButton* RadioButton2; // "По наименованию"
    QCheckBox* CheckBox1;       // "Зак.цены"
    QToolButton* SpeedButton1;  // "Калькулятор"
    QToolButton* SpeedButton2;  // "Общая сумма долга"
    QToolButton* SpeedButton3;  // "Оплатить выбранный"
    QToolButton* SpeedButton4;  // "Возврат на склад"
    QToolButton* SpeedButton5;  // "Найти"
    QTableView* DBGrid1;
    QMenu* PopupMenu1;
    // Suppliers page.
    QComboBox* ComboBox2;
    QSpinBox* UpDown2;
    QLineEdit* Edit2;           // "Поставщик:"
    QToolButton* SpeedButton6;  // "Просмотр накладной"
    QToolButton* SpeedButton7;  // "Калькулятор"
    QToolButton* SpeedButton8;  // "Оплатить долг"
    QToolButton* SpeedButton9;  // "Общая сумма долга"
    QToolButton* SpeedButton10; // "Найти"
    QTableView* DBGrid2;
    QueryModel* IBQuery2; // the invoices on credit

    std::optional<Row> CurrentClientRow() const;
    std::optional<Row> CurrentInvoiceRow() const;

    void FormShow();
    void OpenClientsMonth();
    void OpenSuppliersMonth();
    void ClientsSearch();
    void ClientsTotal();
    void PayClient();
    void ReturnToWarehouse();
    void CopyCode();
    void ViewInvoice();
    void PayInvoiceClick();
    void SuppliersTotal();
    void SuppliersSearch();
    void Calculator();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool OpenClients();
    bool OpenSuppliers();
    void ShowClientColumns();
    QIdentityProxyModel* clients_;
};
