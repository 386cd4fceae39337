// The database as db/create_database.sh makes it: tables and their columns in the order the
// write procedures and the program's positional reads rely on, keys, generators, indexes, the
// character set, and the upgrade scripts run the way the program runs them at start-up.

#include "schema_tables.h"

#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/db/script.h"
#include "db_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace {

// The shop's tables, each with its generator and write procedure.
QStringList ShopTableNames(bool withUpgrades) {
    QStringList names;
    for (const TableLayout& t : kTables)
        if (withUpgrades || !t.fromUpgrade)
            names << t.table;
    names.sort();
    return names;
}

// Every table: the shop's, the log the goods search indexes follow and the keys stock operations
// hold.
QStringList TableNames(bool withUpgrades) {
    QStringList names = ShopTableNames(withUpgrades) << "MAINLIST_SEARCH_LOG"
                                                     << "STOCK_KEYS";
    names.sort();
    return names;
}

QString ReadSourceFile(const QString& relative) {
    QFile f(QStringLiteral(KORVEX_SOURCE_DIR) + "/" + relative);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

std::string Describe(const CatalogueColumn& c) {
    return QString("%1 (type %2, scale %3, precision %4, length %5, subtype %6)")
        .arg(c.name)
        .arg(c.fieldType)
        .arg(c.scale)
        .arg(c.precision)
        .arg(c.charLength)
        .arg(c.subType)
        .toStdString();
}

} // namespace

using UpgradedDatabaseTest = DbTest;

// ---------------------------------------------------------------------------------------------
// Tables and columns

class TableLayoutTest : public DbTest, public ::testing::WithParamInterface<TableLayout> {};

TEST_P(TableLayoutTest, ColumnsFollowTheLayoutInOrder) {
    const TableLayout& layout = GetParam();
    const std::vector<CatalogueColumn> columns = ReadColumns(db, layout.table);
    const QStringList expected = QString::fromUtf8(layout.columns).split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(columns.size(), size_t(expected.size()) + 1) << layout.table;

    // The key comes first, so the arguments after the identifier line up with the columns.
    EXPECT_EQ(columns[0].name, "ID");
    EXPECT_TRUE(columns[0].isInteger()) << Describe(columns[0]);
    EXPECT_TRUE(columns[0].notNull);

    for (qsizetype i = 0; i < expected.size(); ++i) {
        const CatalogueColumn& c = columns[size_t(i) + 1];
        const QStringList wanted = expected[i].split(':');
        const QString kind = wanted[1];
        SCOPED_TRACE(expected[i].toStdString());
        EXPECT_EQ(c.name, wanted[0]);
        switch (kind[0].toLatin1()) {
        case 'T':
            EXPECT_TRUE(c.isText()) << Describe(c);
            if (kind.size() > 1)
                EXPECT_EQ(c.charLength, kind.mid(1).toInt()) << Describe(c);
            else
                EXPECT_GE(c.charLength, 10) << Describe(c);
            break;
        case 'N':
            EXPECT_TRUE(c.isNumeric182()) << Describe(c);
            break;
        case 'D':
            EXPECT_TRUE(c.isDate()) << Describe(c);
            break;
        case 'B':
            EXPECT_TRUE(c.isBinaryBlob()) << Describe(c);
            break;
        default:
            ADD_FAILURE() << "unknown kind " << kind.toStdString();
        }
    }
}

TEST_P(TableLayoutTest, IdIsThePrimaryKeyAndHasItsGenerator) {
    const QString table = GetParam().table;
    Query pk(db, "select s.RDB$FIELD_NAME from RDB$RELATION_CONSTRAINTS c join RDB$INDEX_SEGMENTS "
                 "s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME where c.RDB$RELATION_NAME = "
                 ":Name_param1 and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'");
    pk.setParam("Name_param1", table);
    const std::vector<Row> segments = pk.fetchAll();
    ASSERT_EQ(segments.size(), 1u) << table.toStdString();
    EXPECT_EQ(segments[0][0].toText().trimmed(), "ID");

    Query gen(db, "select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = :Name_param1");
    gen.setParam("Name_param1", "GEN_" + table + "_ID");
    EXPECT_EQ(gen.first()->values().at(0).toInt(), 1) << table.toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllTables, TableLayoutTest, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.table); });

