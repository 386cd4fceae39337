#pragma once

#include "core/shop/goods_card.h"

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

// Reads a picture file the clerk chose for a goods item: its bytes when it is a JPEG that
// decodes and is no larger than MaxPictureBytes; otherwise the reason, for a message.
struct PictureFile {
    QByteArray jpeg;
    QImage image;
    QString error; // empty when the file is fit to store
};
PictureFile ReadPictureFile(const QString& path);

// Chooses picture files: a file dialog with this title and these filters (in QFileDialog's form)
// on the desktop; tests put a function in its place. An empty list when the clerk cancels.
using PictureChooser =
    std::function<QStringList(QWidget* parent, const QString& title, const QString& filter)>;
void SetPictureChooser(PictureChooser chooser); // an empty one puts the file dialog back
constexpr const char* PictureChooserTitle = "Выберите фото товара";
constexpr const char* PictureChooserFilter = "JPG-фото (*.jpg);;JPEG-фото (*.jpeg)";

// The product card "Карточка товара": every text field of the current goods row of the main
// window in an editable grid, with the row's four pictures. "Сохранить" writes the card over that
// row (core/shop/goods_card.h), pictures chosen or removed on the card included, reopens the goods
// list on the saved code and rebuilds the group tree.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    QTableWidget* StringGrid1;
    QToolButton* SpeedButton1; // "Сохранить"
    QPushButton* Button1;      // "Выбрать фото..."
    std::array<QLabel*, 4> Images;
    std::array<QPushButton*, 4> RemoveButtons; // "Убрать"

    void FormShow();
    void SpeedButton1Click(); // save
    void Button1Click();      // choose pictures into the free slots
    void RemoveClick(int slot);

    QStringList Values() const; // the 18 value cells
    qint64 GoodsId() const { return id_; }
    const CardPictures& Pictures() const { return pictures_; }
    const QImage& Preview(int slot) const { return previews_[size_t(slot)]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowSlot(int slot);

    qint64 id_ = -1;
    CardPictures pictures_;
    std::array<bool, 4> stored_{}; // the row holds a picture in this slot
    std::array<QImage, 4> previews_;
};
