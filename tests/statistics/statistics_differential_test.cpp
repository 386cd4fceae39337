// Every figure of the six statistics windows, as the database computes it, against the row-by-row
// walk those windows were first written as, on generated purchases, sales, expenses, goods and
// orders over two years (2024, a leap year, and 2025) and the days just around them.
//
// The walk keeps its running amounts exact (Decimal); the database's sums are compared through
// the texts the windows show. Generated texts include what tells a grouping apart from a walk:
// codes differing only in letter case or in a trailing blank, empty and NULL codes, names and
// suppliers in several letter cases, NULL amounts, quantities and prices, negative amounts and
// stock, amounts that tie, and every currency text a row may carry.
#include "core/base/month_period.h"
#include "core/base/number_text.h"
#include "statistics/current_figures.h"
#include "statistics/day_figures.h"
#include "statistics/period_figures.h"
#include "statistics/sales_rating.h"
#include "statistics/year_figures.h"
#include "statistics_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <random>

namespace {

// These two rates are stored in the database by PROCKURS in Generate and are also used by Rate, so
// the database and the walk convert with the same numbers.
const Decimal DollarRate = *Decimal::parse("17.85");
const Decimal EuroRate = *Decimal::parse("19.43");
// Generated dates fall between these two days. The span runs past both ends of 2024 and 2025, so
// the days just before and after each year get rows too.
const QDate FirstDay(2023, 12, 20);
const QDate LastDay(2026, 1, 10);

// Purchases and goods draw their codes only from this list. It pairs codes that differ only in
// letter case or a trailing blank, and it includes an empty code.
const QStringList Codes = {"OC90", "oc90", "OC90 ", "W712", "w712", "SP77", "",
                           "Ёж",   "ёж",   "K015",  "k015", "BP10", "bp10"};
const QStringList Names = {"Фильтр масляный",
                           "ФИЛЬТР МАСЛЯНЫЙ",
                           "фильтр масляный",
                           "Свеча зажигания",
                           "колодки тормозные",
                           "Oil filter",
                           ""};
const QStringList Suppliers = {"Автоимпорт", "АВТОИМПОРТ", "ЕвроПартс", "Mann Center",
                               "mann center"};
// Only "$", "Dollar" and "Euro" are converted by Rate; "Лей", "руб" and the empty text count at 1.
const QStringList Currencies = {"Лей", "$", "Euro", "Dollar", "", "руб"};

// The local-currency value of one unit, as the expenses window and the stock values count it.
Decimal Rate(const Value& currency) {
    // For example, 2 in "Dollar" counts 2 × 17.85 = 35.70, and 1.5 in "Euro" counts 29.145.
    const QString c = currency.toText();
    if (c == "$" || c == "Dollar")
        return DollarRate;
    if (c == "Euro")
        return EuroRate;
    return Decimal(1);
}

// Texts compared as every lookup of the program compares them: letter case ignored, and (as the
// database compares texts) trailing blanks too.
bool SameKey(const QString& a, const QString& b) {
    // Only blanks are chopped, then the text is upper-cased, so "OC90 ", "oc90" and "OC90" all
    // give "OC90".
    const auto key = [](QString s) {
        while (s.endsWith(' '))
            s.chop(1);
        return s.toUpper();
    };
    return key(a) == key(b);
}

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    // Returns 0 to n-1 inclusive, so n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool oneIn(int n) { return below(n) == 0; }
    // NULL one time in `nullOneIn`.
    Value maybe(const Value& v, int nullOneIn = 40) { return oneIn(nullOneIn) ? Value() : v; }
    // Picks every text with the same chance, then turns the result into NULL one time in 40.
    Value pick(const QStringList& texts) { return maybe(texts[below(int(texts.size()))]); }
    // The day count gets one added so that LastDay can be drawn: 752 days separate the bounds, so
    // below(753) yields offsets 0 to 752.
    Value date() { return maybe(FirstDay.addDays(below(int(FirstDay.daysTo(LastDay)) + 1))); }
    // Whole multiples of 5 most of the time (so articles tie), cents otherwise, now and then
    // below zero.
    Value amount() {
        // Gives cents 0.00 to 999.99 one time in three, and otherwise whole amounts 0, 5, … 195.
        // Negation comes before the NULL chance, so NULL stays possible for negative draws.
        Decimal d = oneIn(3) ? Decimal::fromScaled(below(100000), -2) : Decimal(5 * below(40));
        if (oneIn(60))
            d = -d;
        return maybe(d);
    }
    Value quantity() {
        // Gives whole quantities 1 to 5 half the time, and otherwise 0.01 to 10.00. One in 30 is
        // made negative.
        Decimal d = oneIn(2) ? Decimal(1 + below(5)) : Decimal::fromScaled(1 + below(1000), -2);
        if (oneIn(30))
            d = -d;
        return maybe(d);
    }
    Value price() { return maybe(Decimal::fromScaled(below(50000), -2)); }

private:
    // Seeded from the test parameter, so each seed generates the same rows on every run.
    std::mt19937 rng_;
};

