/*
 * Tests Query, Transaction and Database against the database the DbTest fixture opens. The areas
 * covered are named-parameter binding, conversion of column values, DbError messages, transaction
 * visibility, reconnection and the fallback to an embedded engine. Most tests build a Query on the
 * fixture's db, set values by name, call execute(), first() or fetchAll(), and inspect the
 * returned Row. Effects of a transaction are checked through a separate Query that counts rows, so
 * only committed data is counted.
 */
#include "core/db/query.h"
#include "core/db/script.h"
#include "db_fixture.h"

#include <QDir>
#include <QFile>

namespace {

// Callers must pass text that parses, because the parse result is dereferenced directly.
Decimal DecimalOf(const char* text) {
    return *Decimal::parse(text);
}

class QueryTest : public DbTest {
protected:
    // Draws the new ID from GEN_MAINLIST_ID and returns it, so a test can address the row later.
    // Brand and warehouse have defaults, so most callers pass only code, name and count.
    qint64 insertGoods(const QString& code, const QString& name, const Value& count,
                       const QString& brand = "Bosch", const QString& sklad = "Главный склад") {
        Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT) values "
                    "(gen_id(GEN_MAINLIST_ID, 1), :c, :n, :b, :s, :q) returning ID");
        q.setParams({{"c", code}, {"n", name}, {"b", brand}, {"s", sklad}, {"q", count}});
        q.execute();
        // row() can be read right after execute() because the RETURNING clause makes the insert
        // yield one row holding the new ID.
        return q.row()["ID"].toInt();
    }
};

TEST_F(QueryTest, ValuesRoundTripThroughTheirColumnTypes) {
    Query ins(db, "execute procedure PROCSALES(-1,:Name_param1,:Name_param2,:Name_param3,"
                  ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,:Name_param9,"
                  ":Name_param10,:Name_param11,:Name_param12,:Name_param13,:Name_param14,"
                  ":Name_param15,:Name_param16,:Name_param17)");
    // Name_param10, 12, 13 and 15 to 17 are never set; the CLIENT assertion below expects such
    // parameters to arrive as NULL.
    ins.setParams({{"Name_param1", QDate(2024, 2, 29)},
                   {"Name_param2", "Свеча накаливания"},
                   {"Name_param3", "19099"},
                   {"Name_param4", "Febi"},
                   {"Name_param5", DecimalOf("1.5")},
                   {"Name_param6", DecimalOf("10.004")},
                   {"Name_param7", DecimalOf("12.345")},
                   {"Name_param8", DecimalOf("-0.005")},
                   {"Name_param9", "Лей"},
                   {"Name_param11", "Долг"},
                   {"Name_param14", 7}});
    ins.execute();
    auto row = Query(db, "select * from SALES").first();
    ASSERT_TRUE(row);
    const Row& r = *row;
    EXPECT_EQ(r["ZDATE"].toDate(), QDate(2024, 2, 29));
    // toText() gives display text: a day.month.year date here, and a comma as the decimal
    // separator in "1,5" below.
    EXPECT_EQ(r["ZDATE"].toText(), "29.02.2024");
    EXPECT_EQ(r["ZNAMES"].toText(), "Свеча накаливания");
    EXPECT_EQ(r["ZCOUNT"].toDecimal(), DecimalOf("1.5"));
    EXPECT_EQ(r["ZCOUNT"].toText(), "1,5");
    // A value with more digits than the column keeps is rounded half away from zero.
    EXPECT_EQ(r["ZZAKCENA"].toDecimal(), DecimalOf("10"));
    // Rounding to two decimals turns 12.345 into 12.35, and -0.005 into -0.01 rather than toward
    // zero; 10.004 above becomes 10.
    EXPECT_EQ(r["ZPRODCENA"].toDecimal(), DecimalOf("12.35"));
    EXPECT_EQ(r["ZSUMA"].toDecimal(), DecimalOf("-0.01"));
    // The plain integer bound to Name_param14 reads back from DOLG as a Decimal equal to 7.
    EXPECT_EQ(r["DOLG"].toDecimal(), DecimalOf("7"));
    EXPECT_TRUE(r["CLIENT"].isNull()) << "a parameter never set is NULL";
    // A NULL column reads as empty text instead of failing.
    EXPECT_EQ(r["CLIENT"].toText(), "");
    EXPECT_EQ(r["ID"].type(), Value::Type::Integer);
}

