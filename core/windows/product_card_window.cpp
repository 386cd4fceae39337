/*
 * Edits the current goods row of the main window as a card of text fields and four picture slots,
 * and saves it through SaveGoodsCard. FormShow fills the grid from ReadGoodsCard and the previews
 * from the PHOTO blobs, and records id_ and, in stored_, which slots the row already holds.
 * Button1Click reads chosen files through ReadPictureFile into free slots, and RemoveClick empties
 * a slot; both record the change in pictures_, which SpeedButton1Click passes on with the cell
 * values. After a save the main window's goods list is reopened and repositioned. Whatever the
 * outcome of a confirmed save, the group tree is rebuilt.
 */
#include "product_card_window.h"

#include "core/db/app_error.h"
#include "core/db/db_error.h"
#include "core/db/row.h"
#include "core/shop/data_module.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"
#include "core/windows/main_window.h"
#include "core/windows/picture_window.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// This function-local static is built on first use, so SetPictureChooser and ChoosePictures share
// one chooser. An empty std::function tests false, which leaves the file dialog in charge.
PictureChooser& InstalledChooser() {
    static PictureChooser chooser;
    return chooser;
}

QStringList ChoosePictures(QWidget* parent) {
    const QString title = QString::fromUtf8(PictureChooserTitle);
    const QString filter = QString::fromUtf8(PictureChooserFilter);
    if (InstalledChooser())
        return InstalledChooser()(parent, title, filter);
    return QFileDialog::getOpenFileNames(parent, title, QString(), filter);
}

} // namespace

void SetPictureChooser(PictureChooser chooser) {
    InstalledChooser() = std::move(chooser);
}

