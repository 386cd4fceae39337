/*
 * Tests SellBasket against the database set up by DbTest. A sale either lowers MAINLIST stock,
 * writes one SALES row per line and empties this workstation's KORZINA rows, or throws
 * BasketSaleError and leaves all three tables as SetUp left them. The fixture seeds two items and
 * one stored basket row for each of two workstations, and ExpectUntouched checks that seed after
 * each refusal. The refusals come from the lines, from the header, from a journal row the database
 * rejects, and from a stock row locked by a second connection.
 */
#include "core/base/number_text.h"
#include "core/db/query.h"
#include "db_fixture.h"
#include "qt_printers.h"
#include "sales/basket_posting.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Two workstation names, so the test can tell which KORZINA row a sale empties.
const QString Here = "КАССА-1";
const QString There = "КАССА-2";

class BasketPostingTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Two items in one warehouse: OC90 with 5 in stock, bought at 100 and sold at 120, and
        // SP77 with 8, bought at 30 and sold at 40.
        db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT, ZZAKCENA, "
                   "ZPRODCENA) values (1, 'OC90', 'Фильтр масляный', 'Knecht', 'Главный', 5, "
                   "100, 120)");
        db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZCOUNT, ZZAKCENA, "
                   "ZPRODCENA) values (2, 'SP77', 'Свеча зажигания', 'NGK', 'Главный', 8, 30, "
                   "40)");
        // One stored basket row per workstation, both for OC90.
        for (const QString& ws : {Here, There})
            db.execute("insert into KORZINA (ID, ZCODE, WORKSTATION) values "
                       "(gen_id(GEN_KORZINA_ID, 1), 'OC90', '" +
                       ws + "')");
    }

    // The debt of 280, the date and the note are expected on every SALES row of the sale.
    static BasketSaleHeader Header() {
        return {"Иванов", "Долг", "Петров", QDate(2026, 12, 12), Decimal(280), "заберёт завтра"};
    }
    // Builds a line from the seeded prices of the item, with the sum as price times quantity; for
    // example, OC90 x 2 gives 240.
    static BasketSaleLine Line(const char* code, const char* quantity) {
        const bool filter = QString(code) == "OC90";
        BasketSaleLine l;
        l.code = code;
        l.name = filter ? "Фильтр масляный" : "Свеча зажигания";
        l.brand = filter ? "Knecht" : "NGK";
        l.warehouse = "Главный";
        // The parse result is dereferenced directly, so every quantity text used here must parse.
        l.quantity = *Decimal::parse(quantity);
        l.purchasePrice = filter ? 100 : 30;
        l.price = filter ? 120 : 40;
        l.sum = l.price * l.quantity;
        return l;
    }
    QString Stock(int id) {
        Query q(db, "select ZCOUNT from MAINLIST where ID = :id");
        q.setParam("id", id);
        return q.first().value()[0].toText();
    }
    int Count(const char* sql) { return int(Query(db, sql).first().value()[0].toInt()); }
    // Nothing of a refused sale is stored.
    void ExpectUntouched() {
        EXPECT_EQ(Stock(1), "5");
        EXPECT_EQ(Stock(2), "8");
        EXPECT_EQ(Count("select count(*) from SALES"), 0);
        // KORZINA keeps both seeded rows when a sale is refused.
        EXPECT_EQ(Count("select count(*) from KORZINA"), 2);
    }
};

