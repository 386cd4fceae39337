#pragma once

#include "core/shop/stock_view.h"
#include "spreadsheet/sheet_writer.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QToolButton;

// The export of the stock view: the sheet "Список остатков" with "Список остатков на " + the
// date + "г." in row 1, column 2, the 18 column titles in row 2 and the goods from row 3 (code
// first; quantity, prices and sum as numbers).
SheetLayout StockSheetLayout(const QDate& today);

// The stock view "Просмотр остатков": goods of one warehouse by stock level (zero, below their
// limits, a range, in stock), optionally of one goods name, into the main window's goods list
// (Forms window 1); the same selection into a spreadsheet; the delete of every zero-stock row.
class TForm31 : public QDialog {
    Q_OBJECT
public:
    explicit TForm31(QWidget* parent = nullptr);

    QComboBox* ComboBox1;      // "Режим:"
    QComboBox* ComboBox2;      // "Склад:"
    QComboBox* ComboBox3;      // goods names of " Выборка по группе  "
    QCheckBox* CheckBox1;      // "Учитывать"
    QSpinBox* Edit1;           // "От:"
    QSpinBox* Edit2;           // "до:"
    QToolButton* SpeedButton1; // "Просмотр"
    QToolButton* SpeedButton2; // "Экспорт"
    QToolButton* SpeedButton3; // "Удалить"

    // The selection the controls describe.
    StockSelection Selection() const;

    void FormShow();
    void ComboBox3Change();   // picking a name ticks "Учитывать"
    void SpeedButton1Click(); // "Просмотр"
    void SpeedButton2Click(); // "Экспорт"
    void SpeedButton3Click(); // "Удалить"

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool RunSelection(const GoodsStatement& statement);
};
