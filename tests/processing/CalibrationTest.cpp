#include "Calibration.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(FitLine, LeastSquaresLines) {
    // Expected values by hand; rounded ones from exact rational arithmetic rounded once to
    // single precision, as the fit stores them.
    struct Case {
        const char* name;
        std::vector<CalibrationPoint> points;
        double slope, intercept, correlation;
    };
    const Case cases[] = {
        {"perfect line 0/10/20 against 1/21/41", {{0, 1}, {10, 21}, {20, 41}}, 2, 1, 1},
        {"falling line", {{1, 10}, {2, 8}, {3, 6}}, -2, 12, -1},
        // n = 3, Sx = 6, Sy = 10, Sxx = 14, Sxy = 23, Syy = 38: slope = (69 - 60) / (42 - 36)
        // = 1.5, intercept = (10 - 9) / 3, r = 9 / sqrt(6 * 14), the last two in single.
        {"scattered points", {{1, 2}, {2, 3}, {3, 5}}, 1.5, 0.3333333432674408, 0.9819805026054382},
        // Concentration 0.3 is 0.30000001192092896 in single precision; the slope through
        // (0, 1) and (0.3, 2) is 1 / that, rounded to single.
        {"single-precision inputs", {{0, 1}, {0.3, 2}}, 3.3333332538604736, 1.0, 1.0},
        // In single precision 2^24 + 1 + 1 sums to 2^24, so Sx misses 2: the covariance is
        // 3 * 5 * (2^24 + 2) - 2^24 * 15 = 30 over 3 * (2^48 + 2) - 2^48 = 2^49 + 6. Equal
        // responses leave no spread in y, so r cannot be computed.
        {"single-precision sums",
         {{16777216, 5}, {1, 5}, {1, 5}},
         5.3290705182007514e-14,
         4.999999523162842,
         0},
        {"all concentrations 0", {{0, 1}, {0, 21}, {0, 41}}, 0, 0, 0},
        {"one standard", {{10, 21}}, 0, 0, 0},
        {"no standard", {}, 0, 0, 0},
        {"equal responses", {{1, 5}, {2, 5}, {3, 5}}, 0, 5, 0},
        {"overflowing slope", {{0, 0}, {1e-30, 3e38}}, 0, 0, 1},
        // X = 1 - 2^-24 and responses -(2^127 - 2^104), 2^127 - 2^103, all exact in single;
        // Sy = 2^103. Slope = (2^128 - 3 * 2^103) / X = 2^128 - 2^103 - about 2^79: above the
        // largest single (2^128 - 2^104) by less than half its spacing, so it rounds to it.
        // Intercept = (2^103 - slope * X) / 2 = -(2^127 - 2^104 - 2^102 + 2^79), which rounds to
        // -(2^127 - 2^104).
        {"slope rounding to the largest single",
         {{0, -1.7014116317805963e38}, {0.99999994039535522, 1.7014117331926443e38}},
         std::numeric_limits<float>::max(),
         -1.7014116317805963e38,
         1},
    };
    for (const Case& c : cases) {
        const CalibrationFit fit = FitLine(c.points);
        EXPECT_EQ(fit.Slope, c.slope) << c.name;
        EXPECT_EQ(fit.Intercept, c.intercept) << c.name;
        EXPECT_EQ(fit.Correlation, c.correlation) << c.name;
    }
}

TEST(ResidualOf, DistanceFromTheLine) {
    const CalibrationFit line{2, 1, 1};
    struct Case {
        const char* name;
        CalibrationPoint point;
        CalibrationFit fit;
        double resPercent, resConc;
    };
    const Case cases[] = {
        {"on the line", {10, 21}, line, 0, 0},
        {"above the line", {10, 23}, line, 10, 1},
        {"concentration 0: no percentage", {0, 3}, line, 0, 1},
        {"no slope", {10, 23}, {0, 0, 0}, 0, 0},
        // c = 0.1 and y = 1.3 in single precision: ((y - 1) / 2 - c) and its ratio to c,
        // each rounded to single.
        {"single precision", {0.1, 1.3}, line, 49.99997329711914, 0.04999997466802597},
        // (y - intercept) / slope = (2^128 - 3 * 2^103) / (1 - 2^-24) rounds to the largest
        // single (see the fit above); twice that does not fit at all.
        {"rounding to the largest single",
         {0, 3.4028232635611926e38},
         {0.99999994039535522, -0x1p103, 1},
         0,
         std::numeric_limits<float>::max()},
        {"too large for single", {0, 3.4028232635611926e38}, {0.5, -0x1p103, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        const CalibrationResidual residual = ResidualOf(c.point, c.fit);
        EXPECT_EQ(residual.ResPercent, c.resPercent) << c.name;
        EXPECT_EQ(residual.ResConc, c.resConc) << c.name;
    }
}

TEST(CalibrationTrendLine, FromZeroToTheLargestConcentration) {
    const std::vector<CalibrationPoint> points{{20.5, 42}, {0, 1}, {10, 21}};
    const TrendLine line = CalibrationTrendLine(points, {2, 1, 1});
    EXPECT_EQ(line.X0, 0);
    EXPECT_EQ(line.Y0, 1);
    EXPECT_EQ(line.X1, 20.5);
    EXPECT_EQ(line.Y1, 42);
}

TEST(FitCalibration, FitsTheChosenResponseOverTheOpenStandards) {
    Project project(QString(), ProjectLimits{2, 4, 1});
    project.StandardCount = 3;
    const double concentrations[] = {0, 10, 20};
    for (int i = 0; i < 3; ++i) {
        TStandardResult& result = project.Standards[i].Results[1];
        result.Concentration = concentrations[i];
        result.PeakArea = 1 + 2 * concentrations[i];
        result.PeakHeight = 4 + 0.5 * concentrations[i];
    }
    // A fourth array entry beyond the open standards must not take part.
    project.Standards[3].Results[1] = {5, 0, 0, 0, 1000, 1000};
    project.Species[1].Complete = true;

    FitCalibration(project, 1);
    EXPECT_EQ(project.Species[1].Slope, 2);
    EXPECT_EQ(project.Species[1].Intercept, 1);
    EXPECT_EQ(project.Species[1].Correlation, 1);

    project.Species[1].MeasuredBy = MeasuredByPeakHeight;
    FitCalibration(project, 1);
    EXPECT_EQ(project.Species[1].Slope, 0.5);
    EXPECT_EQ(project.Species[1].Intercept, 4);
}

} // namespace
