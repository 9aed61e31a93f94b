/*
 * Checks longestSilence, which finds the longest stretch without readings in a run, counting from
 * minute 0 to the first point and from the last point to the run's end, and runSilenceWarning,
 * which reports it only when it exceeds the limit or there were no points.
 */
#include "RunSilence.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {

// Only the times matter to the stretch, so every point gets the same signal.
std::vector<ChromatogramPoint> at(std::initializer_list<double> xs) {
    std::vector<ChromatogramPoint> points;
    for (double x : xs)
        points.push_back({x, 10.0});
    return points;
}

// 3 s is 0.05 min.
constexpr double kLimit = 0.05;

} // namespace

TEST(RunSilence, longestStretchCountsTheStartAndTheEndOfTheRun) {
    const struct {
        const char* name;
        std::vector<ChromatogramPoint> points;
        double runMinutes;
        double from, to;
    } cases[] = {
        {"between points", at({0.01, 0.02, 0.30, 0.31}), 0.32, 0.02, 0.30},
        {"before the first point", at({0.5, 0.51}), 0.52, 0.0, 0.5},
        {"after the last point: the detector went quiet", at({0.01, 0.02}), 1.0, 0.02, 1.0},
        {"a single point", at({0.25}), 1.0, 0.25, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For "a single point" at 0.25 in a 1-minute run, the leading stretch is 0.25 and the
        // trailing 0.75, so the result is 0.25 to 1.0.
        const RunSilence s = longestSilence(c.points, c.runMinutes);
        EXPECT_FALSE(s.noPoints);
        EXPECT_DOUBLE_EQ(s.from, c.from);
        EXPECT_DOUBLE_EQ(s.to, c.to);
    }
}

TEST(RunSilence, warningOnlyForNoPointsOrAStretchOverTheLimit) {
    // Points every 0.25 s (1/240 min) for a minute: nothing to say.
    std::vector<ChromatogramPoint> steady;
    for (int i = 1; i <= 240; ++i)
        steady.push_back({i / 240.0, 1.0});
    EXPECT_EQ(runSilenceWarning(longestSilence(steady, 1.0), kLimit), "");
    // Exactly the limit is still no gap; 3.6 s between 0.10 and 0.16 min is.
    EXPECT_EQ(runSilenceWarning(longestSilence(at({0.05, 0.10}), 0.10), kLimit), "");
    // 0.16 − 0.10 = 0.06 min = 3.6 s, over the 3 s limit.
    EXPECT_EQ(runSilenceWarning(longestSilence(at({0.05, 0.10, 0.16}), 0.16), kLimit),
              "The detector sent no readings for 3.6 s during this run (from 0.10 to 0.16 min).");
    EXPECT_EQ(runSilenceWarning(longestSilence({}, 2.0), kLimit),
              "No readings were recorded: the detector sent no signal during this run.");
}