TEST_F(UpgradedDatabaseTest, HasExactlyTheKnownTablesAndOneProcedureEach) {
    EXPECT_EQ(UserTables(db), TableNames(true));
    const QStringList tables = ShopTableNames(true);
    QStringList procedures;
    for (const QString& t : tables)
        procedures << "PROC" + t;
    procedures.sort();
    EXPECT_EQ(UserProcedures(db), procedures);
}

TEST_F(UpgradedDatabaseTest, DefaultCharacterSetIsUtf8) {
    // upper() and CONTAINING fold Cyrillic only on UTF8 text; on a database without a
    // character set every case-insensitive lookup of the program silently misses.
    const auto row = Query(db, "select RDB$CHARACTER_SET_NAME from RDB$DATABASE").first();
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[0].toText().trimmed(), "UTF8");
}

class SchemaOnlyTest : public DbTest {
protected:
    Template databaseTemplate() const override { return Template::Schema; }
};

TEST_F(SchemaOnlyTest, SchemaAloneLeavesTheUpgradeTablesToTheScripts) {
    EXPECT_EQ(UserTables(db), TableNames(false));
}

// ---------------------------------------------------------------------------------------------
// Indexes

struct IndexCase {
    const char* table;
    const char* column;
    bool upperCased; // an expression index on upper(column), else a plain one on the column
};

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.table << (c.upperCased ? " upper(" : " (") << c.column << ")";
}

class IndexTest : public DbTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(IndexTest, LookupColumnIsIndexed) {
    const IndexCase& c = GetParam();
    // The first segment is enough: every index of the lookups has one column or expression.
    // The expression's source is a text blob; cast, it comes back as plain text.
    Query q(db, "select i.RDB$INDEX_NAME, cast(i.RDB$EXPRESSION_SOURCE as varchar(1000)), "
                "i.RDB$INDEX_INACTIVE, "
                "s.RDB$FIELD_NAME from RDB$INDICES i left join RDB$INDEX_SEGMENTS s on "
                "s.RDB$INDEX_NAME = i.RDB$INDEX_NAME and s.RDB$FIELD_POSITION = 0 "
                "where i.RDB$RELATION_NAME = :Name_param1");
    q.setParam("Name_param1", c.table);
    const QString want = c.upperCased ? QString("UPPER(%1)").arg(c.column) : QString(c.column);
    bool found = false;
    for (const Row& r : q.fetchAll()) {
        if (r[2].toInt() == 1)
            continue; // an inactive index serves nothing
        QString what;
        if (!r[1].isNull()) {
            // The stored source keeps the text as written: "(upper(ZCODE))".
            what = r[1].toText().toUpper().remove(QRegularExpression("\\s"));
            while (what.startsWith('(') && what.endsWith(')') && what.count('(') > 1)
                what = what.mid(1, what.size() - 2);
        } else {
            what = r[3].toText().trimmed();
        }
        if (what == want)
            found = true;
    }
    EXPECT_TRUE(found) << c.table << ": no active index on " << want.toStdString();
}

