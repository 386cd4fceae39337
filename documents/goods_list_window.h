#pragma once

#include <QDialog>

class GoodsSelectionBox;
class QToolButton;

// "Печать списка товара": the goods of a warehouse, or of one goods name in it, printed through
// "Печать списка товаров" (TForm65) or exported to a spreadsheet.
class TForm64 : public QDialog {
    Q_OBJECT
public:
    explicit TForm64(QWidget* parent = nullptr);

    GoodsSelectionBox* Selection; // " Режим печати "
    QToolButton* SpeedButton1;    // "Печать"
    QToolButton* SpeedButton2;    // "Экспорт"

    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent* event) override;
};
