#include "core/db/query.h"
#include "core/shop/stock_movement.h"
#include "db_fixture.h"
#include "loopback_server.h"
#include "sales/order_merge.h"

#include <barrier>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

// Two workstations putting goods on one customer's order through the server at the same moment.
// A pause after the locked read widens the gap a missing lock would show in: without it, both
// would read the same quantity and the second write would overwrite the first.

constexpr int OrderWorkstations = 2;
constexpr int OrderRounds = 6;
constexpr auto OrderBound = std::chrono::seconds(120);

OrderAddition Addition(const QString& customer, int workstation) {
    OrderAddition addition;
    OrderValues& v = addition.values;
    v[OrderCode] = "OC90";
    v[OrderBrand] = "Knecht";
    v[OrderName] = "Фильтр масляный";
    v[OrderStock] = Decimal(0);
    v[OrderQuantity] = Decimal(workstation + 1); // 1 and 2
    v[OrderPrice] = Decimal(120);
    v[OrderSum] = Decimal(120);
    v[OrderCurrency] = "Лей";
    v[OrderDate] = QDate(2026, 12, 12);
    v[OrderCustomer] = customer;
    v[OrderPrepayment] = Decimal(10);
    v[OrderReorderDate] = QDate(2026, 12, 12);
    return addition;
}

TEST(WorkstationsOrdering, TwoAddsToOneOrderAtOnceBothCount) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = ServerPrefix() + CopyTemplateDatabase(dir.path());
    {
        Database db;
        db.connect(path);
        ASSERT_FALSE(db.usedEmbeddedFallback());
        // One customer has an order already, the other orders the item for the first time in
        // the first round: both workstations then add to an order that does not exist yet.
        MergeOrder(db, Addition("Иванов", 0));
    }
    SetStockMovePause([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    std::barrier step(OrderWorkstations);
    std::vector<std::future<void>> done;
    for (int w = 0; w < OrderWorkstations; ++w)
        done.push_back(std::async(std::launch::async, [&, w] {
            Database db;
            db.connect(path);
            db.setStockLockTimeout(30);
            for (int round = 0; round < OrderRounds; ++round) {
                step.arrive_and_wait();
                // The same customer written in another letter case by each workstation.
                MergeOrder(db, Addition(round % 2 ? "Иванов" : "ПЕТРОВ", w));
                MergeOrder(db, Addition(round % 2 ? "петров" : "иванов", w));
            }
        }));
    for (auto& d : done)
        ASSERT_EQ(d.wait_for(OrderBound), std::future_status::ready);
    SetStockMovePause({});
    for (auto& d : done)
        ASSERT_NO_THROW(d.get());

    Database db;
    db.connect(path);
    const std::vector<Row> orders =
        Query(db, "select upper(ZAMOVNIK) as CUSTOMER, ZAMCOUNT, PSUMA, SUMA from ZAKAZ order "
                  "by 1")
            .fetchAll();
    ASSERT_EQ(orders.size(), 2u) << "one order per customer";
    // Each round adds 1 + 2 pieces and 2 x 10 prepaid to each customer's order.
    EXPECT_EQ(orders[0]["CUSTOMER"].toText(), "ИВАНОВ");
    EXPECT_EQ(orders[0]["ZAMCOUNT"].toText(), QString::number(1 + 3 * OrderRounds));
    EXPECT_EQ(orders[0]["PSUMA"].toText(), QString::number(10 + 20 * OrderRounds));
    EXPECT_EQ(orders[1]["CUSTOMER"].toText(), "ПЕТРОВ");
    EXPECT_EQ(orders[1]["ZAMCOUNT"].toText(), QString::number(3 * OrderRounds));
    EXPECT_EQ(orders[1]["PSUMA"].toText(), QString::number(20 * OrderRounds));
    for (const Row& order : orders)
        EXPECT_EQ(order["SUMA"].toText(), "120") << "the first order's sum is kept";
}

} // namespace
