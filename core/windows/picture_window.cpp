/*
 * Loads and shows the JPEG pictures of a goods row for the picture window. GoodsPicture reads one
 * PHOTO column blob and falls back to nophoto.jpg, and ShowPictureIn scales the result into a
 * label. TForm81 picks its source row by mode_, which SetFormMode sets before a show and hideEvent
 * puts back to 1. Each show checks the first radio button and loads picture 1, and clicking a
 * button reloads the row and shows that picture.
 */
#include "picture_window.h"

#include "core/db/db_error.h"
#include "core/db/row.h"
#include "core/ui/forms.h"
#include "core/windows/main_window.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

QImage GoodsPicture(const std::optional<Row>& row, int number) {
    // The number becomes the column name, so 3 gives "PHOTO3". A column the row lacks leaves the
    // image null.
    const QString field = "PHOTO" + QString::number(number);
    QImage image;
    if (row && row->has(field)) {
        try {
            const QByteArray bytes = (*row)[field].toBlob();
            if (!bytes.isEmpty())
                image.loadFromData(bytes, "JPEG");
        } catch (const DbError&) {
            // A picture that cannot be read is shown as none; the row itself is fine.
        }
    }
    // This is also reached when the bytes are empty or fail to decode. If nophoto.jpg cannot be
    // loaded either, the null image makes ShowPictureIn clear the label.
    if (image.isNull())
        image.load("nophoto.jpg");
    return image;
}

void ShowPictureIn(QLabel* label, const QImage& image) {
    if (image.isNull()) {
        label->clear();
        return;
    }
    // The image is scaled once, to the label's size at this moment; resizing the window later does
    // not rescale it.
    label->setPixmap(QPixmap::fromImage(image).scaled(label->size(), Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation));
}

TForm81::TForm81(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm81");
    setWindowTitle("Фото");
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    RadioGroup1 = new QButtonGroup(this);
    RadioButton1 = new QRadioButton("Фото 1", this);
    RadioButton2 = new QRadioButton("Фото 2", this);
    RadioButton3 = new QRadioButton("Фото 3", this);
    RadioButton4 = new QRadioButton("Фото4", this);
    int number = 1;
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        button->setObjectName("RadioButton" + QString::number(number));
        // The button ids equal the picture numbers 1..4, so idClicked passes the number straight
        // to RadioGroup1Click.
        RadioGroup1->addButton(button, number++);
        choices->addWidget(button);
    }
    choices->addStretch();
    layout->addLayout(choices);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(600, 450);
    layout->addWidget(Image1, 1);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, &TForm81::RadioGroup1Click);
}

void TForm81::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TForm81::hideEvent(QHideEvent* event) {
    mode_ = 1; // the main window opens it without a mode
    QDialog::hideEvent(event);
}

std::optional<Row> TForm81::SourceRow() const {
    auto* main = Forms::As<TForm1>(1);
    if (!main)
        return std::nullopt;
    // Without form 1 there is no row, and GoodsPicture then falls back to nophoto.jpg.
    return mode_ == 2 ? main->CurrentAnalogueRow() : main->CurrentGoodsRow();
}

void TForm81::FormShow() {
    RadioButton1->setChecked(true);
    const std::optional<Row> row = SourceRow();
    auto field = [&](const char* name) {
        return row && row->has(name) ? (*row)[name].toText() : QString();
    };
    // A missing field gives an empty part, so a window without a row gets a title of just the two
    // separating spaces.
    setWindowTitle(field("ZNAME") + " " + field("ZBRAND") + " " + field("ZCODE"));
    RadioGroup1Click(1);
}

void TForm81::RadioGroup1Click(int number) {
    // The row is fetched again on every click, so the picture matches the grid's current row at
    // the moment of the click.
    picture_ = GoodsPicture(SourceRow(), number);
    ShowPictureIn(Image1, picture_);
}
