#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

// The program's only reading of the system clock: month lists, archive names, sale dates and the
// status bar all take today and now from here, so tests can fix them.
QDateTime Now();
QDate Today();

// A set time makes Now() return exactly it (the clock stands still); nothing gives the system
// clock back.
void SetClock(std::optional<QDateTime> fixed);

// Fixes the clock for a scope and gives back what was there before.
class ClockOverride {
public:
    explicit ClockOverride(const QDateTime& fixed);
    ~ClockOverride();
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;

private:
    std::optional<QDateTime> previous_;
};
