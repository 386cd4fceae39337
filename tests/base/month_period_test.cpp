/*
 * Checks MonthNames and the first day, last day and Period that the month functions give for a
 * month number from 1 to 12 and a year. February is checked across the leap-year rules, and months
 * 0 and 13 give null dates. A sweep over several years checks that each month's last day plus one
 * is the next month's first and that the days add up to 365 or 366.
 */
#include "core/base/month_period.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MonthNamesTest, AreTheTwelveMonthsInOrder) {
    EXPECT_EQ(MonthNames(),
              QStringList({"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август",
                           "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"}));
}

struct MonthCase {
    int month;
    int year;
    QDate first;
    QDate last;
};

// Failure messages show the case as month.year, such as 2.2024.
void PrintTo(const MonthCase& c, std::ostream* os) {
    *os << c.month << "." << c.year;
}

class MonthPeriodTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthPeriodTest, RunsFromTheFirstToTheLastDay) {
    const MonthCase& c = GetParam();
    EXPECT_EQ(MonthFirstDay(c.month, c.year), c.first);
    EXPECT_EQ(MonthLastDay(c.month, c.year), c.last);
    // The Period must run over the same two days as the separate functions, so the three cannot
    // drift apart.
    Period p = MonthPeriod(c.month, c.year);
    EXPECT_EQ(p.from, c.first);
    EXPECT_EQ(p.to, c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Months, MonthPeriodTest,
    ::testing::Values(
        // February: common year, leap year, a century that is not leap, one that is.
        MonthCase{2, 2023, QDate(2023, 2, 1), QDate(2023, 2, 28)},
        MonthCase{2, 2024, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        MonthCase{2, 1900, QDate(1900, 2, 1), QDate(1900, 2, 28)},
        MonthCase{2, 2000, QDate(2000, 2, 1), QDate(2000, 2, 29)},
        // Across the turn of the year.
        MonthCase{12, 2023, QDate(2023, 12, 1), QDate(2023, 12, 31)},
        MonthCase{1, 2024, QDate(2024, 1, 1), QDate(2024, 1, 31)},
        MonthCase{4, 2024, QDate(2024, 4, 1), QDate(2024, 4, 30)},
        // No such month.
        MonthCase{0, 2024, QDate(), QDate()}, MonthCase{13, 2024, QDate(), QDate()}),
    [](const ::testing::TestParamInfo<MonthCase>& info) {
        // Builds suffixes such as Month2Of2024, which are unique and made only of letters and
        // digits, as gtest needs.
        return "Month" + std::to_string(info.param.month) + "Of" + std::to_string(info.param.year);
    });

TEST(MonthPeriodTest, MonthsFollowEachOtherWithoutGapOrOverlap) {
    // 1900 and 2100 are not leap years, 2000 and 2400 are, and 1899 and 1999 check the December
    // rollover into a century year.
    for (int year : {1899, 1900, 1999, 2000, 2023, 2024, 2100, 2400}) {
        int days = 0;
        for (int month = 1; month <= 12; ++month) {
            // December's successor is January of the next year, so the last check of each year
            // crosses into the next one.
            const int nextMonth = month == 12 ? 1 : month + 1;
            const int nextYear = month == 12 ? year + 1 : year;
            EXPECT_EQ(MonthLastDay(month, year).addDays(1), MonthFirstDay(nextMonth, nextYear))
                << month << "." << year;
            // daysTo leaves out the last day, so one is added: February 2024 gives 28 + 1 = 29.
            days +=
                static_cast<int>(MonthFirstDay(month, year).daysTo(MonthLastDay(month, year))) + 1;
        }
        // The Gregorian rule, computed here independently of the code under test.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        EXPECT_EQ(days, leap ? 366 : 365) << year;
    }
}

} // namespace