TEST_F(QueryTest, OneNameUsedSeveralTimesAndCaseOfNamesIgnored) {
    insertGoods("AB-1", "Фильтр масляный", 3);
    insertGoods("FX-2", "Ремень", 1);
    insertGoods("XX-3", "Колодки", 1, "ФИЛЬТРОН");
    // The two spellings in the SQL and "name_Param" below differ only in case, and one setParam
    // fills both markers.
    Query q(db, "select ZCODE from MAINLIST where (ZNAME containing :Name_param) or (ZBRAND "
                "containing :NAME_PARAM) order by ZCODE");
    q.setParam("name_Param", "фильтр");
    auto rows = q.fetchAll();
    // AB-1 matches by name and XX-3 by the brand ФИЛЬТРОН, both case-insensitively; FX-2 matches
    // neither.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["ZCODE"].toText(), "AB-1");
    EXPECT_EQ(rows[1]["ZCODE"].toText(), "XX-3");
}

TEST_F(QueryTest, WriteErrorsCarryTheDatabaseMessage) {
    Query q(db, "insert into NO_SUCH_TABLE values (1)");
    try {
        q.execute();
        FAIL() << "no error";
    } catch (const DbError& e) {
        // The engine's own text, which names the unknown table, must reach DbError::message().
        EXPECT_TRUE(e.message().contains("NO_SUCH_TABLE")) << e.message().toStdString();
    }
    Query tooLong(db, "insert into SKLADS (ID, SKLAD) values (1, :s)");
    // A 5000-character value for SKLAD only has to raise DbError; its message is not checked.
    tooLong.setParam("s", QString(5000, 'x'));
    EXPECT_THROW(tooLong.execute(), DbError);
}

// A price typed with thirty digits parses, but no NUMERIC(18,2) column holds it: the write is
// refused like any other, under the caller's caption, and nothing is stored.
TEST_F(QueryTest, ANumberTooBigForItsColumnIsRefused) {
    Query q(db, "insert into KURS (ID, DOLLAR, EURO) values (1, :d, 1)");
    q.setParam("d", *Decimal::parse("123456789012345678901234567890"));
    try {
        q.execute();
        FAIL() << "stored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(),
                  "Число 123456789012345678901234567890 слишком велико для поля базы данных.");
    }
    // The table stays empty, which shows that the refused insert stored nothing.
    EXPECT_TRUE(Query(db, "select * from KURS").fetchAll().empty());
}

TEST_F(QueryTest, UncommittedTransactionRollsBack) {
    {
        Transaction tx(db);
        Query q(db, "insert into SKLADS (ID, SKLAD) values (1, 'Склад 1')");
        // The insert runs inside tx; the count query below runs outside it.
        q.execute(&tx);
        EXPECT_EQ(Query(db, "select count(*) as N from SKLADS").first().value()["N"].toInt(), 0)
            << "not yet visible to other transactions";
    }
    // tx left its scope without commit(), so the insert is rolled back and the count stays 0.
    EXPECT_EQ(Query(db, "select count(*) as N from SKLADS").first().value()["N"].toInt(), 0);
    {
        Transaction tx(db);
        Query q(db, "insert into SKLADS (ID, SKLAD) values (2, 'Склад 2')");
        q.execute(&tx);
        // Committing before the scope ends keeps the second insert, so the count becomes 1.
        tx.commit();
    }
    EXPECT_EQ(Query(db, "select count(*) as N from SKLADS").first().value()["N"].toInt(), 1);
}

TEST_F(QueryTest, RowsAffectedCountsChangedRows) {
    insertGoods("A", "a", 1);
    insertGoods("B", "b", 2);
    // :q appears twice and gets one value. With q = 2 only the row whose ZCOUNT is 2 qualifies, so
    // one row changes.
    Query q(db, "update MAINLIST set ZCOUNT = ZCOUNT - :q where ZCOUNT >= :q");
    q.setParam("q", 2);
    q.execute();
    EXPECT_EQ(q.rowsAffected(), 1);
}

