#pragma once

#include "core/windows/form_mode.h"

#include <QDialog>
#include <QImage>
#include <optional>

class QButtonGroup;
class QLabel;
class QRadioButton;
class Row;

// A picture column (PHOTO1..PHOTO4) of a goods row decoded as JPEG; "nophoto.jpg" of the current
// folder when the row holds no picture there or its bytes are no JPEG.
QImage GoodsPicture(const std::optional<Row>& row, int number);
// Shows `image` scaled into `label`, keeping its proportions.
void ShowPictureIn(QLabel* label, const QImage& image);

// The picture window "Фото": one of the four pictures of a goods row at a time. It shows the
// current row of the goods grid (mode 1, how the main window opens it) or of the analogues grid
// (mode 2, set by the full-information window showing an analogue); each showing ends in mode 1.
class TForm81 : public QDialog, public FormMode {
    Q_OBJECT
public:
    explicit TForm81(QWidget* parent = nullptr);

    QRadioButton* RadioButton1; // "Фото 1"
    QRadioButton* RadioButton2; // "Фото 2"
    QRadioButton* RadioButton3; // "Фото 3"
    QRadioButton* RadioButton4; // "Фото4"
    QButtonGroup* RadioGroup1;
    QLabel* Image1;

    void SetFormMode(int mode) override { mode_ = mode; }
    void FormShow();
    void RadioGroup1Click(int number); // 1..4
    const QImage& Picture() const { return picture_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<Row> SourceRow() const;

    int mode_ = 1;
    QImage picture_;
};
