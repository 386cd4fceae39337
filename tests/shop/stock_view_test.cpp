#include "core/db/query.h"
#include "core/shop/stock_limits.h"
#include "core/shop/stock_view.h"
#include "db_fixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// A tiny catalogue in two warehouses with limits, for the stock view's selections.
//
// clang-format off
//  ID ZCODE ZNAME              ZCOUNT ZSKLAD         limit
//  1  OC90  Фильтр масляный    5      Главный склад  6 ("oc90", "главный склад": letter case differs)
//  2  W712  Фильтр масляный    0      Главный склад
//  3  W712  Фильтр масляный    3      Склад №2
//  4  BP10  Колодки тормозные  2      Склад №2       3
//  5  SP77  Свеча зажигания    8      Главный склад  8 (held: not below)
//  6  SP78  СВЕЧА ЗАЖИГАНИЯ    0      Главный склад  (stored in another letter case)
//  -  XX99  (not in the catalogue)    Главный склад  1
// clang-format on
class StockViewRows : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        struct Goods {
            int id;
            const char* code;
            const char* name;
            const char* count;
            const char* warehouse;
        };
        const Goods goods[] = {
            {1, "OC90", "Фильтр масляный", "5", "Главный склад"},
            {2, "W712", "Фильтр масляный", "0", "Главный склад"},
            {3, "W712", "Фильтр масляный", "3", "Склад №2"},
            {4, "BP10", "Колодки тормозные", "2", "Склад №2"},
            {5, "SP77", "Свеча зажигания", "8", "Главный склад"},
            {6, "SP78", "СВЕЧА ЗАЖИГАНИЯ", "0", "Главный склад"},
        };
        for (const Goods& g : goods)
            db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZCOUNT, ZSKLAD) values (:Id, "
                       ":Code, :Name, :Count, :Warehouse)",
                       {{"Id", g.id},
                        {"Code", g.code},
                        {"Name", g.name},
                        {"Count", *Decimal::parse(g.count)},
                        {"Warehouse", g.warehouse}});
    }

    void AddLimit(int id, const char* code, const char* warehouse, int minimum) {
        db.execute("insert into LIMITS (ID, ZCODE, SKLAD, MINLIMIT) values (:Id, :Code, "
                   ":Warehouse, :Minimum)",
                   {{"Id", id}, {"Code", code}, {"Warehouse", warehouse}, {"Minimum", minimum}});
    }
    void AddLimits() {
        AddLimit(1, "oc90", "главный склад", 6);
        AddLimit(2, "BP10", "Склад №2", 3);
        AddLimit(3, "SP77", "Главный склад", 8);
    }

    QStringList Ids(const StockSelection& selection) {
        const GoodsStatement statement = StockStatement(selection);
        Query q(db, statement.sql);
        q.setParams(statement.params);
        QStringList ids;
        for (q.open(); q.next();)
            ids << q.row()["ID"].toText();
        return ids;
    }
};

struct SelectionCase {
    const char* label;
    StockMode mode;
    const char* warehouse;
    const char* name; // nullptr: "Учитывать" not ticked
    const char* from;
    const char* to;
    QStringList ids;
};

void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << c.label;
}

class StockSelectionTest : public StockViewRows,
                           public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(StockSelectionTest, ListsTheGoodsOfTheMode) {
    AddLimits();
    const SelectionCase& c = GetParam();
    StockSelection s;
    s.mode = c.mode;
    s.warehouse = c.warehouse;
    s.group = c.name != nullptr;
    s.name = c.name ? c.name : "Фильтр масляный"; // shown but not ticked: no effect
    s.from = c.from;
    s.to = c.to;
    EXPECT_EQ(Ids(s), c.ids);
}