// Parameterised by the seed, so each seed has its own generated database.
class StatisticsDifferentialTest : public StatisticsDbTest,
                                   public ::testing::WithParamInterface<unsigned> {
protected:
    // Each seed's rows are generated once; the tests of that seed start from a copy.
    void SetUp() override {
        StatisticsDbTest::SetUp();
        // Static, so the generated copies outlive each test and are shared by all tests of the
        // run. The folder goes away when the process ends.
        static QTemporaryDir generated;
        const QString copy = generated.filePath(QString("seed-%1.fdb").arg(GetParam()));
        // The connection is closed before the file is copied, and it stays closed while the file
        // is replaced.
        db.disconnect();
        if (QFile::exists(copy)) {
            // QFile::copy does not overwrite an existing file, so the fixture's fresh database is
            // removed first.
            ASSERT_TRUE(QFile::remove(dbPath));
            ASSERT_TRUE(QFile::copy(copy, dbPath));
        } else {
            // Generates into the fixture's database and disconnects before copying, so the copy
            // holds the committed rows.
            db.connect(dbPath);
            Generate(GetParam());
            db.disconnect();
            ASSERT_TRUE(QFile::copy(dbPath, copy));
        }
        db.connect(dbPath);
    }

    void Generate(unsigned seed) {
        Generator g(seed);
        Transaction tx(db);
        // Stores the dollar and euro rates that the statistics convert with.
        Query kurs(db, "execute procedure PROCKURS(1,:Name_param1,:Name_param2)");
        kurs.setParams({{"Name_param1", DollarRate}, {"Name_param2", EuroRate}});
        kurs.execute(&tx);
        // Forty more codes, so a month has more articles than the rating shows.
        QStringList codes = Codes;
        for (int i = 0; i < 40; ++i)
            codes << QString("C%1").arg(i);
        // Every sale is in 'Лей', so sale sums are compared without conversion.
        Query sale(db, "insert into SALES (ID, ZDATE, ZCODE, ZNAMES, ZCOUNT, ZZAKCENA, ZPRODCENA, "
                       "ZSUMA, ZODOPLATI) values (gen_id(GEN_SALES_ID, 1), :D, :C, :N, :Q, :P, "
                       ":S, :T, 'Лей')");
        // 3000 sales, 1500 purchases, 400 expenses, 500 goods rows and 60 orders are all written
        // in one transaction, committed at the end.
        for (int i = 0; i < 3000; ++i) {
            sale.setParams({{"D", g.date()},
                            {"C", g.pick(codes)},
                            {"N", g.pick(Names)},
                            {"Q", g.quantity()},
                            {"P", g.price()},
                            {"S", g.price()},
                            {"T", g.amount()}});
            sale.execute(&tx);
        }
        Query purchase(db, "insert into PRIHOD (ID, ZDATE, ZSUMA, ZPOSTAVKA, ZCODE, ZNAMES, "
                           "ZODOPLATI) values (gen_id(GEN_PRIHOD_ID, 1), :D, :T, :P, :C, :N, :O)");
        for (int i = 0; i < 1500; ++i) {
            purchase.setParams({{"D", g.date()},
                                {"T", g.amount()},
                                {"P", g.pick(Suppliers)},
                                {"C", g.pick(Codes)},
                                {"N", g.pick(Names)},
                                {"O", g.pick(Currencies)}});
            purchase.execute(&tx);
        }
        Query expense(db, "insert into RASHODI (ID, ZDATE, STATTJA, ZSUMA, ODOPLATI) values "
                          "(gen_id(GEN_RASHODI_ID, 1), :D, 'Аренда', :T, :O)");
        for (int i = 0; i < 400; ++i) {
            expense.setParams({{"D", g.date()}, {"T", g.amount()}, {"O", g.pick(Currencies)}});
            expense.execute(&tx);
        }
        Query goods(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZCOUNT, ZZAKCENA, ZPRODCENA, "
                        "ZODOPLATI, ZSKLAD) values (gen_id(GEN_MAINLIST_ID, 1), :C, :N, :Q, :P, "
                        ":S, :O, 'Главный склад')");
        for (int i = 0; i < 500; ++i) {
            goods.setParams({{"C", g.pick(Codes)},
                             {"N", g.pick(Names)},
                             {"Q", g.quantity()},
                             {"P", g.price()},
                             {"S", g.price()},
                             {"O", g.pick(Currencies)}});
            goods.execute(&tx);
        }
        // Every order has the code 'OC90' and is in 'Лей'; only the amount varies, and it may be
        // NULL.
        Query order(db, "insert into ZAKAZ (ID, ZCODE, SUMA, ODOPLATI) values "
                        "(gen_id(GEN_ZAKAZ_ID, 1), 'OC90', :T, 'Лей')");
        for (int i = 0; i < 60; ++i) {
            order.setParam("T", g.amount());
            order.execute(&tx);
        }
        tx.commit();
    }

    std::vector<Row> Rows(const QString& sql, const Params& params = {}) {
        Query q(db, sql);
        q.setParams(params);
        return q.fetchAll();
    }
    // Both bounds are included, and rows with a NULL ZDATE never satisfy the comparisons. Ordering
    // by date decides the order in which WalkYear first meets each month.
    std::vector<Row> PeriodRows(const char* table, const QDate& from, const QDate& to) {
        return Rows(QString("SELECT * FROM %1 where (:Name_param1<=ZDATE) and "
                            "(ZDATE<=:Name_param2) order by ZDATE")
                        .arg(table),
                    {{"Name_param1", from}, {"Name_param2", to}});
    }
};

