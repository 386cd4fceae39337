/*
 * Tests the goods card, full-information and picture windows that are reached from the main
 * window's goods list. The fixture registers the main window and these three windows under form
 * numbers 1, 4, 7 and 81, then enables commands and loads the goods list, so each test starts with
 * a filled grid. A test selects a goods row by ID and arms a ModalDriver that works the window
 * once it is shown. A MessageRecorder answers or expects the message boxes in order. The test then
 * fires a main-window command and checks the MAINLIST row as stored.
 */
#include "core/windows/full_info_window.h"
#include "core/windows/picture_window.h"
#include "core/windows/product_card_window.h"
#include "main_window_fixture.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "platform_recorder.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <ostream>

namespace {

// Reads the value column of a grid row; column 0 holds the labels, which the tests compare with
// CardLabels and TForm7::Labels.
QString Cell(QTableWidget* grid, int row) {
    return grid->item(row, 1)->text();
}
// Types a value into a card row, as the clerk does in the grid's editor.
void Type(QTableWidget* grid, int row, const QString& text) {
    grid->item(row, 1)->setText(text);
}

// The main window with the three windows of the goods row registered as the program does.
class ProductCardTest : public MainWindowTest {
protected:
    // Windows are registered before UpdateCommandStates, since the card and full-info commands are
    // enabled only once their windows are known. GoodsListCommand then fills DBGrid1 so that
    // SelectId can find rows.
    void SetUp() override {
        MainWindowTest::SetUp();
        Forms::Add(1, form.get());
        Forms::Add(4, &card);
        Forms::Add(7, &info);
        Forms::Add(81, &picture);
        form->UpdateCommandStates();
        form->GoodsListCommand();
    }
    void TearDown() override {
        // Drops the chooser set by the picture tests, since its lambda captures that test's locals
        // by reference.
        SetPictureChooser({});
        MainWindowTest::TearDown();
    }

    // Reads the row from the database rather than from the window, so saves are checked as
    // actually stored; first() is dereferenced unchecked, so the ID must exist.
    Row Stored(int id) {
        return *Query(db, "select * from MAINLIST where ID = " + QString::number(id)).first();
    }
    // Empty when the goods grid has no current row.
    QString CurrentId() const {
        const std::optional<Row> row = form->CurrentGoodsRow();
        return row ? (*row)["ID"].toText() : QString();
    }
    // Writes into the fixture's directory and returns the full path for the picture chooser to
    // offer; a failed open is recorded as a test failure, but the path is still returned.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Owned by the fixture and registered by address in SetUp, so they live exactly as long as
    // each test.
    TForm4 card;
    TForm7 info;
    TForm81 picture;
};

// Buttons and actions are both read through the generic enabled property, so one loop covers both;
// the text property names the failing control.
TEST_F(ProductCardTest, CommandsAreEnabledOnceTheWindowsAreRegistered) {
    for (QObject* control : std::initializer_list<QObject*>{form->SpeedButton3, form->ActionCard,
                                                            form->ActionFullInfo})
        EXPECT_TRUE(control->property("enabled").toBool())
            << control->property("text").toString().toStdString();
}

// Row 1 of the seeded data: the 18 expected values follow the label order, with the stored group
// split into its group and subgroup rows. Preview 0 decodes the stored red first picture, while
// preview 1 is empty.
TEST_F(ProductCardTest, CardShowsTheCurrentRow) {
    SelectId("1");
    ModalDriver driver([&](QWidget* shown) {
        ASSERT_EQ(shown, &card);
        for (int i = 0; i < CardRowCount; ++i)
            EXPECT_EQ(card.StringGrid1->item(i, 0)->text(), CardLabels()[i]);
        EXPECT_EQ(card.Values(),
                  (QStringList{"", "01.03.2025", "", "OC90", "Фильтр масляный", "W712,", "A1",
                               "Knecht", "5", "120", "120", "0", "Лей", "", "Фильтры", "Масляные",
                               "Главный склад", "4009026"}));
        EXPECT_TRUE(IsRed(MiddleColour(card.Preview(0))));
        EXPECT_TRUE(card.Preview(1).isNull());
        EXPECT_EQ(card.SpeedButton1->text(), "Сохранить");
        EXPECT_EQ(card.SpeedButton1->toolTip(), "Сохранить карточку");
    });
    form->SpeedButton3->click();
    EXPECT_EQ(driver.count(), 1u);
}

// One save case: the row to open, the edits made in the card grid, whether the save succeeds, the
// current goods row afterwards, and extra checks on the stored row (null for failing cases).
struct CardSave {
    const char* name;
    const char* id;
    std::function<void(QTableWidget*)> edit;
    // Chooses both the expected message (info or save error) and whether check runs or the whole
    // row must be unchanged.
    bool saved;
    const char* currentAfter; // ID of the goods row current afterwards; "first" for row 0
    std::function<void(const Row&)> check;
};
// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CardSave& c, std::ostream* out) {
    *out << c.name;
}

