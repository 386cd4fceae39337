/*
 * Checks the two receipt print layouts, Russian and Latvian, each with and without goods lines, by
 * preparing the report and reading its single landscape page back. The helpers build a fixed
 * header, shop and set of lines. CopyEdges and CopyTexts split the page at the divider so that
 * each copy's texts can be compared, in reading order, with one expected list. The same list
 * drives a PDF check through the external pdftotext reader, which is skipped when the reader is
 * absent. The window tests press the receipt window's print button under a modal driver, and read
 * the shop details and print language back from the settings.
 */
#include "core/base/settings.h"
#include "documents/receipt_layout.h"
#include "documents/receipt_settings.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "report/render.h"
#include "report/report_preview.h"
#include "sales_receipt_window_fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The day of every sample receipt; the Russian title line and the Latvian date line expect it
// printed as day.month.year with dots.
const QDate ReceiptDay(2026, 3, 14);

SalesReceiptHeader SampleHeader() {
    SalesReceiptHeader h;
    h.number = "7";
    h.date = ReceiptDay;
    h.seller = "Иванов";
    h.address = "ул. Складская, 1";
    h.phone = "000-00-00";
    h.releasedBy = "Петров";
    // Four conditions, printed verbatim one text each after the "Возврат товара возможен если:"
    // line of the Russian head.
    h.conditions = {"1.Упаковка чистая", "2.Деталь чистая", "3.Деталь без повреждений",
                    "4.Возврат в течении 10 дней"};
    return h;
}

std::vector<DocumentLine> TwoLines() {
    // Fields in the order name, code, unit, quantity, price, sum, id. The sums 25 and 120 add up
    // to the 145,00 total that both languages expect.
    return {{"Фильтр масляный", "OC90", "шт.", "2", "12,5", "25", {}},
            {"Свеча", "SP77", "шт.", "3", "40", "120", {}}};
}

ShopDetails Shop() {
    ShopDetails shop;
    shop.name = "Veikals";
    shop.address = "Iela 1";
    shop.regNumber = "40000000000";
    shop.phone = "+371 00000000";
    return shop;
}

// Whole texts are compared in the layout tests, so these headings must match the layout's own
// heading to the character, spaces included. The PDF test splits on whitespace, so spacing does
// not matter there.
const QString RussianHeading =
    "          Наименование                    Ед.        Кол.         Цена           Сумма";
const QString LatvianHeading =
    "Nr.p.k.               Nosaukums                   Mērv.  Daudz.      Cena        Summa  ";

// The Russian head takes everything from the receipt header and nothing from ShopDetails: seller,
// address, phones, the conditions, then the title with number and date.
QStringList RussianHead() {
    return {"Продавец: Иванов",
            "Адрес: ул. Складская, 1",
            "Телефоны: 000-00-00",
            "Возврат товара возможен если:",
            "1.Упаковка чистая",
            "2.Деталь чистая",
            "3.Деталь без повреждений",
            "4.Возврат в течении 10 дней",
            "Товарный чек №7  от 14.03.2026",
            RussianHeading};
}

// Each printed line is its number, then name and code joined by a space, the unit, the quantity,
// and price and sum with two decimals after a comma: "12,5" prints as "12,50" and "25" as "25,00".
QStringList TwoLineTexts() {
    return {"1", "Фильтр масляный OC90", "шт.", "2", "12,50", "25,00",
            "2", "Свеча SP77",           "шт.", "3", "40,00", "120,00"};
}

// The copy's left and right edges on the sheet, in millimetres.
std::pair<double, double> CopyEdges(const ReportLayout& layout, int copy) {
    // Copy 0 runs from the sheet's left edge to half the gap past the first copy's width, measured
    // from the content's left edge. Copy 1 runs from there to the paper's right edge. For example,
    // with content left 10, width 130 and gap 6, copy 0 is [0, 143) and copy 1 starts at 143.
    const ReportOptions options = layout.options();
    const QRectF content = options.setup.contentRect();
    const double width = ReceiptCopyWidth();
    // Copy 1's left edge is also where the divider line is expected, and PrintsTwoEqualCopies uses
    // it that way.
    const double left = copy == 0 ? 0 : content.left() + width + options.copyGap / 2;
    const double right = copy == 0 ? content.left() + width + options.copyGap / 2
                                   : options.setup.paperSize().width();
    return {left, right};
}

