/*
 * Checks GenerateDemoCatalogue on the fixture's database. The tests cover the row counts of every
 * list, that the reference books hold every value the goods and sales name, plausible goods,
 * analogue lookup through the main window's own query, recent sales and determinism by seed. They
 * also cover uniqueness at 5000 rows, the group tree, and refusal when data is already present.
 * The clock is fixed through ClockOverride so that sale dates can be compared with a known now.
 * Each test generates with its own row count and seed.
 */
#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/shop/goods_index_lists.h"
#include "core/shop/goods_tree.h"
#include "db_fixture.h"
#include "tools/demo_catalogue.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// The moment every generated sale date is checked against.
const QDateTime FixedNow(QDate(2026, 5, 20), QTime(10, 0));

class DemoCatalogueTest : public DbTest {
protected:
    // Reads the first column of the first row, so it suits single-row queries such as count(*).
    qint64 count(const QString& sql) {
        Query q(db, sql);
        return (*q.first())[0].toInt();
    }
    // Every row of a table as text, in ID order, to compare two generated databases.
    static QStringList dump(Database& on, const char* table) {
        QStringList out;
        Query q(on, QStringLiteral("select * from %1 order by ID").arg(table));
        for (const Row& row : q.fetchAll()) {
            QStringList fields;
            for (const Value& v : row.values())
                fields << v.toText();
            out << fields.join('|');
        }
        return out;
    }
    // As a fixture member, the override is in place before every test body runs.
    ClockOverride clock{FixedNow};
};

TEST_F(DemoCatalogueTest, FillsEveryListOfTheShop) {
    GenerateDemoCatalogue(db, 120, 7);
    EXPECT_EQ(count("select count(*) from MAINLIST"), 120);
    EXPECT_EQ(count("select count(*) from PRIHOD"), 120) << "one receipt line per goods row";
    EXPECT_EQ(count("select count(*) from SALES"), 40);
    EXPECT_EQ(count("select count(*) from KURS where ID = 1 and DOLLAR > 0 and EURO > 0"), 1);
    EXPECT_EQ(count("select count(*) from KURS"), 1);
    struct Least {
        const char* table;
        int rows;
    };
    // Lower bounds only: the generator may make more rows of these lists.
    for (const Least& l : {Least{"POSTAVKA", 3}, Least{"PRODAVCI", 2}, Least{"CLIENTS", 5},
                           Least{"BRAND", 10}, Least{"DOVNAMES", 10}, Least{"AUTOLIST", 5}})
        EXPECT_GE(count(QStringLiteral("select count(*) from %1").arg(l.table)), l.rows) << l.table;

    Query sklads(db, "select SKLAD from SKLADS order by ID");
    QStringList warehouses;
    for (const Row& r : sklads.fetchAll())
        warehouses << r["SKLAD"].toText();
    // The exact names, in ID order.
    EXPECT_EQ(warehouses,
              QStringList({"Главный склад", "Склад №2", "Магазин на Ботанике", "Склад Бельцы"}));
    Query forms(db, "select FORMA from FORMIOPLATI order by ID");
    QStringList payment;
    for (const Row& r : forms.fetchAll())
        payment << r["FORMA"].toText();
    EXPECT_EQ(payment, QStringList({"Наличные", "Безналичные", "Долг"}));
}

// What one list names is found in the list that should hold it, so every drop-down and
// directory of the program knows the values the goods and sales carry.
TEST_F(DemoCatalogueTest, ReferenceBooksHoldWhatTheRowsName) {
    GenerateDemoCatalogue(db, 150, 11);
    struct Orphans {
        const char* what;
        const char* sql;
    };
    // Each query counts the rows whose value has no match in the list that should hold it, so zero
    // means no orphans. Sales whose FORMA is 'Оплачено' are exempt from the payment-form lookup. A
    // receipt line must match on four columns.
    const Orphans checks[] = {
        {"warehouse", "select count(*) from MAINLIST m where not exists "
                      "(select * from SKLADS s where s.SKLAD = m.ZSKLAD)"},
        {"brand", "select count(*) from MAINLIST m where not exists "
                  "(select * from BRAND b where b.ZBRAND = m.ZBRAND)"},
        {"goods name", "select count(*) from MAINLIST m where not exists "
                       "(select * from DOVNAMES d where d.ZNAMES = m.ZNAME)"},
        {"supplier", "select count(*) from MAINLIST m where not exists "
                     "(select * from POSTAVKA p where p.ZPOSTAVKA = m.ZPOSTAVKA)"},
        {"client", "select count(*) from SALES s where not exists "
                   "(select * from CLIENTS c where c.CLIENT = s.CLIENT)"},
        {"seller", "select count(*) from SALES s where not exists "
                   "(select * from PRODAVCI p where p.PRODAVEC = s.PRODAVEC)"},
        {"payment form", "select count(*) from SALES s where s.FORMA <> 'Оплачено' and not exists "
                         "(select * from FORMIOPLATI f where f.FORMA = s.FORMA)"},
        {"receipt line", "select count(*) from MAINLIST m where not exists (select * from PRIHOD p "
                         "where p.NUMNKL = m.ZNUMNKL and p.ZCODE = m.ZCODE and "
                         "p.ZBRAND = m.ZBRAND and p.SKLAD = m.ZSKLAD)"},
    };
    for (const Orphans& c : checks)
        EXPECT_EQ(count(c.sql), 0) << c.what;
}

