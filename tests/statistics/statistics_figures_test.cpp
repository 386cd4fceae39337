// The figures of the six statistics windows on small hand-made databases: the cases a shop owner
// would check first.
#include "core/base/number_text.h"
#include "statistics/current_figures.h"
#include "statistics/day_figures.h"
#include "statistics/period_figures.h"
#include "statistics/sales_rating.h"
#include "statistics/year_figures.h"
#include "statistics_fixture.h"

#include <array>

namespace {

class StatisticsFiguresTest : public StatisticsDbTest {};

std::array<QString, 12> PointTexts(const YearFigures& figures) {
    std::array<QString, 12> texts;
    for (size_t m = 0; m < 12; ++m)
        texts[m] = AmountToText(figures.points[m]);
    return texts;
}

TEST_F(StatisticsFiguresTest, AYearWithoutPurchasesHasTwelveZeroPoints) {
    AddPurchase(QDate(2024, 12, 31), Money("10"));
    AddPurchase(QDate(2026, 1, 1), Money("20"));
    const YearFigures figures = PurchasesYear(db, 2025);
    EXPECT_TRUE(figures.entries.empty());
    std::array<QString, 12> zeros;
    zeros.fill("0");
    EXPECT_EQ(PointTexts(figures), zeros);
    EXPECT_EQ(YearPurchasesTotalText(figures.total), "Общая сумма закупок: 0 Лей");
}

// The year runs from 01.01 to 31.12, both included; the neighbouring days belong to other years.
TEST_F(StatisticsFiguresTest, TheYearRunsFromTheFirstOfJanuaryToTheLastOfDecember) {
    AddPurchase(QDate(2024, 12, 31), Money("1000"));
    AddPurchase(QDate(2025, 1, 1), Money("1,5"));
    AddPurchase(QDate(2025, 3, 10), Money("20"));
    AddPurchase(QDate(2025, 3, 31), Money("0,25"));
    AddPurchase(QDate(2025, 12, 31), Money("300"));
    AddPurchase(QDate(2026, 1, 1), Money("5000"));
    AddPurchase(Value(), Money("7")); // a receipt without a date belongs to no year
    const YearFigures figures = PurchasesYear(db, 2025);
    ASSERT_EQ(figures.entries.size(), 3u);
    EXPECT_EQ(MonthEntryText(figures.entries[0].month), "01");
    EXPECT_EQ(AmountToText(figures.entries[0].amount), "1,5");
    EXPECT_EQ(MonthEntryText(figures.entries[1].month), "03");
    EXPECT_EQ(AmountToText(figures.entries[1].amount), "20,25");
    EXPECT_EQ(MonthEntryText(figures.entries[2].month), "12");
    EXPECT_EQ(AmountToText(figures.entries[2].amount), "300");
    EXPECT_EQ(PointTexts(figures), (std::array<QString, 12>{"1,5", "0", "20,25", "0", "0", "0", "0",
                                                            "0", "0", "0", "0", "300"}));
    EXPECT_EQ(YearPurchasesTotalText(figures.total), "Общая сумма закупок: 321,75 Лей");

    AddSale(QDate(2025, 12, 31), "OC90", "Фильтр", "10");
    AddSale(QDate(2026, 1, 1), "OC90", "Фильтр", "99");
    EXPECT_EQ(YearSalesTotalText(SalesYear(db, 2025).total), "Общая сумма продаж: 10 Лей");
}

// The purchases of one supplier, code or name, letter case ignored; a month whose rows hold no
// sum is listed with 0.
TEST_F(StatisticsFiguresTest, PurchasesOfOneSupplierCodeOrName) {
    AddPurchase(QDate(2025, 2, 3), Money("100"), "Автоимпорт", "OC90", "Фильтр масляный");
    AddPurchase(QDate(2025, 2, 4), Money("10"), "АВТОИМПОРТ", "oc90", "ФИЛЬТР МАСЛЯНЫЙ");
    AddPurchase(QDate(2025, 5, 4), Money("1"), "ЕвроПартс", "OC90", "Фильтр воздушный");
    AddPurchase(QDate(2025, 6, 4), Value(), "ЕвроПартс", "W712", "Фильтр масляный");
    AddPurchase(QDate(2025, 7, 4), Money("3"), "Автоимпорт", "OC9", "Фильтр");
    struct Case {
        PurchasesOf of;
        QString key;
        std::vector<std::pair<QString, QString>> entries;
        QString total;
    };
    const Case cases[] = {
        {PurchasesOf::Supplier, "автоимпорт", {{"02", "110"}, {"07", "3"}}, "113"},
        {PurchasesOf::Supplier, "ЕвроПартс", {{"05", "1"}, {"06", "0"}}, "1"},
        {PurchasesOf::Code, "Oc90", {{"02", "110"}, {"05", "1"}}, "111"},
        {PurchasesOf::Code, "OC", {}, "0"},
        {PurchasesOf::Name, "Фильтр масляный", {{"02", "110"}, {"06", "0"}}, "110"},
        {PurchasesOf::All,
         QString(),
         {{"02", "110"}, {"05", "1"}, {"06", "0"}, {"07", "3"}},
         "114"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const YearFigures figures = PurchasesYear(db, 2025, c.of, c.key);
        std::vector<std::pair<QString, QString>> entries;
        for (const MonthAmount& e : figures.entries)
            entries.emplace_back(MonthEntryText(e.month), AmountToText(e.amount));
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(AmountToText(figures.total), c.total);
    }
}

// No purchases in the period: the purchase value is empty and the profit equals the sales.
TEST_F(StatisticsFiguresTest, APeriodWithoutPurchases) {
    StoreRates();
    AddPurchase(QDate(2025, 2, 28), Money("500"));
    AddSale(QDate(2025, 3, 1), "OC90", "Фильтр", "120,5");
    AddSale(QDate(2025, 3, 31), "W712", "Фильтр", "79,5");
    AddSale(QDate(2025, 4, 1), "W712", "Фильтр", "1000");
    AddExpense(QDate(2025, 3, 5), Money("100"));
    EXPECT_EQ(PeriodLines(PeriodStatistics(db, QDate(2025, 3, 1), QDate(2025, 3, 31))),
              (QStringList{"Сумма закупок:  Лей", "Сумма продаж: 200 Лей",
                           "Чистая прибыль: 200 Лей", "Статьи расходов: 100 Лей"}));
    EXPECT_EQ(EmptyPeriodLines(), (QStringList{"Сумма закупок: 0 Лей", "Сумма продаж: 0 Лей",
                                               "Чистая прибыль: 0 Лей", "Статьи расходов: 0 Лей"}));
}

// Purchases as the database sums them; the profit is sales less purchases, expenses left out;
// expenses in "Dollar" and "Euro" count at the stored rates, as the expenses window counts them.
TEST_F(StatisticsFiguresTest, APeriodWithPurchasesSalesAndExpenses) {
    StoreRates();
    AddPurchase(QDate(2025, 3, 2), Money("50,5"));
    AddPurchase(QDate(2025, 3, 9), Money("20"));
    AddSale(QDate(2025, 3, 5), "OC90", "Фильтр", "60");
    AddExpense(QDate(2025, 3, 5), Money("100"));
    AddExpense(QDate(2025, 3, 6), Money("2"), "Dollar");
    AddExpense(QDate(2025, 3, 7), Money("1,5"), "Euro");
    AddExpense(QDate(2025, 3, 8), Money("1"), "$");
    EXPECT_EQ(PeriodLines(PeriodStatistics(db, QDate(2025, 3, 2), QDate(2025, 3, 9))),
              (QStringList{"Сумма закупок: 70,5 Лей", "Сумма продаж: 60 Лей",
                           "Чистая прибыль: -10,5 Лей", "Статьи расходов: 181 Лей"}));
}

QString RatingText(const RatingLine& line) {
    return RatingName(line.name) + "|" + line.code + "|" + AmountToText(line.amount);
}

// Twenty-five articles sold in a month: only the twenty largest, largest first; an article
// named after its first sale, with the first letter upper-cased and the rest lower-cased.
TEST_F(StatisticsFiguresTest, TheRatingShowsTheTwentyLargestArticles) {
    for (int i = 1; i <= 25; ++i) {
        const QString code = QString("A%1").arg(i, 2, 10, QChar('0'));
        AddSale(QDate(2025, 3, 1 + i), code, QString("фИЛЬТР %1").arg(i),
                QString::number(i * 10).toUtf8().constData());
    }
    AddSale(QDate(2025, 3, 30), "A03", "другое имя", "1000"); // A03 keeps its first name
    AddSale(QDate(2025, 4, 1), "A01", "Фильтр", "5000");      // another month
    AddSale(QDate(2025, 2, 28), "A02", "Фильтр", "5000");
    const std::vector<RatingLine> rating = SalesRating(db, 3, 2025);
    ASSERT_EQ(rating.size(), 20u);
    EXPECT_EQ(RatingText(rating[0]), "Фильтр 3|A03|1030");
    EXPECT_EQ(RatingText(rating[1]), "Фильтр 25|A25|250");
    EXPECT_EQ(RatingText(rating[2]), "Фильтр 24|A24|240");
    EXPECT_EQ(RatingText(rating[19]), "Фильтр 7|A07|70");
    for (size_t i = 1; i < rating.size(); ++i)
        EXPECT_GT(rating[i - 1].amount, rating[i].amount);
}

// Codes are compared exactly as written: letter case and a trailing blank make other articles;
// equal amounts come in the order of their first sale.
TEST_F(StatisticsFiguresTest, CodesDifferingInLetterCaseAreTwoArticles) {
    AddSale(QDate(2025, 3, 1), "oc90", "масло", "30");
    AddSale(QDate(2025, 3, 2), "OC90", "МАСЛО", "40");
    AddSale(QDate(2025, 3, 3), "OC90 ", "масло", "50");
    AddSale(QDate(2025, 3, 4), "oc90", "масло", "30");
    AddSale(QDate(2025, 3, 5), "", "без кода", "40");
    AddSale(QDate(2025, 3, 6), Value(), "тоже без кода", Decimal(1), Value(), Value(), Value());
    AddSale(QDate(2025, 3, 7), "Ёж", "ёж", "50");
    QStringList texts;
    for (const RatingLine& line : SalesRating(db, 3, 2025))
        texts << RatingText(line);
    EXPECT_EQ(texts, (QStringList{"Масло|oc90|60", "Масло|OC90 |50", "Ёж|Ёж|50", "Масло|OC90|40",
                                  "Без кода||40"}));
}

// Today's sales, their profit by unit prices (a discounted sum does not lower it), the expenses
// at the stored rates and the cash: turnover less expenses.
TEST_F(StatisticsFiguresTest, TheDayWithSalesExpensesAndCash) {
    StoreRates();
    const QDate day(2025, 3, 15);
    AddSale(day, "OC90", "Фильтр", Money("2"), Money("80"), Money("120"), Money("230"));
    AddSale(day, "W712", "Фильтр", Money("0,5"), Money("10"), Money("15,5"), Money("7,75"));
    AddSale(day, "SP77", "Свеча", Money("1"), Value(), Money("40"), Money("40"));
    AddSale(day.addDays(1), "OC90", "Фильтр", Money("9"), Money("1"), Money("2"), Money("18"));
    AddExpense(day, Money("50"));
    AddExpense(day, Money("2"), "Euro");
    AddExpense(day.addDays(-1), Money("1000"));
    EXPECT_EQ(DayLines(DayStatistics(db, day)),
              (QStringList{"Продано товара: 3,5 шт.", "Общая сумма: 277,75 Лей",
                           "Чистая прибыль: 122,75 Лей", "Расходы: 88 Лей", "Касса: 189,75 Лей"}));
    EXPECT_EQ(DayLines(DayStatistics(db, day.addDays(-1))),
              (QStringList{"Продано товара: 0 шт.", "Общая сумма: 0 Лей", "Чистая прибыль: 0 Лей",
                           "Расходы: 1000 Лей", "Касса: -1000 Лей"}));
}

// The stock valued at the stored rates, whatever currency each goods row keeps its prices in;
// the counts as the database gives them.
TEST_F(StatisticsFiguresTest, TheCurrentTotalsWithGoodsInThreeCurrencies) {
    StoreRates();
    AddGoods("Фильтр масляный", Money("2"), Money("100"), Money("150"), "Лей");
    AddGoods("ФИЛЬТР МАСЛЯНЫЙ", Money("3"), Money("2"), Money("3"), "$");
    AddGoods("Свеча", Money("1,5"), Money("4"), Money("6,01"), "Euro");
    AddGoods("Свеча", Money("1"), Money("1"), Money("2"), "Dollar");
    AddGoods("Колодки", Value(), Money("5"), Money("5"), "Лей");
    AddSale(QDate(2025, 2, 28), "OC90", "Фильтр", "1000");
    AddSale(QDate(2025, 3, 1), "OC90", "Фильтр", "10,5");
    AddSale(QDate(2025, 3, 15), "OC90", "Фильтр", "20");
    AddSale(QDate(2025, 3, 16), "OC90", "Фильтр", "300");
    AddOrder(Money("99,99"));
    AddOrder(Value());
    AddOrder(Money("0,01"));
    const auto lines = CurrentLines(CurrentStatistics(db, QDate(2025, 3, 15)));
    const std::vector<std::pair<QString, QString>> expected = {
        {"Количество наименований:", "3"},
        {"Количество позиций:", "5"},
        {"Количество ед.товара:", "7,5"},
        // 200 + 3 x 2 x 17,5 + 1,5 x 4 x 19 + 1 x 1 x 17,5
        {"Общая закуп.сумма товара:", "436,5 Лей"},
        // 300 + 3 x 3 x 17,5 + 1,5 x 6,01 x 19 (171,285) + 1 x 2 x 17,5
        {"Прод.сумма товара:", "663,78 Лей"},
        {"Выручка с нач.месяца:", "30,5 Лей"},
        {"Общая выручка:", "1330,5 Лей"},
        {"Общая сумма заказов:", "100 Лей"},
    };
    EXPECT_EQ(lines, expected);
}

// An empty shop: nothing to count, and the database gives no sums.
TEST_F(StatisticsFiguresTest, TheCurrentTotalsOfAnEmptyShop) {
    const auto lines = CurrentLines(CurrentStatistics(db, QDate(2025, 3, 15)));
    const std::vector<std::pair<QString, QString>> expected = {
        {"Количество наименований:", "0"}, {"Количество позиций:", "0"},
        {"Количество ед.товара:", ""},     {"Общая закуп.сумма товара:", "0 Лей"},
        {"Прод.сумма товара:", "0 Лей"},   {"Выручка с нач.месяца:", " Лей"},
        {"Общая выручка:", " Лей"},        {"Общая сумма заказов:", "0 Лей"},
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
