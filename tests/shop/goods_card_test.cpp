/*
 * Reads one MAINLIST row into the goods card's texts with ReadGoodsCard and writes edited texts
 * and picture changes back over that row with SaveGoodsCard. Each test starts from the single row
 * ID 7 stored by the fixture, so every save can be checked against known values. Parameterised
 * save cases each edit the card and check their own columns, and every one also checks the
 * picture, the flag and the row count. A bad date or a failing statement must leave every column
 * and picture as stored.
 */
#include "core/db/app_error.h"
#include "core/db/query.h"
#include "core/shop/goods_card.h"
#include "db_fixture.h"

#include <QBuffer>
#include <QImage>
#include <functional>
#include <ostream>

namespace {

// A 16×16 picture of one colour, so tests can compare stored picture blobs byte for byte against
// the one they wrote.
QByteArray Jpeg(const QColor& colour) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// One goods row, ID 7, as an older program left it: a flag in ZPHOTOS, a group without "#",
// a red first picture.
class GoodsCardTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // ZDATE is given as ISO text and the prices with a point, yet the card shows them as
        // "01.03.2025" and "100,5". ZPHOTOS holds the old flag '1', and ZNAMEPHOTOS holds a group
        // with no "#".
        Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZANALOGI, ZAUTO, ZBRAND, ZPOSTAVKA, "
                    "ZDATE, ZCOUNT, ZZAKCENA, ZPRODCENA, ZSUMA, ZODOPLATI, ZPRIMECHANIE, ZPHOTOS, "
                    "ZNAMEPHOTOS, ZNUMNKL, ZSKLAD, ZSHTRIHCODE, PHOTO1) values (7, 'OC90', "
                    "'Фильтр масляный', 'W712,', 'A1', 'Knecht', 'Автодеталь', '2025-03-01', 5, "
                    "100.5, 120, 502.5, 'Лей', 'хит', '1', 'Фильтры', 'П-17', 'Главный склад', "
                    "'4009026', :Photo)");
        q.setParam("Photo", Value::blob(red));
        q.execute();
    }
    // Read again on every call, so checks see what the last save wrote rather than an earlier
    // copy.
    Row stored() { return *Query(db, "select * from MAINLIST where ID = 7").first(); }
    QStringList card() { return ReadGoodsCard(stored()); }

    // Built when the fixture object is constructed, before SetUp runs and stores these bytes in
    // PHOTO1.
    const QByteArray red = Jpeg(Qt::red);
};

TEST_F(GoodsCardTest, ReadsEveryRowOfTheCard) {
    // "Фильтры" without "#" reads as an empty group ("") followed by it as the subgroup. That is
    // why an unchanged save writes "#Фильтры" back.
    EXPECT_EQ(card(), (QStringList{"П-17", "01.03.2025", "Автодеталь", "OC90", "Фильтр масляный",
                                   "W712,", "A1", "Knecht", "5", "100,5", "120", "502,5", "Лей",
                                   "хит", "", "Фильтры", "Главный склад", "4009026"}));
    EXPECT_EQ(CardLabels().size(), CardRowCount);
}

// The name becomes the test's name, so it must be a valid identifier. `edit` changes the card's
// texts and `check` inspects the saved row.
struct SaveCase {
    const char* name;
    std::function<void(QStringList&)> edit;
    std::function<void(const Row&)> check;
};
// Without this, the test runner would print the raw bytes of the two functions for each case.
void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class GoodsCardSaveTest : public GoodsCardTest, public ::testing::WithParamInterface<SaveCase> {};

