/*
 * Tests the integration functions on small synthetic chromatograms from `evenlySpaced`. The
 * functions covered are point lookup by time, peak sums over point stretches, the straight
 * baseline, and integration of a species by baseline type. They also include baseline borrowing
 * between species, the order and circle-breaking rules that borrowing needs, and placing and
 * dragging integration points. Most tests build a one-standard project with `oneStandardProject`,
 * place each species with two clicks through `placeSpecies`, then read `Standards[0].Results[k]`.
 * In these tables the expected area is always (sum − count × baseline) × 0.25.
 */
#include "Integration.h"

#include "ChromatogramFixture.h"

#include <gtest/gtest.h>

namespace {

// Species k placed by two clicks on points `start` and `finish` of standard 0.
void placeSpecies(Project& project, const std::vector<orvi::ChromatogramPoint>& points, int start,
                  int finish) {
    // A failed ASSERT here returns only from this helper, not from the calling test, so the caller
    // goes on after a failed placement. The first click must report Started and the second
    // Completed; a third click would start another species.
    ASSERT_EQ(PlaceIntegrationPoint(project, 0, start, points), PointPlacement::Started);
    ASSERT_EQ(PlaceIntegrationPoint(project, 0, finish, points), PointPlacement::Completed);
}

// The first limit caps the number of species; `RefusedAtTheMaximumNumberOfSpecies` passes 1 to see
// a new species refused. Standard 0 is made the current one so that clicks and integration land on
// it.
Project oneStandardProject(int maxSpecies = 5) {
    Project project(QString(), ProjectLimits{maxSpecies, 3, 3});
    project.StandardCount = 1;
    project.CurrentStandard = 0;
    return project;
}

// Signals 1, 5, 3 at points 10, 11, 12 of an evenly spaced run.
std::vector<orvi::ChromatogramPoint> threePointPeak() {
    // Zeros elsewhere put the ends of a 10..12 placement at signals 1 and 3, so the three baseline
    // types give three different levels.
    std::vector<double> levels(15, 0.0);
    levels[10] = 1;
    levels[11] = 5;
    levels[12] = 3;
    return evenlySpaced(levels);
}

TEST(LastPointNotLaterThan, FindsTheLastPointAtOrBeforeTheTime) {
    const auto points = evenlySpaced({7, 7, 7, 7}, 0.5); // X 0, 0.5, 1.0, 1.5
    struct Case {
        const char* name;
        double time;
        int expected;
    };
    const Case cases[] = {
        {"before the first point", -1.0, 0},
        {"exactly on a point", 1.0, 2},
        {"between two points", 1.2, 2},
        {"after the last point", 9.0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastPointNotLaterThan(points, c.time), c.expected) << c.name;
    // An empty chromatogram gives 0, not −1, so callers must not take the result as proof that a
    // point exists.
    EXPECT_EQ(LastPointNotLaterThan({}, 1.0), 0) << "no points";
}

// Points 1..5 hold 4, 9, 2, 9, 1: sum 25 over 5 points. The two 9s tie and the earlier index, 2,
// wins the peak.
TEST(SumPeak, PeakIsTheFirstPointOfTheHighestSignal) {
    const auto points = evenlySpaced({0, 4, 9, 2, 9, 1});
    const PeakSum peak = SumPeak(points, 1, 5);
    EXPECT_EQ(peak.Peak, 2);
    EXPECT_EQ(peak.Count, 5);
    EXPECT_DOUBLE_EQ(peak.Sum, 25);

    // Finish before start: the stretch between them, 9 + 2 + 9, first 9 the peak.
    const PeakSum backwards = SumPeak(points, 4, 2);
    EXPECT_EQ(backwards.Peak, 2);
    EXPECT_EQ(backwards.Count, 3);
    EXPECT_EQ(backwards.Sum, 20);
}

// `SumPeaks` must give every stretch exactly what summing it alone in ascending point order gives,
// even when stretches overlap. The sums are compared with `EXPECT_EQ`, not within a tolerance, so
// any change in the order of additions shows up.
TEST(SumPeak, StretchesSummedSideBySideKeepEachOnesOwnOrder) {
    // Points 7..10 sum to 1 only in their own order: 1e16 + 1 rounds back to 1e16 (the doubles
    // there lie 2 apart, the tie goes to the even one), less 1e16 is 0, plus 1 is 1.
    const auto points = evenlySpaced({0, 4, 9, 2, 9, 1, 7, 1e16, 1, -1e16, 1});
    struct Case {
        PointStretch stretch;
        PeakSum expected;
    };
    // Among the cases, a single-point stretch such as {0, 0} counts 1. A reversed stretch {10, 7}
    // gives the same result as {7, 10}.
    const Case cases[] = {
        {{1, 5}, {2, 5, 25}}, {{4, 2}, {2, 3, 20}}, {{7, 10}, {7, 4, 1}}, {{0, 0}, {0, 1, 0}},
        {{6, 6}, {6, 1, 7}},  {{10, 7}, {7, 4, 1}}, {{5, 10}, {7, 6, 9}}, // a group of four and a
                                                                          // group of three
    };
    std::vector<PointStretch> stretches;
    for (const Case& c : cases)
        stretches.push_back(c.stretch);
    const std::vector<PeakSum> sums = SumPeaks(points, stretches);
    // ASSERT rather than EXPECT, so the loop below never indexes past the results.
    ASSERT_EQ(sums.size(), std::size(cases));
    for (std::size_t i = 0; i < sums.size(); ++i) {
        EXPECT_EQ(sums[i].Peak, cases[i].expected.Peak) << i;
        EXPECT_EQ(sums[i].Count, cases[i].expected.Count) << i;
        EXPECT_EQ(sums[i].Sum, cases[i].expected.Sum) << i;
    }
    // An empty list of stretches gives an empty list of sums, not an error.
    EXPECT_TRUE(SumPeaks(points, {}).empty());
}

// The baseline is the line through (StartTime, StartSignal) and (FinishTime, FinishSignal): at 3
// it is 10 + (3 − 2) × 10 / 2 = 15, and at 6 it is 10 + 4 × 5 = 30.
TEST(InterpolateBaseline, StraightLineThroughTheIntegrationPoints) {
    TSpeciesRec species;
    species.StartTime = 2;
    species.StartSignal = 10;
    species.FinishTime = 4;
    species.FinishSignal = 20;
    EXPECT_DOUBLE_EQ(InterpolateBaseline(species, 3), 15);
    EXPECT_DOUBLE_EQ(InterpolateBaseline(species, 6), 30) << "the line goes on past the points";

    // Equal times would divide by zero; the expected result is the start signal, flat.
    species.FinishTime = species.StartTime;
    EXPECT_DOUBLE_EQ(InterpolateBaseline(species, 3), 10) << "equal times: flat at the start";
    // A slope of 2e308 / 1e-300 overflows to infinity. The expected value at time 0 is the start
    // signal, so a non-finite slope is treated as flat.
    species.StartTime = species.FinishTime = 0;
    species.FinishSignal = 1e308;
    species.StartSignal = -1e308;
    species.FinishTime = 1e-300;
    EXPECT_DOUBLE_EQ(InterpolateBaseline(species, 0), -1e308) << "overflowing slope: flat";
}

TEST(IntegrateStandardSpecies, ThreePointPeakByBaselineType) {
    // Points 10..12 at X 2.5, 2.75, 3.0 with levels 1, 5, 3 (sum 9, three points).
    struct Case {
        QString type;
        double baseline, height, area;
    };
    const Case cases[] = {
        {"Average", 2, 3, (9 - 3 * 2) * 0.25},
        {"Start Point", 1, 4, (9 - 3 * 1) * 0.25},
        {"Finish Point", 3, 2, (9 - 3 * 3) * 0.25},
        {"", 2, 3, 0.75},
        {"no such type", 2, 3, 0.75},
        {"0", 2, 3, 0.75}, // the species' own name stands for "Average"
    };
    const auto points = threePointPeak();
    for (const Case& c : cases) {
        // A fresh project per case keeps one case's results from leaking into the next.
        Project project = oneStandardProject();
        placeSpecies(project, points, 10, 12);
        ChooseBaselineType(project, 0, 0, c.type, points);
        const TStandardResult& result = project.Standards[0].Results[0];
        const auto name = c.type.toStdString();
        // Retention and Signal come from the peak point 11 and do not depend on the baseline type.
        EXPECT_DOUBLE_EQ(result.Retention, 2.75) << name;
        EXPECT_DOUBLE_EQ(result.Signal, 5) << name;
        EXPECT_DOUBLE_EQ(result.Baseline, c.baseline) << name;
        EXPECT_DOUBLE_EQ(result.PeakHeight, c.height) << name;
        EXPECT_DOUBLE_EQ(result.PeakArea, c.area) << name;
    }
}

// A new species starts as "Average". Choosing its own name stores "Average", not "0", so a species
// never records that it borrows from itself.
TEST(IntegrateStandardSpecies, OwnNameAndEmptyTypeBecomeAverage) {
    const auto points = threePointPeak();
    Project project = oneStandardProject();
    placeSpecies(project, points, 10, 12);
    EXPECT_EQ(project.Species[0].BaselineType, "Average") << "new species";
    ChooseBaselineType(project, 0, 0, "0", points);
    EXPECT_EQ(project.Species[0].BaselineType, "Average");
}

TEST(IntegrateStandardSpecies, FinishLeftOfStartIntegratesThePeakBetweenThem) {
    const auto points = threePointPeak();
    Project project = oneStandardProject();
    placeSpecies(project, points, 12, 10); // second click left of the first
    // Signals 1, 5, 3 at X 2.5, 2.75, 3.0; the line through (3.0, 3) and (2.5, 1) is 2 at 2.75.
    const TStandardResult& result = project.Standards[0].Results[0];
    EXPECT_DOUBLE_EQ(result.Retention, 2.75);
    EXPECT_DOUBLE_EQ(result.Signal, 5);
    EXPECT_DOUBLE_EQ(result.Baseline, 2);
    EXPECT_DOUBLE_EQ(result.PeakHeight, 3);
    EXPECT_DOUBLE_EQ(result.PeakArea, (9 - 3 * 2) * 0.25);
}

// Indexes 10 and 12 clamp to the last point, 3, of the four-point run. The stretch shrinks to that
// point alone: time 0.75, signal 2.
TEST(IntegrateStandardSpecies, IndexesBeyondAShorterChromatogramStayInside) {
    const auto points = threePointPeak();
    Project project = oneStandardProject();
    placeSpecies(project, points, 10, 12);
    const auto shorter = evenlySpaced({1, 2, 6, 2});
    const StandardIntegration done = IntegrateStandardSpecies(project, 0, 0, 10, 12, shorter);
    EXPECT_TRUE(done.Integrated);
    EXPECT_DOUBLE_EQ(done.FirstTime, 0.75);
    EXPECT_DOUBLE_EQ(project.Standards[0].Results[0].Signal, 2);
}

// Species "0" over points 2..4 (levels 2, 8, 4; line at the peak 3) and species "1" over
// points 10..12 (levels 10, 20, 14; line at the peak 12), X = i * 0.5.
std::vector<orvi::ChromatogramPoint> twoPeaks() {
    // With X = i × 0.5, species "0" runs from (1.0, 2) to (2.0, 4) and species "1" from (5.0, 10)
    // to (6.0, 14).
    std::vector<double> levels(16, 0.0);
    levels[2] = 2, levels[3] = 8, levels[4] = 4;
    levels[10] = 10, levels[11] = 20, levels[12] = 14;
    return evenlySpaced(levels, 0.5);
}

// The borrower takes the lender's baseline value, 3, not the lender's line extended to its own
// peak, which would be 11. Height is 20 − 3 = 17, and 44 is the sum 10 + 20 + 14.
TEST(ChooseBaselineType, BorrowsTheBaselineOfAnotherSpecies) {
    const auto points = twoPeaks();
    Project project = oneStandardProject();
    placeSpecies(project, points, 2, 4);
    placeSpecies(project, points, 10, 12);
    ChooseBaselineType(project, 0, 1, "0", points);
    const TStandardResult& second = project.Standards[0].Results[1];
    EXPECT_DOUBLE_EQ(second.Baseline, 3);
    EXPECT_DOUBLE_EQ(second.PeakHeight, 17);
    EXPECT_DOUBLE_EQ(second.PeakArea, (44 - 3 * 3) * 0.25);

    // Species "1" goes back to Average first, so species "0" can borrow its 12 without a circle.
    // Areas may come out negative: (14 − 36) × 0.25 = −5.5.
    ChooseBaselineType(project, 0, 1, "Average", points);
    ChooseBaselineType(project, 0, 0, "1", points);
    EXPECT_DOUBLE_EQ(project.Standards[0].Results[0].Baseline, 12);
    EXPECT_DOUBLE_EQ(project.Standards[0].Results[0].PeakArea, (14 - 3 * 12) * 0.25);
}

// An empty message from `ChooseBaselineType` means the borrowing was accepted.
// `ShowStandardSpecies` must integrate species "1" before species "0", or "0" would copy a stale
// or missing baseline.
TEST(ShowStandardSpecies, ALenderIsIntegratedBeforeTheSpeciesBorrowingFromIt) {
    const auto first = twoPeaks();
    Project project = oneStandardProject();
    project.StandardCount = 2;
    placeSpecies(project, first, 2, 4);
    placeSpecies(project, first, 10, 12);
    EXPECT_TRUE(ChooseBaselineType(project, 0, 0, "1", first).isEmpty());

    // A second standard with every signal doubled: its line under species "1" lies at 24, and
    // species "0" above it, though higher in the table, takes that on its first integration.
    auto second = first;
    for (auto& point : second)
        point.y *= 2;
    ShowStandardSpecies(project, 1, second, true);
    EXPECT_DOUBLE_EQ(project.Standards[1].Results[1].Baseline, 24);
    EXPECT_DOUBLE_EQ(project.Standards[1].Results[0].Baseline, 24);
    // Signals 4, 16, 8 over 24: (28 - 3 x 24) x 0.25.
    EXPECT_DOUBLE_EQ(project.Standards[1].Results[0].PeakArea, -11);
    EXPECT_DOUBLE_EQ(project.Species[0].StartSignal, 4) << "levels follow the shown standard";
}

// When nothing borrows, the expected order is the table order. A lender is moved just ahead of its
// first borrower and is not repeated for later ones ("two borrow one": 3 before 1, not again
// before 4). A name that no species has is ignored.
TEST(IntegrationOrder, LendersComeBeforeTheirBorrowers) {
    // Five species; each case gives their baseline types.
    struct Case {
        const char* name;
        QStringList types;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"none borrows",
         {"Average", "Start Point", "Average", "Finish Point", "Average"},
         {0, 1, 2, 3, 4}},
        {"first borrows the last",
         {"4", "Average", "Average", "Average", "Average"},
         {4, 0, 1, 2, 3}},
        {"a chain upwards", {"1", "2", "3", "4", "Average"}, {4, 3, 2, 1, 0}},
        {"two borrow one", {"Average", "3", "Average", "Average", "3"}, {0, 3, 1, 2, 4}},
        {"a name no species has",
         {"9", "Average", "Average", "Average", "Average"},
         {0, 1, 2, 3, 4}},
        {"a circle is cut where it closes",
         {"1", "0", "Average", "Average", "Average"},
         {1, 0, 2, 3, 4}},
    };
    const auto points = twoPeaks();
    for (const Case& c : cases) {
        Project project = oneStandardProject();
        // All five species share the same placement; only their baseline types differ between
        // cases.
        for (int k = 0; k < 5; ++k)
            placeSpecies(project, points, 2, 4);
        for (int k = 0; k < 5; ++k)
            project.Species[k].BaselineType = c.types[k];
        EXPECT_EQ(IntegrationOrder(project), c.order) << c.name;
    }
}

// Species "2" runs over points 2..12 so that its own Average line differs from the others' and the
// whole chain can be checked against one value.
TEST(ChooseBaselineType, ABorrowingCircleFallsBackToAverageWithAMessage) {
    const auto points = twoPeaks();
    Project project = oneStandardProject();
    placeSpecies(project, points, 2, 4);
    placeSpecies(project, points, 10, 12);
    placeSpecies(project, points, 2, 12);
    EXPECT_TRUE(ChooseBaselineType(project, 0, 0, "1", points).isEmpty());
    EXPECT_TRUE(ChooseBaselineType(project, 0, 1, "2", points).isEmpty());
    // "2" borrowing from "0" would close 0 -> 1 -> 2 -> 0.
    EXPECT_EQ(ChooseBaselineType(project, 0, 2, "0", points),
              "The species \"2\" cannot borrow the baseline of \"0\": that baseline is "
              "borrowed, in turn, from \"2\".\rThe baseline of \"2\" is set to \"Average\" "
              "instead.");
    // Only the species whose choice closed the circle is reset; the earlier links of the chain
    // keep their borrowing.
    EXPECT_EQ(project.Species[2].BaselineType, "Average");
    EXPECT_EQ(project.Species[0].BaselineType, "1");
    // Species "2" over points 2..12 on the line from (1.0, 2) to (6.0, 14), at the peak (5.5)
    // 12.8; species "1" and "0" borrow it.
    EXPECT_DOUBLE_EQ(project.Standards[0].Results[2].Baseline, 12.8);
    EXPECT_DOUBLE_EQ(project.Standards[0].Results[1].Baseline, 12.8);
    EXPECT_DOUBLE_EQ(project.Standards[0].Results[0].Baseline, 12.8);
}

// Each circle is broken at its lowest-index species, and a species that borrows from itself counts
// as a circle. Species 3 only borrows into the circle, so it keeps "1". Messages come in table
// order and are built by `BorrowingCircleMessage(species, lender)`.
TEST(BreakBorrowingCircles, EveryCircleIsBrokenAtItsFirstSpecies) {
    const auto points = twoPeaks();
    Project project = oneStandardProject();
    for (int k = 0; k < 5; ++k)
        placeSpecies(project, points, 2, 4);
    // 0 -> 1 -> 0, 2 -> 2 (itself), 3 -> 1 (into the circle), 4 Average.
    const QStringList types{"1", "0", "2", "1", "Average"};
    for (int k = 0; k < 5; ++k)
        project.Species[k].BaselineType = types[k];
    const QStringList messages = BreakBorrowingCircles(project);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], BorrowingCircleMessage("0", "1"));
    EXPECT_EQ(messages[1], BorrowingCircleMessage("2", "2"));
    QStringList after;
    for (int k = 0; k < 5; ++k)
        after << project.Species[k].BaselineType;
    EXPECT_EQ(after, (QStringList{"Average", "0", "Average", "1", "Average"}));
}

