#pragma once

#include "core/db/row.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

// "Добавить в корзину": the main window's current goods item into the basket window (14) with a
// quantity.
class TForm16 : public QDialog {
    Q_OBJECT
public:
    explicit TForm16(QWidget* parent = nullptr);

    QLabel* Label2;   // "Товар:" name and code
    QLineEdit* Edit1; // "Количество:"
    QSpinBox* UpDown1;
    QToolButton* SpeedButton1; // "Добавить"

    void LoadGoods(const Row& goods);
    void FormShow();
    // The quantity corrected down to the stock (with the warning); false when it was.
    bool CheckQuantity();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Row goods_;
};