class ProductCardSaveTest : public ProductCardTest,
                            public ::testing::WithParamInterface<CardSave> {};

// The search for W712 narrows the goods list first, so a code edited out of it (the X713 case)
// drops the row and the grid falls back to row 0. The question defaults to No, and the test
// answers Yes. On success PHOTO1 must keep its earlier blob, showing that a text save leaves
// pictures alone; on failure every column must equal its earlier value.
TEST_P(ProductCardSaveTest, SavesThroughTheCardCommand) {
    const CardSave& c = GetParam();
    // A search list, so that a changed code can leave it.
    form->ComboBox2->setEditText("W712");
    {
        // Scoped to the search alone and lenient, since the search's own messages are not what
        // this test checks.
        MessageRecorder messages(MessageRecorder::Mode::Lenient);
        form->SpeedButton19Click();
    }
    SelectId(c.id);
    const Row before = Stored(QString(c.id).toInt());
    MessageRecorder messages;
    messages.answer("Сохранение", "Сохранить изменения?", true, MessageRecorder::Default::No);
    if (c.saved)
        messages.expectInfo("Информация", "Изменения сохранены");
    else
        messages.expectError("Ошибка сохранения изменений");
    ModalDriver driver([&](QWidget*) {
        c.edit(card.StringGrid1);
        card.SpeedButton1->click();
        EXPECT_FALSE(card.isVisible()); // closed in both cases
    });
    form->ActionCard->trigger();
    ASSERT_EQ(driver.count(), 1u);
    messages.verify();

    const Row after = Stored(QString(c.id).toInt());
    if (c.saved) {
        c.check(after);
        EXPECT_EQ(after["PHOTO1"].toBlob(), before["PHOTO1"].toBlob());
    } else {
        EXPECT_EQ(after.values(), before.values());
    }
    if (QString(c.currentAfter) == "first")
        EXPECT_EQ(form->DBGrid1->currentIndex().row(), 0);
    else
        EXPECT_EQ(CurrentId(), c.currentAfter);
    // The group tree was rebuilt from the database either way.
    EXPECT_GT(form->TreeView1->topLevelItemCount(), 0);
}

// Price "1 200 лей" is stored as 1200, with the spaces and currency word dropped, while the group
// stays "Фильтры#Масляные". An empty group with subgroup "Фильтры" is stored as "#Фильтры". The
// two failing cases pair a bad or empty date with another edit, to show that neither edit is
// written.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductCardSaveTest,
    ::testing::Values(
        CardSave{"PriceWithThousandsSpaceAndCurrencyWord", "1",
                 [](QTableWidget* g) { Type(g, CardPrice, "1 200 лей"); }, true, "1",
                 [](const Row& r) {
                     EXPECT_EQ(r["ZPRODCENA"].toText(), "1200");
                     EXPECT_EQ(r["ZNAMEPHOTOS"].toText(), "Фильтры#Масляные");
                 }},
        CardSave{"GroupWithoutHash", "2",
                 [](QTableWidget* g) {
                     Type(g, CardGroup, "");
                     Type(g, CardSubgroup, "Фильтры");
                 },
                 true, "2", [](const Row& r) { EXPECT_EQ(r["ZNAMEPHOTOS"].toText(), "#Фильтры"); }},
        CardSave{"CodeChangedOutOfTheList", "3", [](QTableWidget* g) { Type(g, CardCode, "X713"); },
                 true, "first", [](const Row& r) { EXPECT_EQ(r["ZCODE"].toText(), "X713"); }},
        CardSave{"BadDate", "1",
                 [](QTableWidget* g) {
                     // Day 32 does not exist, so the save fails and the name edit alongside it
                     // must not reach the database either.
                     Type(g, CardDate, "32.01.2025");
                     Type(g, CardName, "Другое");
                 },
                 false, "1", nullptr},
        CardSave{"EmptyDate", "1",
                 [](QTableWidget* g) {
                     Type(g, CardDate, "");
                     Type(g, CardPrice, "1");
                 },
                 false, "1", nullptr}),
    [](const ::testing::TestParamInfo<CardSave>& info) { return info.param.name; });

