/*
 * Tests PostSale against a real database: each test starts from one goods row with ID 7 and a
 * stock of 5, and checks both what the call returns or throws and what the tables hold afterwards.
 * A sale that goes through lowers MAINLIST.ZCOUNT and adds one SALES row. Every refusal or
 * database failure must leave the stock and the journal as they were, which the tests read back
 * through Stock and SalesRows after catching SaleError. Refusals carry the caption "Внимание!"
 * with isRefusal true; database failures carry other captions with isRefusal false.
 */
#include "core/base/number_text.h"
#include "core/db/query.h"
#include "db_fixture.h"
#include "qt_printers.h"
#include "sales/sale_posting.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace {

class SalePostingTest : public DbTest {
protected:
    // The base SetUp runs first so that db is connected before the insert. ZSUMA and ZAUTO get
    // values here only so that a later check can show PostSale leaves them alone.
    void SetUp() override {
        DbTest::SetUp();
        db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT, ZZAKCENA, "
                   "ZPRODCENA, ZSUMA, ZAUTO) values (7, 'OC90', 'Фильтр масляный', 'Knecht', "
                   "'Главный склад', 5, 100, 120, 600, 'A1')");
    }

    // Builds a request that matches the goods row. The sum is price times quantity, so Sale("2")
    // carries 240 unless a test overrides it.
    SaleRequest Sale(const char* quantity) const {
        SaleRequest s;
        s.goodsId = 7;
        s.code = "OC90";
        s.name = "Фильтр масляный";
        s.brand = "Knecht";
        s.warehouse = "Главный склад";
        s.quantity = *Decimal::parse(quantity);
        s.price = 120;
        s.sum = s.price * s.quantity;
        s.purchasePrice = 100;
        s.listPrice = 120;
        s.date = QDate(2026, 12, 12);
        s.client = "Клиент";
        s.paymentForm = "Наличными";
        s.seller = "Продавец";
        return s;
    }

    // The stock comes back as text with a comma separator, so 2.5 reads as "2,5".
    QString Stock() {
        return Query(db, "select ZCOUNT from MAINLIST where ID = 7").first().value()[0].toText();
    }
    int SalesRows() {
        return int(Query(db, "select count(*) from SALES").first().value()[0].toInt());
    }
};

TEST_F(SalePostingTest, LowersTheStockAndWritesTheJournalRow) {
    SaleRequest sale = Sale("2");
    // This differs from 120 x 2 = 240 to show that PostSale stores the sum it is given and derives
    // RENT from it, without recomputing it.
    sale.sum = 228; // typed by hand: what is stored
    sale.debt = 100;
    sale.paymentForm = "Долг";
    sale.note = "в кредит";
    const SaleResult result = PostSale(db, sale);
    EXPECT_EQ(AmountToText(result.stockBefore), "5");
    EXPECT_EQ(AmountToText(result.stockAfter), "3");
    EXPECT_EQ(Stock(), "3");
    const std::vector<Row> rows = Query(db, "select * from SALES").fetchAll();
    ASSERT_EQ(rows.size(), 1u);
    const Row& r = rows[0];
    EXPECT_EQ(r["ZDATE"].toDate(), QDate(2026, 12, 12));
    EXPECT_EQ(r["ZNAMES"].toText(), "Фильтр масляный");
    EXPECT_EQ(r["ZCODE"].toText(), "OC90");
    EXPECT_EQ(r["ZBRAND"].toText(), "Knecht");
    EXPECT_EQ(r["ZCOUNT"].toText(), "2");
    EXPECT_EQ(r["ZZAKCENA"].toText(), "100");
    EXPECT_EQ(r["ZPRODCENA"].toText(), "120");
    EXPECT_EQ(r["ZSUMA"].toText(), "228");
    // Stored as "Лей" although the request sets no currency.
    EXPECT_EQ(r["ZODOPLATI"].toText(), "Лей");
    EXPECT_EQ(r["CLIENT"].toText(), "Клиент");
    EXPECT_EQ(r["FORMA"].toText(), "Долг");
    EXPECT_EQ(r["PRODAVEC"].toText(), "Продавец");
    EXPECT_EQ(r["SKLAD"].toText(), "Главный склад");
    EXPECT_EQ(r["DOLG"].toText(), "100");
    EXPECT_EQ(r["PCENA"].toText(), "120");
    // The cost is 100 x 2 = 200, and (228 - 200) / 200 = 14 %.
    EXPECT_EQ(r["RENT"].toText(), "14"); // (228 - 200) / 200
    EXPECT_EQ(r["PRIMECHANIE"].toText(), "в кредит");
    // Only the stock of the goods row changed.
    const Row goods = *Query(db, "select * from MAINLIST where ID = 7").first();
    EXPECT_EQ(goods["ZSUMA"].toText(), "600");
    EXPECT_EQ(goods["ZAUTO"].toText(), "A1");
}

TEST_F(SalePostingTest, SellingTheWholeStockLeavesZero) {
    PostSale(db, Sale("5"));
    EXPECT_EQ(Stock(), "0");
    EXPECT_EQ(SalesRows(), 1);
}

// What another workstation (or the clerk) did before "Продать" was pressed.
struct RefusalCase {
    const char* name;
    // Written straight into the SQL text, so it uses a point as the decimal separator.
    const char* stockNow; // the stock in the database at the moment of the sale
    const char* quantity;
    const char* text;
};

