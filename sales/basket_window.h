#pragma once

#include "sales/basket_grid.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QTableWidget;
class QToolButton;

// The basket window "Корзина товаров": the lines of one customer's purchase, sold in one go. The
// grid is the working copy; the stored copy in KORZINA (this workstation's lines) follows every
// change, so neither a restart nor a reopening brings back a deleted line. The work is done by
// sales/basket_grid.h (lines, scanning, discount), basket_posting.h (the sale), till_receipt.h
// and basket_export.h.
class TForm14 : public QDialog {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);

    QTableWidget* StringGrid1;
    QComboBox* ComboBox1; // client
    QComboBox* ComboBox2; // payment form, choice only
    QComboBox* ComboBox3; // seller
    QDateEdit* DateTimePicker1;
    QLineEdit* Edit1;     // "Долг:"
    QLineEdit* Edit2;     // "Примечание:"
    QLineEdit* Edit3;     // discount percentage
    QLineEdit* Edit4;     // "Диск.карта №:"
    QLineEdit* Edit5;     // hidden total
    QLineEdit* Edit6;     // barcode
    QCheckBox* CheckBox1; // "Автосуммирование"
    QCheckBox* CheckBox2; // "Закуп.цены"

    QToolButton* SpeedButton1;  // "Продать запчасти"
    QToolButton* SpeedButton2;  // "Выписать документ"
    QToolButton* SpeedButton3;  // "Удалить позицию"
    QToolButton* SpeedButton4;  // "Очистить корзину"
    QToolButton* SpeedButton5;  // "Общая сумма"
    QToolButton* SpeedButton6;  // "Экспорт списка в Ms Excel"
    QToolButton* SpeedButton7;  // "Калькулятор"
    QToolButton* SpeedButton8;  // "Заказ товара"
    QToolButton* SpeedButton9;  // card search
    QToolButton* SpeedButton10; // "Применить скидку"
    QToolButton* SpeedButton11; // "Сканировать"
    QMenu* PopupMenu1;
    QAction* ActionReceipt;
    QAction* ActionWaybill;
    QAction* ActionInvoice;

    // The working copy as texts, and the header as the sale and the stored copy take it.
    BasketGrid Grid() const;
    void SetGrid(const BasketGrid& grid);
    BasketSaleHeader Header() const;
    // The lines to store: the working copy once it was read from KORZINA, else the stored copy.
    std::vector<BasketLine> CurrentLines();

    // Adds the goods row to the basket as the add window's "Добавить" does; false when nothing
    // was added.
    bool AddGoods(const Row& goods, Decimal quantity);

    void FormShow();
    void FormClose();
    void RestoreStored(); // the stored copy into the grid and header, when there is one
    bool SaveStored();    // the working copy into KORZINA; false after a message
    void GridCellEdited(int row, int column);
    void HeaderEdited();       // the clerk finished editing a header field
    void SpeedButton1Click();  // sell
    void SpeedButton3Click();  // delete line
    void SpeedButton4Click();  // clear
    void SpeedButton5Click();  // total
    void SpeedButton6Click();  // export
    void SpeedButton7Click();  // calculator
    void SpeedButton8Click();  // order the current line
    void SpeedButton9Click();  // card search
    void SpeedButton10Click(); // discount
    void SpeedButton11Click(); // scan
    void Edit6Changed();       // a barcode digit arrived
    void ComboBox1Select();
    void ComboBox2Select();
    void CheckBox2Click();
    // "Выписать документ": the document window shown with every line in its own row.
    void DocumentCommand(int form);
    void UpdateDocumentItems();
    // Empties the grid, the stored copy and the header; false (after a message) when the stored
    // copy could not be emptied, and then nothing is cleared.
    bool ClearBasket();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillLists();
    void ClearFields();
    void UpdatePanel();
    void SetRow(int row, const BasketRow& cells);
    void FocusField(BasketField field);
    // The header fields Enter moves through, down to the grid.
    std::vector<QWidget*> EnterChain() const;

    bool updating_ = false; // the program writes into the grid: no cell edit to react to
    bool loaded_ = false;   // the grid holds the stored copy (or what followed from it)
    bool selling_ = false;  // a sale runs or is done: nothing writes the stored copy any more
};