TEST_F(DemoCatalogueTest, GoodsLookLikeAPartsShop) {
    GenerateDemoCatalogue(db, 300, 2025);
    EXPECT_GT(count("select count(*) from MAINLIST where ZSKLAD = 'Главный склад'"), 150);
    EXPECT_GT(count("select count(*) from MAINLIST where ZSKLAD = 'Склад №2'"), 10);
    EXPECT_GT(count("select count(*) from MAINLIST where ZODOPLATI = '$'"), 0);
    EXPECT_GT(count("select count(*) from MAINLIST where ZODOPLATI = 'Euro'"), 0);
    EXPECT_GT(count("select count(*) from MAINLIST where ZODOPLATI = 'Лей'"), 150);
    EXPECT_EQ(count("select count(*) from MAINLIST where ZODOPLATI not in ('$', 'Euro', 'Лей')"),
              0);
    // For 300 rows, zero stock must occur, but on fewer than 60 rows.
    const qint64 zero = count("select count(*) from MAINLIST where ZCOUNT = 0");
    EXPECT_GT(zero, 0);
    EXPECT_LT(zero, 300 / 5) << "a few, not most";
    EXPECT_EQ(count("select count(*) from MAINLIST where ZCOUNT < 0 or ZPRODCENA <= ZZAKCENA "
                    "or ZZAKCENA <= 0"),
              0)
        << "stock never negative, sold above the purchase price";
    // Every non-empty ZANALOGI ends with a comma, which the analogue search relies on when it
    // looks for a code followed by ",".
    EXPECT_EQ(
        count("select count(*) from MAINLIST where ZANALOGI <> '' and ZANALOGI not like '%,'"), 0);
    EXPECT_GT(count("select count(*) from MAINLIST where ZANALOGI <> ''"), 50);

    Query goods(db, "select * from MAINLIST");
    QSet<QString> identities, groups;
    // Shelves look like "Полка Б-12": one capital letter from the А to Я range, a dash and digits.
    const QRegularExpression shelf("^Полка [А-Я]-\\d+$");
    for (const Row& r : goods.fetchAll()) {
        const QString code = r["ZCODE"].toText();
        EXPECT_FALSE(code.isEmpty());
        EXPECT_FALSE(r["ZNAME"].toText().isEmpty());
        EXPECT_FALSE(r["ZBRAND"].toText().isEmpty());
        EXPECT_TRUE(shelf.match(r["ZAUTO"].toText()).hasMatch())
            << r["ZAUTO"].toText().toStdString();
        const QString group = r["ZNAMEPHOTOS"].toText();
        // The '#' must be neither first nor last, so both the group and the subgroup are
        // non-empty, as in "Фильтры Toyota#Масляные".
        const qsizetype hash = group.indexOf('#');
        EXPECT_GT(hash, 0) << group.toStdString();
        EXPECT_LT(hash, group.size() - 1) << group.toStdString();
        groups.insert(group);

        const QString barcode = r["ZSHTRIHCODE"].toText();
        ASSERT_EQ(barcode.size(), 13);
        int sum = 0;
        // This is the EAN-13 check. The first twelve digits are weighted 1, 3, 1, 3 and so on, and
        // the check digit is (10 - sum % 10) % 10; a sum of 87 gives 3 and a sum of 90 gives 0.
        for (int i = 0; i < 12; ++i)
            sum += barcode[i].digitValue() * (i % 2 ? 3 : 1);
        EXPECT_EQ(barcode[12].digitValue(), (10 - sum % 10) % 10) << barcode.toStdString();

        // Code, brand and warehouse, upper-cased, must be unique, so two rows differing only in
        // letter case also fail.
        const QString identity = code.toUpper() + '|' + r["ZBRAND"].toText().toUpper() + '|' +
                                 r["ZSKLAD"].toText().toUpper();
        EXPECT_FALSE(identities.contains(identity)) << identity.toStdString();
        identities.insert(identity);
    }
    EXPECT_GE(groups.size(), 10);
    EXPECT_TRUE(std::any_of(groups.begin(), groups.end(), [](const QString& g) {
        return g.startsWith("Фильтры ") && g.endsWith("#Масляные");
    })) << "oil filters by car make";
}