// --- the walks ---------------------------------------------------------------------------------

struct YearTexts {
    // Entries appear in the order their month is first met.
    QStringList list; // "month text: amount"
    QStringList points;
    QString total;
    // The defaulted comparison lets EXPECT_EQ compare all three parts at once; PrintTo gives
    // readable failures.
    bool operator==(const YearTexts&) const = default;
};

void PrintTo(const YearTexts& t, std::ostream* out) {
    *out << "list {" << t.list.join("; ").toStdString() << "} points {"
         << t.points.join(" ").toStdString() << "} total " << t.total.toStdString();
}

// Month bucketing: each row's month is characters 4-5 of its date text; its entry is found by
// that text or appended; the points are the entries' amounts for months 1..12, else 0.
YearTexts WalkYear(const std::vector<Row>& rows) {
    std::vector<std::pair<QString, Decimal>> entries;
    for (const Row& row : rows) {
        // Assumes the date text reads day, month, year with separators, e.g. "29.02.2024" gives
        // "02".
        const QString month = row["ZDATE"].toText().mid(3, 2);
        auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const auto& e) { return e.first == month; });
        if (entry == entries.end())
            entries.emplace_back(month, row["ZSUMA"].toDecimal());
        else
            entry->second += row["ZSUMA"].toDecimal();
    }
    YearTexts texts;
    Decimal total;
    for (const auto& [month, amount] : entries) {
        texts.list << month + ": " + AmountToText(amount);
        total += amount;
    }
    // Months are matched as two-digit texts, so 3 looks for "03"; a month with no entry is shown
    // as "0".
    for (int m = 1; m <= 12; ++m) {
        QString point = "0";
        for (const auto& [month, amount] : entries)
            if (month == QString("%1").arg(m, 2, 10, QChar('0')))
                point = AmountToText(amount);
        texts.points << point;
    }
    texts.total = AmountToText(total);
    return texts;
}

