#include "RunningMean.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct MeanCase {
    const char* name;
    int factor;
    std::vector<float> readings;
    std::vector<float> plotted; // worked out by hand
};

TEST(RunningMean, plotsTheMeanOfTheReadingsSoFarThenOfTheLastN) {
    const MeanCase cases[] = {
        // (10)/1, (10+20)/2, (10+20+30)/3, then windows of four: 100/4, 140/4, 180/4.
        {"filter factor 4", 4, {10, 20, 30, 40, 50, 60}, {10, 15, 20, 25, 35, 45}},
        {"factor 1 plots the readings unchanged", 1, {7, -3, 12.5f, 0}, {7, -3, 12.5f, 0}},
        // Windows of two: 5, (5+6)/2, (6+9)/2, (9+1)/2.
        {"factor 2", 2, {5, 6, 9, 1}, {5, 5.5f, 7.5f, 5}},
    };
    for (const MeanCase& c : cases) {
        SCOPED_TRACE(c.name);
        orvi::RunningMean mean;
        std::vector<float> plotted;
        for (float v : c.readings)
            plotted.push_back(mean.AverageReading(c.factor, v));
        EXPECT_EQ(plotted, c.plotted);
    }
}

TEST(RunningMean, sumsInSinglePrecisionFromTheOldestReading) {
    // 16777216 + 1 is not representable in a float: summed oldest first the 1 is lost
    // ((2^24 + 1) + 1 = 2^24 in floats), summed in double it would give 2^24 + 2.
    orvi::RunningMean mean;
    mean.AverageReading(3, 16777216.0f);
    mean.AverageReading(3, 1.0f);
    EXPECT_EQ(mean.AverageReading(3, 1.0f), 16777216.0f / 3.0f);
}

TEST(RunningMean, restartForgetsEarlierReadings) {
    orvi::RunningMean mean;
    for (float v : {100.0f, 200.0f, 300.0f})
        mean.AverageReading(4, v);
    mean.restart();
    EXPECT_EQ(mean.AverageReading(4, 8.0f), 8.0f);
    EXPECT_EQ(mean.AverageReading(4, 4.0f), 6.0f);
}

} // namespace
