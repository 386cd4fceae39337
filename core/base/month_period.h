#pragma once

#include <QDate>
#include <QStringList>

// The month selection of the journals and statistics: a month from a list and a year, for the
// period from the first to the last day of that month. Months are numbered 1 (January) to 12;
// any other month gives invalid dates. February has 29 days in leap years (years divisible by
// 4 and not by 100, or by 400: 2024 and 2000 are leap years, 1900 and 2023 are not).

// "Январь" .. "Декабрь", in calendar order; entry i is month i + 1.
QStringList MonthNames();
// The name of month 1 to 12; the empty text for any other number.
QString MonthName(int month);

QDate MonthFirstDay(int month, int year);
QDate MonthLastDay(int month, int year);

struct Period {
    QDate from;
    QDate to;
};

Period MonthPeriod(int month, int year);
