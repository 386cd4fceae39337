#include "core/db/query.h"
#include "db_fixture.h"

namespace {

// MAINLIST: ZCODE varchar(200), ZNAME varchar(300), ZANALOGI varchar(500), UTF8.
const QString LongCode = QString(200, QChar(0x042F));                          // "ЯЯЯ...", 200
const QString Analogues = QString("OC90 ") + QString(250, 'W') + " MANN W712"; // in ZANALOGI

class LongTextTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        insert(1, LongCode, "Колодки тормозные", "");
        insert(2, "0986452041", "Фильтр масляный", Analogues);
    }
    void insert(int id, const QString& code, const QString& name, const QString& analogues) {
        Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZANALOGI) values (:id, :c, :n, :a)");
        q.setParams({{"id", id}, {"c", code}, {"n", name}, {"a", analogues}});
        q.execute();
    }
};

struct SearchCase {
    const char* name;
    const char* where;
    QString text;
    std::vector<int> found;
    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class LongSearchText : public LongTextTest, public ::testing::WithParamInterface<SearchCase> {};

// A search text longer than the column it is compared with matches nothing in that column; the
// search must say so (the main window shows "Ничего не найдено") instead of failing with the
// engine's "string right truncation". Where the text can still match (a wildcard pattern, another
// column of an OR, blanks the engine ignores) the row is found.
TEST_P(LongSearchText, FindsWhatTheTextMatches) {
    const SearchCase& c = GetParam();
    Query q(db, QString("select ID from MAINLIST where %1 order by ID").arg(c.where));
    q.setParam("p", c.text);
    std::vector<int> ids;
    ASSERT_NO_THROW({
        for (const Row& r : q.fetchAll())
            ids.push_back(int(r["ID"].toInt()));
    });
    EXPECT_EQ(ids, c.found);
    // The same statement with a short text is prepared anew and still works.
    q.setParam("p", "0986452041");
    EXPECT_NO_THROW(q.fetchAll());
}

INSTANTIATE_TEST_SUITE_P(
    Searches, LongSearchText,
    ::testing::Values(
        SearchCase{"UpperEquals", "upper(ZNAME) = :p", QString(301, QChar(0x042F)), {}},
        SearchCase{"Containing", "ZNAME containing :p", QString(301, QChar(0x044F)), {}},
        SearchCase{"StartingWith", "ZCODE starting with :p", LongCode + "Я", {}},
        SearchCase{"UpperStartingWith", "upper(ZCODE) starting with :p", LongCode + "Я", {}},
        // 201 one-byte characters fit the 800 bytes the engine describes, not the 200 letters.
        SearchCase{"LatinEquals", "ZCODE = :p", QString(201, 'A'), {}},
        SearchCase{"AtTheLimit", "ZCODE = :p", LongCode, {1}},
        SearchCase{"LikeWithWildcards", "ZNAME like :p", "Фильтр" + QString(300, '%'), {2}},
        SearchCase{"OtherColumnOfAnOr",
                   "(ZCODE containing :p) or (ZANALOGI containing :p)",
                   QString(250, 'W'),
                   {2}},
        SearchCase{"TrailingBlanks", "upper(ZCODE) = :p", "0986452041" + QString(300, ' '), {2}},
        // Beyond the longest VARCHAR (8191 letters) and beyond the 65 535 bytes a VARCHAR
        // parameter carries.
        SearchCase{"LongerThanAnyVarchar", "ZNAME containing :p", QString(9000, QChar(0x044F)), {}},
        SearchCase{"LongerThan64K", "ZNAME containing :p", QString(35000, QChar(0x044F)), {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    const char* sql;
    QString text;
    const char* message; // the start of DbError::message()
    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class LongWrittenText : public LongTextTest, public ::testing::WithParamInterface<WriteCase> {};

// A write keeps the refusal: the text would be cut, and nothing is stored.
TEST_P(LongWrittenText, IsRefusedAndNothingIsStored) {
    const WriteCase& c = GetParam();
    Query q(db, c.sql);
    q.setParams({{"p", c.text}, {"id", 2}});
    try {
        q.execute();
        FAIL() << "stored";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message)))
            << e.message().toStdString();
    }
    EXPECT_EQ(Query(db, "select count(*) as N from SKLADS").first().value()["N"].toInt(), 0);
    EXPECT_EQ(
        Query(db, "select ZNAME from MAINLIST where ID = 2").first().value()["ZNAME"].toText(),
        "Фильтр масляный");
}

INSTANTIATE_TEST_SUITE_P(
    Writes, LongWrittenText,
    ::testing::Values(
        WriteCase{"Insert", "insert into SKLADS (ID, SKLAD) values (1, :p)", QString(201, 'x'),
                  "Текст длиннее, чем вмещает поле базы данных.\n"},
        WriteCase{"Update", "update MAINLIST set ZNAME = :p where ID = :id",
                  QString(301, QChar(0x044F)), "Текст длиннее, чем вмещает поле базы данных.\n"},
        WriteCase{"Procedure", "execute procedure PROCSKLADS(-1, :p, null, null, null, null)",
                  QString(201, 'x'), "Текст длиннее, чем вмещает поле базы данных.\n"},
        // Its 16-bit length would wrap and send a cut text.
        WriteCase{"Over64K", "insert into SKLADS (ID, SKLAD) values (1, :p)",
                  QString(35000, QChar(0x044F)),
                  "Текст слишком длинный: 70000 байт, допустимо не более 65535"}),
    [](const auto& info) { return std::string(info.param.name); });

// A text compared with a number is sent as text, and the engine converts; one too long to send
// at all is refused before the engine sees it.
TEST_F(LongTextTest, TextTooLongToSendIsRefusedInReadsToo) {
    Query q(db, "select ID from MAINLIST where ID = :p");
    q.setParam("p", QString(70000, '1'));
    try {
        q.fetchAll();
        FAIL() << "sent";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("Текст слишком длинный: 70000 байт"))
            << e.message().toStdString();
    }
}

} // namespace
