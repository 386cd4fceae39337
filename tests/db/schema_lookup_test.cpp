// Text keys as the program looks them up: upper(column) against a value the caller upper-cased
// with its own toUpper(), free-text search with CONTAINING, and documents deleted by their key
// columns. All of it must hold for Cyrillic text as well as Latin.

#include "schema_tables.h"

#include "core/db/query.h"
#include "db_fixture.h"

#include <QDate>
#include <QSet>

namespace {

// Calls PROCMAINLIST through ProcedureCall with "-1" and a count of 22. It sets only code (1),
// name (2), brand (5) and warehouse (17); every other parameter stays unset.
void AddGoods(Database& db, const QString& code, const QString& brand, const QString& store,
              const QString& name = "Свеча накаливания") {
    Query q(db, ProcedureCall("PROCMAINLIST", "-1", 22));
    q.setParam("Name_param1", code);
    q.setParam("Name_param2", name);
    q.setParam("Name_param5", brand);
    q.setParam("Name_param17", store);
    q.execute();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Goods identity: code, brand and warehouse, letter case ignored

struct IdentityCase {
    const char* code;
    const char* brand;
    const char* store;
    // Number of rows the lookup must return.
    int found;
};

// Lets gtest print a case by its three key texts.
void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.code << " / " << c.brand << " / " << c.store;
}

class GoodsIdentityTest : public DbTest, public ::testing::WithParamInterface<IdentityCase> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The first two rows differ only in letter case: one item for every lookup.
        AddGoods(db, "ab-12", "Бош", "главный склад");
        AddGoods(db, "AB-12", "БОШ", "Главный Склад");
        // Same code and brand but another warehouse, so it is a separate item.
        AddGoods(db, "ab-12", "Бош", "Второй склад");
        // "ab-123" extends "ab-12", so a lookup that matched by prefix would also find this row.
        AddGoods(db, "ab-123", "Бош", "главный склад");
        // Letters outside the basic Russian alphabet, plus ё, № and parentheses, test upper-casing
        // on both sides.
        AddGoods(db, "ґ-7ї", "Їжак", "Склад №2 (ёлка)");
    }
};

// Qt's toUpper() and SQL upper() must agree on every letter, or an equal key is missed.
TEST_P(GoodsIdentityTest, UpperCasedKeyFindsTheItemWhateverItsStoredCase) {
    const IdentityCase& c = GetParam();
    Query q(db, "SELECT * FROM MAINLIST WHERE ((upper(ZCODE) = :Name_param1) AND (upper(ZBRAND) = "
                ":Name_param2) AND (upper(ZSKLAD) =:Name_param3))");
    q.setParam("Name_param1", QString(c.code).toUpper());
    q.setParam("Name_param2", QString(c.brand).toUpper());
    q.setParam("Name_param3", QString(c.store).toUpper());
    EXPECT_EQ(int(q.fetchAll().size()), c.found);
}

// The first three cases reach both case variants of ab-12/Бош/главный склад, giving 2. The "второй
// склад" case finds 1. "ab-1" is only a prefix and finds 0, and the Latin "Bosh" does not equal
// "Бош", so it finds 0.
INSTANTIATE_TEST_SUITE_P(Keys, GoodsIdentityTest,
                         ::testing::Values(IdentityCase{"ab-12", "Бош", "главный склад", 2},
                                           IdentityCase{"AB-12", "БОШ", "ГЛАВНЫЙ СКЛАД", 2},
                                           IdentityCase{"aB-12", "бОш", "гЛаВнЫй СкЛаД", 2},
                                           IdentityCase{"ab-12", "бош", "второй склад", 1},
                                           IdentityCase{"AB-123", "бош", "Главный склад", 1},
                                           IdentityCase{"Ґ-7Ї", "їжак", "склад №2 (Ёлка)", 1},
                                           IdentityCase{"ab-12", "Бош", "третий склад", 0},
                                           IdentityCase{"ab-1", "Бош", "главный склад", 0},
                                           IdentityCase{"ab-12", "Bosh", "главный склад", 0}));

// ---------------------------------------------------------------------------------------------
// Free-text search

struct ContainingCase {
    const char* needle;
    const char* names; // expected ZNAMEs, "|"-separated
};

void PrintTo(const ContainingCase& c, std::ostream* os) {
    *os << c.needle;
}

class ContainingTest : public DbTest, public ::testing::WithParamInterface<ContainingCase> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // n gives the rows distinct codes c-1 to c-5.
        int n = 0;
        for (const char* name : {"Свеча накаливания", "СВЕЧА зажигания", "Фильтр масляный",
                                 "Ёмкость бачка омывателя", "Oil filter"})
            AddGoods(db, QString("c-%1").arg(++n), "Febi", "Главный склад", name);
    }
};

