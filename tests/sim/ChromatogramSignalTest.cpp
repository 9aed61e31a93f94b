/*
 * Checks ChromatogramSignal against hand-computed values: its expected signal is the baseline plus
 * one Gaussian per species, `sample` adds peaks only when its first argument is true, its noise
 * has the configured spread, readings become four hex digits of tenths, and the arsenic defaults
 * come out in order and resolved. Each table-driven test traces every case so that a failure names
 * its input.
 */
#include "ChromatogramSignal.h"

#include <cmath>
#include <gtest/gtest.h>

using orvi::ChromatogramSignal;

namespace {

// Each species is {name, retention minutes, height, width minutes}, and the value is baseline +
// height·exp(−½((t − retention)/width)²). At 3.2 min the first peak is (3.2 − 3.0)/0.2 = 1 width
// off, giving 10 + 100·e^−0.5.
TEST(ChromatogramSignal, peaks_areGaussiansOnTheBaseline) {
    // Two peaks far enough apart (20 widths) that neither adds to the other's values below.
    const ChromatogramSignal signal(10.0, 0.0,
                                    {{"AsIII", 3.0, 100.0, 0.2}, {"AsV", 7.0, 50.0, 0.1}});
    struct Case {
        double minutes;
        double value;
    };
    const Case cases[] = {
        {0.0, 10.0},                          // before the first peak
        {3.0, 110.0},                         // apex
        {3.2, 10.0 + 100.0 * std::exp(-0.5)}, // one width off: 70.653
        {2.6, 10.0 + 100.0 * std::exp(-2.0)}, // two widths off: 23.534
        {7.0, 60.0},                          // second apex
        {7.3, 10.0 + 50.0 * std::exp(-4.5)},  // three widths off
        {30.0, 10.0},                         // long after
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        // A tolerance of 1e-9 works only because the noise level is 0.0, so `expected` is exact
        // arithmetic.
        EXPECT_NEAR(signal.expected(c.minutes), c.value, 1e-9);
    }
}

TEST(ChromatogramSignal, withoutInjection_onlyBaseline) {
    ChromatogramSignal signal(10.0, 0.0, {{"AsIII", 3.0, 100.0, 0.2}});
    // With no noise, a sample without peaks equals the baseline exactly, even at an apex.
    EXPECT_DOUBLE_EQ(signal.sample(false, 3.0), 10.0);
    EXPECT_DOUBLE_EQ(signal.sample(true, 3.0), 110.0);
}

TEST(ChromatogramSignal, noise_hasTheConfiguredSpreadAroundTheBaseline) {
    // Empty species list and noise level 0.5, so every sample is the baseline plus noise alone.
    ChromatogramSignal signal(20.0, 0.5, {}, 7);
    const int n = 20000;
    double sum = 0, sumSquares = 0;
    for (int i = 0; i < n; ++i) {
        const double v = signal.sample(false, 0.0);
        sum += v;
        sumSquares += v * v;
    }
    const double mean = sum / n;
    // Population standard deviation from the running sums, E[v²] − mean².
    const double sd = std::sqrt(sumSquares / n - mean * mean);
    // Standard error of the mean 0.5 / sqrt(20000) = 0.0035.
    EXPECT_NEAR(mean, 20.0, 0.02);
    EXPECT_NEAR(sd, 0.5, 0.02);
}

TEST(ChromatogramSignal, readingText_isTenthsInFourHexDigits) {
    struct Case {
        double signal;
        const char* text;
    };
    const Case cases[] = {
        {800.0, "1F40"},  {0.1, "0001"},    {0.0, "0000"},   {-3.0, "0000"},
        {6553.5, "FFFF"}, {9000.0, "FFFF"}, {25.54, "00FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        // Each reading is signal × 10 as an unsigned 16-bit value, clamped at both ends: 800.0 →
        // 8000 = 1F40, 25.54 → 255 = 00FF, 9000 → 90000 clamps to FFFF, and negatives clamp to
        // 0000.
        EXPECT_EQ(ChromatogramSignal::readingText(c.signal), QByteArray(c.text));
    }
}

TEST(ChromatogramSignal, arsenicDefaults_eluteInOrderWithinAnAnalysis) {
    const auto species = ChromatogramSignal::arsenicSpecies();
    ASSERT_EQ(species.size(), 4u);
    const char* names[] = {"AsIII", "DMA", "MMA", "AsV"};
    for (size_t i = 0; i < species.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(species[i].name, names[i]);
        EXPECT_GT(species[i].height, 0);
        EXPECT_GT(species[i].widthMinutes, 0);
        // Four widths of the wider neighbour keep adjacent Gaussians from overlapping at their
        // apexes.
        if (i > 0) { // resolved: apexes at least four widths apart
            EXPECT_GT(species[i].retentionMinutes - species[i - 1].retentionMinutes,
                      4 * std::max(species[i].widthMinutes, species[i - 1].widthMinutes));
        }
    }
    // The default analysis is 15 minutes.
    EXPECT_LT(species.back().retentionMinutes + 3 * species.back().widthMinutes, 15.0);
}

} // namespace
