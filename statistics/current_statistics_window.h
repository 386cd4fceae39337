#pragma once

#include <QDialog>

class QToolButton;
class QTreeWidget;

// "Текущая статистика": eight current totals over stock, sales and orders.
class TForm51 : public QDialog {
    Q_OBJECT
public:
    explicit TForm51(QWidget* parent = nullptr);

    QTreeWidget* ListView1;    // caption, value
    QToolButton* SpeedButton1; // "Калькулятор"

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};