// Answering No keeps the card open with the edit unsaved, and every stored column of row 1 stays
// as it was.
TEST_F(ProductCardTest, NoAnswerSavesNothing) {
    SelectId("1");
    const Row before = Stored(1);
    MessageRecorder messages;
    messages.answer("Сохранение", "Сохранить изменения?", false);
    ModalDriver driver([&](QWidget*) {
        Type(card.StringGrid1, CardName, "Другое");
        card.SpeedButton1->click();
        EXPECT_TRUE(card.isVisible());
    });
    form->CardCommand();
    EXPECT_EQ(Stored(1).values(), before.values());
}

// Four files are offered in one choice: a PNG saved under a .jpg name, a valid blue JPEG, that
// JPEG padded with MaxPictureBytes zero bytes, and a text file named .jpeg. Each refused file gets
// its own error in the order offered. Only the blue JPEG is added, into the free second slot after
// the stored red picture, and it is saved as PHOTO2.
TEST_F(ProductCardTest, PicturesChosenRefusedAndRemoved) {
    const QByteArray blue = JpegOf(Qt::blue);
    const QString jpeg = WriteFile("синий.jpg", blue);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(dir.filePath("картинка.jpg"), "PNG"); // named like a JPEG, but is none
    const QString png = dir.filePath("картинка.jpg");
    QByteArray big = blue;
    big.append(QByteArray(int(MaxPictureBytes), '\0')); // decodes, but is too large
    const QString oversized = WriteFile("большое.jpg", big);
    const QString text = WriteFile("notes.jpeg", "не фото");

    QString title, filter;
    QStringList offered = {png, jpeg, oversized, text};
    // Stands in for the file dialog: it records the title and filter it is asked with, and returns
    // whatever offered holds at call time, so the second round can offer other files.
    SetPictureChooser([&](QWidget*, const QString& t, const QString& f) {
        title = t;
        filter = f;
        return offered;
    });

    SelectId("1");
    MessageRecorder messages;
    messages.expectError("Ошибка", "Файл «картинка.jpg» не является фото в формате JPEG.")
        .expectError("Ошибка", "Файл «большое.jpg» больше 5 МБ. Уменьшите фото и выберите его "
                               "снова.")
        .expectError("Ошибка", "Файл «notes.jpeg» не является фото в формате JPEG.")
        .answer("Сохранение", "Сохранить изменения?", true)
        .expectInfo("Информация", "Изменения сохранены");
    ModalDriver driver([&](QWidget*) {
        card.Button1->click();
        EXPECT_EQ(title, "Выберите фото товара");
        EXPECT_EQ(filter, "JPG-фото (*.jpg);;JPEG-фото (*.jpeg)");
        EXPECT_TRUE(IsRed(MiddleColour(card.Preview(0))));
        EXPECT_EQ(MiddleColour(card.Preview(1)).blue() > 200, true);
        EXPECT_TRUE(card.Preview(2).isNull());
        card.SpeedButton1->click();
    });
    form->CardCommand();
    messages.verify();
    Row row = Stored(1);
    // PHOTO1 keeps the seeded red picture and is only checked for being non-null.
    EXPECT_FALSE(row["PHOTO1"].isNull());
    EXPECT_EQ(row["PHOTO2"].toBlob(), blue);
    EXPECT_TRUE(row["PHOTO3"].isNull());
    EXPECT_TRUE(row["PHOTO4"].isNull());

    // The stored first picture replaced, the second removed; a picture chosen and removed again
    // before saving is not stored at all.
    offered = {jpeg, jpeg};
    messages.answer("Сохранение", "Сохранить изменения?", true)
        .expectInfo("Информация", "Изменения сохранены");
    ModalDriver again([&](QWidget*) {
        EXPECT_FALSE(card.Preview(1).isNull());
        // Clearing the first two slots empties the card before the two copies are chosen, so the
        // stored result depends only on the choose-and-remove steps that follow.
        card.RemoveButtons[0]->click();
        card.RemoveButtons[1]->click();
        card.Button1->click(); // into slots 1 and 2
        card.RemoveButtons[1]->click();
        // A slot emptied again has its remove button disabled.
        EXPECT_FALSE(card.RemoveButtons[1]->isEnabled());
        card.SpeedButton1->click();
    });
    SelectId("1");
    form->CardCommand();
    messages.verify();
    row = Stored(1);
    EXPECT_EQ(row["PHOTO1"].toBlob(), blue);
    EXPECT_TRUE(row["PHOTO2"].isNull());
    EXPECT_TRUE(row["PHOTO3"].isNull());
}

