/*
 * Checks that FormatColsWidth writes each column width followed by a comma, and that
 * ParseColsWidth reads that text back. Parsing gives one optional per entry, empty where an entry
 * holds no usable width, so the entries after it keep their column positions.
 */
#include "core/base/column_widths.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnWidths, EachWidthIsFollowedByAComma) {
    // An empty list gives an empty string, not a lone comma.
    EXPECT_EQ(FormatColsWidth({120, 85, 64}), "120,85,64,");
    EXPECT_EQ(FormatColsWidth({}), "");
}

TEST(ColumnWidths, ParsesWhatItWrites) {
    const std::vector<int> widths = {150, 90, 100, 120, 60, 70, 70, 80, 50, 120, 110, 95};
    // Twelve widths must survive a write and a read with their order and values unchanged.
    const std::vector<std::optional<int>> parsed = ParseColsWidth(FormatColsWidth(widths));
    ASSERT_EQ(parsed.size(), widths.size());
    for (size_t i = 0; i < widths.size(); ++i)
        EXPECT_EQ(parsed[i], widths[i]) << i;
}

TEST(ColumnWidths, ParsingToleratesWhatAHandEditedFileHolds) {
    using W = std::vector<std::optional<int>>;
    struct Case {
        const char* text;
        W widths;
    };
    const auto none = std::nullopt;
    for (const Case& c : {
             Case{"", {}},
             Case{" ", {}},
             Case{"120,80,", {120, 80}},
             Case{"120,80", {120, 80}},                                  // without the last comma
             Case{" 120 , 80 ,", {120, 80}},                             // spaces
             Case{"120,,x,-5,0,90,", {120, none, none, none, none, 90}}, // no width: unchanged
             Case{"1,2,3,4,5,6,7,8,9,10,11,12,13,14,", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
         }) {
        EXPECT_EQ(ParseColsWidth(QString::fromUtf8(c.text)), c.widths) << '"' << c.text << '"';
    }
}

} // namespace