// The texts of one copy in reading order.
QStringList CopyTexts(const Page& page, const ReportLayout& layout, int copy) {
    const auto [left, right] = CopyEdges(layout, copy);
    std::vector<const PageItem*> texts;
    // An item belongs to the copy whose half-open range holds its left edge, so a text starting
    // exactly at the boundary counts for copy 1.
    for (const PageItem* item : page.itemsOf(ItemKind::Text))
        if (item->rect.left() >= left && item->rect.left() < right)
            texts.push_back(item);
    // Reading order is top first, then left, so texts on one row read left to right; the stable
    // sort keeps page order for items with equal top and left.
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList result;
    for (const PageItem* item : texts)
        result << item->text;
    return result;
}

// One layout case: name becomes the test-name suffix, latvian picks the layout, withLines chooses
// between the two sample lines and none, and expected holds the texts each copy must show.
struct LayoutCase {
    const char* name;
    bool latvian;
    bool withLines;
    QStringList expected;
};

QStringList Join(std::initializer_list<QStringList> parts) {
    QStringList all;
    for (const QStringList& part : parts)
        all << part;
    return all;
}

std::vector<LayoutCase> LayoutCases() {
    // The Latvian head takes the shop's name, address, registration number and phone instead of
    // the header's seller and conditions, and prints the number and the date on separate lines.
    // Its foot is only the total, with no "released by" line.
    const QStringList latvianHead = {"Piegadatajs: Veikals",
                                     "Adrese: Iela 1",
                                     "Reg. Nr. 40000000000",
                                     "Tālrunis: +371 00000000",
                                     "Pardosanas kvits, Nr.7",
                                     "Datums: 14.03.2026",
                                     LatvianHeading};
    // Without lines the totals still print, as 0,00 in both languages.
    return {
        {"TwoLines", false, true,
         Join({RussianHead(), TwoLineTexts(), {"Товар отпустил: Петров", "Общая сумма:  145,00"}})},
        {"Empty", false, false,
         Join({RussianHead(), {"Товар отпустил: Петров", "Общая сумма:  0,00"}})},
        {"LatvianTwoLines", true, true, Join({latvianHead, TwoLineTexts(), {"Kopa: 145,00"}})},
        {"LatvianEmpty", true, false, Join({latvianHead, {"Kopa: 0,00"}})},
    };
}

std::unique_ptr<ReceiptCopyLayout> MakeLayout(const LayoutCase& c, const ShopDetails& shop) {
    // Both layouts get the same ReceiptPrint built from the sample header; only the goods lines
    // differ between cases.
    const ReceiptPrint print =
        MakeReceiptPrint(SampleHeader(), c.withLines ? TwoLines() : std::vector<DocumentLine>{});
    // latvian chooses LatvianReceiptLayout; every other case uses TForm63.
    if (c.latvian)
        return std::make_unique<LatvianReceiptLayout>(print, shop);
    return std::make_unique<TForm63>(print, shop);
}

class ReceiptLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// One landscape sheet, two copies side by side with a line between them, each holding the same
// texts in the same order.
TEST_P(ReceiptLayoutTest, PrintsTwoEqualCopies) {
    const LayoutCase& c = GetParam();
    auto layout = MakeLayout(c, Shop());
    const PreparedReport report = PrepareReport(*layout);
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_EQ(report.setup.orientation, QPageLayout::Landscape);
    const Page& page = report.pages[0];
    EXPECT_EQ(CopyTexts(page, *layout, 0), c.expected);
    EXPECT_EQ(CopyTexts(page, *layout, 1), c.expected);
    // Each copy was checked separately, so a total of exactly twice the expected count means the
    // page holds no other text.
    EXPECT_EQ(page.texts().size(), 2 * c.expected.size());
    // The divider: a vertical line between the copies.
    const double middle = CopyEdges(*layout, 1).first;
    const auto lines = page.itemsOf(ItemKind::Line);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const PageItem* line) {
        return std::abs(line->rect.left() - middle) < 0.01 &&
               std::abs(line->rect.right() - middle) < 0.01;
    }));
    // Shop() sets no picture, so a null picture must add no picture item.
    EXPECT_TRUE(page.itemsOf(ItemKind::Picture).empty());
}