TEST_F(BasketPostingTest, EveryLineLowersItsStockAndGetsItsJournalRow) {
    // OC90 on two lines takes 2 + 1 = 3 off its 5, leaving 2; SP77 goes from 8 to 7.
    SellBasket(db, Header(), {Line("OC90", "2"), Line("SP77", "1"), Line("OC90", "1")}, Here);
    EXPECT_EQ(Stock(1), "2");
    EXPECT_EQ(Stock(2), "7");
    const std::vector<Row> rows = Query(db, "select * from SALES order by ID").fetchAll();
    ASSERT_EQ(rows.size(), 3u);
    QStringList codes;
    for (const Row& r : rows) {
        codes << r["ZCODE"].toText();
        EXPECT_EQ(r["CLIENT"].toText(), "Иванов");
        EXPECT_EQ(r["FORMA"].toText(), "Долг");
        EXPECT_EQ(r["PRODAVEC"].toText(), "Петров");
        EXPECT_EQ(r["DOLG"].toText(), "280") << "the basket's debt on every row";
        EXPECT_EQ(r["PRIMECHANIE"].toText(), "заберёт завтра");
        EXPECT_EQ(r["ZDATE"].toDate(), QDate(2026, 12, 12));
    }
    EXPECT_EQ(codes, QStringList({"OC90", "SP77", "OC90"}));
    // A RENT of 20 is the margin on cost for OC90, sold at 120 over a purchase of 100. For SP77,
    // (40 - 30) / 30 x 100 = 33.3 keeps only its whole part, 33.
    EXPECT_EQ(rows[0]["ZSUMA"].toText(), "240");
    EXPECT_EQ(rows[0]["PCENA"].toText(), "120");
    EXPECT_EQ(rows[0]["RENT"].toText(), "20");
    EXPECT_EQ(rows[1]["RENT"].toText(), "33");
    // Only this workstation's stored basket is emptied.
    EXPECT_EQ(Query(db, "select WORKSTATION from KORZINA").first().value()[0].toText(), There);
}

TEST_F(BasketPostingTest, ListPriceOfAnItemPricedInDollarsIsStoredInLei) {
    // Marks SP77 as priced in dollars at 12.5 and replaces the rates, so the dollar rate of 17.43
    // applies.
    db.execute("update MAINLIST set ZODOPLATI = '$', ZPRODCENA = 12.5 where ID = 2");
    db.execute("delete from KURS");
    db.execute("insert into KURS (ID, DOLLAR, EURO) values (1, 17.43, 19.1)");
    SellBasket(db, Header(), {Line("SP77", "1")}, Here);
    const std::vector<Row> rows = Query(db, "select PCENA from SALES").fetchAll();
    ASSERT_EQ(rows.size(), 1u);
    // 12.5 x 17.43 = 217.875, which is stored as 217,87, not rounded up to 217,88.
    EXPECT_EQ(rows[0]["PCENA"].toText(), "217,87") << "12.5 x 17.43 cut after two decimals";
}

// One refused sale: its lines as code and quantity, the expected caption and message, and the
// 1-based number of the line blamed.
struct BasketRefusal {
    const char* name;
    std::vector<std::pair<const char*, const char*>> lines; // code, quantity
    const char* caption;
    const char* text;
    int line;
};

class BasketRefusalTest : public BasketPostingTest,
                          public ::testing::WithParamInterface<BasketRefusal> {};