// With a limit of 1, the click that would start a second species is refused and the count stays at
// 1.
TEST(PlaceIntegrationPoint, RefusedAtTheMaximumNumberOfSpecies) {
    const auto points = twoPeaks();
    Project project = oneStandardProject(1);
    placeSpecies(project, points, 2, 4);
    EXPECT_EQ(PlaceIntegrationPoint(project, 0, 10, points), PointPlacement::Refused);
    EXPECT_EQ(project.SpeciesCount, 1);
}

// The species is placed from 9, then its start (point 0) is dragged to 10. The area matches the
// 10..12 Average case, 0.75, so the drag re-integrates as well as moving the time and index.
TEST(DragIntegrationPoint, MovesThePointOntoTheChromatogramAndIntegratesAgain) {
    const auto points = threePointPeak();
    Project project = oneStandardProject();
    placeSpecies(project, points, 9, 12);
    DragIntegrationPoint(project, 0, 0, 0, 10, points);
    EXPECT_DOUBLE_EQ(project.Species[0].StartTime, 2.5);
    EXPECT_EQ(project.Species[0].StartIndex, 10);
    EXPECT_DOUBLE_EQ(project.Standards[0].Results[0].PeakArea, 0.75);
}

// Dragging a lender's point must re-integrate every species that borrows from it, not only the
// dragged one.
TEST(DragIntegrationPoint, SpeciesBorrowingTheBaselineFollowIt) {
    const auto points = twoPeaks();
    Project project = oneStandardProject();
    placeSpecies(project, points, 2, 4);
    placeSpecies(project, points, 10, 12);
    ChooseBaselineType(project, 0, 0, "1", points);
    ASSERT_DOUBLE_EQ(project.Standards[0].Results[0].Baseline, 12);
    // The finish of species "1" dragged onto point 11: the line from (5.0, 10) to (5.5, 20)
    // is 20 at the peak, and species "0" borrows that at once.
    DragIntegrationPoint(project, 0, 1, 1, 11, points);
    EXPECT_DOUBLE_EQ(project.Standards[0].Results[1].Baseline, 20);
    EXPECT_DOUBLE_EQ(project.Standards[0].Results[0].Baseline, 20);
}

} // namespace
