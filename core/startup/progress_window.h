#pragma once

#include <QDialog>

class QLabel;

// "Оптимизация БД": the progress of the goods group conversion, shown without blocking while
// the conversion runs.
class TForm87 : public QDialog {
    Q_OBJECT
public:
    explicit TForm87(QWidget* parent = nullptr);

    QLabel* Label1; // "Выполнено: N%"
};