TEST_P(BasketRefusalTest, StopsBeforeAnyWrite) {
    const BasketRefusal& c = GetParam();
    std::vector<BasketSaleLine> lines;
    for (const auto& [code, quantity] : c.lines)
        lines.push_back(Line(code, quantity));
    // Two cases need a line the builder cannot give: a brand that does not match the seeded item
    // makes it unknown, and a huge sum makes RENT too long.
    if (QString(c.name) == "UnknownItem")
        lines.back().brand = "Mann";
    if (QString(c.name) == "ProfitabilityTooLongForItsColumn")
        lines.back().sum = *Decimal::parse("10000000000");
    // FAIL returns from the test body, so ExpectUntouched runs only when the sale threw.
    try {
        SellBasket(db, Header(), lines, Here);
        FAIL() << "sold";
    } catch (const BasketSaleError& e) {
        EXPECT_EQ(e.caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
        EXPECT_EQ(e.line(), c.line);
    }
    ExpectUntouched();
}

// In LinesOfOneItemTogether, 3 + 2,5 = 5,5 of OC90 exceeds its stock of 5 by 0,5, and the third
// line is the one blamed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BasketRefusalTest,
    ::testing::Values(
        // The first line fits; the second does not: nothing of the first is stored either.
        BasketRefusal{"LineOverStock",
                      {{"SP77", "1"}, {"OC90", "6"}},
                      "Ошибка",
                      "Превышено количество фильтр масляный OC90 на 1 шт!",
                      2},
        // Two lines of one item count together.
        BasketRefusal{"LinesOfOneItemTogether",
                      {{"OC90", "3"}, {"SP77", "1"}, {"OC90", "2,5"}},
                      "Ошибка",
                      "Превышено количество фильтр масляный OC90 на 0,5 шт!",
                      3},
        BasketRefusal{"UnknownItem",
                      {{"SP77", "1"}, {"OC90", "1"}},
                      "Ошибка",
                      "Фильтр масляный OC90 не найден!",
                      2},
        // SALES.RENT holds 10 characters: (10 000 000 000 - 30) / 30 x 100 does not fit.
        BasketRefusal{"ProfitabilityTooLongForItsColumn",
                      {{"OC90", "1"}, {"SP77", "1"}},
                      "Внимание!",
                      "Свеча зажигания SP77:\nРентабельность продажи 33333333233% не помещается в "
                      "журнал продаж. Проверьте продажную цену, сумму и закупочную цену.",
                      2},
        BasketRefusal{"QuantityZero",
                      {{"SP77", "0"}},
                      "Ошибка",
                      "Укажите количество: Свеча зажигания SP77!",
                      1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BasketPostingTest, TheHeaderNeedsPaymentFormClientAndSeller) {
    struct Case {
        // Each case blanks one header field, either by emptying it or by setting a single space,
        // so a blank value counts as missing.
        void (*blank)(BasketSaleHeader&);
        const char* text;
        BasketField field;
    };
    const Case cases[] = {
        {[](BasketSaleHeader& h) { h.paymentForm = " "; }, "Укажите форму оплаты!",
         BasketField::PaymentForm},
        {[](BasketSaleHeader& h) { h.client.clear(); }, "Укажите клиента!", BasketField::Client},
        {[](BasketSaleHeader& h) { h.seller = " "; }, "Укажите продавца!", BasketField::Seller},
    };
    for (const Case& c : cases) {
        BasketSaleHeader header = Header();
        c.blank(header);
        try {
            SellBasket(db, header, {Line("SP77", "1")}, Here);
            FAIL() << c.text;
        } catch (const BasketSaleError& e) {
            EXPECT_EQ(e.caption(), "Внимание!");
            EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
            EXPECT_EQ(e.field(), c.field);
        }
    }
    // Checked once, after all three cases; none of the refused sales may have changed the seed.
    ExpectUntouched();
}

TEST_F(BasketPostingTest, AJournalRowTheDatabaseRefusesNamesItsLineAndStoresNothing) {
    BasketSaleLine bad = Line("SP77", "1");
    // A name of 301 characters, which the database refuses in the journal row; the first line's
    // changes must not remain either.
    bad.name = QString(301, QChar(u'С'));
    try {
        SellBasket(db, Header(), {Line("OC90", "1"), bad}, Here);
        FAIL() << "sold";
    } catch (const BasketSaleError& e) {
        EXPECT_EQ(e.caption(), "Ошибка добавления продажи из корзины");
        EXPECT_EQ(e.line(), 2);
        // The message starts with the line's name and code and a newline; the rest is not
        // compared.
        EXPECT_TRUE(e.message().startsWith(bad.name + " SP77:\n")) << e.message().toStdString();
    }
    ExpectUntouched();
}

} // namespace

namespace {

// A second connection updates SP77's stock row inside an open transaction and holds that row until
// the rollback.
TEST_F(BasketPostingTest, ALineHeldByAnotherWorkstationPastTheTimeoutStoresNothing) {
    Database other;
    other.connect(dbPath);
    Transaction holding(other);
    Query hold(other, "update MAINLIST set ZCOUNT = 7 where ID = 2");
    hold.execute(&holding);

    // A timeout of 1 keeps the wait for the held row short.
    db.setStockLockTimeout(1);
    try {
        SellBasket(db, Header(), {Line("OC90", "1"), Line("SP77", "1")}, Here);
        FAIL() << "sold over a held row";
    } catch (const BasketSaleError& e) {
        EXPECT_EQ(e.caption(), "Ошибка продажи из корзины");
        EXPECT_EQ(e.line(), 2);
        EXPECT_TRUE(e.message().startsWith("Свеча зажигания SP77:\n")) << e.message().toStdString();
    }
    // Releases the held row before ExpectUntouched reads it; SP77 must still read 8, because the
    // update to 7 was never committed.
    holding.rollback();
    ExpectUntouched();
}

} // namespace
