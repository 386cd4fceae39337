/*
 * Table-driven tests for two text transformations applied before statements reach the engine.
 * NamedSql::parse turns each :name outside quotes, comments and an execute block's body into a ?,
 * and records the names upper-cased in order of appearance. SplitScript cuts a script into bare
 * statements at its terminator. Each NamedCase or ScriptCase pairs an input with the exact output
 * expected, and each parameterised test runs one set of assertions per case.
 */
#include "core/db/query.h"
#include "core/db/script.h"

#include <gtest/gtest.h>

namespace {

// One parse case: positional is the exact text expected back, and names holds one entry per
// occurrence, so a name used twice is listed twice.
struct NamedCase {
    const char* sql;
    const char* positional;
    std::vector<const char*> names;
};

class NamedSqlParse : public ::testing::TestWithParam<NamedCase> {};

TEST_P(NamedSqlParse, TurnsNamesIntoPositions) {
    const auto& c = GetParam();
    // The input is read as UTF-8 so the Cyrillic case tests a non-ASCII parameter name and its
    // upper-casing.
    const NamedSql parsed = NamedSql::parse(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.positional, c.positional);
    // An ASSERT rather than an EXPECT, because the loop below indexes parsed.names up to
    // c.names.size() and would read past its end if the sizes differed.
    ASSERT_EQ(parsed.names.size(), c.names.size());
    for (size_t i = 0; i < c.names.size(); ++i)
        EXPECT_EQ(parsed.names[i], QString::fromUtf8(c.names[i]));
}

// The cases cover several kinds of text: doubled quotes inside a string literal, colons inside
// strings, identifiers and comments, a time literal with a colon, and an execute block whose
// header parameters are replaced while names in its body stay. A block whose body has :X but no
// header parameters yields no names at all.
INSTANTIATE_TEST_SUITE_P(
    Statements, NamedSqlParse,
    ::testing::Values(
        NamedCase{"select * from MAINLIST where upper(ZCODE)=:Name_param1",
                  "select * from MAINLIST where upper(ZCODE)=?",
                  {"NAME_PARAM1"}},
        NamedCase{"execute procedure PROCKURS(1,:Name_param1,:Name_param2)",
                  "execute procedure PROCKURS(1,?,?)",
                  {"NAME_PARAM1", "NAME_PARAM2"}},
        // One name used several times, as the main window's search does.
        NamedCase{"select * from MAINLIST where (ZNAME containing :P) or (ZCODE containing :p)",
                  "select * from MAINLIST where (ZNAME containing ?) or (ZCODE containing ?)",
                  {"P", "P"}},
        NamedCase{"select ':x', \"A:B\" from T -- :c\nwhere a=:Param_name1 /* :d */",
                  "select ':x', \"A:B\" from T -- :c\nwhere a=? /* :d */",
                  {"PARAM_NAME1"}},
        NamedCase{"select 'it''s :no' from T where x = :Имя",
                  "select 'it''s :no' from T where x = ?",
                  {"ИМЯ"}},
        NamedCase{"select cast('12:30' as time) from rdb$database",
                  "select cast('12:30' as time) from rdb$database",
                  {}},
        // The block's parameters come in its header; its body keeps its own variables.
        NamedCase{"execute block (N varchar(9) = :Name_param) returns (X int) as declare "
                  "v_begin int; begin select first 1 ID from T where Z = :N and Y >= :v_begin "
                  "into :X; suspend; end",
                  "execute block (N varchar(9) = ?) returns (X int) as declare "
                  "v_begin int; begin select first 1 ID from T where Z = :N and Y >= :v_begin "
                  "into :X; suspend; end",
                  {"NAME_PARAM"}},
        NamedCase{"  EXECUTE BLOCK returns (X int) as BEGIN select 1 from T into :X; END",
                  "  EXECUTE BLOCK returns (X int) as BEGIN select 1 from T into :X; END",
                  {}},
        // Only a block: elsewhere "begin" is no keyword that ends the parameters.
        NamedCase{"select begin from T where a = :p", "select begin from T where a = ?", {"P"}}));

// One split case: the script text and the statements expected back, with terminators, SET lines,
// COMMIT and leading comments removed.
struct ScriptCase {
    const char* script;
    std::vector<const char*> statements;
};

class ScriptSplit : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptSplit, SplitsLikeIsql) {
    const auto& c = GetParam();
    const QStringList got = SplitScript(QString::fromUtf8(c.script));
    // The joined pieces are printed when the count is wrong, because the element checks below
    // never run after this assertion fails.
    ASSERT_EQ(got.size(), qsizetype(c.statements.size())) << got.join(" | ").toStdString();
    for (size_t i = 0; i < c.statements.size(); ++i)
        EXPECT_EQ(got[qsizetype(i)].toStdString(), c.statements[i]);
}

// A final statement without a terminator still counts. Semicolons inside quotes or comments do not
// split. SET TERM switches the terminator to ^, which keeps the procedure body's inner semicolons.
// Empty or terminator-only scripts give no statements.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptSplit,
    ::testing::Values(
        ScriptCase{"create table A (ID integer);\ncreate table B (ID integer);",
                   {"create table A (ID integer)", "create table B (ID integer)"}},
        ScriptCase{"SET SQL DIALECT 3;\nSET NAMES UTF8;\ncreate table A (X varchar(5));\nCOMMIT;",
                   {"create table A (X varchar(5))"}},
        ScriptCase{"insert into A values ('a;b');\n-- a comment; with a semicolon\n"
                   "/* and; another */ insert into A values ('c');",
                   {"insert into A values ('a;b')", "insert into A values ('c')"}},
        ScriptCase{"SET TERM ^ ;\ncreate procedure P (X integer) as\nbegin\n  insert into A "
                   "values (:X);\nend^\nSET TERM ; ^\ncreate table C (ID integer);",
                   {"create procedure P (X integer) as\nbegin\n  insert into A values "
                    "(:X);\nend",
                    "create table C (ID integer)"}},
        ScriptCase{"", {}}, ScriptCase{"  ;  ; ", {}}));

} // namespace
