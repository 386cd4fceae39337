#include "test_layouts.h"

#include "report/report_layout.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The texts of a page whose box starts within [left, right) across the paper.
QStringList TextsBetween(const Page& page, double left, double right) {
    QStringList texts;
    Page part;
    for (const PageItem& item : page.items)
        if (item.rect.left() >= left && item.rect.left() < right)
            part.items.push_back(item);
    return part.texts();
}

void ExpectInsideContent(const PreparedReport& report) {
    const QRectF content = report.setup.contentRect().adjusted(-0.001, -0.001, 0.001, 0.001);
    for (std::size_t p = 0; p < report.pages.size(); ++p)
        for (const PageItem& item : report.pages[p].items)
            // Corners, not the box: a line's box has no height.
            EXPECT_TRUE(content.contains(item.rect.topLeft()) &&
                        content.contains(item.rect.bottomRight()))
                << "page " << p + 1 << ": " << item.text.toStdString();
}

struct ListCase {
    const char* name;
    bool repeatTitle;
};

class DetailBreak : public ::testing::TestWithParam<ListCase> {};

// 200 entries do not fit on one page: they flow over pages in order, none split or lost, each
// page starting with the title when the layout repeats it and only the first one otherwise, and
// the summary after the last entry.
TEST_P(DetailBreak, TwoHundredEntriesFlowOverPages) {
    ReportOptions options;
    options.repeatTitle = GetParam().repeatTitle;
    GoodsListLayout layout(200, options);
    const PreparedReport report = PrepareReport(layout);

    ASSERT_GT(report.pages.size(), 3u);
    ExpectInsideContent(report);
    QStringList names;
    for (std::size_t p = 0; p < report.pages.size(); ++p) {
        const QStringList texts = report.pages[p].texts();
        const bool titled = p == 0 || GetParam().repeatTitle;
        EXPECT_EQ(texts.mid(0, GoodsListLayout::TitleTexts.size()) == GoodsListLayout::TitleTexts,
                  titled)
            << "page " << p + 1;
        EXPECT_EQ(texts.count(GoodsListLayout::TitleTexts[0]), titled ? 1 : 0);
        for (const QString& text : texts)
            if (text.startsWith(QStringLiteral("Товар ")))
                names << text;
        // A page is left only when the next band would not fit on it.
        if (p + 1 < report.pages.size()) {
            double bottom = 0;
            for (const PageItem& item : report.pages[p].items)
                bottom = std::max(bottom, item.rect.bottom());
            EXPECT_GT(bottom + 6, report.setup.contentRect().bottom()) << "page " << p + 1;
        }
    }
    QStringList expected;
    for (int i = 1; i <= 200; ++i)
        expected << GoodsListLayout::EntryName(i);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(report.pages.back().texts().back(), GoodsListLayout::SummaryText(200));
}

