#pragma once

#include <QDialog>

class QLabel;

// "Экспорт в Ms Excel": the rows written so far of a long export, shown without blocking while
// the file is written.
class SheetProgressWindow : public QDialog {
    Q_OBJECT
public:
    // expectedRows < 0: the total is not known and only the count shows.
    explicit SheetProgressWindow(int expectedRows, QWidget* parent = nullptr);

    // Shows "Записано строк: N из M" (or "Записано строк: N") and lets the window paint.
    void setRows(int rows);

    QLabel* Label1;

private:
    int expectedRows_;
};