TEST_F(QueryTest, PicturesAreReadOnlyWhenAsked) {
    const qint64 id = insertGoods("A", "a", 1);
    // Bytes are i*7 converted to char, so the content varies. A byte-exact comparison of 300000
    // bytes then catches truncation or corruption.
    QByteArray jpeg(300000, '\0');
    for (int i = 0; i < jpeg.size(); ++i)
        jpeg[i] = char(i * 7);
    Query up(db, "update MAINLIST set PHOTO1 = :p where ID = :id");
    up.setParams({{"p", Value::blob(jpeg)}, {"id", id}});
    up.execute();
    auto row = Query(db, "select * from MAINLIST").first();
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["PHOTO1"].type(), Value::Type::Blob);
    // PHOTO2 was never written, so it reads as NULL while PHOTO1 reads as Blob.
    EXPECT_TRUE((*row)["PHOTO2"].isNull());
    EXPECT_EQ((*row)["PHOTO1"].toBlob(), jpeg);
    db.disconnect();
    auto again = Query(db, "select 1 from RDB$DATABASE");
    // After disconnect() a new Query on db throws from first() rather than returning no row.
    EXPECT_THROW(again.first(), DbError) << "no connection";
}

TEST_F(QueryTest, TextBlobsAreReadInTheirOwnTransaction) {
    insertGoods("A1", "a", 1);
    insertGoods("Б2", "b", 1);
    // list() makes a temporary blob that exists only in the fetching transaction.
    auto row = Query(db, "select list(ZCODE, ';') as L from MAINLIST").first();
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["L"].type(), Value::Type::Text);
    // list() leaves the order of its items open, so both orders are accepted.
    EXPECT_TRUE((*row)["L"].toText() == "A1;Б2" || (*row)["L"].toText() == "Б2;A1");
    // Procedure source is a text blob in the system tables; the test only requires it to be
    // non-empty for PROCKURS.
    Query src(db, "select RDB$PROCEDURE_SOURCE as S from RDB$PROCEDURES where "
                  "RDB$PROCEDURE_NAME = 'PROCKURS'");
    auto proc = src.first();
    ASSERT_TRUE(proc);
    EXPECT_FALSE((*proc)["S"].toText().isEmpty());
}

TEST_F(QueryTest, StatementsSurviveAReconnect) {
    Query q(db, "select count(*) as N from MAINLIST");
    EXPECT_EQ(q.first().value()["N"].toInt(), 0);
    db.disconnect();
    db.connect(dbPath);
    insertGoods("A", "a", 1);
    // q was used before the reconnect and must run on the new attachment, seeing the row inserted
    // afterwards.
    EXPECT_EQ(q.first().value()["N"].toInt(), 1);
}

// One statement that must be refused: name labels the case, sql is the statement, and paramCheck
// is passed to setParamCheck.
struct MismatchCase {
    const char* name;
    const char* sql;
    bool paramCheck;
    friend void PrintTo(const MismatchCase& c, std::ostream* os) { *os << c.name; }
};

class ParameterMismatch : public DbTest, public ::testing::WithParamInterface<MismatchCase> {};

