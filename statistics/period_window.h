#pragma once

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QLabel;
class QToolButton;

// "Статистика за период": purchases, sales, their difference and expenses between two dates.
class TForm48 : public QDialog {
    Q_OBJECT
public:
    explicit TForm48(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;       // " Период "
    QDateEdit* DateTimePicker1; // "От:"
    QDateEdit* DateTimePicker2; // "до:"
    QGroupBox* GroupBox2;       // " Результаты подсчета "
    QLabel* Label1;             // purchases
    QLabel* Label2;             // sales
    QLabel* Label3;             // profit
    QLabel* Label4;             // expenses
    QToolButton* SpeedButton1;  // "Подсчет"
    QToolButton* SpeedButton2;  // "Калькулятор"

    void FormShow();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowLines(const QStringList& lines);
};