class SaleRefusalTest : public SalePostingTest,
                        public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SaleRefusalTest, StoresNothing) {
    const RefusalCase& c = GetParam();
    // Sets the stock after the fixture's insert, as if it had changed before the sale was posted.
    db.execute(QString("update MAINLIST set ZCOUNT = %1 where ID = 7").arg(c.stockNow));
    try {
        PostSale(db, Sale(c.quantity));
        FAIL() << "sold";
    } catch (const SaleError& e) {
        EXPECT_TRUE(e.isRefusal());
        EXPECT_EQ(e.caption(), "Внимание!");
        EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
    }
    // Stock reads back with a comma, so the expected text is stockNow with its point swapped for a
    // comma.
    EXPECT_EQ(Stock(), QString(c.stockNow).replace('.', ','));
    EXPECT_EQ(SalesRows(), 0);
}

// Each case's name field becomes the test name, so it must stay a valid test name. The -3 row
// shows that a stock below zero counts as none, and the 0.004 row that a quantity under a cent
// counts as zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaleRefusalTest,
    ::testing::Values(
        RefusalCase{"LastPiecesSoldElsewhere", "0", "1", "Товара нет в наличии!"},
        RefusalCase{"ANegativeStockOfAnOlderDatabase", "-3", "1", "Товара нет в наличии!"},
        RefusalCase{"FewerLeftThanAsked", "2.5", "3", "Превышено допустимое количество!"},
        RefusalCase{"QuantityZero", "5", "0", "Укажите количество товара!"},
        // Rounded as the column would store it: 0,004 is no piece at all.
        RefusalCase{"QuantityBelowACent", "5", "0.004", "Укажите количество товара!"}),
    [](const auto& info) { return std::string(info.param.name); });

// SALES.RENT holds 10 characters: a sum so far above the cost that its profitability is longer
// is refused before anything is written, instead of failing in the database.
TEST_F(SalePostingTest, AProfitabilityTooLongForItsColumnIsRefused) {
    SaleRequest sale = Sale("1");
    // With the cost counted as 1, a sum of 100000000 gives (100000000 - 1) x 100 = 9999999900,
    // which is ten characters and fits.
    sale.purchasePrice = 0; // a cost of 0 counts as 1: RENT = (sum - 1) x 100
    sale.price = sale.sum = Decimal(100000000);
    PostSale(db, sale);
    EXPECT_EQ(Query(db, "select RENT from SALES").first().value()[0].toText(), "9999999900");

    // Ten times that gives 99999999900, eleven characters, which is refused. The stock of 4 and
    // the single row show that the first sale stands and the second wrote nothing.
    sale.price = sale.sum = Decimal(1000000000);
    try {
        PostSale(db, sale);
        FAIL() << "sold";
    } catch (const SaleError& e) {
        EXPECT_TRUE(e.isRefusal());
        EXPECT_EQ(e.caption(), "Внимание!");
        EXPECT_EQ(e.message(), "Рентабельность продажи 99999999900% не помещается в журнал "
                               "продаж. Проверьте продажную цену, сумму и закупочную цену.");
    }
    EXPECT_EQ(Stock(), "4");
    EXPECT_EQ(SalesRows(), 1);
}

TEST_F(SalePostingTest, AGoodsRowDeletedMeanwhileHasNothingToSell) {
    // A missing goods row is refused with the same message as a stock of zero.
    db.execute("delete from MAINLIST where ID = 7");
    try {
        PostSale(db, Sale("1"));
        FAIL() << "sold";
    } catch (const SaleError& e) {
        EXPECT_EQ(e.message(), "Товара нет в наличии!");
    }
    EXPECT_EQ(SalesRows(), 0);
}

TEST_F(SalePostingTest, AJournalRowTheDatabaseRefusesUndoesTheStockChange) {
    SaleRequest sale = Sale("1");
    // A 301-character client makes the database reject the SALES row. The stock of 5 afterwards
    // shows that the lowered stock is not kept either.
    sale.client = QString(301, QChar(u'К'));
    try {
        PostSale(db, sale);
        FAIL() << "sold";
    } catch (const SaleError& e) {
        EXPECT_FALSE(e.isRefusal());
        EXPECT_EQ(e.caption(), "Ошибка добавления продажи");
    }
    EXPECT_EQ(Stock(), "5");
    EXPECT_EQ(SalesRows(), 0);
}

TEST_F(SalePostingTest, AClientNameWithQuotesIsStoredAsTyped) {
    SaleRequest sale = Sale("1");
    // Both kinds of quote go in, and the stored text must come back unchanged.
    sale.client = "ООО \"Рога\" и 'копыта'";
    PostSale(db, sale);
    EXPECT_EQ(Query(db, "select CLIENT from SALES").first().value()[0].toText(), sale.client);
}

TEST_F(SalePostingTest, ARowHeldByAnotherWorkstationPastTheTimeoutStoresNothing) {
    // A second connection holds the goods row in an uncommitted update. With a lock timeout of 1,
    // PostSale ends with a database failure under "Ошибка продажи" rather than a refusal.
    Database other;
    other.connect(dbPath);
    Transaction holding(other);
    Query hold(other, "update MAINLIST set ZCOUNT = 4 where ID = 7");
    hold.execute(&holding);

    db.setStockLockTimeout(1);
    try {
        PostSale(db, Sale("1"));
        FAIL() << "sold over a held row";
    } catch (const SaleError& e) {
        EXPECT_FALSE(e.isRefusal());
        EXPECT_EQ(e.caption(), "Ошибка продажи");
        EXPECT_FALSE(e.message().isEmpty());
    }
    // The holding transaction is rolled back before the checks, so the stock read is the committed
    // 5: neither the held update nor the sale changed it.
    holding.rollback();
    EXPECT_EQ(Stock(), "5");
    EXPECT_EQ(SalesRows(), 0);
}

} // namespace
