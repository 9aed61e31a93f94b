/*
 * Checks orvi::Clock and the wait helpers: conversion between QDateTime and day numbers, the time
 * scale applied to nominal intervals and to now(), and the waits that keep handling events
 * (waitUntil, waitTicks, pauseMs), including how they end when the application quits. The time
 * scale is set through a static call, so every test shares it. ScaleGuard or an explicit
 * setTimeScale(1) puts it back to 1 so that later tests run at real speed.
 */
#include "Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using orvi::Clock;

namespace {

// now() counts in days, so a difference of two readings times this gives nominal milliseconds.
constexpr double kMsPerDay = 86400000.0;

// Sets the shared scale for one scope and restores 1 on destruction, even when an assertion leaves
// the scope early; it restores 1, not whatever scale was set before.
class ScaleGuard {
public:
    explicit ScaleGuard(double scale) { Clock::setTimeScale(scale); }
    ~ScaleGuard() { Clock::setTimeScale(1); }
};

} // namespace

// Day numbers as spreadsheets and the chromatogram libraries count them: day 0 is
// 30 December 1899, 1 January 1900 is day 2, 1 January 2000 is day 36526.
TEST(ClockDateTime, convertsBothWaysOnKnownDays) {
    struct Case {
        const char* name;
        QDateTime time;
        double days;
    };
    // The fraction is the time of day: 12:00 gives .5, 06:00 gives .25 and 18:00 gives .75. Each
    // case is checked in both directions.
    const Case cases[] = {
        {"epoch", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {"1 Jan 1900", QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2.0},
        {"1 Jan 2000 noon", QDateTime(QDate(2000, 1, 1), QTime(12, 0)), 36526.5},
        {"1 Jan 2000 06:00", QDateTime(QDate(2000, 1, 1), QTime(6, 0)), 36526.25},
        {"29 Feb 2024 18:00", QDateTime(QDate(2024, 2, 29), QTime(18, 0)), 45351.75},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Clock::toDateTime(c.time), c.days) << c.name;
        EXPECT_EQ(Clock::fromDateTime(c.days), c.time) << c.name;
    }
}

