#pragma once

#include "core/windows/form_mode.h"
#include "markup.h"

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;

// "Наценка": one entry of a markup list. Modes: 1 add a name, 2 edit a name, 3 add a brand,
// 4 edit a brand, 5 add a price band, 6 edit a price band. The opener hands it the list and the
// selected entry; saving changes the list only (the tables are written by the markup window).
class TForm21 : public QDialog, public FormMode {
    Q_OBJECT
public:
    explicit TForm21(QWidget* parent = nullptr);

    QLabel* Label1; // "Наименование:", "Производитель:" or "Зак.цена:"
    QLineEdit* Edit1;
    QLabel* Label2; // "Наценка %:"
    QLineEdit* Edit2;
    QToolButton* SpeedButton1; // "Сохранить"

    void SetFormMode(int mode) override { mode_ = mode; }
    int Mode() const { return mode_; }
    // The list the entry belongs to and the selected entry's index (edit modes).
    void SetTarget(std::vector<MarkupEntry>* list, int selected);

    void FormShow();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool EditMode() const { return mode_ % 2 == 0; }
    bool PriceList() const { return mode_ == 5 || mode_ == 6; }
    int mode_ = 1;
    std::vector<MarkupEntry>* list_ = nullptr;
    int selected_ = -1;
};
