#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDataModule11;

// The login window: the password (when the workstation asks for one) sets the access level, then
// the window connects to the database of `Path` in config.ini. It closes only once connected,
// or on a database file that cannot be read (after saying so); closed any other way, it leaves
// the connected flag off and the program ends.
class TForm29 : public QDialog {
    Q_OBJECT
public:
    explicit TForm29(TDataModule11& dm, QWidget* parent = nullptr);

    void FormShow();
    void Button1Click();

    QLabel* Image1;
    QLabel* Label1;       // "Пароль:"
    QLineEdit* Edit1;     // the password, masked
    QLabel* Label2;       // "Доступ:"
    QLineEdit* Edit2;     // the access level reached, read-only
    QPushButton* Button1; // "Вход"; Enter in the password presses it

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDataModule11& dm_;
};