// Turns the database's figures into the same texts as WalkYear, so the two sides are compared
// through what the window shows.
YearTexts Shown(const YearFigures& figures) {
    YearTexts texts;
    for (const MonthAmount& e : figures.entries)
        texts.list << MonthEntryText(e.month) + ": " + AmountToText(e.amount);
    for (const Decimal& point : figures.points)
        texts.points << AmountToText(point);
    texts.total = AmountToText(figures.total);
    return texts;
}

// With convert set, each amount is multiplied by the rate of its ODOPLATI currency. Only RASHODI
// rows are summed this way here.
Decimal Sum(const std::vector<Row>& rows, const char* column, bool convert = false) {
    Decimal total;
    for (const Row& row : rows)
        total += row[column].toDecimal() * (convert ? Rate(row["ODOPLATI"]) : Decimal(1));
    return total;
}

// --- the tests ---------------------------------------------------------------------------------

TEST_P(StatisticsDifferentialTest, PurchasesAndSalesOfAYear) {
    // 2023 and 2026 hold only the generated days just around the two full years.
    for (int year : {2023, 2024, 2025, 2026}) {
        SCOPED_TRACE(year);
        const QDate from(year, 1, 1), to(year, 12, 31);
        const std::vector<Row> purchases = PeriodRows("PRIHOD", from, to);
        EXPECT_EQ(Shown(PurchasesYear(db, year)), WalkYear(purchases));
        EXPECT_EQ(Shown(SalesYear(db, year)), WalkYear(PeriodRows("SALES", from, to)));
        // Each choice of the window is paired with the purchase column its key is compared
        // against.
        const std::pair<PurchasesOf, const char*> filters[] = {{PurchasesOf::Supplier, "ZPOSTAVKA"},
                                                               {PurchasesOf::Code, "ZCODE"},
                                                               {PurchasesOf::Name, "ZNAMES"}};
        for (const auto& [of, column] : filters) {
            // Purchases were generated from Codes alone, so these lists cover every key a purchase
            // can carry.
            const QStringList& keys = of == PurchasesOf::Supplier ? Suppliers
                                      : of == PurchasesOf::Code   ? Codes
                                                                  : Names;
            for (const QString& key : keys) {
                if (key.isEmpty())
                    continue; // the window refuses an empty choice
                SCOPED_TRACE(key.toStdString());
                std::vector<Row> rows;
                // Rows with a NULL in the column never match. SameKey lets "oc90" and "OC90 "
                // count toward the key "OC90".
                for (const Row& row : purchases)
                    if (!row[column].isNull() && SameKey(row[column].toText(), key))
                        rows.push_back(row);
                EXPECT_EQ(Shown(PurchasesYear(db, year, of, key)), WalkYear(rows));
            }
        }
    }
}

TEST_P(StatisticsDifferentialTest, PeriodFigures) {
    // The whole span, the leap day alone, a full year, the turn of a year, and a year with no
    // generated rows.
    std::vector<std::pair<QDate, QDate>> periods = {{FirstDay, LastDay},
                                                    {QDate(2024, 2, 29), QDate(2024, 2, 29)},
                                                    {QDate(2024, 1, 1), QDate(2024, 12, 31)},
                                                    {QDate(2025, 12, 31), QDate(2026, 1, 1)},
                                                    {QDate(2022, 1, 1), QDate(2022, 12, 31)}};
    // Offsetting the seed gives periods that are reproducible per seed but drawn apart from the
    // generated rows.
    Generator g(GetParam() + 100);
    for (int i = 0; i < 30; ++i) {
        // Starts reach up to 759 days after FirstDay, past LastDay at 752, so some periods hold no
        // rows. Lengths run up to 119 days.
        const QDate a = FirstDay.addDays(g.below(760)), b = a.addDays(g.below(120));
        periods.emplace_back(a, b);
    }
    for (const auto& [from, to] : periods) {
        SCOPED_TRACE(from.toString("dd.MM.yyyy").toStdString() + " - " +
                     to.toString("dd.MM.yyyy").toStdString());
        const std::vector<Row> purchases = PeriodRows("PRIHOD", from, to);
        // The database's sum: no text when no row holds an amount.
        const bool bought = std::any_of(purchases.begin(), purchases.end(),
                                        [](const Row& r) { return !r["ZSUMA"].isNull(); });
        // Only the purchase figure can be empty. Sales and profit always get a number, and "0"
        // when no row is present.
        const QString p = bought ? AmountToText(Sum(purchases, "ZSUMA")) : QString();
        const QString s = AmountToText(Sum(PeriodRows("SALES", from, to), "ZSUMA"));
        // Profit is taken from the exact sums and only then turned into text, so it carries no
        // rounding of the shown parts.
        const QString profit =
            AmountToText(Sum(PeriodRows("SALES", from, to), "ZSUMA") - Sum(purchases, "ZSUMA"));
        // Expenses are converted at the stored rates, as the expenses window counts them.
        const QString e = AmountToText(Sum(PeriodRows("RASHODI", from, to), "ZSUMA", true));
        EXPECT_EQ(
            PeriodLines(PeriodStatistics(db, from, to)),
            (QStringList{"Сумма закупок: " + p + " Лей", "Сумма продаж: " + s + " Лей",
                         "Чистая прибыль: " + profit + " Лей", "Статьи расходов: " + e + " Лей"}));
    }
}

