/*
 * Tests that a basket saved through a connected data module loads back field for field and is
 * stored per workstation. The fixture connects a TDataModule11 to the test database before each
 * test, and SaveBasket and LoadBasket go through that module. The fixture's codesOf reads KORZINA
 * directly over the test's own connection, so tests can see which workstation's rows are stored.
 * Line builds a fully filled line and ExpectSameLine compares every field.
 */
#include "core/base/computer_name.h"
#include "core/shop/basket_store.h"
#include "core/shop/data_module.h"
#include "db_fixture.h"

#include <QStringList>

// The stored basket: each workstation saves and restores only its own lines, and a save that
// fails leaves the stored basket as it was.

namespace {

// Sets every field so a round trip that drops or alters any of them shows; sum is count times
// price, e.g. "2" by "100.5" gives 201.
BasketLine Line(const char* code, const char* count, const char* price) {
    BasketLine l;
    l.code = QString::fromUtf8(code);
    l.name = "Колодки " + l.code;
    l.brand = "TRW";
    l.count = *Decimal::parse(count);
    l.purchase = *Decimal::parse("80.5");
    l.price = *Decimal::parse(price);
    l.sum = l.count * l.price;
    l.sklad = "Главный склад";
    l.barcode = "4006633000001";
    l.client = "Иванов";
    l.payment = "Долг";
    l.seller = "Петров";
    l.date = QDate(2024, 2, 29);
    l.debt = *Decimal::parse("250.75");
    l.note = "до пятницы";
    l.goodsId = "17";
    return l;
}

// Checks each of the sixteen fields that Line sets, one expectation each, so a failure names the
// field that changed.
void ExpectSameLine(const BasketLine& a, const BasketLine& b) {
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.brand, b.brand);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.purchase, b.purchase);
    EXPECT_EQ(a.price, b.price);
    EXPECT_EQ(a.sum, b.sum);
    EXPECT_EQ(a.sklad, b.sklad);
    EXPECT_EQ(a.barcode, b.barcode);
    EXPECT_EQ(a.client, b.client);
    EXPECT_EQ(a.payment, b.payment);
    EXPECT_EQ(a.seller, b.seller);
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.debt, b.debt);
    EXPECT_EQ(a.note, b.note);
    EXPECT_EQ(a.goodsId, b.goodsId);
}

class BasketStore : public DbTest {
protected:
    // The module connects only after DbTest::SetUp has prepared dbPath, and TearDown disconnects
    // it before DbTest::TearDown runs.
    void SetUp() override {
        DbTest::SetUp();
        dm.Connect(dbPath);
    }
    void TearDown() override {
        dm.Disconnect();
        DbTest::TearDown();
    }
    QStringList codesOf(const QString& workstation) {
        // Ordering by ID gives codes in insertion order, which the tests compare against the order
        // lines were saved in.
        Query q(db, "select ZCODE from KORZINA where WORKSTATION = :Name_param1 order by ID");
        q.setParam("Name_param1", workstation);
        QStringList codes;
        for (const Row& r : q.fetchAll())
            codes << r["ZCODE"].toText();
        return codes;
    }
    TDataModule11 dm;
};

TEST_F(BasketStore, SavedLinesComeBackAsTheyWere) {
    const std::vector<BasketLine> lines = {Line("B1", "2", "100.5"), Line("A2", "1.5", "3")};
    SaveBasket(dm, lines);
    const std::vector<BasketLine> loaded = LoadBasket(dm);
    ASSERT_EQ(loaded.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i)
        ExpectSameLine(loaded[i], lines[i]);
    // Saved rows carry ComputerName() as their workstation, which is how codesOf finds them.
    EXPECT_EQ(codesOf(ComputerName()), QStringList({"B1", "A2"}));
}

TEST_F(BasketStore, LineWithoutDateOrNumbersIsKept) {
    BasketLine bare;
    bare.code = "X";
    // A line with only a code set must load back with its default date and numbers unchanged.
    SaveBasket(dm, {bare});
    const auto loaded = LoadBasket(dm);
    ASSERT_EQ(loaded.size(), 1u);
    ExpectSameLine(loaded[0], bare);
}

TEST_F(BasketStore, EachWorkstationKeepsItsOwnBasket) {
    db.execute("insert into KORZINA (ID, ZCODE, WORKSTATION) values (gen_id(GEN_KORZINA_ID, 1), "
               "'OTHER1', 'KASSA-2')");
    db.execute("insert into KORZINA (ID, ZCODE, WORKSTATION) values (gen_id(GEN_KORZINA_ID, 1), "
               "'OTHER2', 'KASSA-2')");
    SaveBasket(dm, {Line("MINE1", "1", "5")});
    // The second save leaving only MINE2 and MINE3 shows that a save replaces this workstation's
    // lines rather than adding to them.
    SaveBasket(dm, {Line("MINE2", "1", "5"), Line("MINE3", "1", "5")});

    EXPECT_EQ(codesOf("KASSA-2"), QStringList({"OTHER1", "OTHER2"}));
    const auto loaded = LoadBasket(dm);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].code, "MINE2");
    EXPECT_EQ(loaded[1].code, "MINE3");

    // An empty basket empties only this workstation's lines.
    SaveBasket(dm, {});
    EXPECT_TRUE(LoadBasket(dm).empty());
    EXPECT_EQ(codesOf("KASSA-2"), QStringList({"OTHER1", "OTHER2"}));
}

TEST_F(BasketStore, FailedSaveKeepsTheStoredBasket) {
    SaveBasket(dm, {Line("KEEP1", "1", "5"), Line("KEEP2", "2", "5")});
    BasketLine tooLong = Line("NEW2", "1", "5");
    // The save fails on the second line, so still loading KEEP1 and KEEP2 shows that NEW1 was not
    // kept either.
    tooLong.code = QString(201, 'X'); // ZCODE holds 200 characters
    EXPECT_THROW(SaveBasket(dm, {Line("NEW1", "1", "5"), tooLong}), DbError);
    const auto loaded = LoadBasket(dm);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].code, "KEEP1");
    EXPECT_EQ(loaded[1].code, "KEEP2");
}

} // namespace
