/*
 * Now() returns the fixed time when one is set, else the system clock; Today() takes its date.
 */
#include "clock.h"

#include <utility>

namespace {

std::optional<QDateTime> fixedNow;

} // namespace

QDateTime Now() {
    return fixedNow ? *fixedNow : QDateTime::currentDateTime();
}

QDate Today() {
    return Now().date();
}

void SetClock(std::optional<QDateTime> fixed) {
    fixedNow = std::move(fixed);
}

// Saves the outer setting first, so nested overrides unwind in reverse order.
ClockOverride::ClockOverride(const QDateTime& fixed) : previous_(fixedNow) {
    SetClock(fixed);
}

ClockOverride::~ClockOverride() {
    SetClock(previous_);
}
