// The write procedures: -1 inserts a row with a fresh ID, an existing ID rewrites that row, and
// the arguments after the identifier are the table's columns in order. Calls are made exactly
// the way the program makes them: "execute procedure PROCX(<id>,:Name_param1,...)".

#include "schema_tables.h"

#include "core/db/decimal.h"
#include "core/db/query.h"
#include "db_fixture.h"

#include <QDate>

namespace {

// Parses text through its UTF-8 bytes and throws std::invalid_argument on an empty result, so a
// mistyped sample fails the test instead of dereferencing nothing.
Decimal Dec(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The string_view borrows utf8's buffer, which outlives the parse call.
    const auto d = Decimal::parse(std::string_view(utf8.constData(), size_t(utf8.size())));
    if (!d)
        throw std::invalid_argument("not a number: " + text.toStdString());
    return *d;
}

// Returns `size` bytes but never fewer than six: four header bytes, the tag, a zero byte, then
// filler computed from each byte's position and the tag. Pictures with different tags or sizes
// therefore compare unequal.
QByteArray Picture(char tag, int size) {
    // Starts like a JPEG and holds zero bytes, so nothing on the way may treat it as text.
    QByteArray bytes("\xFF\xD8\xFF\xE0", 4);
    bytes.append(tag);
    bytes.append('\0');
    // For example, with tag 'F' (70) the seventh byte is appended at size 6 and is 6*7 + 70 = 112.
    while (bytes.size() < size)
        bytes.append(char(bytes.size() * 7 + tag));
    return bytes;
}

// A value for column number `column` that fills the column to its limit (a parameter declared
// shorter or narrower than its column fails here) and differs from every other column's value
// and from the other pass's, so arguments landing in the wrong column show up.
Value SampleValue(const CatalogueColumn& c, int column, int pass) {
    if (c.isText()) {
        // The prefix names the column and pass, and the padding letter differs per pass. Column 3,
        // pass 0, with charLength 8 gives "3-а-" plus four padding letters.
        QString text = QString("%1-%2-").arg(column).arg(pass == 0 ? "а" : "Б");
        while (text.size() < c.charLength)
            text += QChar(pass == 0 ? u'ж' : u'Щ');
        return text;
    }
    // Pass 0 gives the column number plus .25, for example 7.25. Pass 1 puts the column, padded to
    // two digits, after fourteen nines; column 7 gives -9999999999999907.75, sixteen integer
    // digits.
    if (c.isNumeric182()) {
        if (pass == 0)
            return Dec(QString("%1.25").arg(column));
        // The largest magnitudes a NUMERIC(18,2) holds.
        return Dec(QString("-99999999999999%1.75").arg(column, 2, 10, QChar('0')));
    }
    if (c.isDate()) {
        // Month 1 + column % 12 and day 1 + column % 28 give a valid date for any column. Pass 1
        // counts back one day per column, so it never meets pass 0's year.
        if (pass == 0)
            return QDate(2024, 1 + column % 12, 1 + column % 28);
        return QDate(1999, 12, 31).addDays(-column);
    }
    // The tag shifts with both column and pass, and the two passes use different lengths, so no
    // two blobs written by a test are equal.
    if (c.isBinaryBlob())
        return Value::blob(Picture(char('A' + column + pass), pass == 0 ? 1000 : 70000));
    // Any other column type stops the test, so a table with a new type needs a sample here before
    // it can be checked.
    throw std::logic_error("no sample for column " + c.name.toStdString());
}

::testing::AssertionResult SameValue(const Value& actual, const Value& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // A blob is shown only by its length, since its bytes hold zeros and non-text data.
    auto show = [](const Value& v) {
        if (v.type() == Value::Type::Blob)
            return QString("blob of %1 bytes").arg(v.toBlob().size()).toStdString();
        return QString("type %1 \"%2\"").arg(int(v.type())).arg(v.toText()).toStdString();
    };
    return ::testing::AssertionFailure() << "got " << show(actual) << ", want " << show(expected);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Every table's procedure, driven by the catalogue

class WriteProcedureTest : public DbTest, public ::testing::WithParamInterface<TableLayout> {
protected:
    // Takes the table and its procedure's argument count from the TableLayout parameter, and the
    // columns from the catalogue. columns[0] is the identifier, so argument i pairs with
    // columns[i].
    void SetUp() override {
        DbTest::SetUp();
        table = GetParam().table;
        procedure = "PROC" + table;
        params = GetParam().procedureParams;
        columns = ReadColumns(db, table);
    }

    void write(const QString& id, int pass) {
        // ProcedureCall lays out the identifier followed by params placeholders named Name_param1
        // onwards, which is what the loop binds.
        Query q(db, ProcedureCall(procedure, id, params));
        for (int i = 1; i <= params; ++i)
            q.setParam(QString("Name_param%1").arg(i), SampleValue(columns[size_t(i)], i, pass));
        q.execute();
    }

    // Compares every column after the identifier with what write(…, pass) stored, and names the
    // table, column, argument and pass on a failure.
    void expectRow(const Row& row, int pass) {
        for (int i = 1; i <= params; ++i) {
            const CatalogueColumn& c = columns[size_t(i)];
            EXPECT_TRUE(SameValue(row[c.name], SampleValue(c, i, pass)))
                << table.toStdString() << "." << c.name.toStdString() << " (argument " << i
                << ", pass " << pass << ")";
        }
    }

    std::vector<Row> rows() {
        // Ordered by ID so each row keeps its position across the rewrites below.
        return Query(db, "select * from " + table + " order by ID").fetchAll();
    }

    QString table;
    QString procedure;
    int params = 0;
    std::vector<CatalogueColumn> columns;
};

// Checks the shape before any data: one procedure input per column, the identifier included.
TEST_P(WriteProcedureTest, TakesOneArgumentPerColumnAfterTheIdentifier) {
    ASSERT_FALSE(columns.empty()) << "no table " << table.toStdString();
    // params excludes the identifier, so it must equal the column count less one.
    EXPECT_EQ(int(columns.size()) - 1, params);
    EXPECT_EQ(ProcedureInputs(db, procedure).size(), params + 1);
}

TEST_P(WriteProcedureTest, MinusOneInsertsAndAnIdentifierRewritesThatRowOnly) {
    // Stops early when the layout is off, since write and expectRow index columns up to params.
    ASSERT_EQ(int(columns.size()), params + 1);

    // Two inserts with different passes give two rows whose values differ in every column.
    write("-1", 0);
    write("-1", 1);
    std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    const qint64 first = stored[0]["ID"].toInt();
    const qint64 second = stored[1]["ID"].toInt();
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    expectRow(stored[0], 0);
    expectRow(stored[1], 1);

    // Each row takes the other's values: an update that ignored the identifier, or touched
    // every row, leaves the two rows equal.
    write(QString::number(first), 1);
    // The rewrites swap the passes. Checking that both IDs stay put also shows that neither call
    // inserted a row.
    write(QString::number(second), 0);
    stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["ID"].toInt(), first);
    EXPECT_EQ(stored[1]["ID"].toInt(), second);
    expectRow(stored[0], 1);
    expectRow(stored[1], 0);
}

TEST_P(WriteProcedureTest, ArgumentsNeverAssignedAreStoredAsNull) {
    // Binds no parameter at all, so every argument after the identifier arrives null.
    Query(db, ProcedureCall(procedure, "-1", params)).execute();
    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    // Starts at 1 because the identifier column is filled by the insert.
    for (int i = 1; i < int(columns.size()); ++i)
        EXPECT_TRUE(stored[0][columns[size_t(i)].name].isNull())
            << table.toStdString() << "." << columns[size_t(i)].name.toStdString();
}

// One instance per entry of kTables, named after its table so a failure names it.
INSTANTIATE_TEST_SUITE_P(AllTables, WriteProcedureTest, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.table); });