// Values are matched with the statement's parameters by name: a "?" has no name, and a statement
// whose parameters the names do not cover is refused instead of reading past the values.
TEST_P(ParameterMismatch, IsRefused) {
    const MismatchCase& c = GetParam();
    Query q(db, c.sql);
    // Even with the check turned off (NamesNotParsed), the statement must still be refused.
    q.setParamCheck(c.paramCheck);
    q.setParam("c", "A");
    // The unary + turns each captureless lambda into a function pointer, so both fit in one
    // initializer list. The same Query is tried for reading and for writing.
    for (auto run :
         {+[](Query& query) { query.fetchAll(); }, +[](Query& query) { query.execute(); }}) {
        try {
            run(q);
            FAIL() << "ran";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith("Оператор ждёт значений параметров")) << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Statements, ParameterMismatch,
    ::testing::Values(MismatchCase{"Positional", "select ID from MAINLIST where ID = ?", true},
                      MismatchCase{"PositionalBesideNamed",
                                   "select ID from MAINLIST where ZCODE = :c and ID = ?", true},
                      MismatchCase{"NamesNotParsed", "select ID from MAINLIST where ID = ?",
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, ATransactionOfAnotherDatabaseIsRefused) {
    Database other;
    other.connect(dbPath);
    // tx belongs to a second attachment to the same file. Using it with a Query on db must fail
    // for reads and writes alike.
    Transaction tx(other);
    Query read(db, "select count(*) as N from MAINLIST");
    Query write(db, "insert into SKLADS (ID, SKLAD) values (1, 'Склад 1')");
    for (auto run : {+[](Query&q, Transaction*t) { q.first(t); },
                     +[](Query&q, Transaction*t) { q.execute(t); }}) {
        for (Query* q : {&read, &write}) {
            try {
                run(*q, &tx);
                FAIL() << "ran in another connection's transaction";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().startsWith("Транзакция начата в другом подключении"))
                    << e.what();
            }
        }
    }
    tx.commit();
    // After tx commits, SKLADS is still empty, so the write never ran through the foreign
    // transaction.
    EXPECT_EQ(Query(db, "select count(*) as N from SKLADS").first().value()["N"].toInt(), 0);
}

TEST_F(QueryTest, ColumnsOfTypesTheProgramDoesNotReadAreAnError) {
    RunScript(db, "create table TARR (ID integer, CELLS integer[3]);\n"
                  "insert into TARR (ID) values (1);");
    Query q(db, "select ID, CELLS from TARR");
    // The failure must repeat on a second fetchAll of the same Query, naming the column and the
    // ARRAY type each time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            q.fetchAll();
            FAIL() << "read";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains("CELLS")) << e.what();
            EXPECT_TRUE(e.message().contains("ARRAY")) << e.what();
        }
    }
    // The table stays readable when the array column is not selected.
    EXPECT_EQ(Query(db, "select ID from TARR").first().value()["ID"].toInt(), 1);
}

TEST_F(QueryTest, UnknownFieldNameIsAnError) {
    auto row = Query(db, "select 1 as A from RDB$DATABASE").first();
    ASSERT_TRUE(row);
    // Field lookup ignores case: "a" finds column A, while an absent name throws instead of
    // yielding NULL.
    EXPECT_EQ((*row)["a"].toInt(), 1);
    EXPECT_THROW((*row)["B"], DbError);
}

TEST_F(QueryTest, ThePlanSaysHowTheEngineWillReadWithoutRunningTheStatement) {
    insertGoods("A1", "Фильтр", Value(Decimal::fromScaled(1, 0)));
    Query q(db, "select ID from MAINLIST where upper(ZSKLAD) = :Name_param1 order by ZNAME");
    q.setParam("Name_param1", QStringLiteral("ГЛАВНЫЙ СКЛАД"));
    // plan() reports the engine's plan without opening the query. Here ordering by ZNAME is
    // expected to use IDX_MAINLIST_ZNAME.
    EXPECT_TRUE(q.plan().startsWith("PLAN (MAINLIST ORDER IDX_MAINLIST_ZNAME"))
        << q.plan().toStdString();
    EXPECT_FALSE(q.isOpen());
    Query sorted(db, "select ID from MAINLIST order by ZAUTO");
    // Ordering by ZAUTO is expected to sort after a natural scan.
    EXPECT_EQ(sorted.plan(), "PLAN SORT (MAINLIST NATURAL)");
    Query wrong(db, "select ID from MAINLIST order by NO_SUCH_COLUMN");
    // An unknown column makes plan() itself throw.
    EXPECT_THROW(wrong.plan(), DbError);
}

TEST_F(QueryTest, ScriptRunnerCreatesProceduresThatUseTheirOwnVariables) {
    // SET TERM lets the procedure body keep its inner ';'. The ';' inside 'a;b' must not split the
    // insert. With X = 21 the procedure yields Y = 42.
    RunScript(db, "SET TERM ^ ;\n"
                  "create procedure PTEST (X integer) returns (Y integer) as\n"
                  "begin\n  Y = :X * 2;\n  suspend;\nend^\n"
                  "SET TERM ; ^\n"
                  "create table TTEST (ID integer not null primary key, T varchar(10));\n"
                  "insert into TTEST values (1, 'a;b');\n");
    Query q(db, "select Y from PTEST(:x)");
    q.setParam("x", 21);
    EXPECT_EQ(q.first().value()["Y"].toInt(), 42);
    EXPECT_EQ(Query(db, "select T from TTEST").first().value()["T"].toText(), "a;b");
    // Creating a table that already exists makes RunScript throw.
    EXPECT_THROW(RunScript(db, "create table TTEST (ID integer);"), DbError);
}

