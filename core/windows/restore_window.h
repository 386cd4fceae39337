#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The restore window: the dated archives of "Archive/", oldest first; one of them put back in
// place of the database, or deleted.
class TForm27 : public QDialog {
    Q_OBJECT
public:
    explicit TForm27(QWidget* parent = nullptr);

    QListWidget* ListView1;
    QPushButton* SpeedButton1; // "Восстановить"
    QPushButton* SpeedButton2; // "Удалить"

    void FormShow();
    void RestoreClick();
    void DeleteClick();

protected:
    void showEvent(QShowEvent* event) override;
};
