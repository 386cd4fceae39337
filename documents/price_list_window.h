#pragma once

#include "documents/price_lists.h"

#include <QDialog>

class GoodsSelectionBox;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QToolButton;
class QTreeWidget;

// "Прайс товара": the price list of a warehouse, or of one goods name in it, in lei or dollars,
// for a client with the client's discount when asked; printed through "Печать прайса товара"
// (TForm67) or exported to a spreadsheet. The work is in price_lists.h.
class TForm66 : public QDialog {
    Q_OBJECT
public:
    explicit TForm66(QWidget* parent = nullptr);

    GoodsSelectionBox* Selection; // " Режим выборки "
    QCheckBox* CheckBox1;         // "Только в наличии"
    QRadioButton* RadioButton3;   // "Euro"
    QRadioButton* RadioButton4;   // "Доллар"
    QRadioButton* RadioButton5;   // "Евро"
    QComboBox* ComboBox3;         // "Клиент:"
    QRadioButton* RadioButton6;   // "Скидка"
    QRadioButton* RadioButton7;   // "Наценка"
    QCheckBox* CheckBox2;         // "Изменить прод.цену на ... %"
    QDoubleSpinBox* Edit1;        // the percentage
    QCheckBox* CheckBox3;         // "Округлить прод.цену"
    QTreeWidget* ListView1;       // the price list as printed
    QToolButton* SpeedButton1;    // "Печать"
    QToolButton* SpeedButton2;    // "Экспорт"

    PriceListRequest Request() const;

    void FormShow();
    void ComboBox3Change(); // a client chosen: the client's discount into the percentage
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Read(std::vector<PriceListLine>& lines);
};
