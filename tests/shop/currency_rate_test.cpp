#include "core/db/query.h"
#include "core/shop/currency_rate.h"
#include "core/shop/data_module.h"
#include "db_fixture.h"

namespace {

class CurrencyRateTest : public DbTest {};

TEST_F(CurrencyRateTest, ReadsTheStoredRatesAnewOnEachCall) {
    EXPECT_TRUE(CurrencyRate(db, "$").isZero()) << "no rates stored yet";
    Query write(db, "execute procedure PROCKURS(1,:Name_param1,:Name_param2)");
    write.setParams(
        {{"Name_param1", *Decimal::parse("17,85")}, {"Name_param2", *Decimal::parse("19,2")}});
    write.execute();
    struct Case {
        const char* currency;
        const char* rate;
    };
    for (const Case& c :
         {Case{"$", "17.85"}, Case{"Euro", "19.2"}, Case{"Лей", "1"}, Case{"", "1"}})
        EXPECT_EQ(CurrencyRate(db, QString::fromUtf8(c.currency)).toString(), c.rate) << c.currency;
    // Amounts kept in the currency lists of the supplier and expense cards, which write the
    // dollar as "Dollar" (the goods receipt writes "$"), count at the dollar rate too.
    const CurrencyRates rates = ReadCurrencyRates(db);
    for (const Case& c : {Case{"$", "17.85"}, Case{"Dollar", "17.85"}, Case{"Euro", "19.2"},
                          Case{"Лей", "1"}, Case{"", "1"}, Case{"euro", "1"}})
        EXPECT_EQ(rates.of(QString::fromUtf8(c.currency)).toString(), c.rate) << c.currency;

    // Another workstation changes the rate: the next call sees it.
    Database other;
    other.connect(dbPath);
    Query change(other, "execute procedure PROCKURS(1,:Name_param1,:Name_param2)");
    change.setParams({{"Name_param1", 18}, {"Name_param2", 20}});
    change.execute();
    EXPECT_EQ(CurrencyRate(db, "$").toString(), "18");
}

class DataModuleTest : public DbTest {};

TEST_F(DataModuleTest, ReconnectClosesTheSharedCursorsFirst) {
    TDataModule11 dm;
    dm.Connect(dbPath);
    ASSERT_TRUE(dm.Connected());
    dm.IBQuery1->setSql("select * from MAINLIST");
    dm.IBQuery1->open();
    dm.IBQuery6->open();
    dm.Connect(dbPath); // a second login attempt on the same module
    EXPECT_TRUE(dm.Connected());
    EXPECT_FALSE(dm.IBQuery6->isOpen());
    EXPECT_EQ(dm.IBQuery1->rowCount(), 0);
    dm.IBQuery1->open();
    EXPECT_EQ(dm.IBQuery1->rowCount(), 0);
    EXPECT_EQ(dm.DatabaseName(), dbPath);
}

TEST_F(DataModuleTest, FailedConnectLeavesTheModuleUnconnected) {
    TDataModule11 dm;
    EXPECT_THROW(dm.Connect(dir.path() + "/nothing.fdb"), DbError);
    EXPECT_FALSE(dm.Connected());
}

} // namespace
