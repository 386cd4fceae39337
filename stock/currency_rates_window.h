#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

// "Курс валют": the local-currency value of one dollar and one euro (the row of KURS). Saving
// repaints the converted prices of the open goods lists at once.
class TForm96 : public QDialog {
    Q_OBJECT
public:
    explicit TForm96(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1; // dollar
    QLabel* Label2;
    QLineEdit* Edit2;          // euro
    QToolButton* SpeedButton1; // "Сохранить "

    void FormShow();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
};
