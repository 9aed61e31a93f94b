/*
 * Checks how one sample's chromatogram is measured for each calibrated species.
 * AnalyseSampleSpecies picks the points spanned by the species' time window and draws a straight
 * baseline between the window's end points. It then takes the peak height above that line and sums
 * the corrected signals times the point spacing for the area. It converts the chosen measure to a
 * concentration through the species' slope and intercept. AnalyseSample runs this for the
 * complete, included species and stores the results on the sample.
 */
#include "SampleAnalysis.h"

#include "ChromatogramFixture.h"

#include <gtest/gtest.h>

namespace {

// A complete, included species between the given times on a line of slope 2, intercept 1.
TSpeciesRec calibratedSpecies(double start, double finish, std::int32_t measuredBy) {
    // Every species built here has slope 2 and intercept 1, so concentration is (measure - 1) / 2.
    TSpeciesRec species;
    species.Started = species.Complete = true;
    species.StartTime = start;
    species.FinishTime = finish;
    species.MeasuredBy = measuredBy;
    species.Slope = 2;
    species.Intercept = 1;
    return species;
}

// X = 0, 0.25, ... ; the peak between points 1 and 5 sums to 164 on a zero baseline.
const std::vector<double> peakSignals{0, 0, 40, 84, 40, 0, 0};

TEST(AnalyseSampleSpecies, IntegratesOverItsOwnSignalsAndQuantifies) {
    struct Case {
        const char* name;
        std::vector<double> levels;
        TSpeciesRec species;
        double baseline, height, area, concentration;
        int first, last;
    };
    // In the sloping case, signals over points 1..5 sum to 204 and the baseline there runs 10, 15,
    // 20, 25, 30 for a total of 100. The area is therefore 104 * 0.25 = 26 and the concentration
    // (26 - 1) / 2 = 12.5; the height is 84 - 20 = 64.
    const Case cases[] = {
        {"by area: 164 * 0.25 = 41 -> (41 - 1) / 2", peakSignals,
         calibratedSpecies(0.25, 1.25, MeasuredByPeakArea), 0, 84, 41, 20, 1, 5},
        {"by height: (84 - 1) / 2", peakSignals,
         calibratedSpecies(0.25, 1.25, MeasuredByPeakHeight), 0, 84, 41, 41.5, 1, 5},
        // Times between points take the last point not later: 0.3 -> point 1, 1.4 -> point 5.
        {"times between points", peakSignals, calibratedSpecies(0.3, 1.4, MeasuredByPeakArea), 0,
         84, 41, 20, 1, 5},
        // The line runs through (0.25, 10) and (1.25, 30): 20 at the peak time 0.75.
        {"sloping baseline",
         {0, 10, 40, 84, 40, 30, 0},
         calibratedSpecies(0.25, 1.25, MeasuredByPeakArea),
         20,
         64,
         (204 - 5 * 20) * 0.25,
         ((204 - 5 * 20) * 0.25 - 1) / 2,
         1,
         5},
        // Points placed finish first: the same peak, the same line, the same stretch shaded.
        {"finish time before the start time",
         {0, 10, 40, 84, 40, 30, 0},
         calibratedSpecies(1.25, 0.25, MeasuredByPeakArea),
         20,
         64,
         (204 - 5 * 20) * 0.25,
         ((204 - 5 * 20) * 0.25 - 1) / 2,
         1,
         5},
        // Every point lies before the start time: a = e = the last point.
        {"run ends before the start time",
         {3, 5, 7},
         calibratedSpecies(2.0, 3.0, MeasuredByPeakArea),
         7,
         0,
         0,
         -0.5,
         2,
         2},
    };
    for (const Case& c : cases) {
        const auto points = evenlySpaced(c.levels);
        // The last case shows that a negative concentration, (0 - 1) / 2 = -0.5, is reported as
        // computed rather than raised to zero.
        const SampleSpeciesAnalysis analysis = AnalyseSampleSpecies(c.species, points);
        EXPECT_EQ(analysis.First, c.first) << c.name;
        EXPECT_EQ(analysis.Last, c.last) << c.name;
        EXPECT_DOUBLE_EQ(analysis.Result.Baseline, c.baseline) << c.name;
        EXPECT_DOUBLE_EQ(analysis.Result.PeakHeight, c.height) << c.name;
        EXPECT_DOUBLE_EQ(analysis.Result.PeakArea, c.area) << c.name;
        EXPECT_DOUBLE_EQ(analysis.Result.Concentration, c.concentration) << c.name;
    }
}

TEST(SampleConcentration, ZeroWithoutAUsableLine) {
    // Arguments are the measure, the slope and the intercept: (41 - 1) / 2 = 20. A zero slope, or
    // a quotient too large for a double, yields 0 instead of infinity or NaN.
    EXPECT_DOUBLE_EQ(SampleConcentration(41, 2, 1), 20);
    EXPECT_EQ(SampleConcentration(41, 0, 1), 0);
    EXPECT_EQ(SampleConcentration(1, 0, 1), 0) << "0 / 0";
    EXPECT_EQ(SampleConcentration(1e308, 1e-308, 0), 0) << "overflow";
}

TEST(AnalyseSample, OnlyCompleteIncludedSpeciesInSpeciesOrder) {
    // Four species slots but a count of 3: species 1 is unticked and species 3 incomplete, so only
    // species 0 and 2 produce rows.
    Project project(QString(), ProjectLimits{4, 1, 1});
    project.SampleCount = 1;
    project.Species[0] = calibratedSpecies(0.25, 1.25, MeasuredByPeakArea);
    project.Species[1] = calibratedSpecies(0.25, 1.25, MeasuredByPeakArea);
    project.Species[1].Included = false;
    project.Species[2] = calibratedSpecies(0.25, 1.25, MeasuredByPeakHeight);
    project.Species[2].BaselineType = "Start Point"; // standards only: samples use the line
    project.Species[3] = calibratedSpecies(0.25, 1.25, MeasuredByPeakArea);
    project.Species[3].Complete = false;
    project.SpeciesCount = 3;

    const auto points = evenlySpaced({0, 10, 40, 84, 40, 30, 0});
    const auto rows = AnalyseSample(project, 0, points, true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Species, 0);
    EXPECT_EQ(rows[1].Species, 2);
    EXPECT_DOUBLE_EQ(project.Samples[0].Results[2].Baseline, 20);
    // Species 2 is measured by height: 84 minus the line's 20 at the peak gives 64, and (64 - 1) /
    // 2 = 31.5.
    EXPECT_DOUBLE_EQ(project.Samples[0].Results[2].Concentration, (64 - 1) / 2.0);
    EXPECT_EQ(project.Samples[0].Results[1].PeakArea, 0) << "unticked species untouched";

    EXPECT_TRUE(AnalyseSample(project, 0, {}, true).empty()) << "empty chromatogram";
}

} // namespace
