#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about window: the program's name, its version and what it is for.
class TForm79 : public QDialog {
    Q_OBJECT
public:
    explicit TForm79(QWidget* parent = nullptr);

    QLabel* Label1; // name
    QLabel* Label2; // version
    QLabel* Label3; // what the program does
    QPushButton* Button1;

    static constexpr const char* ProgramName = "Торговля и услуги";
    static constexpr const char* Version = "v.1.0 (24.05.2025)";
};