const IndexCase kIndexes[] = {
    {"MAINLIST", "ZCODE", true},        {"MAINLIST", "ZBRAND", true},
    {"MAINLIST", "ZSKLAD", true},       {"MAINLIST", "ZNAME", true},
    {"MAINLIST", "ZSHTRIHCODE", true},  {"SALES", "ZDATE", false},
    {"PRIHOD", "ZDATE", false},         {"RASHODI", "ZDATE", false},
    {"ZAKAZ", "ZDATE", false},          {"MOVES", "ZDATE", false},
    {"VOZVRATS", "VDATE", false},       {"TRASHOD", "RDATA", false},
    {"LISTNAKLADNI", "NKLDATE", false}, {"NKLVOZVRAT", "NKLDATE", false},
    {"LISTRAHUNKI", "DATERNK", false},  {"CHECKS", "DATECHECK", false},
    {"LISTORDERS", "DATEORDER", false},
};

INSTANTIATE_TEST_SUITE_P(Lookups, IndexTest, ::testing::ValuesIn(kIndexes), [](const auto& info) {
    return std::string(info.param.table) + "_" + info.param.column +
           (info.param.upperCased ? "_upper" : "");
});

// ---------------------------------------------------------------------------------------------
// Upgrade scripts, run through the program's own script runner on a database made from the
// schema alone, as on the first start of the program.

struct UpgradeCase {
    const char* file;
    const char* table;
    int procedureParams;
};

void PrintTo(const UpgradeCase& c, std::ostream* os) {
    *os << c.file;
}

class UpgradeScriptTest : public SchemaOnlyTest,
                          public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeScriptTest, CreatesItsTableAndProcedureOnce) {
    const UpgradeCase& c = GetParam();
    const QString script = ReadSourceFile(QString("db/") + c.file);
    ASSERT_FALSE(script.isEmpty()) << c.file;
    ASSERT_FALSE(UserTables(db).contains(c.table));

    RunScript(db, script);
    EXPECT_TRUE(UserTables(db).contains(c.table));
    EXPECT_EQ(ProcedureInputs(db, QString("PROC") + c.table).size(), c.procedureParams + 1);

    // The new procedure works at once in the same attachment.
    Query(db, ProcedureCall(QString("PROC") + c.table, "-1", c.procedureParams)).execute();
    EXPECT_EQ(Query(db, QString("select * from ") + c.table).fetchAll().size(), 1u);

    // A second run stops at its first statement and leaves the table and its rows alone.
    EXPECT_THROW(RunScript(db, script), DbError);
    EXPECT_EQ(Query(db, QString("select * from ") + c.table).fetchAll().size(), 1u);
}

TEST_P(UpgradeScriptTest, HoldsOnlyWhatTheRunnerExecutes) {
    // The runner drops isql's own commands; a CREATE DATABASE or CONNECT in an upgrade script
    // would be dropped silently and anything relying on it lost.
    const QString script = ReadSourceFile(QString("db/") + GetParam().file);
    const QStringList statements = SplitScript(script);
    ASSERT_FALSE(statements.isEmpty());
    EXPECT_TRUE(statements.first().startsWith("create table", Qt::CaseInsensitive))
        << statements.first().toStdString();
    static const QRegularExpression clientOnly("^\\s*(CREATE\\s+DATABASE|CONNECT|COMMIT|INPUT)\\b",
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::MultilineOption);
    EXPECT_FALSE(clientOnly.match(script).hasMatch());
}

const UpgradeCase kUpgrades[] = {
    {"sprv.sql", "SPRV", 4},
    {"korzina.sql", "KORZINA", 17},
    {"TRASHOD.sql", "TRASHOD", 15},
    {"LGROUPS.sql", "LGROUPS2", 3},
};

INSTANTIATE_TEST_SUITE_P(Scripts, UpgradeScriptTest, ::testing::ValuesIn(kUpgrades),
                         [](const auto& info) { return std::string(info.param.table); });

TEST_F(SchemaOnlyTest, UpgradeScriptsRunInStartUpOrderGiveTheUpgradedDatabase) {
    for (const char* file : {"sprv.sql", "korzina.sql", "TRASHOD.sql", "LGROUPS.sql"})
        RunScript(db, ReadSourceFile(QString("db/") + file));
    EXPECT_EQ(UserTables(db), TableNames(true));
}