// Each case starts from the fixture's row read as a card, edits it and saves it under the same ID
// 7.
TEST_P(GoodsCardSaveTest, SavesTheCardOverItsRow) {
    QStringList values = card();
    GetParam().edit(values);
    SaveGoodsCard(db, 7, values);
    const Row row = stored();
    GetParam().check(row);
    // Whatever was edited: the picture stays, the old flag goes, the row is the same one.
    EXPECT_EQ(row["PHOTO1"].toBlob(), red);
    EXPECT_TRUE(row["ZPHOTOS"].toText().isEmpty());
    EXPECT_EQ(Query(db, "select count(*) from MAINLIST").first()->values()[0].toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsCardSaveTest,
    ::testing::Values(
        SaveCase{"Unchanged", [](QStringList&) {},
                 [](const Row& r) {
                     // An unchanged card saves back to the same values, decimals with a comma and
                     // the date as a date.
                     EXPECT_EQ(r["ZZAKCENA"].toText(), "100,5");
                     EXPECT_EQ(r["ZSUMA"].toText(), "502,5");
                     EXPECT_EQ(r["ZDATE"].toDate(), QDate(2025, 3, 1));
                     EXPECT_EQ(r["ZNUMNKL"].toText(), "П-17");
                     EXPECT_EQ(r["ZSHTRIHCODE"].toText(), "4009026");
                 }},
        SaveCase{"PriceWithThousandsSpaceAndCurrencyWord",
                 [](QStringList& v) { v[CardPrice] = "1 200 лей"; },
                 [](const Row& r) { EXPECT_EQ(r["ZPRODCENA"].toText(), "1200"); }},
        SaveCase{"PriceWithCommaAndPoint",
                 [](QStringList& v) {
                     v[CardPurchase] = "4,35";
                     v[CardCount] = "2.5";
                 },
                 [](const Row& r) {
                     // A comma or a point is accepted as the decimal mark, and both are stored as
                     // a comma.
                     EXPECT_EQ(r["ZZAKCENA"].toText(), "4,35");
                     EXPECT_EQ(r["ZCOUNT"].toText(), "2,5");
                 }},
        SaveCase{"TotalSavedAsTypedNotRecomputed", [](QStringList& v) { v[CardTotal] = "1"; },
                 [](const Row& r) { EXPECT_EQ(r["ZSUMA"].toText(), "1"); }},
        SaveCase{"GroupWithoutHashComesBackAfterOne", [](QStringList&) {},
                 [](const Row& r) { EXPECT_EQ(r["ZNAMEPHOTOS"].toText(), "#Фильтры"); }},
        SaveCase{"GroupAndSubgroupJoined",
                 [](QStringList& v) {
                     v[CardGroup] = "Фильтры";
                     v[CardSubgroup] = "Масляные";
                 },
                 [](const Row& r) { EXPECT_EQ(r["ZNAMEPHOTOS"].toText(), "Фильтры#Масляные"); }},
        SaveCase{"TextFieldsAndShortDate",
                 [](QStringList& v) {
                     v[CardCode] = "OC90A";
                     v[CardWarehouse] = "Склад №2";
                     v[CardDate] = "5.4.2024";
                 },
                 [](const Row& r) {
                     EXPECT_EQ(r["ZCODE"].toText(), "OC90A");
                     EXPECT_EQ(r["ZSKLAD"].toText(), "Склад №2");
                     // The short date "5.4.2024" is read day first, so it becomes 5 April 2024.
                     EXPECT_EQ(r["ZDATE"].toDate(), QDate(2024, 4, 5));
                 }}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

TEST_F(GoodsCardTest, ABadDateWritesNothing) {
    // Covers empty and blank dates, an impossible day, words, ISO order and a two-digit year. Name
    // and pictures change too, so any partial write would show.
    for (const char* date : {"", " ", "31.02.2025", "завтра", "2025-03-01", "01.03.25"}) {
        QStringList values = card();
        values[CardDate] = QString::fromUtf8(date);
        values[CardName] = "Другое";
        CardPictures pictures;
        pictures[0].change = CardPicture::Change::Remove;
        pictures[1] = {CardPicture::Change::Replace, Jpeg(Qt::blue)};
        try {
            SaveGoodsCard(db, 7, values, pictures);
            ADD_FAILURE() << "saved with the date \"" << date << '"';
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains("ДД.ММ.ГГГГ")) << e.what();
        }
        const Row row = stored();
        EXPECT_EQ(row["ZNAME"].toText(), "Фильтр масляный") << date;
        EXPECT_EQ(row["ZPHOTOS"].toText(), "1") << date;
        EXPECT_EQ(row["PHOTO1"].toBlob(), red) << date;
        EXPECT_TRUE(row["PHOTO2"].isNull()) << date;
    }
}

// pictures[0..3] stand for PHOTO1..PHOTO4, and a slot with no change keeps what is stored. So
// after the second save PHOTO4 still holds the green from the first save.
TEST_F(GoodsCardTest, PicturesStoredReplacedAndRemoved) {
    const QByteArray blue = Jpeg(Qt::blue), green = Jpeg(Qt::green);
    CardPictures pictures;
    pictures[1] = {CardPicture::Change::Replace, blue};
    pictures[3] = {CardPicture::Change::Replace, green};
    SaveGoodsCard(db, 7, card(), pictures);
    Row row = stored();
    EXPECT_EQ(row["PHOTO1"].toBlob(), red);
    EXPECT_EQ(row["PHOTO2"].toBlob(), blue);
    EXPECT_TRUE(row["PHOTO3"].isNull());
    EXPECT_EQ(row["PHOTO4"].toBlob(), green);

    pictures = {};
    pictures[0] = {CardPicture::Change::Replace, green};
    pictures[1].change = CardPicture::Change::Remove;
    SaveGoodsCard(db, 7, card(), pictures);
    row = stored();
    EXPECT_EQ(row["PHOTO1"].toBlob(), green);
    EXPECT_TRUE(row["PHOTO2"].isNull());
    EXPECT_TRUE(row["PHOTO3"].isNull());
    EXPECT_EQ(row["PHOTO4"].toBlob(), green);
}

TEST_F(GoodsCardTest, AFailedStatementWritesNoPicture) {
    QStringList values = card();
    // A currency too long for its column makes the statement fail, and the removal of the first
    // picture must not be applied either.
    values[CardCurrency] = "Слишком длинная валюта"; // ZODOPLATI holds 10 characters
    CardPictures pictures;
    pictures[0].change = CardPicture::Change::Remove;
    EXPECT_THROW(SaveGoodsCard(db, 7, values, pictures), AppError);
    EXPECT_EQ(stored()["PHOTO1"].toBlob(), red);
}

} // namespace