// Ranges and "Больше 0" are ordered by the stock as text, as the list always was.
INSTANTIATE_TEST_SUITE_P(
    Modes, StockSelectionTest,
    ::testing::Values(
        SelectionCase{"zero", StockMode::ZeroStock, "Главный склад", nullptr, "0", "1", {"6", "2"}},
        SelectionCase{"zero_other", StockMode::ZeroStock, "Склад №2", nullptr, "0", "1", {}},
        SelectionCase{
            "zero_name", StockMode::ZeroStock, "Главный склад", "Фильтр масляный", "0", "1", {"2"}},
        // The name goes exactly as shown: goods stored in capitals are not found.
        SelectionCase{"zero_name_case",
                      StockMode::ZeroStock,
                      "Главный склад",
                      "Свеча зажигания",
                      "0",
                      "1",
                      {}},
        // The warehouse goes exactly as shown as well.
        SelectionCase{
            "zero_warehouse_case", StockMode::ZeroStock, "главный склад", nullptr, "0", "1", {}},
        SelectionCase{"limits", StockMode::BrokenLimits, "Главный склад", nullptr, "0", "1", {"1"}},
        SelectionCase{
            "limits_other", StockMode::BrokenLimits, "Склад №2", nullptr, "0", "1", {"4"}},
        SelectionCase{"limits_name",
                      StockMode::BrokenLimits,
                      "Склад №2",
                      "Колодки тормозные",
                      "0",
                      "1",
                      {"4"}},
        SelectionCase{"limits_other_name",
                      StockMode::BrokenLimits,
                      "Склад №2",
                      "Фильтр масляный",
                      "0",
                      "1",
                      {}},
        SelectionCase{"range", StockMode::Range, "Главный склад", nullptr, "2", "5", {"1"}},
        SelectionCase{"range_other", StockMode::Range, "Склад №2", nullptr, "0", "3", {"4", "3"}},
        SelectionCase{
            "range_name", StockMode::Range, "Склад №2", "Фильтр масляный", "2", "3", {"3"}},
        SelectionCase{
            "range_parsed", StockMode::Range, "Главный склад", nullptr, "4,5", "8,0", {"1", "5"}},
        SelectionCase{
            "in_stock", StockMode::InStock, "Главный склад", nullptr, "0", "1", {"1", "5"}},
        SelectionCase{
            "in_stock_other", StockMode::InStock, "Склад №2", nullptr, "0", "1", {"4", "3"}},
        SelectionCase{"in_stock_name",
                      StockMode::InStock,
                      "Главный склад",
                      "Фильтр масляный",
                      "0",
                      "1",
                      {"1"}}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.label; });

// The start-up warning and the stock view share one rule: a broken limit of an item the view
// lists, and one of an item missing from the catalogue, which the warning counts and the view
// cannot list.
TEST_F(StockViewRows, BrokenLimitsFollowTheStartUpRule) {
    StockSelection main;
    main.mode = StockMode::BrokenLimits;
    main.warehouse = "Главный склад";
    EXPECT_FALSE(AnyLimitBroken(db));
    AddLimit(3, "SP77", "Главный склад", 8);
    EXPECT_FALSE(AnyLimitBroken(db)) << "a stock equal to its limit is not below it";
    AddLimit(4, "XX99", "Главный склад", 1);
    EXPECT_TRUE(AnyLimitBroken(db)) << "a missing item counts as no stock";
    EXPECT_EQ(Ids(main), QStringList());
    AddLimit(1, "oc90", "главный склад", 6);
    EXPECT_EQ(Ids(main), QStringList{"1"});
}

TEST_F(StockViewRows, ZeroStockDeleteTakesOnlyRowsStillWithoutStock) {
    const std::vector<qint64> ids = ZeroStockIds(db);
    EXPECT_EQ(ids, (std::vector<qint64>{2, 6}));
    // Another workstation books goods into one of them before the clerk answers.
    db.execute("update MAINLIST set ZCOUNT = 4 where ID = 6");
    EXPECT_EQ(DeleteZeroStock(db, ids), 1);
    Query left(db, "select ID from MAINLIST order by ID");
    QStringList remaining;
    for (left.open(); left.next();)
        remaining << left.row()[0].toText();
    EXPECT_EQ(remaining, QStringList({"1", "3", "4", "5", "6"}));
    EXPECT_EQ(ZeroStockQuestion(2), "Удалить товар с нулевым остатком (позиций: 2)?");
}

} // namespace
