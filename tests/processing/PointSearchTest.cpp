#include "ChromatogramFixture.h"
#include "Integration.h"

#include <cmath>
#include <limits>

namespace {

// The bisection over rising points must give exactly what the point-by-point search gives.
TEST(PointSearch, BisectionOverRisingPointsAgreesWithTheSearchPointByPoint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // X: 0, 0.25, 0.25, 0.5, 0.75 (a repeated time, as when a run is paused on a sample).
    const std::vector<orvi::ChromatogramPoint> points{
        {0, 1}, {0.25, 2}, {0.25, 3}, {0.5, 4}, {0.75, 5}};
    struct Case {
        const char* name;
        double time;
        int expected;
    };
    const Case cases[] = {
        {"before the first point", -1, 0}, {"on the first point", 0, 0},
        {"between points", 0.4, 2},        {"on a repeated time: the later of the two", 0.25, 2},
        {"on the last point", 0.75, 4},    {"after the last point", 9, 4},
        {"no time at all", nan, 0},
    };
    ASSERT_TRUE(RisesInTime(points));
    for (const Case& c : cases) {
        EXPECT_EQ(LastPointNotLaterThan(points, c.time, true), c.expected) << c.name;
        EXPECT_EQ(LastPointNotLaterThan(points, c.time), c.expected) << c.name;
    }
    EXPECT_EQ(LastPointNotLaterThan({}, 1.0, true), 0) << "no points";
}

TEST(PointSearch, OnlyPointsThatNeverFallInTimeCountAsRising) {
    struct Case {
        const char* name;
        std::vector<orvi::ChromatogramPoint> points;
        bool rising;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"evenly spaced", evenlySpaced({1, 2, 3}), true},
        {"a repeated time", {{0, 1}, {0, 2}, {1, 3}}, true},
        {"a step back in time", {{0, 1}, {1, 2}, {0.5, 3}}, false},
        {"a NaN time", {{0, 1}, {nan, 2}, {1, 3}}, false},
        {"no points", {}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RisesInTime(c.points), c.rising) << c.name;
    // Falling points are searched point by point: the last one at or before the time.
    const std::vector<orvi::ChromatogramPoint> back{{0, 1}, {1, 2}, {0.5, 3}, {2, 4}};
    EXPECT_EQ(LastPointNotLaterThan(back, 0.75, false), 2);
}

} // namespace