class ConnectionTest : public DbTest {};

class LocalServerFallback : public DbTest, public ::testing::WithParamInterface<const char*> {};

// Each prefix names the local host on the default port. If no server answers, connect() opens the
// file with the embedded engine; otherwise the test is skipped. A missing file under the same
// prefix must still fail with isFileMissing().
TEST_P(LocalServerFallback, WithoutAServerTheEmbeddedEngineOpensTheFile) {
    const QString prefix = GetParam();
    db.disconnect();
    // A plain local server string is the local server, whose absence is normal on a single
    // workstation; a path whose file is missing is still an error.
    db.connect(prefix + dbPath);
    if (!db.usedEmbeddedFallback())
        GTEST_SKIP() << "a Firebird server answers on the default port here";
    EXPECT_EQ(Query(db, "select count(*) as N from KURS").first().value()["N"].toInt(), 0);
    db.disconnect();
    try {
        db.connect(prefix + dir.path() + "/missing.fdb");
        FAIL() << "opened a missing file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isFileMissing()) << e.message().toStdString();
    }
    EXPECT_FALSE(db.isConnected());
}

// The mixed-case spelling and the loopback address must be handled like "localhost:".
INSTANTIATE_TEST_SUITE_P(Prefixes, LocalServerFallback,
                         ::testing::Values("localhost:", "LocalHost:", "127.0.0.1:"));

TEST_F(ConnectionTest, AServerThatDoesNotAnswerIsANetworkFailure) {
    db.disconnect();
    // A port given, or another host: no fallback, whatever the path.
    try {
        // "/1" names port 1 explicitly. With a port given, no embedded fallback is tried, and the
        // error is a network failure, not a lost connection.
        db.connect("127.0.0.1/1:" + dbPath);
        FAIL() << "connected";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isNetworkFailure()) << e.message().toStdString();
        EXPECT_FALSE(e.isConnectionLost());
    }
    EXPECT_FALSE(db.usedEmbeddedFallback());
    EXPECT_FALSE(db.isConnected());
}

// An attachment that fails to detach (here: a transaction still open on it) is let go of, and
// its failure belongs to it: the new connection opens, and the old transaction no longer holds
// its locks.
TEST_F(ConnectionTest, ConnectingAgainLetsGoOfAnAttachmentThatFailsToDetach) {
    db.execute("insert into SKLADS (ID, SKLAD) values (1, 'Склад 1')");
    Transaction open(db);
    Query hold(db, "update SKLADS set SKLAD = 'Склад 2' where ID = 1");
    // open holds an uncommitted update of row 1, which keeps that row locked.
    hold.execute(&open);

    // Connecting again while open is active must succeed and mark open as gone.
    EXPECT_NO_THROW(db.connect(dbPath));
    EXPECT_TRUE(open.isGone());
    Query again(db, "update SKLADS set SKLAD = 'Склад 3' where ID = 1");
    // Updating the same row now succeeds, so the old transaction no longer holds its lock.
    EXPECT_NO_THROW(again.execute());
    EXPECT_EQ(Query(db, "select SKLAD from SKLADS").first().value()["SKLAD"].toText(), "Склад 3");
}

TEST_F(ConnectionTest, MissingFileGivesTheDatabaseMessage) {
    db.disconnect();
    try {
        db.connect(dir.path() + "/missing.fdb");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
        // Only a non-empty message and a nonzero code are required.
        EXPECT_NE(e.code(), 0);
    }
}

TEST_F(ConnectionTest, CyrillicPathsWork) {
    db.disconnect();
    const QString folder = dir.path() + "/Магазин запчастей";
    ASSERT_TRUE(QDir().mkpath(folder));
    // CopyTemplateDatabase places a database in the Cyrillic-named folder and returns its path.
    const QString path = CopyTemplateDatabase(folder);
    db.connect(path);
    EXPECT_TRUE(db.isConnected());
}

} // namespace