// The main window lists a row's analogues as the rows of the same name whose ZANALOGI carries
// the row's code followed by ",". A part from one maker alone lists only the car maker's own
// number, which names no goods row.
TEST_F(DemoCatalogueTest, AnaloguesAreFoundTheWayTheMainWindowLooksForThem) {
    GenerateDemoCatalogue(db, 200, 3);
    // Selects main-warehouse rows whose ZANALOGI holds, followed by a comma, the code of another
    // row with the same name. Every such row should have its analogues found.
    Query goods(db, "select * from MAINLIST m where ZSKLAD = 'Главный склад' and exists (select * "
                    "from MAINLIST o where o.ZNAME = m.ZNAME and o.ZCODE <> m.ZCODE and "
                    "m.ZANALOGI containing o.ZCODE || ',')");
    // The main window's own analogue query: the first parameter is the row's code plus ",", the
    // second its upper-cased name.
    Query analogues(db, "SELECT * FROM MAINLIST WHERE (ZANALOGI CONTAINING :Name_param1) and "
                        "(upper(ZNAME)=:Name_param2) order by upper(ZNAME)");
    int found = 0, rows = 0;
    for (const Row& r : goods.fetchAll()) {
        ++rows;
        analogues.setParam("Name_param1", r["ZCODE"].toText() + ',');
        analogues.setParam("Name_param2", r["ZNAME"].toText().toUpper());
        const auto list = analogues.fetchAll();
        if (!list.empty())
            ++found;
        for (const Row& a : list)
            EXPECT_NE(a["ZBRAND"].toText(), r["ZBRAND"].toText()) << "an analogue is another make";
    }
    EXPECT_GT(rows, 20);
    // At most three rows may find no analogue.
    EXPECT_GE(found, rows - 3) << "only the last family may be cut short";
}

TEST_F(DemoCatalogueTest, SalesOfTheLastMonthsInLocalMoney) {
    GenerateDemoCatalogue(db, 240, 5);
    Query q(db, "select * from SALES");
    int debts = 0;
    for (const Row& r : q.fetchAll()) {
        const QDate date = r["ZDATE"].toDate();
        EXPECT_LE(date, FixedNow.date());
        // Dates must fall after 2025-10-20 and no later than 2026-05-20.
        EXPECT_GT(date, FixedNow.date().addMonths(-7));
        EXPECT_EQ(r["ZODOPLATI"].toText(), "Лей");
        EXPECT_GT(r["ZSUMA"].toDecimal(), Decimal());
        // The sum may sit below the price times the count, which allows a discount, but never
        // above it.
        EXPECT_LE(r["ZSUMA"].toDecimal(), r["ZPRODCENA"].toDecimal() * r["ZCOUNT"].toDecimal());
        // Debt sales carry a DOLG equal to the sum and a named client rather than the retail
        // buyer.
        if (r["FORMA"].toText() == "Долг") {
            ++debts;
            EXPECT_EQ(r["DOLG"].toDecimal(), r["ZSUMA"].toDecimal());
            EXPECT_NE(r["CLIENT"].toText(), "Розничный покупатель");
        } else {
            EXPECT_TRUE(r["DOLG"].toDecimal().isZero());
        }
        // The profitability as the sale window writes it.
        const Decimal cost = r["ZZAKCENA"].toDecimal() * r["ZCOUNT"].toDecimal();
        // For example, a cost of 100 and a sum of 125 give 25. The stored RENT text must lie
        // within 1 of the absolute value.
        const Decimal rent = (r["ZSUMA"].toDecimal() - cost) * Decimal(100) / cost;
        EXPECT_LE((ParseNumberText(r["RENT"].toText()) - rent.abs()).abs(), Decimal(1))
            << r["RENT"].toText().toStdString();
    }
    EXPECT_GT(debts, 0);
}