// Row 1 already holds a picture, so four more copies exceed the four slots. The warning is
// expected, all four previews are filled, and the driver never saves, so PHOTO2 stays empty.
TEST_F(ProductCardTest, AFifthPictureIsRefused) {
    const QString jpeg = WriteFile("синий.jpg", JpegOf(Qt::blue));
    SetPictureChooser([&](QWidget*, const QString&, const QString&) {
        return QStringList{jpeg, jpeg, jpeg, jpeg};
    });
    SelectId("1"); // one picture stored already
    MessageRecorder messages;
    messages.expectWarning("Внимание!");
    ModalDriver driver([&](QWidget*) {
        card.Button1->click();
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(card.Preview(i).isNull()) << i;
    });
    form->CardCommand();
    EXPECT_TRUE(Stored(1)["PHOTO2"].isNull()); // not saved
}

// --- Full information ------------------------------------------------------------------------

TEST_F(ProductCardTest, FullInformationOfTheGoodsRow) {
    SelectId("1");
    // Counts calculator launches instead of starting the platform's calculator.
    PlatformRecorder platform;
    int pictureShown = 0;
    // Called for both modal windows; the picture window, opened from full info, is handled first
    // and returns early.
    ModalDriver driver([&](QWidget* shown) {
        if (shown == &picture) {
            ++pictureShown;
            EXPECT_TRUE(IsRed(MiddleColour(picture.Picture())));
            return;
        }
        EXPECT_EQ(info.FormModeValue(), 1);
        for (int i = 0; i < 18; ++i)
            EXPECT_EQ(info.StringGrid1->item(i, 0)->text(), TForm7::Labels()[i]);
        EXPECT_EQ(Cell(info.StringGrid1, 3), "OC90");
        // Cells 9 and 11 show a single space until CheckBox1 is ticked, which fills them with 120
        // and 0; unticking blanks cell 9 again.
        EXPECT_EQ(Cell(info.StringGrid1, 9), " ");
        EXPECT_EQ(Cell(info.StringGrid1, 10), "120");
        EXPECT_EQ(Cell(info.StringGrid1, 11), " ");
        EXPECT_EQ(Cell(info.StringGrid1, 14), "Фильтры#Масляные");
        EXPECT_EQ(Cell(info.StringGrid1, 16), "Наличие на складах");
        EXPECT_EQ(Cell(info.StringGrid1, 17), "4009026");
        EXPECT_TRUE(IsRed(MiddleColour(info.Picture(0))));
        EXPECT_TRUE(IsGreen(MiddleColour(info.Picture(1)))); // nophoto.jpg

        info.CheckBox1->click();
        EXPECT_EQ(Cell(info.StringGrid1, 9), "120");
        EXPECT_EQ(Cell(info.StringGrid1, 11), "0");
        info.CheckBox1->click();
        EXPECT_EQ(Cell(info.StringGrid1, 9), " ");

        // Copy takes the text of the current cell; row 4 is the name.
        info.StringGrid1->setCurrentCell(4, 1);
        info.ActionCopy->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Фильтр масляный");
        // Button1 and ActionCalculator each open the calculator once, hence the count of two.
        info.Button1->click();
        info.ActionCalculator->trigger();
        EXPECT_EQ(platform.calculatorCount(), 2);

        info.Image1Click(); // the picture window, on the same row
        EXPECT_EQ(pictureShown, 1);
        info.ActionClose->trigger();
        EXPECT_FALSE(info.isVisible());
    });
    form->ActionFullInfo->trigger();
    // The full-info window is shown first, then the picture window opened from it.
    ASSERT_EQ(driver.count(), 2u);
    EXPECT_EQ(driver.shown()[1], &picture);
}