PictureFile ReadPictureFile(const QString& path) {
    PictureFile result;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = "Не удалось открыть файл «" + name + "».";
        return result;
    }
    // The limit is checked against the file size before readAll, so an oversized file is never
    // read into memory.
    if (file.size() > MaxPictureBytes) {
        result.error = "Файл «" + name + "» больше 5 МБ. Уменьшите фото и выберите его снова.";
        return result;
    }
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The content decides, not the name: a renamed PNG would be stored and never shown.
    QImageReader reader(&buffer);
    // QImageReader judges the format from the bytes. A file in another format and a JPEG that
    // fails to decode both end here, with the image reset to null.
    if (reader.format() != "jpeg" || !reader.read(&result.image) || result.image.isNull()) {
        result.image = QImage();
        result.error = "Файл «" + name + "» не является фото в формате JPEG.";
        return result;
    }
    // The raw file bytes are kept rather than a re-encoded image, so what gets stored is exactly
    // the chosen file.
    result.jpeg = bytes;
    return result;
}

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm4");
    setWindowTitle("Карточка товара");
    resize(860, 600);
    auto* layout = new QVBoxLayout(this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText("Сохранить");
    SpeedButton1->setToolTip("Сохранить карточку");
    auto* top = new QHBoxLayout;
    top->addWidget(SpeedButton1);
    top->addStretch();
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    // There are CardRowCount rows: column 0 holds the field labels and column 1 the editable
    // values.
    StringGrid1 = new QTableWidget(CardRowCount, 2, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setColumnWidth(0, 160);
    body->addWidget(StringGrid1, 3);

    auto* pictures = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        Images[size_t(i)] = new QLabel(this);
        Images[size_t(i)]->setObjectName("Image" + QString::number(i + 1));
        Images[size_t(i)]->setFixedSize(160, 120);
        Images[size_t(i)]->setAlignment(Qt::AlignCenter);
        Images[size_t(i)]->setFrameShape(QFrame::Box);
        RemoveButtons[size_t(i)] = new QPushButton("Убрать", this);
        RemoveButtons[size_t(i)]->setToolTip("Убрать фото");
        // Slots lie two by two. Slot i puts its picture on grid row (i/2)*2 and its button on the
        // row below, so slot 3 sits on rows 2 and 3 of column 1; the choose button then spans row
        // 4.
        pictures->addWidget(Images[size_t(i)], (i / 2) * 2, i % 2);
        pictures->addWidget(RemoveButtons[size_t(i)], (i / 2) * 2 + 1, i % 2);
        // i is captured by value, so each button removes its own slot.
        connect(RemoveButtons[size_t(i)], &QPushButton::clicked, this,
                [this, i] { RemoveClick(i); });
    }
    Button1 = new QPushButton("Выбрать фото...", this);
    Button1->setObjectName("Button1");
    pictures->addWidget(Button1, 4, 0, 1, 2);
    pictures->setRowStretch(5, 1);
    body->addLayout(pictures, 2);
    layout->addLayout(body, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm4::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TForm4::FormShow() {
    // The items are made anew on every showing, which drops edits left over from an earlier
    // showing. Each value cell starts as a single space.
    for (int i = 0; i < CardRowCount; ++i) {
        auto* label = new QTableWidgetItem(CardLabels()[i]);
        label->setFlags(Qt::ItemIsEnabled);
        StringGrid1->setItem(i, 0, label);
        StringGrid1->setItem(i, 1, new QTableWidgetItem(" "));
    }
    // id_ stays -1 when there is no current row or the row has no ID column, and saving then
    // refuses with an AppError.
    id_ = -1;
    // pictures_ goes back to its default state, so changes from an earlier showing are not saved
    // again.
    pictures_ = {};
    auto* main = Forms::As<TForm1>(1);
    const std::optional<Row> row = main ? main->CurrentGoodsRow() : std::nullopt;
    if (row) {
        const QStringList values = ReadGoodsCard(*row);
        for (int i = 0; i < CardRowCount; ++i)
            StringGrid1->item(i, 1)->setText(values[i]);
        if (row->has("ID"))
            id_ = (*row)["ID"].toInt();
    }
    for (int i = 0; i < 4; ++i) {
        const QString field = "PHOTO" + QString::number(i + 1);
        QImage image;
        try {
            if (row && row->has(field))
                image.loadFromData((*row)[field].toBlob(), "JPEG");
        } catch (const DbError&) {
            // A picture that cannot be read is shown as none; saving keeps what is stored.
        }
        // RemoveClick consults stored_ later. A blob that fails to decode counts as absent here,
        // so its slot is offered as free and can take a new file.
        stored_[size_t(i)] = !image.isNull();
        previews_[size_t(i)] = image;
        ShowSlot(i);
    }
    // Puts the cursor on the first value cell, ready for typing.
    StringGrid1->setCurrentCell(0, 1);
}

QStringList TForm4::Values() const {
    QStringList values;
    for (int i = 0; i < CardRowCount; ++i) {
        const QTableWidgetItem* item = StringGrid1->item(i, 1);
        // A missing item reads as an empty string, so the list always holds CardRowCount entries.
        values.append(item ? item->text() : QString());
    }
    return values;
}

void TForm4::ShowSlot(int slot) {
    const QImage& image = previews_[size_t(slot)];
    // QLabel shows one content at a time, so setText also drops the old pixmap of an emptied slot.
    if (image.isNull())
        Images[size_t(slot)]->setText("Нет фото");
    else
        ShowPictureIn(Images[size_t(slot)], image);
    // Removing is offered only for a slot that shows a picture.
    RemoveButtons[size_t(slot)]->setEnabled(!image.isNull());
}

void TForm4::Button1Click() {
    const QStringList files = ChoosePictures(this);
    for (const QString& path : files) {
        // The free slot is searched anew for each file, so files fill the gaps left by removed
        // pictures in slot order. For example, with pictures in the first and third slots, two
        // chosen files go to the second and fourth.
        int slot = 0;
        while (slot < 4 && !previews_[size_t(slot)].isNull())
            ++slot;
        // The check comes before reading, so once the slots run out, one warning is shown and the
        // rest of the files are skipped unread. Files already placed stay.
        if (slot == 4) {
            ShowWarning("Внимание!", "У товара может быть не более четырёх фото. Уберите "
                                     "ненужное фото и выберите снова.");
            return;
        }
        PictureFile file = ReadPictureFile(path);
        if (!file.error.isEmpty()) {
            ShowError("Ошибка", file.error);
            // A bad file is reported and takes no slot, so the next file gets the same slot.
            continue;
        }
        // Replace carries the file bytes. Removing this slot afterwards turns the change into Keep
        // or Remove, depending on stored_.
        pictures_[size_t(slot)] = {CardPicture::Change::Replace, file.jpeg};
        previews_[size_t(slot)] = file.image;
        ShowSlot(slot);
    }
}

void TForm4::RemoveClick(int slot) {
    // A picture chosen on this card and not yet saved simply goes; a stored one is cleared.
    pictures_[size_t(slot)] = {
        stored_[size_t(slot)] ? CardPicture::Change::Remove : CardPicture::Change::Keep, {}};
    previews_[size_t(slot)] = QImage();
    ShowSlot(slot);
}

void TForm4::SpeedButton1Click() {
    if (!AskYesNo("Сохранение", "Сохранить изменения?", false))
        return;
    // busy.restore() runs before each message box, so the hourglass does not stay over it.
    BusyCursor busy;
    auto* main = Forms::As<TForm1>(1);
    const QStringList values = Values();
    bool saved = false;
    try {
        // A card opened without a goods row cannot be saved; the AppError takes the same path as a
        // failed save.
        if (id_ < 0)
            throw AppError("Карточка не связана с товаром: откройте её из списка товара.");
        SaveGoodsCard(Forms::DataModule().IBDatabase1, id_, values, pictures_);
        saved = true;
    } catch (const AppError& e) {
        busy.restore();
        ShowError("Ошибка сохранения изменений", e.message());
    }
    if (saved) {
        // The saved code is looked up only after a successful reopen. It is the value from the
        // card, so an edited code is found under its new value.
        if (main && main->ReopenGoods() && !main->LocateGoodsCode(values[CardCode])) {
            // The saved code is no longer listed: the grid stays on its first row.
            QAbstractItemModel* model = main->DBGrid1->model();
            if (model->rowCount() > 0)
                main->DBGrid1->setCurrentIndex(model->index(0, 1));
        }
        // accept closes the card before the confirmation is shown.
        accept();
        busy.restore();
        ShowInfo("Информация", "Изменения сохранены");
    } else {
        // A failed save also closes the card, with a rejected result.
        reject();
    }
    // This runs after a successful save and after a failed one alike, but not when the clerk
    // answers no.
    if (main)
        main->RebuildGroupTree();
}
