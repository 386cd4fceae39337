#include "core/db/query.h"
#include "core/shop/goods_queries.h"
#include "db_fixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Which goods rows each statement of the main window's lists finds, on a small catalogue whose
// rows tell the statements' rules apart.
//
// clang-format off
//  ID ZCODE ZNAME                      ZANALOGI     ZAUTO ZBRAND ZPRIMECHANIE     ZSKLAD        ZSHTRIHCODE
//  1  OC90  Фильтр масляный            W712,        A1    knecht                  Главный склад 4009026
//  2  W712  фильтр масляный            OC90,        B2    Mann                    склад №2
//  3  W7120 Фильтр масляный усиленный  OC9,         C3    Mahle                   Главный склад
//  4  BP10  Колодки тормозные          OC90, W712,  A2    Bosch  подходит к W712  Склад №2      5901234
//  5  SP77  Свеча зажигания                         D1    NGK                     Главный склад
//  6  X1    Щетка стеклоочистителя                  E5    Valeo                   Склад №2      4600000000001
// clang-format on
class GoodsStatementRows : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        struct Goods {
            int id;
            const char* code;
            const char* name;
            const char* analogues;
            const char* shelf;
            const char* brand;
            const char* note;
            const char* warehouse;
            const char* barcode;
        };
        const Goods goods[] = {
            {1, "OC90", "Фильтр масляный", "W712,", "A1", "knecht", "", "Главный склад", "4009026"},
            {2, "W712", "фильтр масляный", "OC90,", "B2", "Mann", "", "склад №2", ""},
            {3, "W7120", "Фильтр масляный усиленный", "OC9,", "C3", "Mahle", "", "Главный склад",
             ""},
            {4, "BP10", "Колодки тормозные", "OC90, W712,", "A2", "Bosch", "подходит к W712",
             "Склад №2", "5901234"},
            {5, "SP77", "Свеча зажигания", "", "D1", "NGK", "", "Главный склад", ""},
            {6, "X1", "Щетка стеклоочистителя", "", "E5", "Valeo", "", "Склад №2", "4600000000001"},
        };
        for (const Goods& g : goods)
            db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZANALOGI, ZAUTO, ZBRAND, "
                       "ZPRIMECHANIE, ZSKLAD, ZSHTRIHCODE) values (:Id, :Code, :Name, :Analogues, "
                       ":Shelf, :Brand, :Note, :Warehouse, :Barcode)",
                       {{"Id", g.id},
                        {"Code", g.code},
                        {"Name", g.name},
                        {"Analogues", g.analogues},
                        {"Shelf", g.shelf},
                        {"Brand", g.brand},
                        {"Note", g.note},
                        {"Warehouse", g.warehouse},
                        {"Barcode", g.barcode}});
    }

    // The IDs of the rows the statement finds, in its order.
    QStringList Found(const GoodsStatement& statement) {
        Query query(db, statement.sql);
        query.setParams(statement.params);
        QStringList ids;
        for (const Row& row : query.fetchAll())
            ids.append(row["ID"].toText());
        return ids;
    }
};

struct RowsCase {
    const char* name;
    GoodsStatement statement;
    QStringList ids;
    bool ordered; // false where the order leaves rows of equal keys in any order
};
void PrintTo(const RowsCase& c, std::ostream* out) {
    *out << c.name;
}

class GoodsStatementRowsTest : public GoodsStatementRows,
                               public ::testing::WithParamInterface<RowsCase> {};

