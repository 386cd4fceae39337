#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// The picture shown for half a second while the program starts: no frame, above every other
// window, shown modally and closed by its own timer.
class TFormSplash : public QDialog {
    Q_OBJECT
public:
    explicit TFormSplash(QWidget* parent = nullptr);

    void FormShow();
    void Timer1Timer();

    QLabel* Image1;
    QTimer* Timer1; // 500 ms, once per showing

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