TEST_P(ContainingTest, FindsTextWhateverItsCase) {
    const ContainingCase& c = GetParam();
    // CONTAINING is applied with no upper() on either side; the expected sets require it to ignore
    // letter case.
    Query q(db, "SELECT * FROM MAINLIST WHERE ZNAME CONTAINING :Name_param order by ZNAME");
    q.setParam("Name_param", QString::fromUtf8(c.needle));
    QSet<QString> got;
    for (const Row& r : q.fetchAll())
        got.insert(r["ZNAME"].toText());
    // The "|"-separated names form the expected set; with SkipEmptyParts an empty string gives an
    // empty set.
    const QStringList want = QString::fromUtf8(c.names).split('|', Qt::SkipEmptyParts);
    EXPECT_EQ(got, QSet<QString>(want.begin(), want.end())) << c.needle;
}

// "ча НАКАЛ" spans a word boundary in mixed case, and "ёмк" must match "Ёмкость". "свечи" is not a
// substring of any name, so it finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Needles, ContainingTest,
    ::testing::Values(ContainingCase{"свеча", "Свеча накаливания|СВЕЧА зажигания"},
                      ContainingCase{"СВЕЧА", "Свеча накаливания|СВЕЧА зажигания"},
                      ContainingCase{"ча НАКАЛ", "Свеча накаливания"},
                      ContainingCase{"ЗАЖИГ", "СВЕЧА зажигания"},
                      ContainingCase{"МАСЛ", "Фильтр масляный"},
                      ContainingCase{"ёмк", "Ёмкость бачка омывателя"},
                      ContainingCase{"ОМЫВАТЕЛ", "Ёмкость бачка омывателя"},
                      ContainingCase{"FILTER", "Oil filter"}, ContainingCase{"свечи", ""}));

// ---------------------------------------------------------------------------------------------
// Deleting a document by its key

struct DocumentCase {
    const char* table;
    // Parameter count given to ProcedureCall for PROC plus the table name.
    int params;
    int numberArg; // argument positions of the key columns
    int dateArg;
    int partyArg;
    const char* numberColumn;
    const char* dateColumn;
    const char* partyColumn;
    // Delete that compares the date directly and number and party through Upper().
    const char* deleteSql;
};

void PrintTo(const DocumentCase& c, std::ostream* os) {
    *os << c.table;
}

class DocumentDeleteTest : public DbTest, public ::testing::WithParamInterface<DocumentCase> {
protected:
    // Fills only the three key parameters of the table's procedure; the rest stay unset.
    void addLine(const QDate& date, const QString& number, const QString& party) {
        const DocumentCase& c = GetParam();
        Query q(db, ProcedureCall(QString("PROC") + c.table, "-1", c.params));
        q.setParam(QString("Name_param%1").arg(c.numberArg), number);
        q.setParam(QString("Name_param%1").arg(c.dateArg), date);
        q.setParam(QString("Name_param%1").arg(c.partyArg), party);
        q.execute();
    }
};

TEST_P(DocumentDeleteTest, RemovesEveryLineOfTheDocumentAndNoOther) {
    const DocumentCase& c = GetParam();
    const QDate day(2024, 3, 5);
    // One document written over time with its number and party in different letter case.
    addLine(day, "Н-15а", "ООО Ромашка");
    addLine(day, "н-15А", "ооо ромашка");
    addLine(day, "Н-15А", "ООО РОМАШКА");
    // Documents that share two of the three key columns.
    addLine(day.addDays(1), "Н-15а", "ООО Ромашка");
    // Differs from the target document only in number.
    addLine(day, "Н-16а", "ООО Ромашка");
    // Differs only in party.
    addLine(day, "Н-15а", "ООО Ромашка-2");

    Query del(db, c.deleteSql);
    del.setParam("Param_name1", day);
    // Number and party are upper-cased in C++ to compare with Upper(column) in the statement.
    del.setParam("Param_name2", QString("Н-15а").toUpper());
    del.setParam("Param_name3", QString("ООО Ромашка").toUpper());
    del.execute();
    // Three rows go: the three case variants. Each distractor differs in one key column and stays.
    EXPECT_EQ(del.rowsAffected(), 3);

    QStringList left;
    // Rows left are read in ID order and formatted as "dd.MM number party" for one comparison.
    for (const Row& r : Query(db, QString("select * from %1 order by ID").arg(c.table)).fetchAll())
        left << r[c.dateColumn].toDate().toString("dd.MM") + " " + r[c.numberColumn].toText() +
                    " " + r[c.partyColumn].toText();
    EXPECT_EQ(left, QStringList({"06.03 Н-15а ООО Ромашка", "05.03 Н-16а ООО Ромашка",
                                 "05.03 Н-15а ООО Ромашка-2"}));
}