TEST_P(GoodsStatementRowsTest, FindsTheseRows) {
    const RowsCase& c = GetParam();
    QStringList found = Found(c.statement);
    QStringList expected = c.ids;
    if (!c.ordered) {
        found.sort();
        expected.sort();
    }
    EXPECT_EQ(found.join(","), expected.join(","));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsStatementRowsTest,
    ::testing::Values(
        // The name list: the text anywhere in the name, in any letter case; listed by the name as
        // stored, so the lower-case "фильтр" comes after the capitals.
        RowsCase{"NameListContainsTheTextAnywhere",
                 NameListStatement("масл", "Все склады"),
                 {"1", "3", "2"},
                 true},
        RowsCase{"NameListInAnyLetterCase",
                 NameListStatement("ФИЛЬТР", "Все склады"),
                 {"1", "3", "2"},
                 true},
        RowsCase{"NameListOfOneWarehouseWhateverItsLetterCase",
                 NameListStatement("фильтр", "Склад №2"),
                 {"2"},
                 true},
        // The search: code, name, brand, analogues, shelf and note contain the text, in every
        // warehouse; the barcode must be the whole text.
        RowsCase{
            "SearchCodeAnaloguesAndNote", SearchStatement("w712"), {"1", "2", "3", "4"}, false},
        RowsCase{"SearchBrandByName", SearchStatement("bosch"), {"4"}, true},
        RowsCase{"SearchShelf", SearchStatement("c3"), {"3"}, true},
        RowsCase{"SearchNameInAnyLetterCase", SearchStatement("щетка"), {"6"}, true},
        RowsCase{"SearchWholeBarcode", SearchStatement("4600000000001"), {"6"}, true},
        RowsCase{"SearchPartOfABarcodeFindsNothing", SearchStatement("46000"), {}, true},
        // The tree: the whole name, compared in capitals; listed by shelf.
        RowsCase{"TreeWholeNameInAnyCaseByShelf",
                 TreeNameStatement("Фильтр масляный", "Все склады"),
                 {"1", "2"},
                 true},
        RowsCase{"TreeNameOfOneWarehouse",
                 TreeNameStatement("Фильтр масляный", "Склад №2"),
                 {"2"},
                 true},
        // The goods list: by brand in capitals ("knecht" before "Mahle").
        RowsCase{"GoodsListOfEveryWarehouseByBrand",
                 GoodsListStatement("Все склады"),
                 {"4", "1", "3", "2", "5", "6"},
                 true},
        RowsCase{
            "GoodsListOfOneWarehouse", GoodsListStatement("Главный склад"), {"1", "3", "5"}, true},
        // Analogues: items of the same name (in any case) that list the code followed by ",".
        RowsCase{"AnaloguesOfTheSameNameOnly",
                 AnaloguesStatement("OC90", "Фильтр масляный"),
                 {"2"},
                 true},
        RowsCase{
            "AnaloguesNeedTheWholeCode", AnaloguesStatement("W71", "Фильтр масляный"), {}, true},
        RowsCase{"AnaloguesOfAShorterCode",
                 AnaloguesStatement("OC9", "Фильтр масляный усиленный"),
                 {"3"},
                 true}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return info.param.name; });

TEST(SortedSql, TakesTheTextUpToOrderAndSortsByTheField) {
    struct Case {
        const char* sql;
        const char* field;
        std::optional<QString> sorted;
    };
    for (const Case& c : {
             Case{"SELECT * FROM MAINLIST WHERE ZNAME CONTAINING :Name_param order by ZNAME",
                  "ZCODE",
                  "SELECT * FROM MAINLIST WHERE ZNAME CONTAINING :Name_param order by ZCODE"},
             Case{"select * from MAINLIST order by upper(ZBRAND)", "ZCOUNT",
                  "select * from MAINLIST order by ZCOUNT"},
             // Sorting a sorted list again replaces its order.
             Case{"select * from MAINLIST order by ZCOUNT", "ZNAME",
                  "select * from MAINLIST order by ZNAME"},
             Case{"select * from MAINLIST ORDER BY ZNAME", "ZSKLAD",
                  "select * from MAINLIST order by ZSKLAD"},
             Case{"select * from MAINLIST where ZCOUNT = 0", "ZNAME", std::nullopt},
             Case{"select * from ORDERS_X where ZORDERED = 1", "ZNAME", std::nullopt},
         }) {
        EXPECT_EQ(SortedSql(c.sql, c.field).value_or("(none)").toStdString(),
                  c.sorted.value_or("(none)").toStdString())
            << c.sql;
    }
}

TEST(GoodsQueries, NameCaptionsWarehouseAndSearchText) {
    EXPECT_EQ(GoodsNameCaption("ФИЛЬТР МАСЛЯНЫЙ"), "Фильтр масляный");
    EXPECT_EQ(GoodsNameCaption("A"), "A");
    EXPECT_EQ(GoodsNameCaption(""), "");

    EXPECT_FALSE(WarehouseChosen("Все склады"));
    EXPECT_TRUE(WarehouseChosen("Главный склад"));
    EXPECT_TRUE(WarehouseChosen(""));

    EXPECT_FALSE(IsSearchText(""));
    EXPECT_FALSE(IsSearchText("Поиск..."));
    EXPECT_TRUE(IsSearchText("поиск"));
    EXPECT_TRUE(IsSearchText(" "));
}

} // namespace