// ---------------------------------------------------------------------------------------------
// Goods pictures

class GoodsPictureTest : public DbTest {
protected:
    // Writes a goods row the way the program does: the 22 arguments, pictures never assigned.
    void writeGoods(const QString& id, const QString& count) {
        // Only seven of the 22 arguments are set; the rest, pictures included, stay null, which
        // the tests below rely on.
        Query q(db, ProcedureCall("PROCMAINLIST", id, 22));
        q.setParam("Name_param1", "ab-12");
        q.setParam("Name_param2", "Свеча накаливания");
        q.setParam("Name_param5", "Бош");
        q.setParam("Name_param7", QDate(2024, 5, 17));
        q.setParam("Name_param8", Dec(count));
        q.setParam("Name_param12", "Лей");
        q.setParam("Name_param17", "Главный склад");
        q.execute();
    }
    // Dereferences first() unchecked, so it is only valid after writeGoods has inserted a row.
    qint64 goodsId() { return Query(db, "select ID from MAINLIST").first()->values()[0].toInt(); }
    Row goods() { return *Query(db, "select * from MAINLIST").first(); }
};

// The pictures are stored with a plain update, then rewritten through the procedure with null
// picture arguments. They must survive while ZCOUNT still changes.
TEST_F(GoodsPictureTest, RewriteWithoutPicturesKeepsTheStoredOnes) {
    writeGoods("-1", "5");
    const qint64 id = goodsId();
    const QByteArray front = Picture('F', 40000);
    const QByteArray side = Picture('S', 300);
    Query store(db, "update MAINLIST set PHOTO1 = :p1, PHOTO3 = :p3 where ID = :id");
    store.setParam("p1", Value::blob(front));
    store.setParam("p3", Value::blob(side));
    store.setParam("id", id);
    store.execute();
    // Confirms the update hit the one row; otherwise the picture checks below would prove nothing.
    ASSERT_EQ(store.rowsAffected(), 1);

    writeGoods(QString::number(id), "4");

    const Row row = goods();
    // ZCOUNT went from 5 to 4, which shows that the rewrite did run.
    EXPECT_EQ(row["ZCOUNT"].toDecimal(), Decimal(4));
    EXPECT_EQ(row["PHOTO1"].toBlob(), front);
    // PHOTO2 and PHOTO4 were never given a value and stay null.
    EXPECT_TRUE(row["PHOTO2"].isNull());
    EXPECT_EQ(row["PHOTO3"].toBlob(), side);
    EXPECT_TRUE(row["PHOTO4"].isNull());
}