// Group by ZCODE exactly as text, the name from the group's first row (the first sale), the
// amounts added up; largest first, equal amounts in the order of their first sale; twenty shown.
TEST_P(StatisticsDifferentialTest, SalesRatingOfEveryMonth) {
    // Covers the 26 months from December 2023 to January 2026.
    for (QDate month(2023, 12, 1); month <= QDate(2026, 1, 1); month = month.addMonths(1)) {
        SCOPED_TRACE(month.toString("MM.yyyy").toStdString());
        const Period period = MonthPeriod(month.month(), month.year());
        std::vector<Row> rows =
            Rows("SELECT * FROM SALES where (:Name_param1<=ZDATE) and (ZDATE<=:Name_param2)",
                 {{"Name_param1", period.from}, {"Name_param2", period.to}});
        // Sorting by ID puts the rows in insert order, so each group's first row is its first
        // sale.
        std::sort(rows.begin(), rows.end(),
                  [](const Row& a, const Row& b) { return a["ID"].toInt() < b["ID"].toInt(); });
        struct Group {
            QString code, name;
            Decimal amount;
        };
        std::vector<Group> groups;
        for (const Row& row : rows) {
            // Codes are compared exactly, so "OC90", "oc90" and "OC90 " make three groups.
            const QString code = row["ZCODE"].toText();
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&](const Group& g) { return g.code == code; });
            if (group == groups.end())
                groups.push_back({code, row["ZNAMES"].toText(), row["ZSUMA"].toDecimal()});
            else
                group->amount += row["ZSUMA"].toDecimal();
        }
        // A stable sort keeps groups with equal amounts in the order of their first sale.
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group& a, const Group& b) { return a.amount > b.amount; });
        QStringList expected;
        for (size_t i = 0; i < groups.size() && i < 20; ++i)
            expected << RatingName(groups[i].name) + "|" + groups[i].code + "|" +
                            AmountToText(groups[i].amount);
        QStringList shown;
        for (const RatingLine& line : SalesRating(db, month.month(), month.year()))
            shown << RatingName(line.name) + "|" + line.code + "|" + AmountToText(line.amount);
        EXPECT_EQ(shown, expected);
        // Only the full years are checked. December 2023 and January 2026 hold just a few
        // generated days, which is not enough to ensure twenty articles.
        if (month.year() == 2024 || month.year() == 2025) {
            EXPECT_EQ(shown.size(), 20) << "more articles than the rating shows";
        }
    }
}

