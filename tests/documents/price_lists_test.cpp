/*
 * Tests how price lists and price tags are read from the goods table, how prices are converted and
 * changed, how tag sheets are laid out and how tag barcodes are encoded. The fixture sets the
 * currency rates through PROCKURS and inserts goods into MAINLIST. Its Prices helper reduces
 * ReadPriceList lines to code, price and currency label. PriceListPrice, IsValidEan13 and
 * EncodeTagBarcode are tested with no database at all. Tag sheets are checked by page and text
 * counts, and DecodePage renders a sheet to an image that zbarimg decodes.
 */
#include "core/base/number_text.h"
#include "core/base/settings.h"
#include "core/db/query.h"
#include "db_fixture.h"
#include "documents/list_layouts.h"
#include "documents/price_lists.h"
#include "documents/tag_barcode.h"
#include "documents/tag_sheets.h"
#include "report/render.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// A shop of one warehouse with goods in lei, dollars and euros at 17,5 Лей the dollar and 19 the
// euro, and a second warehouse where nothing is in stock.
class PriceListsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The rates have to be set before any price is read. The expected 175 and 95 Лей below are
        // derived from them.
        db.execute("execute procedure PROCKURS(-1, 17.5, 19)");
        Add(1, "OC90", "Фильтр масляный", "Knecht", "5", "100", "Лей", "Главный склад",
            "4006381333931");
        // W712 has zero stock for the in-stock cases. SP77 is stored under another warehouse, so
        // All leaves it out.
        Add(2, "W712", "Фильтр масляный", "Mann", "0", "10", "$", "Главный склад", "");
        Add(3, "BP10", "Колодки тормозные", "Bosch", "1", "5", "Euro", "Главный склад", "");
        Add(4, "SP77", "Свеча зажигания", "NGK", "0", "40", "Лей", "Пустой склад", "");
    }

    void Add(int id, const char* code, const char* name, const char* brand, const char* count,
             const char* price, const char* currency, const char* warehouse, const char* barcode) {
        Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZAUTO, ZBRAND, ZCOUNT, ZPRODCENA, "
                    "ZODOPLATI, ZSKLAD, ZSHTRIHCODE) values (:Id, :Code, :Name, 'A1', :Brand, "
                    ":Count, :Price, :Currency, :Warehouse, :Barcode)");
        // The Decimal::parse results are dereferenced without a check, so count and price must be
        // valid decimal text.
        q.setParams({{"Id", id},
                     {"Code", code},
                     {"Name", name},
                     {"Brand", brand},
                     {"Count", *Decimal::parse(count)},
                     {"Price", *Decimal::parse(price)},
                     {"Currency", currency},
                     {"Warehouse", warehouse},
                     {"Barcode", barcode}});
        q.execute();
    }

    // Keeps only code, price and currency label, so each case compares plain string lists in the
    // order ReadPriceList returns.
    std::vector<QStringList> Prices(const PriceListRequest& request) {
        std::vector<QStringList> rows;
        for (const PriceListLine& line : ReadPriceList(db, request))
            rows.push_back({line.code, line.price, line.label});
        return rows;
    }
};

PriceListRequest All(const QString& currency) {
    PriceListRequest request;
    // Written in lower case while the goods store "Главный склад". The three rows found show that
    // the warehouse match ignores letter case.
    request.selection.warehouse = "главный склад";
    request.currency = currency;
    return request;
}