// Unlike a null argument, a non-null picture argument overwrites the stored picture; Name_param20
// lands in PHOTO2.
TEST_F(GoodsPictureTest, PictureGivenToTheRewriteReplacesTheStoredOne) {
    writeGoods("-1", "5");
    const qint64 id = goodsId();
    Query store(db, "update MAINLIST set PHOTO2 = :p where ID = :id");
    store.setParam("p", Value::blob(Picture('O', 500)));
    store.setParam("id", id);
    store.execute();

    const QByteArray replacement = Picture('N', 800);
    Query q(db, ProcedureCall("PROCMAINLIST", QString::number(id), 22));
    q.setParam("Name_param1", "ab-12");
    q.setParam("Name_param20", Value::blob(replacement));
    q.execute();

    EXPECT_EQ(goods()["PHOTO2"].toBlob(), replacement);
}

// ---------------------------------------------------------------------------------------------
// Currency rates: one row with ID 1

using RatesTest = DbTest;

// Every write passes the identifier 1, never -1. On the empty table the first write must create
// row 1, and the later ones rewrite it, zeros included.
TEST_F(RatesTest, WritingIdOneOnAnEmptyTableMakesAndThenKeepsTheSingleRow) {
    ASSERT_TRUE(Query(db, "select * from KURS").fetchAll().empty());

    struct Rates {
        const char* dollar;
        const char* euro;
    };
    // Three rounds: insert, rewrite, and a rewrite with zeros. The row count after each round
    // catches a second row.
    for (const Rates& r : {Rates{"26.5", "28.75"}, Rates{"27.1", "29.35"}, Rates{"0", "0"}}) {
        Query q(db, "execute procedure PROCKURS(1,:Name_param1,:Name_param2)");
        q.setParam("Name_param1", Dec(r.dollar));
        q.setParam("Name_param2", Dec(r.euro));
        q.execute();

        const std::vector<Row> rows = Query(db, "select * from KURS").fetchAll();
        ASSERT_EQ(rows.size(), 1u) << "after writing " << r.dollar;
        EXPECT_EQ(rows[0]["ID"].toInt(), 1);
        EXPECT_EQ(rows[0]["DOLLAR"].toDecimal(), Dec(r.dollar));
        EXPECT_EQ(rows[0]["EURO"].toDecimal(), Dec(r.euro));
    }
}

