/*
 * Tests how prices appear once InstallPriceDisplay is attached to a QueryModel. In the goods and
 * analogue lists, a dollar or euro price is converted at the rates stored through PROCKURS into
 * local money, cut after two decimals and shown as "Лей", while the edit role keeps the stored
 * values. The fixture sets rates, adds a goods row through PROCMAINLIST and counts KURS records
 * read from the engine's monitoring tables. The tests also check that GoodsPricesInLei and
 * PriceInLei give the figure the screen shows, that the sales journal blanks price and sum, and
 * that rates are read once per fill.
 */
#include "core/base/number_text.h"
#include "core/db/query.h"
#include "core/db/query_model.h"
#include "core/shop/goods_prices.h"
#include "core/shop/price_display.h"
#include "db_fixture.h"

#include <QAbstractItemModelTester>
#include <optional>

namespace {

// `grid` picks the display rule. `currency` and `stored` go into the goods row, and `dollar` and
// `euro` are the rates. `shownPrice` and `shownCurrency` are the expected display texts, where an
// empty string means a blank cell.
struct PriceCase {
    PriceGrid grid;
    const char* currency;
    std::optional<const char*> stored; // nothing: NULL
    const char* dollar;
    const char* euro;
    const char* shownPrice;
    const char* shownCurrency;
};

// Summarises a case on one line for gtest's output.
void PrintTo(const PriceCase& c, std::ostream* out) {
    *out << (c.grid == PriceGrid::Goods ? "Goods" : "Analogues") << " \"" << c.currency << "\" "
         << (c.stored ? *c.stored : "NULL") << " at $" << c.dollar << " Euro " << c.euro;
}

class PriceDisplayTest : public DbTest {
protected:
    void setRates(const char* dollar, const char* euro) {
        // Rates are passed as decimal text so each case keeps its exact values.
        Query q(db, "execute procedure PROCKURS(1,:Name_param1,:Name_param2)");
        q.setParams(
            {{"Name_param1", *Decimal::parse(dollar)}, {"Name_param2", *Decimal::parse(euro)}});
        q.execute();
    }
    // One goods row; both prices hold `price`.
    void addGoods(const QString& code, const QString& currency, const Value& price,
                  Database* on = nullptr) {
        // `on` lets a second connection add goods; by default the fixture's own connection is
        // used.
        Query q(on ? *on : db,
                "execute procedure PROCMAINLIST(-1,:Name_param1,:Name_param2,:Name_param3,"
                ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,:Name_param9,"
                ":Name_param10,:Name_param11,:Name_param12,:Name_param13,:Name_param14,"
                ":Name_param15,:Name_param16,:Name_param17,:Name_param18,:Name_param19,"
                ":Name_param20,:Name_param21,:Name_param22)");
        q.setParams({{"Name_param1", code},
                     {"Name_param2", "Фильтр масляный"},
                     {"Name_param5", "Mann"},
                     {"Name_param8", 3},
                     {"Name_param9", price},
                     {"Name_param10", price},
                     {"Name_param12", currency},
                     {"Name_param17", "Главный склад"}});
        q.execute();
    }
    QString cell(const QueryModel& model, int row, const char* column) {
        // Reads the display role, the default for data(), which is what the grid shows.
        return model.data(model.index(row, model.columnIndex(column))).toString();
    }
    // Records of KURS this attachment has read so far.
    qint64 kursReads() {
        // Sums sequential and indexed record reads of KURS for this connection only. It returns 0
        // when no statistics row exists yet. The count only grows, so tests compare differences
        // taken before and after.
        Query q(db, "select r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS as READS "
                    "from MON$TABLE_STATS t "
                    "join MON$RECORD_STATS r on r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
                    "join MON$ATTACHMENTS a on a.MON$STAT_ID = t.MON$STAT_ID "
                    "where a.MON$ATTACHMENT_ID = current_connection and t.MON$TABLE_NAME = 'KURS'");
        const auto row = q.first();
        return row ? (*row)["READS"].toInt() : 0;
    }
};

class PriceTextTest : public PriceDisplayTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PriceTextTest, ShowsTheStoredPriceInLocalMoney) {
    const PriceCase& c = GetParam();
    setRates(c.dollar, c.euro);
    addGoods("W 712/75", QString::fromUtf8(c.currency),
             c.stored ? Value(*Decimal::parse(*c.stored)) : Value());
    QueryModel model(db);
    // Fatal mode stops the test on any breach of the model contract while the display layer
    // rewrites cells.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The display is installed before the statement is set and opened, as in every test here.
    InstallPriceDisplay(model, db, c.grid);
    model.setSql("select * from MAINLIST");
    model.open();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(cell(model, 0, "ZPRODCENA"), QString::fromUtf8(c.shownPrice));
    EXPECT_EQ(cell(model, 0, "ZZAKCENA"), QString::fromUtf8(c.shownPrice));
    EXPECT_EQ(cell(model, 0, "ZODOPLATI"), QString::fromUtf8(c.shownCurrency));
    // The stored values stay what they are for everything that is not the screen.
    EXPECT_EQ(model.data(model.index(0, model.columnIndex("ZODOPLATI")), Qt::EditRole).toString(),
              QString::fromUtf8(c.currency));
    // The code column is unaffected by the price display.
    EXPECT_EQ(cell(model, 0, "ZCODE"), "W 712/75");

