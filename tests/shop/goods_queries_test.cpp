#include "core/shop/goods_queries.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

QString ParamsText(const Params& params) {
    QStringList parts;
    for (const auto& [name, value] : params)
        parts.append(name + "=" + value.toText());
    return parts.join("; ");
}

struct StatementCase {
    const char* name;
    GoodsStatement statement;
    const char* sql;
    const char* params;
};
void PrintTo(const StatementCase& c, std::ostream* out) {
    *out << c.name;
}

class GoodsStatementTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(GoodsStatementTest, TextAndParameters) {
    const StatementCase& c = GetParam();
    EXPECT_EQ(c.statement.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(ParamsText(c.statement.params), QString::fromUtf8(c.params));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsStatementTest,
    ::testing::Values(
        StatementCase{"NameListAllWarehousesNameAsTyped", NameListStatement("фильтр", "Все склады"),
                      "SELECT * FROM MAINLIST WHERE ZNAME CONTAINING :Name_param order by ZNAME",
                      "Name_param=фильтр"},
        StatementCase{"NameListOneWarehouseUpperCased", NameListStatement("фильтр", "Склад №2"),
                      "SELECT * FROM MAINLIST WHERE (ZNAME CONTAINING :Name_param) and "
                      "(upper(ZSKLAD)=:Name_param2) order by ZNAME",
                      "Name_param=фильтр; Name_param2=СКЛАД №2"},
        StatementCase{"SearchUpperCased", SearchStatement("oc90"),
                      "SELECT * FROM MAINLIST WHERE ((ZCODE CONTAINING :Name_param1) OR (ZNAME "
                      "CONTAINING :Name_param1) OR (ZBRAND CONTAINING :Name_param1) OR (ZANALOGI "
                      "CONTAINING :Name_param1) OR (ZAUTO CONTAINING :Name_param1) OR "
                      "(ZPRIMECHANIE CONTAINING :Name_param1) OR (ZSHTRIHCODE=:Name_param1)) order "
                      "by upper(ZNAME)",
                      "Name_param1=OC90"},
        StatementCase{"TreeAllWarehouses", TreeNameStatement("Фильтр масляный", "Все склады"),
                      "SELECT * FROM MAINLIST WHERE upper(ZNAME)=:Name_param order by ZAUTO",
                      "Name_param=ФИЛЬТР МАСЛЯНЫЙ"},
        StatementCase{"TreeOneWarehouse", TreeNameStatement("Фильтр масляный", "Главный склад"),
                      "SELECT * FROM MAINLIST WHERE (upper(ZNAME)=:Name_param) and "
                      "(upper(ZSKLAD)=:Name_param2) order by ZAUTO",
                      "Name_param=ФИЛЬТР МАСЛЯНЫЙ; Name_param2=ГЛАВНЫЙ СКЛАД"},
        StatementCase{"GoodsListAllWarehouses", GoodsListStatement("Все склады"),
                      "select * from MAINLIST order by upper(ZBRAND)", ""},
        StatementCase{"GoodsListOneWarehouse", GoodsListStatement("Главный склад"),
                      "select * from MAINLIST where upper(ZSKLAD)=:Name_param1 order by "
                      "upper(ZBRAND)",
                      "Name_param1=ГЛАВНЫЙ СКЛАД"},
        StatementCase{"AnaloguesCodeWithCommaNameUpperCased",
                      AnaloguesStatement("OC90", "Фильтр масляный"),
                      "SELECT * FROM MAINLIST WHERE (ZANALOGI CONTAINING :Name_param1) and "
                      "(upper(ZNAME)=:Name_param2) order by upper(ZNAME)",
                      "Name_param1=OC90,; Name_param2=ФИЛЬТР МАСЛЯНЫЙ"}),
    [](const ::testing::TestParamInfo<StatementCase>& info) { return info.param.name; });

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
