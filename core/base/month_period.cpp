/*
 * Maps month numbers 1 to 12 to Russian names and to the first and last dates of that month; the
 * month check in MonthFirstDay guards the other date routines.
 */
#include "month_period.h"

QStringList MonthNames() {
    return {
        QStringLiteral("Январь"),  QStringLiteral("Февраль"), QStringLiteral("Март"),
        QStringLiteral("Апрель"),  QStringLiteral("Май"),     QStringLiteral("Июнь"),
        QStringLiteral("Июль"),    QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
        QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),  QStringLiteral("Декабрь"),
    };
}

QString MonthName(int month) {
    return month >= 1 && month <= 12 ? MonthNames()[month - 1] : QString();
}

QDate MonthFirstDay(int month, int year) {
    if (month < 1 || month > 12)
        return {};
    return QDate(year, month, 1);
}

QDate MonthLastDay(int month, int year) {
    QDate first = MonthFirstDay(month, year);
    // Example: MonthLastDay(2, 2024) takes daysInMonth of 1 February 2024, which is 29, giving 29
    // February 2024; month 13 stops here with an invalid date.
    if (!first.isValid())
        return {};
    // QDate's calendar is the proleptic Gregorian one, with exactly the leap rule above.
    return QDate(year, month, first.daysInMonth());
}

Period MonthPeriod(int month, int year) {
    return {MonthFirstDay(month, year), MonthLastDay(month, year)};
}