// Each price is converted into the currency its label names: the choices "Euro" and "Евро"
// print lei, "Доллар" dollars, whatever currency an item is priced in.
TEST_F(PriceListsTest, PricesMatchTheCurrencyTheyAreLabelledWith) {
    const struct {
        QString currency;
        std::vector<QStringList> rows; // by name, then as stored
    } cases[] = {
        {"Euro", {{"OC90", "100", "Лей"}, {"W712", "175", "Лей"}, {"BP10", "95", "Лей"}}},
        {"Евро", {{"OC90", "100", "Лей"}, {"W712", "175", "Лей"}, {"BP10", "95", "Лей"}}},
        // 100 / 17,5 = 5,714...; 5 euros are 95 Лей, 5,428... dollars; both cut.
        {"Доллар", {{"OC90", "5,71", "$"}, {"W712", "10", "$"}, {"BP10", "5,42", "$"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency.toStdString());
        std::vector<QStringList> rows = Prices(All(c.currency));
        // Both sides are sorted by code, descending, so the comparison does not depend on which of
        // the two filters the list puts first.
        std::sort(rows.begin(), rows.end(),
                  [](const QStringList& a, const QStringList& b) { return a[0] > b[0]; });
        std::vector<QStringList> expected = c.rows;
        std::sort(expected.begin(), expected.end(),
                  [](const QStringList& a, const QStringList& b) { return a[0] > b[0]; });
        EXPECT_EQ(rows, expected);
    }
}

TEST(PriceListPrice, NoDollarRateGivesNoDollarPrice) {
    const CurrencyRates none;
    // With no rates, a 100 Лей price has no dollar value and comes out as 0. A price already in
    // dollars passes through unchanged as 7.
    EXPECT_EQ(PriceListPrice(100, "Лей", "$", none, {}), Decimal(0));
    EXPECT_EQ(PriceListPrice(7, "$", "$", none, {}), Decimal(7));
}

// " Режим изменения цен ": applied only when "Изменить прод.цену на ... %" is ticked.
TEST(PriceListPrice, DiscountAndMarkupApplyWhenTicked) {
    CurrencyRates rates;
    rates.dollar = *Decimal::parse("17,5");
    rates.euro = 19;
    // The change fields read as ticked, markup rather than discount, percent and round. Unticked
    // leaves 100. Ticked at 10 % gives 90 off or 110 on. Rounding sends 87,5 up to 88 and 86,5
    // down to 86, half to even. 10 $ is 175 Лей, and 20 % off that is 140. 10 $ plus 2,5 % is
    // 10,25, rounded to 10.
    const struct {
        const char* price;
        const char* currency;
        const char* label;
        PriceChange change;
        const char* expected;
    } cases[] = {
        {"100", "Лей", "Лей", {false, false, 10, false}, "100"},
        {"100", "Лей", "Лей", {false, true, 10, true}, "100"},
        {"100", "Лей", "Лей", {true, false, 10, false}, "90"},
        {"100", "Лей", "Лей", {true, true, 10, false}, "110"},
        {"12,35", "Лей", "Лей", {true, false, 10, false}, "11,11"},                // 11,115 cut
        {"100", "Лей", "Лей", {true, false, *Decimal::parse("12,5"), true}, "88"}, // 87,5 -> 88
        {"100", "Лей", "Лей", {true, false, *Decimal::parse("13,5"), true}, "86"}, // 86,5 -> 86
        {"10", "$", "Лей", {true, false, 20, false}, "140"},                       // 175 less 20 %
        {"10", "$", "$", {true, true, *Decimal::parse("2,5"), true}, "10"},        // 10,25 -> 10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " " + c.currency + " -> " + c.expected);
        EXPECT_EQ(AmountToText(PriceListPrice(*Decimal::parse(c.price), c.currency, c.label, rates,
                                              c.change)),
                  c.expected);
    }
}

TEST_F(PriceListsTest, DiscountReachesTheList) {
    PriceListRequest request = All("Euro");
    // 10 % off the 95 Лей the pads cost at 19 the euro gives 85,5. Off 100 it gives 90.
    request.change = {true, false, 10, false};
    std::vector<QStringList> rows = Prices(request);
    // By name: the brake pads (95 Лей), then the two filters.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], QStringList({"BP10", "85,5", "Лей"}));
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), QStringList({"OC90", "90", "Лей"})) !=
                rows.end());
}

TEST_F(PriceListsTest, GroupAndStockNarrowTheList) {
    PriceListRequest request = All("Euro");
    // The group limits the list to the two filters. Adding the stock condition then drops W712 and
    // its zero count.
    request.selection.group = true;
    request.selection.name = "Фильтр масляный";
    EXPECT_EQ(Prices(request).size(), 2u);
    request.onlyInStock = true;
    EXPECT_EQ(Prices(request), (std::vector<QStringList>{{"OC90", "100", "Лей"}}));
}

// "Только в наличии" on a warehouse where nothing is in stock: the printout holds only its
// titles and headings.
TEST_F(PriceListsTest, OnlyInStockOnAnEmptyWarehousePrintsTheHeadings) {
    PriceListRequest request = All("Euro");
    request.selection.warehouse = "Пустой склад";
    request.onlyInStock = true;
    EXPECT_TRUE(ReadPriceList(db, request).empty());
    // The layout is given an empty list directly, matching the empty read above.
    TForm67 layout({});
    const PreparedReport report = PrepareReport(layout);
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_EQ(report.pages[0].texts(),
              QStringList({"Прайс товара", "Учет товаров и услуг", "Наименование", "Артикул",
                           "Производитель", "Полка", "Кол.", "Цена", "Валюта"}));
}

