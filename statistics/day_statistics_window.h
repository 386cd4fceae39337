#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

// "Статистика за день": today's sales, profit, expenses and cash.
class TForm52 : public QDialog {
    Q_OBJECT
public:
    explicit TForm52(QWidget* parent = nullptr);

    QLabel* Label1;            // "Продано товара: "
    QLabel* Label2;            // "Общая сумма: "
    QLabel* Label3;            // "Чистая прибыль: "
    QLabel* Label4;            // "Расходы: "
    QLabel* Label5;            // "Касса: "
    QToolButton* SpeedButton1; // "Калькулятор"

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};