// Once row 1 exists, -1 still inserts, with a new ID above 1 so it cannot clash with the row
// written by identifier. No parameters are bound, so both rows hold nulls.
TEST_F(RatesTest, InsertAfterTheRowWasWrittenByIdentifierGetsAnotherId) {
    Query(db, "execute procedure PROCKURS(1,:Name_param1,:Name_param2)").execute();
    Query(db, "execute procedure PROCKURS(-1,:Name_param1,:Name_param2)").execute();
    const std::vector<Row> rows = Query(db, "select ID from KURS order by ID").fetchAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_GT(rows[1][0].toInt(), 1);
}

// ---------------------------------------------------------------------------------------------
// The stored basket and its workstation

class BasketTest : public DbTest {
protected:
    // A basket line with `count` pieces; `args` is 16 (the basket columns) or 17 (with the
    // workstation's name).
    void writeLine(const QString& id, int args, const QString& count, const QString& station = {}) {
        // With args 16 no seventeenth argument is passed; with 17 an empty station is still bound
        // as given.
        Query q(db, ProcedureCall("PROCKORZINA", id, args));
        q.setParam("Name_param1", "ab-12");
        q.setParam("Name_param2", "Свеча накаливания");
        q.setParam("Name_param4", Dec(count));
        q.setParam("Name_param13", QDate(2024, 5, 17));
        q.setParam("Name_param16", "42");
        if (args == 17)
            q.setParam("Name_param17", station);
        q.execute();
    }
    std::vector<Row> lines() { return Query(db, "select * from KORZINA order by ID").fetchAll(); }
};

// A 16-argument insert leaves WORKSTATION null.
TEST_F(BasketTest, SixteenArgumentsStoreALineWithoutWorkstation) {
    writeLine("-1", 16, "2");
    const std::vector<Row> rows = lines();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["ZCOUNT"].toDecimal(), Decimal(2));
    EXPECT_EQ(rows[0]["SID"].toText(), "42");
    EXPECT_TRUE(rows[0]["WORKSTATION"].isNull());
}

// A 17-argument insert stores the workstation. A 16-argument rewrite of the same ID changes the
// count and keeps the workstation, and a 17-argument rewrite replaces it.
TEST_F(BasketTest, WorkstationIsStoredAndKeptByARewriteThatDoesNotKnowIt) {
    writeLine("-1", 17, "2", "КАССА-2");
    const qint64 id = lines()[0]["ID"].toInt();

    writeLine(QString::number(id), 16, "3");
    std::vector<Row> rows = lines();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["ZCOUNT"].toDecimal(), Decimal(3));
    EXPECT_EQ(rows[0]["WORKSTATION"].toText(), "КАССА-2");

    writeLine(QString::number(id), 17, "4", "Склад-ПК");
    rows = lines();
    EXPECT_EQ(rows[0]["ZCOUNT"].toDecimal(), Decimal(4));
    EXPECT_EQ(rows[0]["WORKSTATION"].toText(), "Склад-ПК");
}