    // What the clerk sees in the goods list is what the sale, the basket and the documents sell
    // at: the shared rule gives the same lei price wherever the list shows one.
    if (c.grid == PriceGrid::Goods && !QString::fromUtf8(c.shownPrice).isEmpty()) {
        // The row read back from the model feeds GoodsPricesInLei. AmountToText uses a decimal
        // comma, so 178.5 becomes "178,5", matching the cell.
        const Row row = model.rowAt(0);
        const LeiPrices prices = GoodsPricesInLei(db, row);
        EXPECT_EQ(AmountToText(prices.sale), QString::fromUtf8(c.shownPrice));
        EXPECT_EQ(AmountToText(prices.purchase), QString::fromUtf8(c.shownPrice));
    }
}

constexpr PriceGrid G = PriceGrid::Goods;
constexpr PriceGrid A = PriceGrid::Analogues;

// Worked values: 10 $ at 17.85 is 178.5. 12.34 × 17.85 = 220.269, which is cut to 220,26. 0.01 ×
// 17.85 = 0.1785, which becomes 0,17. 4.35 € × 100 gives exactly 435. Negative, NULL or
// unknown-currency prices ("руб", or "$" with a trailing blank) are blank in both grids. A zero
// price shows "0" in goods but is blank in analogues. A zero dollar rate gives "0" in both.
INSTANTIATE_TEST_SUITE_P(
    Grids, PriceTextTest,
    ::testing::Values(
        // Goods list: 0 and more are shown, the currency always as the local one.
        PriceCase{G, "$", "10", "17.85", "19.4", "178,5", "Лей"},
        PriceCase{G, "$", "12.34", "17.85", "19.4", "220,26", "Лей"}, // 220,269: cut, not rounded
        PriceCase{G, "$", "0.01", "17.85", "19.4", "0,17", "Лей"},
        PriceCase{G, "$", "0", "17.85", "19.4", "0", "Лей"},
        PriceCase{G, "$", "5", "0", "19.4", "0", "Лей"}, // no dollar rate set yet
        PriceCase{G, "Euro", "10", "17.85", "19.4", "194", "Лей"},
        PriceCase{G, "Euro", "4.35", "17.85", "100", "435", "Лей"}, // exact, not 434,99
        PriceCase{G, "Лей", "12.5", "17.85", "19.4", "12,5", "Лей"},
        PriceCase{G, "Лей", "0", "17.85", "19.4", "0", "Лей"},
        PriceCase{G, "Лей", "-3", "17.85", "19.4", "", "Лей"},
        PriceCase{G, "$", "-3", "17.85", "19.4", "", "Лей"},
        PriceCase{G, "руб", "10", "17.85", "19.4", "", "Лей"},
        PriceCase{G, "$ ", "10", "17.85", "19.4", "", "Лей"},
        PriceCase{G, "", "10", "17.85", "19.4", "", ""},
        PriceCase{G, "$", std::nullopt, "17.85", "19.4", "", "Лей"},
        PriceCase{G, "Лей", std::nullopt, "17.85", "19.4", "", "Лей"},
        // Analogues: only prices above 0, and only the three known currencies are named.
        PriceCase{A, "$", "10", "17.85", "19.4", "178,5", "Лей"},
        PriceCase{A, "$", "0", "17.85", "19.4", "", "Лей"},
        PriceCase{A, "$", "5", "0", "19.4", "0", "Лей"},
        PriceCase{A, "Euro", "2", "17.85", "19.4", "38,8", "Лей"},
        PriceCase{A, "Лей", "12.5", "17.85", "19.4", "12,5", "Лей"},
        PriceCase{A, "Лей", "0", "17.85", "19.4", "", "Лей"},
        PriceCase{A, "Лей", "-1", "17.85", "19.4", "", "Лей"},
        PriceCase{A, "руб", "10", "17.85", "19.4", "", ""},
        PriceCase{A, "", "10", "17.85", "19.4", "", ""},
        PriceCase{A, "$", std::nullopt, "17.85", "19.4", "", "Лей"}));

