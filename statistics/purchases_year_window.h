#pragma once

#include "year_window.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// "Закупки за год": the purchases of a year per month, of all goods or of one supplier, article
// code or goods name.
class TForm46 : public YearWindow {
    Q_OBJECT
public:
    explicit TForm46(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;       // "Режим показа"
    QRadioButton* RadioButton1; // "По поставщику:"
    QComboBox* ComboBox1;       // the suppliers
    QRadioButton* RadioButton2; // "Общая сумма закупок(все товары)"
    QRadioButton* RadioButton3; // "По коду товара:"
    QLineEdit* Edit1;           // the article code
    QRadioButton* RadioButton4; // "По наименованию:"
    QComboBox* ComboBox2;       // the goods names

    void FormShow() override;
    void SpeedButton1Click() override; // "Анализ закупок"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The y-axis title of the checked choice.
    void ChoiceChanged();
};