// The tag list takes the price in lei, with "Округлять" a half to the even neighbour.
TEST_F(PriceListsTest, TagListPricesInLeiRoundedHalfToEven) {
    Add(5, "H1", "Лампа", "Osram", "1", "12,5", "Лей", "Третий", "");
    Add(6, "H4", "Лампа", "Osram", "1", "13,5", "Лей", "Третий", "");
    Add(7, "H7", "Лампа", "Philips", "0", "0,8", "$", "Третий", "");
    // Lower-case "лампа" still finds the stored "Лампа".
    GoodsSelection third{"Третий", true, "лампа"};
    const auto prices = [&](bool onlyInStock, bool round) {
        QStringList texts;
        for (const PriceTag& tag : ReadTagList(db, third, onlyInStock, round))
            texts << tag.code + " " + tag.price;
        return texts;
    };
    // H7 at 0,8 $ is 14 Лей, already whole. With rounding, 12,5 goes to 12 and 13,5 to 14, each to
    // its even neighbour. The in-stock call drops H7, whose count is zero.
    EXPECT_EQ(prices(false, false), QStringList({"H1 12,5", "H4 13,5", "H7 14"}));
    EXPECT_EQ(prices(false, true), QStringList({"H1 12", "H4 14", "H7 14"}));
    EXPECT_EQ(prices(true, true), QStringList({"H1 12", "H4 14"}));
}

// Fields go in the order name, brand, code, shelf, price, barcode. Each tag gets an article "A"
// plus its number, price 10, and no shelf or barcode.
std::vector<PriceTag> NumberedTags(int count) {
    std::vector<PriceTag> tags;
    for (int i = 1; i <= count; ++i)
        tags.push_back({QString("Товар %1").arg(i), "Bosch", QString("A%1").arg(i), "", "10", ""});
    return tags;
}

int TagsOn(const Page& page) {
    // The pattern is anchored at both ends, so only whole tag names are counted and no other text
    // on the page is.
    return int(page.texts().filter(QRegularExpression("^Товар \\d+$")).size());
}

// Forty tags fit on a sheet, so 41 tags make 40 on the first and 1 on the second. The price prints
// with its currency as "10 Лей".
TEST(TagSheets, FortyOneTagsTakeTwoSheetsTheSecondWithOne) {
    TForm19 layout(NumberedTags(41), false);
    const PreparedReport report = PrepareReport(layout);
    ASSERT_EQ(report.pages.size(), 2u);
    EXPECT_EQ(TagsOn(report.pages[0]), 40);
    EXPECT_EQ(TagsOn(report.pages[1]), 1);
    EXPECT_TRUE(report.pages[1].texts().contains("Товар 41"));
    EXPECT_TRUE(report.pages[1].texts().contains("10 Лей"));
}

// Every label of a 10-tag is written, a blank where the tag has nothing, and the last sheet
// holds only the tags left.
TEST(TagSheets, TenTagSheetsBlankTheirLabelsAndEndWithTheTagsLeft) {
    std::vector<PriceTag> tags = NumberedTags(11);
    // The cleared brand shows up as a single space in the expected texts: a label is still written
    // when the tag has nothing for it.
    tags[10].brand.clear();
    // The heading and the date passed here print on each sheet as "Автомагазин" and "Дата:
    // 14.03.2026". Ten tags fit on a sheet, so tag 11 sits alone on the second.
    TForm18 layout(tags, false, "Автомагазин", QDate(2026, 3, 14));
    const PreparedReport report = PrepareReport(layout);
    ASSERT_EQ(report.pages.size(), 2u);
    EXPECT_EQ(TagsOn(report.pages[0]), 10);
    QStringList last;
    for (const PageItem* item : report.pages[1].itemsOf(ItemKind::Text))
        last << item->text;
    // The items are taken in page-model order, not sorted: heading, date, then name, blank brand,
    // article, price caption and price.
    EXPECT_EQ(last, QStringList({"Автомагазин", "Дата: 14.03.2026", "Товар 11", " ", "A11",
                                 "Цена за 1шт:", "10 Лей"}));
}

TEST(TagSheets, ALongNameIsCutToItsTag) {
    std::vector<PriceTag> tags = NumberedTags(1);
    tags[0].name = "Щетка стеклоочистителя бескаркасная зимняя 600 мм с адаптером";
    TForm19 layout(tags, false);
    const PreparedReport report = PrepareReport(layout);
    const QString name = report.pages[0].itemsOf(ItemKind::Text)[0]->text;
    EXPECT_TRUE(name.startsWith("Щетка стеклоочистителя")) << name.toStdString();
    // U+2026 is the horizontal ellipsis, which marks a name that was cut to fit.
    EXPECT_TRUE(name.endsWith(QChar(0x2026))) << name.toStdString();
}