// The shop's picture heads each copy, above the first line.
TEST_P(ReceiptLayoutTest, ShopPictureHeadsEachCopy) {
    ShopDetails shop = Shop();
    // Only a non-null picture matters here; its size and colour are not checked.
    shop.picture = QImage(40, 16, QImage::Format_RGB32);
    shop.picture.fill(Qt::red);
    auto layout = MakeLayout(GetParam(), shop);
    const PreparedReport report = PrepareReport(*layout);
    ASSERT_EQ(report.pages.size(), 1u);
    const auto pictures = report.pages[0].itemsOf(ItemKind::Picture);
    // One picture per copy.
    ASSERT_EQ(pictures.size(), 2u);
    const auto texts = report.pages[0].itemsOf(ItemKind::Text);
    // Every text on the page, in either copy, must start at or below the bottom of the first
    // picture.
    for (const PageItem* text : texts)
        EXPECT_GE(text->rect.top(), pictures[0]->rect.bottom());
    // Adding the picture must leave copy 1's texts and their order unchanged.
    EXPECT_EQ(CopyTexts(report.pages[0], *layout, 1), GetParam().expected);
}

// The PDF as an independent reader sees it: each copy (the sheet cut at the divider) holds
// the words of the copy's texts in the same order.
TEST_P(ReceiptLayoutTest, PdfHoldsTheSameTexts) {
    const QString reader = QStandardPaths::findExecutable("pdftotext");
    if (reader.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto layout = MakeLayout(GetParam(), Shop());
    const PreparedReport report = PrepareReport(*layout);
    const QString pdf = dir.filePath("receipt.pdf");
    ASSERT_TRUE(SaveReportPdf(report, pdf));
    const QSizeF paper = report.setup.paperSize();
    // Converts millimetres to PDF points at 72 points per 25.4 mm, truncated to an integer: 143 mm
    // gives 405.35, passed as 405.
    const auto points = [](double mm) { return QString::number(int(mm * 72 / 25.4)); };
    for (int copy = 0; copy < 2; ++copy) {
        const auto [left, right] = CopyEdges(*layout, copy);
        QProcess process;
        // -x, -y, -W and -H crop the page to the copy's strip in points, -layout keeps the
        // physical text order, and "-" sends the text to standard output.
        process.start(reader, {"-layout", "-enc", "UTF-8", "-x", points(left), "-y", "0", "-W",
                               points(right - left), "-H", points(paper.height()), pdf, "-"});
        // The wait is capped at 30 seconds, so a hung reader fails the test instead of blocking
        // it.
        ASSERT_TRUE(process.waitForFinished(30000));
        ASSERT_EQ(process.exitCode(), 0);
        const QRegularExpression spaces("\\s+");
        // Both sides are split on any whitespace, so words are compared one by one whatever the
        // spacing and line breaks.
        const QStringList read =
            QString::fromUtf8(process.readAllStandardOutput()).split(spaces, Qt::SkipEmptyParts);
        EXPECT_EQ(read, GetParam().expected.join(' ').split(spaces, Qt::SkipEmptyParts))
            << "copy " << copy;
    }
}

// The case's name is the suffix of each test name.
INSTANTIATE_TEST_SUITE_P(Receipt, ReceiptLayoutTest, ::testing::ValuesIn(LayoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// "Печать чека" from the window: the print buffer from the grid into the layout config.ini
// chooses, shown in the preview; the total goes into the hidden total field.
TEST_F(SalesReceiptWindowTest, PrintShowsTheChosenLayout) {
    struct Case {
        const char* language;
        const char* firstText;
        const char* lastText;
    };
    // Sets the shop name the Latvian head prints.
    ASSERT_TRUE(WriteConfig(ReceiptSettings::ShopNameKey, "Veikals"));
    // An empty language and "Русский" both give the Russian layout; "Латвийский" and "lv" both
    // give the Latvian one.
    for (const Case& c : {Case{"", "Продавец: Иванов", "Общая сумма:  25,00"},
                          Case{"Латвийский", "Piegadatajs: Veikals", "Kopa: 25,00"},
                          Case{"lv", "Piegadatajs: Veikals", "Kopa: 25,00"},
                          Case{"Русский", "Продавец: Иванов", "Общая сумма:  25,00"}}) {
        ASSERT_TRUE(WriteConfig(ReceiptSettings::PrintLanguageKey, c.language));
        // Hiding and showing again makes the window read the language just written.
        form->hide();
        form->show(); // the language is read on show
        form->Edit2->setText("Иванов");
        // One line, 2 × 12,5 = 25; that is both the printed total and the text expected in the
        // hidden field Edit10.
        TypeLine(1, "Фильтр масляный", "OC90", "2", "12,5");
        QStringList texts;
        // The callback runs while the preview is shown modally and keeps the first page's texts
        // for the checks below.
        ModalDriver driver([&](QWidget* shown) {
            auto* preview = qobject_cast<ReportPreview*>(shown);
            ASSERT_NE(preview, nullptr);
            ASSERT_EQ(preview->report().pages.size(), 1u);
            texts = preview->report().pages[0].texts();
        });
        // SpeedButton4 is the print button.
        form->SpeedButton4->click();
        ASSERT_EQ(driver.count(), 1u) << c.language;
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.first(), c.firstText) << c.language;
        EXPECT_EQ(texts.last(), c.lastText) << c.language;
        EXPECT_TRUE(texts.contains("Фильтр масляный OC90")) << c.language;
        EXPECT_EQ(form->Edit10->text(), "25");
    }
    form->hide();
}

// With nothing in the settings the shop is "Магазин автозапчастей" with an empty address and no
// picture, and the language is Russian.
TEST_F(SalesReceiptWindowTest, ShopDetailsComeFromTheSettings) {
    ShopDetails shop = ReadShopDetails();
    EXPECT_EQ(shop.name, "Магазин автозапчастей");
    EXPECT_EQ(shop.address, "");
    EXPECT_TRUE(shop.picture.isNull());
    EXPECT_EQ(ReadReceiptLanguage(), ReceiptLanguage::Russian);

    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    // The settings hold only the picture's path; ReadShopDetails loads the image from it, as the
    // 20×10 size check shows.
    const QString logoPath = dir.filePath("logo.png");
    ASSERT_TRUE(logo.save(logoPath));
    ASSERT_TRUE(WriteConfig(ReceiptSettings::ShopNameKey, "Veikals"));
    ASSERT_TRUE(WriteConfig(ReceiptSettings::ShopAddressKey, "Iela 1"));
    ASSERT_TRUE(WriteConfig(ReceiptSettings::ShopRegNumberKey, "40000000000"));
    ASSERT_TRUE(WriteConfig(ReceiptSettings::ShopPhoneKey, "+371 00000000"));
    ASSERT_TRUE(WriteConfig(ReceiptSettings::ShopPictureKey, logoPath));
    // The Russian word for Latvian in the settings makes ReadReceiptLanguage return Latvian.
    ASSERT_TRUE(WriteConfig(ReceiptSettings::PrintLanguageKey, "Латвийский"));
    shop = ReadShopDetails();
    EXPECT_EQ(shop.name, "Veikals");
    EXPECT_EQ(shop.address, "Iela 1");
    EXPECT_EQ(shop.regNumber, "40000000000");
    EXPECT_EQ(shop.phone, "+371 00000000");
    EXPECT_EQ(shop.picture.size(), QSize(20, 10));
    EXPECT_EQ(ReadReceiptLanguage(), ReceiptLanguage::Latvian);
}

} // namespace