TEST_F(DemoCatalogueTest, SameSeedSameCatalogue) {
    GenerateDemoCatalogue(db, 90, 42);
    // Two more databases are copied from the template into their own temporary directories. Seed
    // 42 must give identical rows in the six tables, and seed 43 a different MAINLIST.
    QTemporaryDir otherDir;
    Database same, different;
    same.connect(CopyTemplateDatabase(otherDir.path()));
    GenerateDemoCatalogue(same, 90, 42);
    QTemporaryDir thirdDir;
    different.connect(CopyTemplateDatabase(thirdDir.path()));
    GenerateDemoCatalogue(different, 90, 43);
    for (const char* table : {"MAINLIST", "PRIHOD", "SALES", "CLIENTS", "POSTAVKA", "PRODAVCI"})
        EXPECT_EQ(dump(db, table), dump(same, table)) << table;
    EXPECT_NE(dump(db, "MAINLIST"), dump(different, "MAINLIST"));
}

TEST_F(DemoCatalogueTest, ScaledUpCodesStayUniquePerWarehouse) {
    GenerateDemoCatalogue(db, 5000, 9);
    EXPECT_EQ(count("select count(*) from MAINLIST"), 5000);
    // At 5000 rows, no case-insensitive combination of code, brand and warehouse appears twice.
    EXPECT_EQ(count("select count(*) from (select upper(ZCODE) as C, upper(ZBRAND) as B, "
                    "upper(ZSKLAD) as S "
                    "from MAINLIST group by 1, 2, 3 having count(*) > 1)"),
              0);
    // A barcode may repeat across warehouses, but only for one code and brand pair.
    EXPECT_EQ(count("select count(*) from (select ZSHTRIHCODE as S from MAINLIST group by 1 "
                    "having count(distinct upper(ZCODE) || '|' || upper(ZBRAND)) > 1)"),
              0)
        << "one barcode, one item";
}

// Searches, the group tree and the names list are measured on this catalogue, so it has to look
// like a shop's: many distinct names sharing long words, many groups, several warehouses, notes
// naming cars, Cyrillic and Latin texts and short codes that one or two typed letters find.
TEST_F(DemoCatalogueTest, ABigCatalogueHasAShopsVariety) {
    GenerateDemoCatalogue(db, 5000, 2025);
    const qint64 names = count("select count(distinct upper(ZNAME)) from MAINLIST");
    EXPECT_GT(names, 1000);
    EXPECT_EQ(count("select count(*) from DOVNAMES"), names) << "every name in the reference";
    EXPECT_GT(count("select count(distinct ZNAMEPHOTOS) from MAINLIST"), 600);
    // The text before '#' is the group, and more than 300 distinct groups are required.
    EXPECT_GT(count("select count(distinct substring(ZNAMEPHOTOS from 1 for "
                    "position('#' in ZNAMEPHOTOS) - 1)) from MAINLIST"),
              300);
    // More than three warehouses must each hold over 100 rows.
    EXPECT_GT(count("select count(*) from (select ZSKLAD from MAINLIST group by 1 "
                    "having count(*) > 100)"),
              3);
    struct Share {
        const char* where;
        int leastPercent;
    };
    const Share shares[] = {
        {"upper(ZNAME) containing 'ФИЛЬТР'", 4},
        {"upper(ZNAME) containing 'АМОРТИЗАТОР'", 1},
        {"upper(ZPRIMECHANIE) containing 'ПРИМЕНИМОСТЬ'", 30},
        {"ZNAME similar to '%[A-Za-z]%'", 50},
        {"upper(ZNAME) containing 'А'", 50},
        {"char_length(ZCODE) <= 4", 1},
        {"ZANALOGI <> ''", 50},
    };
    // The threshold is 5000 × percent / 100, so 4 gives 200, and the count must exceed it.
    for (const Share& s : shares)
        EXPECT_GT(count(QStringLiteral("select count(*) from MAINLIST where %1").arg(s.where)),
                  5000 * s.leastPercent / 100)
            << s.where;
}

