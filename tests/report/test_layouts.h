/*
 * Provides two layouts that feed the report engine through ReportLayout's overrides. Each writes
 * texts and lines into the Band it is given, at positions relative to that band. GoodsListLayout
 * draws one copy in the width returned by width(), which subtracts the gaps between side-by-side
 * copies. PriceTagLayout writes one tag per entry and asks for a sheet of cells through its
 * options. Their static text builders let tests compute expected texts without laying anything
 * out.
 */
#pragma once

#include "report/report_layout.h"

#include <QString>
#include <QStringList>
#include <algorithm>

// Small layouts in the shape of the program's printouts, for the engine's tests.

// A goods list: title with column headings, one detail band per entry "Товар N", a summary with
// the count. The options come from the test (repeated title, copies side by side, paper).
class GoodsListLayout : public ReportLayout {
public:
    // The options are copied here and width() reads them, so the copies and the gap must be set
    // before the layout is built.
    GoodsListLayout(int entries, ReportOptions options) : entries_(entries), options_(options) {}

    static QString EntryName(int number) { return QStringLiteral("Товар %1").arg(number); }
    static QString SummaryText(int entries) {
        return QStringLiteral("Всего позиций: %1").arg(entries);
    }
    // The title texts in the order the title band writes them, which the tests compare against the
    // start of each titled page.
    static inline const QStringList TitleTexts{QStringLiteral("Список товаров"),
                                               QStringLiteral("№"), QStringLiteral("Наименование"),
                                               QStringLiteral("Цена")};

    ReportOptions options() const override { return options_; }
    int entryCount() const override { return entries_; }
    // Resetting the counter lets the same layout be prepared twice with identical entries.
    void rewind() override { counter_ = 0; }

    void title(Band& band) override {
        TextStyle heading;
        heading.pointSize = 14;
        heading.bold = true;
        heading.alignment = Qt::AlignHCenter | Qt::AlignTop;
        // The title spans the full copy width, the headings sit 10 below its top, and the rule at
        // 16 lies inside the band height of 18.
        band.text({0, 0, width(), 8}, TitleTexts[0], heading);
        band.text({0, 10, 10, 5}, TitleTexts[1]);
        band.text({10, 10, width() - 40, 5}, TitleTexts[2]);
        TextStyle right;
        right.alignment = Qt::AlignRight | Qt::AlignTop;
        band.text({width() - 30, 10, 30, 5}, TitleTexts[3], right);
        band.line({0, 16}, {width(), 16});
        band.setHeight(18);
    }

    // Each call writes one entry, numbered from 1, and returns false once entries_ have been
    // written, so zero entries give no detail bands.
    bool nextEntry(Band& band) override {
        if (counter_ >= entries_)
            return false;
        ++counter_;
        band.text({0, 0, 10, 6}, QString::number(counter_));
        band.text({10, 0, width() - 40, 6}, EntryName(counter_));
        TextStyle right;
        right.alignment = Qt::AlignRight | Qt::AlignTop;
        // The price is ten times the number followed by ",00"; for example, entry 3 gives "30,00".
        band.text({width() - 30, 0, 30, 6}, QStringLiteral("%1,00").arg(counter_ * 10), right);
        band.setHeight(6);
        return true;
    }

    void summary(Band& band) override {
        band.line({0, 1}, {width(), 1});
        band.text({0, 2, width(), 6}, SummaryText(entries_));
    }

    // The width of one copy.
    double width() const {
        // For example, landscape A4 with content 277 wide, two copies and a gap of 10 gives (277 -
        // 10) / 2 = 133.5 per copy. A copy count below 1 counts as one.
        const double content = options_.setup.contentRect().width();
        const int copies = std::max(1, options_.copies);
        return (content - (copies - 1) * options_.copyGap) / copies;
    }

private:
    int entries_;
    ReportOptions options_;
    int counter_ = 0;
};

// Price tags, four across and ten down on A4: name, maker and price in each cell.
class PriceTagLayout : public ReportLayout {
public:
    explicit PriceTagLayout(int tags) : tags_(tags) {}

    static QString TagName(int number) { return QStringLiteral("Фильтр масляный %1").arg(number); }

    ReportOptions options() const override {
        ReportOptions options;
        // Four cells across and ten down; TagSheet expects cells of 190 / 4 by 277 / 10 on
        // portrait A4.
        options.sheet = {4, 10, true};
        return options;
    }
    int entryCount() const override { return tags_; }
    void rewind() override { counter_ = 0; }

    bool nextEntry(Band& band) override {
        if (counter_ >= tags_)
            return false;
        ++counter_;
        TextStyle name;
        name.wordWrap = true;
        name.pointSize = 9;
        // The texts start 2 from the cell's edge and end at most 45 across and 25 down, inside a
        // cell of about 47.5 by 27.7.
        band.text({2, 2, 43, 8}, TagName(counter_), name);
        band.text({2, 12, 43, 5}, QStringLiteral("MANN"));
        TextStyle price;
        price.bold = true;
        price.pointSize = 12;
        band.text({2, 19, 43, 6}, QStringLiteral("%1,50 Лей").arg(counter_), price);
        return true;
    }

private:
    int tags_;
    int counter_ = 0;
};