TEST_P(StatisticsDifferentialTest, CurrentTotals) {
    for (const QDate& today : {QDate(2024, 2, 29), QDate(2025, 6, 15), QDate(2026, 1, 1)}) {
        SCOPED_TRACE(today.toString("dd.MM.yyyy").toStdString());
        // Returns the text of the first column of the first row, or an empty text when the query
        // gives no row.
        const auto first = [&](const char* sql, const Params& params = {}) {
            const std::vector<Row> rows = Rows(sql, params);
            return rows.empty() ? QString() : rows[0][0].toText();
        };
        Decimal purchase, sale;
        // Stock value per goods row is price × count × rate, summed exactly.
        for (const Row& row : Rows("select ZODOPLATI,ZZAKCENA,ZCOUNT from MAINLIST"))
            purchase +=
                row["ZZAKCENA"].toDecimal() * row["ZCOUNT"].toDecimal() * Rate(row["ZODOPLATI"]);
        for (const Row& row : Rows("select ZNAME,ZCODE,ZODOPLATI,ZPRODCENA,ZCOUNT from MAINLIST"))
            sale +=
                row["ZPRODCENA"].toDecimal() * row["ZCOUNT"].toDecimal() * Rate(row["ZODOPLATI"]);
        const std::vector<std::pair<QString, QString>> expected = {
            {"Количество наименований:",
             first("select count(distinct upper(ZNAME)) as ZCOUNT from MAINLIST")},
            {"Количество позиций:", first("select count(*) as ZCOUNT from MAINLIST")},
            {"Количество ед.товара:", first("select sum(ZCOUNT) as ZCOUNT from MAINLIST")},
            {"Общая закуп.сумма товара:", AmountToText(purchase) + " Лей"},
            {"Прод.сумма товара:", AmountToText(sale) + " Лей"},
            {"Выручка с нач.месяца:",
             first(
                 "SELECT sum(ZSUMA) as ZSUMA FROM SALES where (:Name_param1<=ZDATE) and "
                 "(ZDATE<=:Name_param2)",
                 {{"Name_param1", QDate(today.year(), today.month(), 1)}, {"Name_param2", today}}) +
                 " Лей"},
            {"Общая выручка:", first("SELECT sum(ZSUMA) as ZSUMA FROM SALES") + " Лей"},
            {"Общая сумма заказов:",
             AmountToText(Sum(Rows("SELECT * FROM ZAKAZ"), "SUMA")) + " Лей"},
        };
        EXPECT_EQ(CurrentLines(CurrentStatistics(db, today)), expected);
    }
}

TEST_P(StatisticsDifferentialTest, FiguresOfADay) {
    std::vector<QDate> days = {QDate(2024, 2, 29), QDate(2024, 12, 31), QDate(2025, 1, 1),
                               QDate(2022, 5, 5)};
    // Every fifth day from an offset of seed mod 5: seed 1 starts on 21.12.2023 and seed 2 on
    // 22.12.2023.
    for (QDate day = FirstDay.addDays(int(GetParam() % 5)); day <= LastDay; day = day.addDays(5))
        days.push_back(day);
    for (const QDate& day : days) {
        SCOPED_TRACE(day.toString("dd.MM.yyyy").toStdString());
        const Params params = {{"Name_param1", day}};
        const std::vector<Row> sales = Rows("SELECT * FROM SALES where :Name_param1=ZDATE", params);
        // The database's sum, or "0" when no row holds a value.
        const auto total = [&](const char* column) {
            const bool any = std::any_of(sales.begin(), sales.end(),
                                         [&](const Row& r) { return !r[column].isNull(); });
            return any ? AmountToText(Sum(sales, column)) : QString("0");
        };
        Decimal profit;
        // Profit comes from count and unit prices, never from ZSUMA, so a discounted sum does not
        // lower it.
        for (const Row& row : sales)
            profit += row["ZCOUNT"].toDecimal() * row["ZPRODCENA"].toDecimal() -
                      row["ZCOUNT"].toDecimal() * row["ZZAKCENA"].toDecimal();
        const Decimal expenses =
            Sum(Rows("select * from RASHODI where :Name_param1=ZDATE", params), "ZSUMA", true);
        EXPECT_EQ(DayLines(DayStatistics(db, day)),
                  (QStringList{"Продано товара: " + total("ZCOUNT") + " шт.",
                               "Общая сумма: " + total("ZSUMA") + " Лей",
                               "Чистая прибыль: " + AmountToText(profit) + " Лей",
                               "Расходы: " + AmountToText(expenses) + " Лей",
                               "Касса: " + AmountToText(Sum(sales, "ZSUMA") - expenses) + " Лей"}));
    }
}

// Two seeds, each generating its database once and sharing it across the five tests.
INSTANTIATE_TEST_SUITE_P(Seeds, StatisticsDifferentialTest, ::testing::Values(1u, 2u));

} // namespace
