#include "core/db/query.h"
#include "core/db/transaction.h"
#include "db_fixture.h"
#include "sales/order_merge.h"

#include <QStringList>
#include <vector>

// The one rule by which goods go on a customer's order, on a real database: what is found, what
// is added up, what is kept, and that a failure stores nothing.

namespace {

struct Add {
    const char* code;
    const char* brand;
    const char* customer;
    const char* quantity;
    const char* prepayment;
    const char* sum;
    const char* phone = "";
    bool replacePhone = false;
    bool replaceReorderDate = false;
};

OrderAddition Addition(const Add& a, const QDate& day) {
    OrderAddition addition;
    OrderValues& v = addition.values;
    v[OrderCode] = a.code;
    v[OrderSupplier] = "Автодеталь";
    v[OrderBrand] = a.brand;
    v[OrderName] = "Фильтр масляный";
    v[OrderShelf] = "A1";
    v[OrderAnalogues] = "W712,";
    v[OrderStock] = Decimal(day.day()); // each addition writes its own stock
    v[OrderQuantity] = *Decimal::parse(a.quantity);
    v[OrderPurchasePrice] = Decimal(100);
    v[OrderPrice] = Decimal(120);
    v[OrderSum] = *Decimal::parse(a.sum);
    v[OrderCurrency] = "Лей";
    v[OrderDate] = day;
    v[OrderCustomer] = a.customer;
    v[OrderPhone] = a.phone;
    v[OrderPrepayment] = *Decimal::parse(a.prepayment);
    v[OrderReorderDate] = day;
    addition.replacePhone = a.replacePhone;
    addition.replaceReorderDate = a.replaceReorderDate;
    return addition;
}

// An order as "code|brand|customer|quantity|prepayment|sum|stock|phone|date|re-order date".
QStringList Orders(Database& db) {
    QStringList orders;
    Query q(db, "select * from ZAKAZ order by ID");
    for (q.open(); q.next();) {
        const Row& r = q.row();
        QStringList fields;
        for (const char* column : {"ZCODE", "ZBRAND", "ZAMOVNIK", "ZAMCOUNT", "PSUMA", "SUMA",
                                   "ZCOUNT", "PHONE", "ZDATE", "ZPDATE"})
            fields << r[column].toText();
        orders << fields.join('|');
    }
    return orders;
}

struct Case {
    const char* name;
    std::vector<Add> adds; // on 1, 2, 3 ... March 2025
    std::vector<OrderMerge> merges;
    QStringList orders;
};

class OrderMergeTest : public DbTest, public ::testing::WithParamInterface<Case> {};

TEST_P(OrderMergeTest, FindsAddsAndKeeps) {
    const Case& c = GetParam();
    std::vector<OrderMerge> merges;
    for (size_t i = 0; i < c.adds.size(); ++i)
        merges.push_back(MergeOrder(db, Addition(c.adds[i], QDate(2025, 3, int(i) + 1))));
    EXPECT_EQ(merges, c.merges);
    EXPECT_EQ(Orders(db), c.orders);
}

const Case MergeCases[] = {
    {"SameItemAndCustomerTwice",
     {{"OC90", "Knecht", "Иванов", "2", "10", "240"},
      {"OC90", "Knecht", "Иванов", "3", "5", "360"}},
     {OrderMerge::Added, OrderMerge::Merged},
     // Quantities and prepayments added, the first sum kept, the stock of the second.
     {"OC90|Knecht|Иванов|5|15|240|2||01.03.2025|01.03.2025"}},
    {"AnotherCustomer",
     {{"OC90", "Knecht", "Иванов", "2", "0", "240"}, {"OC90", "Knecht", "Петров", "1", "0", "120"}},
     {OrderMerge::Added, OrderMerge::Added},
     {"OC90|Knecht|Иванов|2|0|240|1||01.03.2025|01.03.2025",
      "OC90|Knecht|Петров|1|0|120|2||02.03.2025|02.03.2025"}},
    {"AnotherBrand",
     {{"OC90", "Knecht", "Иванов", "2", "0", "240"}, {"OC90", "Mahle", "Иванов", "1", "0", "120"}},
     {OrderMerge::Added, OrderMerge::Added},
     {"OC90|Knecht|Иванов|2|0|240|1||01.03.2025|01.03.2025",
      "OC90|Mahle|Иванов|1|0|120|2||02.03.2025|02.03.2025"}},
    {"LetterCaseDiffering",
     {{"oc90", "KNECHT", "иванов", "1", "0", "120"},
      {"OC90", "Knecht", "Иванов", "1,5", "2,5", "1"}},
     {OrderMerge::Added, OrderMerge::Merged},
     // The customer as the later order writes it; code and brand as first stored.
     {"oc90|KNECHT|Иванов|2,5|2,5|120|2||01.03.2025|01.03.2025"}},
    {"BlanksAtTheEndDiffering",
     {{"OC90", "Knecht", "Иванов", "1", "0", "120"},
      {"OC90 ", "Knecht ", "Иванов ", "1", "0", "1"}},
     {OrderMerge::Added, OrderMerge::Merged},
     {"OC90|Knecht|Иванов |2|0|120|2||01.03.2025|01.03.2025"}},
    {"ThePhoneAndTheReorderDateOnlyWhereAsked",
     {{"OC90", "Knecht", "Иванов", "1", "0", "120", "555-01"},
      {"OC90", "Knecht", "Иванов", "1", "0", "120", "555-02"},
      {"OC90", "Knecht", "Иванов", "1", "0", "120", "555-03", true},
      {"OC90", "Knecht", "Иванов", "1", "0", "120", "555-04", false, true}},
     {OrderMerge::Added, OrderMerge::Merged, OrderMerge::Merged, OrderMerge::Merged},
     {"OC90|Knecht|Иванов|4|0|120|4|555-03|01.03.2025|04.03.2025"}},
};

INSTANTIATE_TEST_SUITE_P(Orders, OrderMergeTest, ::testing::ValuesIn(MergeCases),
                         [](const auto& info) { return std::string(info.param.name); });

class OrderMergeFailureTest : public DbTest {};

// A refused write stores nothing, and says whether an order had been found.
TEST_F(OrderMergeFailureTest, ARefusedWriteStoresNothing) {
    // A currency longer than its column: the database refuses the new order.
    OrderAddition tooLong = Addition({"OC90", "Knecht", "Иванов", "1", "0", "120"}, {2025, 3, 1});
    tooLong.values[OrderCurrency] = "Лей Лей Лей Лей";
    try {
        MergeOrder(db, tooLong);
        FAIL() << "the order was written";
    } catch (const OrderError& e) {
        EXPECT_FALSE(e.merging());
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_TRUE(Orders(db).isEmpty());

    // An order whose quantity would pass what its column holds: the order stays as it was.
    MergeOrder(
        db, Addition({"OC90", "Knecht", "Иванов", "90000000000000000", "0", "120"}, {2025, 3, 1}));
    const QStringList before = Orders(db);
    try {
        MergeOrder(db, Addition({"OC90", "Knecht", "Иванов", "10000000000000000", "0", "120"},
                                {2025, 3, 2}));
        FAIL() << "the order was written";
    } catch (const OrderError& e) {
        EXPECT_TRUE(e.merging());
    }
    EXPECT_EQ(Orders(db), before);
}

// An order held by another workstation is waited for, and the wait ends with the database's
// message after the lock timeout: nothing is written.
TEST_F(OrderMergeFailureTest, AnOrderHeldElsewhereEndsInTheLockTimeout) {
    MergeOrder(db, Addition({"OC90", "Knecht", "Иванов", "1", "0", "120"}, {2025, 3, 1}));
    Database other;
    other.connect(dbPath);
    Transaction hold(other);
    Query(other, "update ZAKAZ set PHONE = '1'").execute(&hold);
    db.setStockLockTimeout(1);
    try {
        MergeOrder(db, Addition({"OC90", "Knecht", "Иванов", "1", "0", "120"}, {2025, 3, 2}));
        FAIL() << "the order was written";
    } catch (const OrderError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    hold.rollback();
    EXPECT_EQ(Orders(db), QStringList{"OC90|Knecht|Иванов|1|0|120|1||01.03.2025|01.03.2025"});
}

TEST(OrderMergeText, SaysWhetherTheOrderWasFound) {
    OrderValues v;
    v[OrderName] = "Фильтр масляный";
    v[OrderCode] = "OC90";
    EXPECT_EQ(OrderMergeText(v, OrderMerge::Added), "Фильтр масляный OC90 добавлен в заказы");
    EXPECT_EQ(OrderMergeText(v, OrderMerge::Merged),
              "Фильтр масляный OC90 и клиент найден в заказах.\n\rУказанное количество добавлено");
}

} // namespace
