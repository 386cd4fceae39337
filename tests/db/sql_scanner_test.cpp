/*
 * Checks what SqlSpanAt finds at position 0 over a table of short texts. Each case names the
 * expected span kind and the exact text the span covers. Quotes, quoted identifiers and comments
 * must swallow semicolons and colons; unclosed ones run to the end of the text; a lone dash or
 * slash stays code.
 */
#include "core/db/sql_scanner.h"

#include <gtest/gtest.h>

namespace {

struct SpanCase {
    const char* name;
    const char* sql;
    SqlSpanKind kind;
    // Compared with the text from 0 to span.end, so end is one past the span's last character:
    // "'12:30' x" ends at 7.
    const char* span; // the text of the span at position 0
    friend void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }
};

class SqlSpans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SqlSpans, EndWhereTheQuoteOrCommentEnds) {
    const SpanCase& c = GetParam();
    const QString sql = QString::fromUtf8(c.sql);
    const SqlSpan span = SqlSpanAt(sql, 0);
    EXPECT_EQ(span.kind, c.kind);
    EXPECT_EQ(span.begin, 0);
    EXPECT_EQ(sql.mid(0, span.end).toStdString(), c.span);
}

// The Code case expects a span of one character, "s", so plain code is covered a character at a
// time here. The OneDash and Division cases show that "-" or "/" starts a comment only when
// followed by a second dash or a star.
INSTANTIATE_TEST_SUITE_P(
    Texts, SqlSpans,
    ::testing::Values(
        SpanCase{"Code", "select 1", SqlSpanKind::Code, "s"},
        SpanCase{"Text", "'12:30' x", SqlSpanKind::Quoted, "'12:30'"},
        SpanCase{"DoubledQuote", "'it''s; :x' y", SqlSpanKind::Quoted, "'it''s; :x'"},
        SpanCase{"Identifier", "\"A;B\" from", SqlSpanKind::Quoted, "\"A;B\""},
        SpanCase{"OtherQuoteInside", "'say \"hi\"' z", SqlSpanKind::Quoted, "'say \"hi\"'"},
        SpanCase{"UnclosedQuote", "'never closed; :x", SqlSpanKind::Quoted, "'never closed; :x"},
        SpanCase{"LineComment", "-- a; :b\nselect", SqlSpanKind::LineComment, "-- a; :b"},
        SpanCase{"LastLineComment", "-- the end", SqlSpanKind::LineComment, "-- the end"},
        SpanCase{"BlockComment", "/* a;\n:b */ select", SqlSpanKind::BlockComment, "/* a;\n:b */"},
        SpanCase{"UnclosedBlockComment", "/* a; b", SqlSpanKind::BlockComment, "/* a; b"},
        SpanCase{"OneDash", "-1", SqlSpanKind::Code, "-"},
        SpanCase{"Division", "/ 2", SqlSpanKind::Code, "/"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