// Analogue 2 gets a blue picture and its own group, and row 3 gets a group value shaped like a
// file path. For an analogue the window opens in mode 2 with that analogue's own warehouse, group
// and picture. The path-like group is shown as a single space, and a missing picture falls back to
// the green placeholder.
TEST_F(ProductCardTest, FullInformationOfAnAnalogueShowsItsOwnPicturesAndGroup) {
    Query q(db, "update MAINLIST set PHOTO1 = :Photo, ZNAMEPHOTOS = 'Аналоги#Mann' where ID = 2");
    q.setParam("Photo", Value::blob(JpegOf(Qt::blue)));
    q.execute();
    db.execute("update MAINLIST set ZNAMEPHOTOS = 'C:\\Фото\\w712.jpg' where ID = 3");
    // Reloads the list so that the grids see the updated rows.
    form->GoodsListCommand();
    // Clicking row 1 fills DBGrid2 with its two analogues.
    form->DBGrid1CellClick(SelectId("1"));
    auto& analogues = *form->DBGrid2->model();
    ASSERT_EQ(analogues.rowCount(), 2);

    for (int row = 0; row < 2; ++row) {
        form->DBGrid2->setCurrentIndex(analogues.index(row, 2));
        const QString id = (*form->CurrentAnalogueRow())["ID"].toText();
        QImage enlarged;
        ModalDriver driver([&](QWidget* shown) {
            if (shown == &picture) {
                enlarged = picture.Picture();
                return;
            }
            EXPECT_EQ(info.FormModeValue(), 2);
            EXPECT_EQ(Cell(info.StringGrid1, 3), "W712");
            EXPECT_EQ(Cell(info.StringGrid1, 15), id == "2" ? "Главный склад" : "Склад №2");
            EXPECT_EQ(Cell(info.StringGrid1, 14), id == "2" ? "Аналоги#Mann" : " ");
            const QColor colour = MiddleColour(info.Picture(0));
            // Blue with little red tells the stored picture apart from row 1's red one and from
            // the green placeholder.
            EXPECT_TRUE(id == "2" ? colour.blue() > 200 && colour.red() < 60 : IsGreen(colour));
            info.Image1Click();
        });
        // A double click on the analogue grid opens the full-info window for the current analogue.
        emit form->DBGrid2->doubleClicked(form->DBGrid2->currentIndex());
        ASSERT_EQ(driver.count(), 2u);
        const QColor colour = MiddleColour(enlarged);
        EXPECT_TRUE(id == "2" ? colour.blue() > 200 && colour.red() < 60 : IsGreen(colour))
            << id.toStdString();
    }
}

// --- Picture window --------------------------------------------------------------------------

TEST_F(ProductCardTest, PictureWindowFromTheMainWindow) {
    // Row 1 gets a blue third picture while its second stays empty, so RadioButton2 shows the
    // green placeholder.
    Query q(db, "update MAINLIST set PHOTO3 = :Photo where ID = 1");
    q.setParam("Photo", Value::blob(JpegOf(Qt::blue)));
    q.execute();
    form->GoodsListCommand();
    SelectId("1");
    ModalDriver driver([&](QWidget* shown) {
        ASSERT_EQ(shown, &picture);
        // The title joins the name, brand and code.
        EXPECT_EQ(picture.windowTitle(), "Фильтр масляный Knecht OC90");
        EXPECT_TRUE(picture.RadioButton1->isChecked());
        EXPECT_TRUE(IsRed(MiddleColour(picture.Picture())));
        picture.RadioButton2->click();
        EXPECT_TRUE(IsGreen(MiddleColour(picture.Picture())));
        picture.RadioButton3->click();
        EXPECT_GT(MiddleColour(picture.Picture()).blue(), 200);
        EXPECT_EQ(picture.RadioButton4->text(), "Фото4");
    });
    form->Image2Click();
    EXPECT_EQ(driver.count(), 1u);
}

} // namespace
