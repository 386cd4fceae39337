/*
 * Checks two process-wide overrides. The first is a fixed clock that Now and Today report instead
 * of the system time, set either by SetClock or by nested ClockOverride scopes. The second is
 * BusyCursor, which pushes a wait cursor on the application's override stack for its scope. The
 * clock tests end with SetClock(std::nullopt) so later tests see the system time again. The cursor
 * tests start from an empty override stack, so finding no override after a scope proves every push
 * was popped.
 */
#include "core/base/clock.h"
#include "core/ui/busy_cursor.h"

#include <QApplication>
#include <QCursor>
#include <gtest/gtest.h>

namespace {

// Reduces the override to a shape that EXPECT_EQ can compare; BlankCursor stands for no override,
// so no test here may itself set a blank cursor.
Qt::CursorShape OverrideShape() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BlankCursor; // BlankCursor: no override at all
}

TEST(Clock, FixedTimeIsWhatNowAndTodayGive) {
    const QDateTime fixed(QDate(2024, 2, 29), QTime(23, 59, 58));
    // A moment two seconds before midnight checks that Today takes the date part of the fixed time
    // without carrying into the next day.
    SetClock(fixed);
    EXPECT_EQ(Now(), fixed);
    EXPECT_EQ(Today(), QDate(2024, 2, 29));
    SetClock(std::nullopt);
}

TEST(Clock, WithoutOverrideFollowsTheSystemClock) {
    SetClock(std::nullopt);
    // Reading the system time just before and just after Now proves that Now follows the system
    // clock without needing an exact instant.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_EQ(Today(), QDate::currentDate());
}

TEST(Clock, OverrideScopesNestAndRestore) {
    SetClock(std::nullopt);
    const QDateTime newYearsEve(QDate(2023, 12, 31), QTime(12, 0));
    const QDateTime newYear(QDate(2024, 1, 1), QTime(0, 0, 1));
    {
        ClockOverride outer(newYearsEve);
        {
            // The inner override wins while it lives; when it ends, the outer fixed time must
            // return rather than the system clock.
            ClockOverride inner(newYear);
            EXPECT_EQ(Today(), QDate(2024, 1, 1));
        }
        EXPECT_EQ(Now(), newYearsEve);
    }
    // The system clock again: not the last fixed time.
    EXPECT_NE(Now(), newYearsEve);
}

class BusyCursorTest : public ::testing::Test {
protected:
    // Pops any override left on the stack by an earlier test or failure, so each test starts with
    // none.
    void SetUp() override {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
};

TEST_F(BusyCursorTest, HourglassForTheScope) {
    {
        BusyCursor busy;
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BusyCursorTest, EarlyRestoreIsNotUndoneTwice) {
    // An override pushed before the BusyCursor: restore must pop only the wait cursor, and the
    // destructor must not pop again, or this override would be lost.
    QApplication::setOverrideCursor(Qt::PointingHandCursor); // someone else's
    {
        BusyCursor busy;
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
        busy.restore();
        EXPECT_EQ(OverrideShape(), Qt::PointingHandCursor);
        busy.restore();
        EXPECT_EQ(OverrideShape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(OverrideShape(), Qt::PointingHandCursor);
    // Pops the test's own override so the stack is empty again.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BusyCursorTest, NestedScopes) {
    {
        BusyCursor outer;
        {
            BusyCursor inner;
            EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
        }
        // The outer wait cursor is still in force, so each BusyCursor pops only its own push.
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BusyCursorTest, RestoredWhenAnExceptionLeavesTheScope) {
    try {
        // Stack unwinding runs BusyCursor's destructor, so the cursor is restored even when a
        // throw leaves the scope.
        BusyCursor busy;
        throw std::runtime_error("lock conflict");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