// Where the list shows no price, the rule still gives one: a price in "Лей" or in a currency
// the program does not know is taken as stored, and a foreign one is cut after two decimals.
TEST(PriceInLei, ForeignPricesAtTheRatesCutAfterTwoDecimals) {
    // Rates are listed dollar first, then euro. 12.2 × 17.85 = 217.77 exactly, and -3 × 17.85 =
    // -53.55, so negatives are converted here even though the grids hide them. Local or unknown
    // currencies come back unchanged, even with three decimals (0.333).
    const CurrencyRates rates{*Decimal::parse("17.85"), *Decimal::parse("19.4")};
    struct Case {
        const char* price;
        const char* currency;
        const char* lei;
    };
    for (const Case& c :
         {Case{"12.2", "$", "217.77"}, Case{"12.34", "$", "220.26"}, Case{"10", "Euro", "194"},
          Case{"-3", "$", "-53.55"}, Case{"12.5", "Лей", "12.5"}, Case{"10", "руб", "10"},
          Case{"10", "", "10"}, Case{"0.333", "Лей", "0.333"}}) {
        SCOPED_TRACE(std::string(c.price) + " " + c.currency);
        EXPECT_EQ(PriceInLei(*Decimal::parse(c.price), QString::fromUtf8(c.currency), rates),
                  *Decimal::parse(c.lei));
    }
    // Default-constructed rates turn any dollar price into zero.
    EXPECT_TRUE(PriceInLei(10, "$", CurrencyRates{}).isZero()) << "no rates stored yet";
}

TEST_F(PriceDisplayTest, SalesJournalHidesThePriceAndTheSum) {
    // One sales row is recorded; the test then expects the purchase price 55,5, the count 4 and
    // the stored sum 320 back.
    Query q(db, "execute procedure PROCSALES(-1,:Name_param1,:Name_param2,:Name_param3,"
                ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,:Name_param9,"
                ":Name_param10,:Name_param11,:Name_param12,:Name_param13,:Name_param14,"
                ":Name_param15,:Name_param16,:Name_param17)");
    q.setParams({{"Name_param1", QDate(2026, 3, 2)},
                 {"Name_param2", "Свеча зажигания"},
                 {"Name_param3", "BKR6E-11"},
                 {"Name_param4", "NGK"},
                 {"Name_param5", 4},
                 {"Name_param6", *Decimal::parse("55.5")},
                 {"Name_param7", 80},
                 {"Name_param8", 320},
                 {"Name_param9", "Лей"}});
    q.execute();
    QueryModel model(db);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    InstallPriceDisplay(model, db, PriceGrid::SalesJournal);
    model.setSql("select * from sales");
    model.open();
    ASSERT_EQ(model.rowCount(), 1);
    // Sale price and sum are blanked on screen, while the purchase price, count and currency are
    // still shown.
    EXPECT_EQ(cell(model, 0, "ZPRODCENA"), "");
    EXPECT_EQ(cell(model, 0, "ZSUMA"), "");
    EXPECT_EQ(cell(model, 0, "ZZAKCENA"), "55,5");
    EXPECT_EQ(cell(model, 0, "ZCOUNT"), "4");
    EXPECT_EQ(cell(model, 0, "ZODOPLATI"), "Лей");
    // The edit role still returns the stored sum.
    EXPECT_EQ(model.data(model.index(0, model.columnIndex("ZSUMA")), Qt::EditRole).toString(),
              "320");
}

