#pragma once

#include "core/windows/form_mode.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class Row;

// The full-information window "Полная информация": a read-only grid of one goods row with its
// four pictures. Mode 1 shows the current row of the goods grid, mode 2 that of the analogues
// grid; the pictures and the group are those of the row shown, so an analogue shows its own.
class TForm7 : public QDialog, public FormMode {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    QTableWidget* StringGrid1;
    QCheckBox* CheckBox1;          // "Закуп.цены": purchase price and supply amount shown
    QPushButton* Button1;          // "Калькулятор"
    std::array<QLabel*, 4> Images; // Image1..Image4; a click on Image1 enlarges it
    QMenu* PopupMenu1;
    QAction* ActionCopy;       // "Копировать"
    QAction* ActionCalculator; // "Калькулятор"
    QAction* ActionClose;      // "Закрыть"

    static const QStringList& Labels();

    void SetFormMode(int mode) override { mode_ = mode; }
    int FormModeValue() const { return mode_; }
    void FormShow();
    void CheckBox1Click();
    void Button1Click(); // the calculator
    void CopyCommand();  // the value of the grid's current row to the clipboard
    void Image1Click();
    const QImage& Picture(int index) const { return pictures_[size_t(index)]; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<Row> SourceRow() const;
    void FillPrices(const std::optional<Row>& row);

    int mode_ = 1;
    std::array<QImage, 4> pictures_;
};