// The groups a shop selling for two dozen car makes keeps: the system by make, the part's kind
// or the car's model under it; what the generator's comment counts.
TEST_F(DemoCatalogueTest, GroupsBySystemAndCarMake) {
    const QStringList all = DemoCatalogueGroups();
    QSet<QString> groups;
    for (const QString& pair : all) {
        const GroupPath path = SplitGroupText(pair);
        EXPECT_FALSE(path.group.isEmpty()) << pair.toStdString();
        EXPECT_FALSE(path.subgroup.isEmpty()) << pair.toStdString();
        groups.insert(path.group);
    }
    // Exact counts that pin the generator's list: 391 groups and 1301 pairs.
    EXPECT_EQ(groups.size(), 391);
    EXPECT_EQ(all.size(), 1301);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size()) << "each pair once";
    EXPECT_TRUE(all.contains("Фильтры Toyota#Масляные"));
    EXPECT_TRUE(all.contains("Оптика Toyota#Corolla E150"));
    EXPECT_TRUE(all.contains("Масла и жидкости#Моторные масла"));
    // Filters are grouped by car make, so the plain group must not appear.
    EXPECT_FALSE(all.contains("Фильтры#Масляные")) << "an oil filter fits a car";
}

// Every goods row's group and subgroup is in the tree the main window shows at start, and the
// tree holds no other.
TEST_F(DemoCatalogueTest, TheTreeShowsEveryGroupOfASmallCatalogue) {
    GenerateDemoCatalogue(db, 2000, 2025);
    const QStringList all = DemoCatalogueGroups();
    const QSet<QString> known(all.begin(), all.end());
    QSet<QString> stored, storedGroups;
    Query q(db, "select distinct ZNAMEPHOTOS from MAINLIST");
    for (const Row& r : q.fetchAll()) {
        const QString pair = r[0].toText();
        EXPECT_TRUE(known.contains(pair)) << pair.toStdString();
        stored.insert(pair);
        storedGroups.insert(SplitGroupText(pair).group);
    }
    // For 2000 rows and seed 2025, the stored rows use exactly 236 groups and 414 pairs.
    EXPECT_EQ(storedGroups.size(), 236);
    EXPECT_EQ(stored.size(), 414);
    QSet<QString> shown;
    // Every top node must be a group, and the set of "group#subgroup" texts built from the tree
    // must equal the stored pairs exactly.
    for (const GoodsTreeNode& group : BuildGoodsTree(ReadGroupTreeRowsLater(db))) {
        EXPECT_EQ(group.kind, GoodsTreeNode::Kind::Group) << group.text.toStdString();
        for (const GoodsTreeNode& subgroup : group.children)
            shown.insert(group.text + '#' + subgroup.text);
    }
    EXPECT_EQ(shown, stored);
}

TEST_F(DemoCatalogueTest, RefusesADatabaseThatHoldsData) {
    // Adds one warehouse, as the count below confirms, so the database holds data before
    // generation.
    Query q(db, "execute procedure PROCSKLADS(-1,:Name_param1,:Name_param2,:Name_param3,"
                ":Name_param4,:Name_param5)");
    q.setParam("Name_param1", "Магазин");
    q.execute();
    // The refusal writes nothing: MAINLIST stays empty and SKLADS keeps its single row.
    EXPECT_THROW(GenerateDemoCatalogue(db, 50, 1), DemoCatalogueError);
    EXPECT_EQ(count("select count(*) from MAINLIST"), 0);
    EXPECT_EQ(count("select count(*) from SKLADS"), 1);
}

TEST_F(DemoCatalogueTest, SecondRunIsRefusedAndChangesNothing) {
    GenerateDemoCatalogue(db, 30, 1);
    // The second run must leave the first run's 30 rows untouched.
    EXPECT_THROW(GenerateDemoCatalogue(db, 30, 2), DemoCatalogueError);
    EXPECT_EQ(count("select count(*) from MAINLIST"), 30);
}

TEST_F(DemoCatalogueTest, NoGoodsStillGivesTheReferenceBooks) {
    // With no goods, the four warehouses are still written, but no sales are.
    GenerateDemoCatalogue(db, 0, 1);
    EXPECT_EQ(count("select count(*) from MAINLIST"), 0);
    EXPECT_EQ(count("select count(*) from SALES"), 0);
    EXPECT_EQ(count("select count(*) from SKLADS"), 4);
    // Although the database now holds data, the test requires std::invalid_argument rather than
    // DemoCatalogueError, so a negative count must be rejected first.
    EXPECT_THROW(GenerateDemoCatalogue(db, -1, 1), std::invalid_argument);
}

} // namespace