TEST_F(PriceDisplayTest, StatementWithoutTheCurrencyShowsNoPrice) {
    setRates("17.85", "19.4");
    addGoods("W 712/75", "$", 10);
    QueryModel model(db);
    InstallPriceDisplay(model, db, PriceGrid::Goods);
    // The statement lacks ZODOPLATI, so the display cannot tell the currency and leaves even a
    // dollar price blank.
    model.setSql("select ZCODE, ZPRODCENA from MAINLIST");
    model.open();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(cell(model, 0, "ZPRODCENA"), "");
}

// A grid of many foreign prices reads the rates once when it is filled, not once per cell: a
// rate changed at another workstation shows after the next fill, and the engine's own count of
// records read from KURS grows by one row per fill.
TEST_F(PriceDisplayTest, ReadsTheRatesOncePerFill) {
    setRates("2", "3");
    {
        Transaction tx(db);
        // One prepared insert is reused for 600 rows in a single transaction, all with price 10.
        Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZPRODCENA, ZZAKCENA, ZODOPLATI) "
                    "values (gen_id(GEN_MAINLIST_ID, 1), :c, 'Лампа H7', :p, :p, :v)");
        for (int i = 0; i < 600; ++i) {
            // Codes are zero-padded to four digits, so ordering by ZCODE follows i and `r % 5`
            // below matches each row's currency: every fifth row, starting with the first, is in
            // euros.
            q.setParams({{"c", QString("H7-%1").arg(i, 4, 10, QChar('0'))},
                         {"p", 10},
                         {"v", i % 5 ? "$" : "Euro"}});
            q.execute(&tx);
        }
        tx.commit();
    }
    for (PriceGrid grid : {PriceGrid::Goods, PriceGrid::Analogues}) {
        // Restores rates 2 and 3, since the previous pass left 4 and 5 from the other connection.
        setRates("2", "3");
        QueryModel model(db);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        // With batches of 100, one fill fetches six batches, yet KURS may still be read only once.
        model.setBatchSize(100);
        InstallPriceDisplay(model, db, grid);
        model.setSql("select * from MAINLIST order by ZCODE");

        // Fetches every row and reads every cell, so any per-row or per-cell rate lookup would
        // raise the KURS count. At rates 2 and 3 a price of 10 shows as "20" in dollars or "30" in
        // euros.
        auto showEverything = [&](const char* dollarText, const char* euroText) {
            model.fetchAll();
            ASSERT_EQ(model.rowCount(), 600);
            for (int r = 0; r < model.rowCount(); ++r) {
                const char* expected = r % 5 ? dollarText : euroText;
                for (int c = 0; c < model.columnCount(); ++c)
                    model.data(model.index(r, c));
                ASSERT_EQ(cell(model, r, "ZPRODCENA"), expected) << "row " << r;
                ASSERT_EQ(cell(model, r, "ZZAKCENA"), expected) << "row " << r;
            }
        };

        const qint64 before = kursReads();
        model.open();
        showEverything("20", "30");
        // The rates live in one row of KURS, so one read statement adds exactly 1.
        EXPECT_EQ(kursReads() - before, 1) << "one statement reading the one row of KURS";

        // Another workstation changes the rates while the grid stays filled.
        Database other;
        // A separate connection commits rates 4 and 5. The open grid keeps showing 20 and 30 and
        // reads nothing more.
        other.connect(dbPath);
        Query change(other, "execute procedure PROCKURS(1,:Name_param1,:Name_param2)");
        change.setParams({{"Name_param1", 4}, {"Name_param2", 5}});
        change.execute();
        showEverything("20", "30");
        EXPECT_EQ(kursReads() - before, 1);

        // Reopening refills the model and reads the new rates once, so cells become "40" and "50".
        model.open();
        showEverything("40", "50");
        EXPECT_EQ(kursReads() - before, 2) << "the next fill reads them again, once";
    }
}

TEST_F(PriceDisplayTest, SalesJournalReadsNoRates) {
    setRates("2", "3");
    QueryModel model(db);
    InstallPriceDisplay(model, db, PriceGrid::SalesJournal);
    model.setSql("select * from SALES");
    const qint64 before = kursReads();
    // Two fills of the sales journal must leave the KURS count unchanged.
    model.open();
    model.open();
    EXPECT_EQ(kursReads(), before);
}

} // namespace