TEST(ClockDateTime, fractionRoundingToMidnightGivesNextDay) {
    // 1e-12 days is about 86 ns before midnight. The expected value is 1 Jan 2000 00:00 rather
    // than 31 Dec 1999 23:59:59.999, so the conversion must round the fraction, not cut it off.
    EXPECT_EQ(Clock::fromDateTime(36526.0 - 1e-12), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
}

TEST(ClockScale, scalesNominalIntervalsNeverBelowOneMs) {
    struct Case {
        double scale;
        double nominalMs;
        int realMs;
    };
    // 60000 ms at scale 60 gives 1000. 55 ms at scale 60 would be under one ms, and zero or
    // negative inputs give nothing, so all three must come out as 1. Scale 0.5 stretches 100 ms to
    // 200.
    const Case cases[] = {
        {1, 55, 55},     {60, 60000, 1000}, {60, 55, 1}, {10, 990, 99},
        {0.5, 100, 200}, {60, 0, 1},        {1, -5, 1},
    };
    for (const Case& c : cases) {
        // The guard sits inside the loop, so each case sets its own scale and the scale is back at
        // 1 after every case.
        ScaleGuard scale(c.scale);
        EXPECT_EQ(Clock::scaledMs(c.nominalMs), c.realMs)
            << "scale " << c.scale << ", " << c.nominalMs << " ms";
    }
}

TEST(ClockScale, timerIntervalIsScaled) {
    ScaleGuard scale(60);
    QTimer timer;
    // setInterval must store the scaled value on the timer, so 60000 nominal at scale 60 becomes
    // 1000.
    Clock::setInterval(timer, 60000);
    EXPECT_EQ(timer.interval(), 1000);
}

TEST(ClockScale, nowAdvancesByTheScaledTimeOfATickWait) {
    ScaleGuard scale(100);
    const int ticks = 180; // 9.9 s nominal, about 0.1 s real
    QElapsedTimer real;
    real.start();
    const double before = Clock::now();
    EXPECT_TRUE(orvi::waitTicks(ticks));
    const double nominalMs = (Clock::now() - before) * kMsPerDay;
    // Nominal time must reach the full wait, with 5% allowed for timer granularity. Real time must
    // stay below it, which could only happen if the wait ran at the scale.
    EXPECT_GE(nominalMs, ticks * Clock::kTickMs * 0.95);
    EXPECT_LT(real.elapsed(), ticks * Clock::kTickMs) << "the wait did not run at the time scale";
}

// Switching the scale must not make now() jump. A now() that multiplied all elapsed real time by
// the new scale of 1000 would fail the second check.
TEST(ClockScale, changingTheScaleKeepsNowContinuous) {
    const double before = Clock::now();
    Clock::setTimeScale(1000);
    const double after = Clock::now();
    // No guard here, so the scale is reset by hand before the checks can return.
    Clock::setTimeScale(1);
    EXPECT_GE(after, before);
    EXPECT_LT((after - before) * kMsPerDay, 1000.0);
}

TEST(Waits, handleEventsAndEndWhenTheConditionHolds) {
    bool fired = false;
    // The 10 ms single-shot timer can only fire if waitUntil runs the event loop while it waits.
    QTimer::singleShot(10, [&] { fired = true; });
    EXPECT_TRUE(orvi::waitUntil([&] { return fired; }, 60000));
    EXPECT_TRUE(fired);
}

TEST(Waits, timeOutWhenTheConditionNeverHolds) {
    // At scale 50, 500 nominal ms takes about 10 ms real. A plain timeout must not leave the
    // quitting flag set.
    ScaleGuard scale(50);
    EXPECT_FALSE(orvi::waitUntil([] { return false; }, 500));
    EXPECT_FALSE(orvi::applicationQuitting());
}

TEST(Waits, conditionAlreadyTrueReturnsAtOnce) {
    EXPECT_TRUE(orvi::waitUntil([] { return true; }, 60000));
}

TEST(Waits, pauseRunsTimersMeanwhile) {
    ScaleGuard scale(10);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    // At scale 10 the pause lasts about 50 ms real, in which the 1 ms timer must have fired.
    EXPECT_TRUE(orvi::pauseMs(500));
    EXPECT_GT(ticks, 0);
}

// The application is asked to quit while two waits are nested (a handler waiting inside
// another wait): both end at once with false, and once the main loop has returned, waits work
// again.
TEST(Waits, endEarlyWhenTheApplicationQuits) {
    struct Case {
        const char* name;
        std::function<void()> quit;
    };
    const Case cases[] = {
        {"quit", [] { QCoreApplication::quit(); }},
        {"exit", [] { QCoreApplication::exit(3); }},
    };
    for (const Case& c : cases) {
        bool outer = true;
        bool inner = true;
        bool quittingSeen = false;
        // The zero-delay timer starts the nested waits inside exec(). The inner handler fires at 1
        // ms while the outer waitUntil is running, and the quit comes at 20 ms while both are
        // blocked.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(1, [&] {
                inner = orvi::waitTicks(600); // 33 s unless ended
                quittingSeen = orvi::applicationQuitting();
            });
            QTimer::singleShot(20, c.quit);
            outer = orvi::waitUntil([] { return false; }, 600 * Clock::kTickMs);
        });
        // Returns only after the quit has been handled, by which time both waits must have
        // returned.
        QCoreApplication::exec();
        EXPECT_FALSE(inner) << c.name;
        EXPECT_FALSE(outer) << c.name;
        EXPECT_TRUE(quittingSeen) << c.name;
        // Once exec() has returned the quitting state is cleared, so the following wait returns
        // true instead of ending at once.
        EXPECT_FALSE(orvi::applicationQuitting()) << c.name;
        EXPECT_TRUE(orvi::waitUntil([] { return true; }, 10)) << c.name;
    }
}