TEST(TagBarcode, ValidEan13BecomesEan13AnythingElseCode128) {
    // The second code differs from the valid one only in its last, check digit. A 12-digit code is
    // not EAN-13 at all.
    EXPECT_TRUE(IsValidEan13("4006381333931"));
    EXPECT_FALSE(IsValidEan13("4006381333932"));
    EXPECT_FALSE(IsValidEan13("400663310400"));
    EXPECT_EQ(EncodeTagBarcode("4006381333931", "OC90").kind, BarcodeKind::Ean13);
    // EAN-13 is always 95 modules wide: 3 guard, 42 left, 5 centre, 42 right, 3 guard.
    EXPECT_EQ(EncodeTagBarcode("4006381333931", "OC90").modules.size(), 95u);
    const TagBarcode wrongCheck = EncodeTagBarcode("4006381333932", "OC90");
    EXPECT_EQ(wrongCheck.kind, BarcodeKind::Code128);
    EXPECT_EQ(wrongCheck.text, "4006381333932");
    // With no barcode the article is encoded instead. An article in Cyrillic cannot be written in
    // Code 128 and gets no barcode.
    EXPECT_EQ(EncodeTagBarcode("", "OC90").text, "OC90");
    EXPECT_EQ(EncodeTagBarcode("", "").kind, BarcodeKind::None);
    EXPECT_EQ(EncodeTagBarcode("", "Фильтр").kind, BarcodeKind::None);
}

// The page of a tag sheet rendered as a 300 dpi printer prints it, and read by an independent
// decoder: every tag's barcode says the item's barcode or, without one, its article.
QStringList DecodePage(const Page& page, const QString& folder, int dpi) {
    // 25,4 mm to the inch. At 300 dpi the A4 sheet of 210 by 297 mm becomes 2480 by 3507 pixels,
    // truncated.
    const double dotsPerMm = dpi / 25.4;
    QImage image(int(210 * dotsPerMm), int(297 * dotsPerMm), QImage::Format_RGB32);
    // The resolution is stored rounded to the nearest dot: 300 dpi gives 11811 dots per metre.
    image.setDotsPerMeterX(int(dotsPerMm * 1000 + 0.5));
    image.setDotsPerMeterY(int(dotsPerMm * 1000 + 0.5));
    image.fill(Qt::white);
    {
        // The painter lives in its own block so painting has ended before the image is saved.
        QPainter painter(&image);
        RenderPage(page, painter);
    }
    const QString path = folder + "/page.png";
    EXPECT_TRUE(image.save(path));
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    EXPECT_FALSE(zbarimg.isEmpty()) << "zbar-tools is not installed";
    QProcess zbar;
    zbar.start(zbarimg, {"--quiet", path});
    zbar.waitForFinished(60000);
    // Each symbol found is one "TYPE:data" line. Sorting the lines makes the result independent of
    // where the tags sit on the sheet.
    QStringList found =
        QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    found.sort();
    return found;
}

struct SheetCase {
    TagSheet sheet;
    int dpi;
    QStringList decoded;
};

class TagSheetBarcodes : public ::testing::TestWithParam<SheetCase> {};

TEST_P(TagSheetBarcodes, DecodeBackToTheBarcodeOrArticle) {
    QTemporaryDir dir;
    // The four tags cover the cases: a valid EAN-13 barcode, no barcode so the article is used, a
    // barcode that is not EAN-13 and so goes to Code 128, and a Cyrillic article that yields none.
    const std::vector<PriceTag> tags = {
        {"Фильтр масляный", "Knecht", "OC90", "A1", "100", "4006381333931"},
        {"Колодки тормозные", "Bosch", "0 986 494 104", "B2", "350", ""},
        {"Свеча зажигания", "NGK", "BKR6E-11", "C3", "40", "SP-77/X"},
        {"Ремень", "Gates", "Ремень-5", "D4", "40", ""}, // no Code 128 of Cyrillic: none
    };
    const std::unique_ptr<TagSheetLayout> layout = MakeTagSheet(tags, GetParam().sheet, true);
    const PreparedReport report = PrepareReport(*layout);
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_EQ(DecodePage(report.pages[0], dir.path(), GetParam().dpi), GetParam().decoded);
}

// An article too long for the small tag at a width a scanner reads gets no barcode there; the
// large tag has room for it.
const QStringList SmallTag = {"CODE-128:SP-77/X", "EAN-13:4006381333931"};
// Only the large tag decodes the long spaced article. The small tag decodes the same at 300 and
// 600 dpi, so leaving that code out comes from the layout, not from the resolution.
const QStringList LargeTag = {"CODE-128:0 986 494 104", "CODE-128:SP-77/X", "EAN-13:4006381333931"};
INSTANTIATE_TEST_SUITE_P(Sheets, TagSheetBarcodes,
                         ::testing::Values(SheetCase{TagSheet::Forty, 300, SmallTag},
                                           SheetCase{TagSheet::Ten, 300, LargeTag},
                                           SheetCase{TagSheet::Forty, 600, SmallTag}));

} // namespace
