#pragma once

#include <QDialog>

class QComboBox;
class QSpinBox;
class QToolButton;
class QTreeWidget;

// "Рейтинг продаж": the 20 best-selling articles of a month.
class TForm49 : public QDialog {
    Q_OBJECT
public:
    explicit TForm49(QWidget* parent = nullptr);

    QSpinBox* SpinEdit1;       // the year, hint "Выберите год"
    QComboBox* ComboBox1;      // "Январь" .. "Декабрь"
    QToolButton* SpeedButton1; // "Просмотр"
    QToolButton* SpeedButton2; // "Калькулятор"
    QTreeWidget* ListView1;    // "Наименование", "Артикул", "Сумма"

    void FormShow();
    void
    SpeedButton1Click(); // the rating of the chosen month (also a month chosen, the year's arrows)

protected:
    void showEvent(QShowEvent* event) override;
};
