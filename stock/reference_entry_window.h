#pragma once

#include "core/windows/form_mode.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QToolButton;

// One value of a reference list: mode 1 adds it, mode 2 changes the selected one. It changes
// only the list it was handed; the reference lists window stores it.
class TForm71 : public QDialog, public FormMode {
    Q_OBJECT
public:
    explicit TForm71(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QToolButton* SpeedButton1; // "Сохранить"

    void SetFormMode(int mode) override { mode_ = mode; }
    void SetTarget(QStringList* values, int selected);

    void FormShow();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int mode_ = 1;
    QStringList* values_ = nullptr;
    int selected_ = -1;
};