// Each instantiated test is named after its table.
INSTANTIATE_TEST_SUITE_P(
    Documents, DocumentDeleteTest,
    ::testing::Values(
        DocumentCase{"LISTNAKLADNI", 26, 1, 2, 9, "NUMNKL", "NKLDATE", "OTRIMUVACH",
                     "delete from LISTNAKLADNI where (NKLDATE=:Param_name1) and "
                     "(Upper(NUMNKL)=:Param_name2) and (Upper(OTRIMUVACH)=:Param_name3)"},
        DocumentCase{"NKLVOZVRAT", 12, 1, 2, 4, "NUMNKL", "NKLDATE", "OTRIMUVACH",
                     "delete from NKLVOZVRAT where (NKLDATE=:Param_name1) and "
                     "(Upper(NUMNKL)=:Param_name2) and (Upper(OTRIMUVACH)=:Param_name3)"},
        DocumentCase{"LISTRAHUNKI", 13, 1, 2, 4, "NUMRNK", "DATERNK", "PLATNIK",
                     "delete from LISTRAHUNKI where (DATERNK=:Param_name1) and "
                     "(Upper(NUMRNK)=:Param_name2) and (Upper(PLATNIK)=:Param_name3)"},
        DocumentCase{"CHECKS", 17, 1, 2, 3, "NUMCHECK", "DATECHECK", "PRODAVEC",
                     "delete from CHECKS where (DATECHECK=:Param_name1) and "
                     "(Upper(NUMCHECK)=:Param_name2) and (Upper(PRODAVEC)=:Param_name3)"},
        DocumentCase{"LISTORDERS", 6, 1, 2, 3, "NUMORDER", "DATEORDER", "CLIENTORDER",
                     "delete from LISTORDERS where (DATEORDER=:Param_name1) and "
                     "(Upper(NUMORDER)=:Param_name2) and (Upper(CLIENTORDER)=:Param_name3)"}),
    [](const auto& info) { return std::string(info.param.table); });

// ---------------------------------------------------------------------------------------------
// Debts as the debts window reads them

using DebtsTest = DbTest;

TEST_F(DebtsTest, ReadByStateAndSupplierWhateverTheirCase) {
    struct Debt {
        const char* state;
        const char* supplier;
        const char* amount;
    };
    // Only the first two debts have state ДОЛГ and a supplier containing АЛЬФА. "Оплачено" fails
    // the state test and "Бета" fails the supplier test.
    for (const Debt& d :
         {Debt{"Долг", "Поставщик Альфа", "100.50"}, Debt{"ДОЛГ", "поставщик альфа-2", "7"},
          Debt{"Оплачено", "Поставщик Альфа", "3"}, Debt{"Долг", "Поставщик Бета", "9"}}) {
        Query q(db, ProcedureCall("PROCDOLGI", "-1", 4));
        q.setParam("Name_param1", d.state);
        q.setParam("Name_param2", d.supplier);
        // The amount is parsed into a Decimal; "100.50" must read back equal to 100.5.
        q.setParam("Name_param3", Value(*Decimal::parse(d.amount)));
        q.setParam("Name_param4", "Лей");
        q.execute();
    }
    // Ordering by upper(ZPOSTAVKA) puts "ПОСТАВЩИК АЛЬФА" before "ПОСТАВЩИК АЛЬФА-2", because the
    // shorter prefix sorts first.
    Query q(db, "SELECT * FROM DOLGI WHERE (upper(STANOPLATI)=:Name_param1) and (ZPOSTAVKA "
                "CONTAINING :Name_param2) order by upper(ZPOSTAVKA)");
    q.setParam("Name_param1", "ДОЛГ");
    q.setParam("Name_param2", "АЛЬФА");
    const std::vector<Row> rows = q.fetchAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["ZPOSTAVKA"].toText(), "Поставщик Альфа");
    EXPECT_EQ(rows[0]["DOLG"].toDecimal(), *Decimal::parse("100.5"));
    // The currency passed as Name_param4 is expected in ODOPLATI.
    EXPECT_EQ(rows[0]["ODOPLATI"].toText(), "Лей");
    EXPECT_EQ(rows[1]["ZPOSTAVKA"].toText(), "поставщик альфа-2");
}