INSTANTIATE_TEST_SUITE_P(Report, DetailBreak,
                         ::testing::Values(ListCase{"TitleOnEveryPage", true},
                                           ListCase{"TitleOnFirstPage", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The receipt's arrangement: two identical copies across a landscape page, a line between them.
TEST(Report, TwoCopiesSideBySide) {
    ReportOptions options;
    options.setup.orientation = QPageLayout::Landscape;
    options.copies = 2;
    options.copyGap = 10;
    options.copyDivider = true;
    GoodsListLayout layout(3, options);
    const PreparedReport report = PrepareReport(layout);

    ASSERT_EQ(report.pages.size(), 1u);
    const QRectF content = report.setup.contentRect();
    EXPECT_NEAR(content.width(), 297 - 20, 0.01);
    const double middle = content.center().x();
    const QStringList left = TextsBetween(report.pages[0], 0, middle);
    const QStringList right = TextsBetween(report.pages[0], middle, 1000);
    QStringList expected = GoodsListLayout::TitleTexts;
    for (int i = 1; i <= 3; ++i)
        expected << QString::number(i) << GoodsListLayout::EntryName(i)
                 << QStringLiteral("%1,00").arg(i * 10);
    expected << GoodsListLayout::SummaryText(3);
    EXPECT_EQ(left, expected);
    EXPECT_EQ(right, expected);

    // Each copy stays within its half; the second is the first moved by a copy and the gap.
    const double copyWidth = layout.width();
    const std::vector<const PageItem*> texts = report.pages[0].itemsOf(ItemKind::Text);
    ASSERT_EQ(texts.size() % 2, 0u);
    const std::size_t half = texts.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        EXPECT_LE(texts[i]->rect.right(), middle - 5 + 0.001);
        EXPECT_EQ(texts[i + half]->rect, texts[i]->rect.translated(copyWidth + 10, 0));
    }
    const std::vector<const PageItem*> lines = report.pages[0].itemsOf(ItemKind::Line);
    const auto divider = std::find_if(lines.begin(), lines.end(), [&](const PageItem* line) {
        return line->rect.left() == line->rect.right() &&
               std::abs(line->rect.left() - middle) < 0.01;
    });
    ASSERT_NE(divider, lines.end());
    EXPECT_DOUBLE_EQ((*divider)->rect.top(), content.top());
    EXPECT_DOUBLE_EQ((*divider)->rect.bottom(), content.bottom());
    ExpectInsideContent(report);
}

struct SheetCase {
    int tags;
    std::vector<int> tagsPerPage;
};

class TagSheet : public ::testing::TestWithParam<SheetCase> {};

// A sheet holds 40 tags; the last one is filled only as far as the tags go.
TEST_P(TagSheet, FillsPagesOfFortyCells) {
    PriceTagLayout layout(GetParam().tags);
    const PreparedReport report = PrepareReport(layout);

    ASSERT_EQ(report.pages.size(), GetParam().tagsPerPage.size());
    ExpectInsideContent(report);
    int number = 0;
    for (std::size_t p = 0; p < report.pages.size(); ++p) {
        const Page& page = report.pages[p];
        const std::vector<const PageItem*> frames = page.itemsOf(ItemKind::Frame);
        ASSERT_EQ(int(frames.size()), GetParam().tagsPerPage[p]) << "page " << p + 1;
        // Cells of one size at distinct places, four across; each tag's name inside its cell.
        QStringList names;
        for (const PageItem& item : page.items)
            if (item.text.startsWith(QStringLiteral("Фильтр")))
                names << item.text;
        for (std::size_t c = 0; c < frames.size(); ++c) {
            ++number;
            EXPECT_NEAR(frames[c]->rect.width(), 190.0 / 4, 0.001);
            EXPECT_NEAR(frames[c]->rect.height(), 277.0 / 10, 0.001);
            EXPECT_NEAR(frames[c]->rect.left(), 10 + (c % 4) * 190.0 / 4, 0.001);
            EXPECT_NEAR(frames[c]->rect.top(), 10 + (c / 4) * 277.0 / 10, 0.001);
            ASSERT_LT(c, std::size_t(names.size()));
            EXPECT_EQ(names[int(c)], PriceTagLayout::TagName(number));
        }
        for (const PageItem& item : page.items) {
            if (item.kind != ItemKind::Text)
                continue;
            const auto cell = std::find_if(frames.begin(), frames.end(), [&](const PageItem* f) {
                return f->rect.contains(item.rect);
            });
            EXPECT_NE(cell, frames.end()) << item.text.toStdString();
        }
    }
    EXPECT_EQ(number, GetParam().tags);
}

INSTANTIATE_TEST_SUITE_P(Report, TagSheet,
                         ::testing::Values(SheetCase{1, {1}}, SheetCase{40, {40}},
                                           SheetCase{41, {40, 1}}, SheetCase{81, {40, 40, 1}}),
                         [](const auto& info) { return "Tags" + std::to_string(info.param.tags); });

// Names of several lines push the following entries down, and a band that no longer fits
// moves to the next page whole.
TEST(Report, WrappedEntriesPushTheNextOnesDown) {
    class LongNames : public ReportLayout {
    public:
        void rewind() override { counter_ = 0; }
        bool nextEntry(Band& band) override {
            if (counter_ == 30)
                return false;
            TextStyle wrap;
            wrap.wordWrap = true;
            band.text({0, 0, 40, 5},
                      QStringLiteral("%1 Колодки тормозные передние дисковые с "
                                     "датчиком износа")
                          .arg(++counter_),
                      wrap);
            band.text({50, 0, 20, 5}, QStringLiteral("шт."));
            return true;
        }

    private:
        int counter_ = 0;
    } layout;
    const PreparedReport report = PrepareReport(layout);
    ASSERT_GT(report.pages.size(), 1u);
    ExpectInsideContent(report);
    int entries = 0;
    for (const Page& page : report.pages) {
        double bottom = report.setup.contentRect().top();
        for (const PageItem* item : page.itemsOf(ItemKind::Text)) {
            if (item->text == QStringLiteral("шт."))
                continue;
            ++entries;
            EXPECT_GT(item->rect.height(), 10) << item->text.toStdString();
            EXPECT_GE(item->rect.top(), bottom - 0.001) << item->text.toStdString();
            bottom = item->rect.bottom();
        }
    }
    EXPECT_EQ(entries, 30);
}

// The preview shows counter x 100 / entries as each entry is laid out.
TEST(Report, ProgressCountsEntries) {
    struct Case {
        int entries;
        std::vector<int> progress;
    };
    for (const Case& c : {Case{4, {25, 50, 75, 100}}, Case{3, {33, 66, 100}}, Case{0, {}}}) {
        GoodsListLayout layout(c.entries, {});
        std::vector<int> seen;
        PrepareReport(layout, [&seen](int percent) { seen.push_back(percent); });
        EXPECT_EQ(seen, c.progress) << c.entries << " entries";
    }
}

// A preview prepares again for printing; the layout starts over from its first entry.
TEST(Report, PreparedTwiceGivesTheSamePages) {
    GoodsListLayout layout(60, {});
    const PreparedReport first = PrepareReport(layout);
    const PreparedReport second = PrepareReport(layout);
    ASSERT_EQ(first.pages.size(), second.pages.size());
    for (std::size_t p = 0; p < first.pages.size(); ++p)
        EXPECT_EQ(first.pages[p].texts(), second.pages[p].texts());
}

// An empty body still prints the title and the summary.
TEST(Report, NoEntriesGivesTitleAndSummary) {
    GoodsListLayout layout(0, {});
    const PreparedReport report = PrepareReport(layout);
    ASSERT_EQ(report.pages.size(), 1u);
    QStringList expected = GoodsListLayout::TitleTexts;
    expected << GoodsListLayout::SummaryText(0);
    EXPECT_EQ(report.pages[0].texts(), expected);
}

} // namespace
