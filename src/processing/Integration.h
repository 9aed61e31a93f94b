#pragma once

#include "ChromatogramFile.h"
#include "ProjectModel.h"

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

// Chromatogram points in file order, X in minutes.
using ChromatogramPoints = std::span<const orvi::ChromatogramPoint>;

// Index of the last point whose X is not greater than `time`, 0 when there is none. Points are
// taken in file order without assuming that X rises.
int LastPointNotLaterThan(ChromatogramPoints points, double time);

// Whether X never falls from one point to the next, as in every recorded run (no NaN).
bool RisesInTime(ChromatogramPoints points);
// The same answer, found by bisection when the caller knows the points rise in time, so that
// the many searches over one chromatogram cost one pass over it.
int LastPointNotLaterThan(ChromatogramPoints points, double time, bool risesInTime);

// The points first..last inclusive, summed. Peak is the first point of the highest signal;
// when last < first nothing is summed and the peak is `first`. Precondition: both indexes lie
// within the points.
struct PeakSum {
    int Peak = 0;
    int Count = 0;
    double Sum = 0;
};
PeakSum SumPeak(ChromatogramPoints points, int first, int last);

// The points first..last of a chromatogram, either way round.
struct PointStretch {
    int First = 0;
    int Last = 0;
};
// SumPeak of every stretch, in their order. Stretches are summed side by side, four at a time:
// each is still summed point after point in its own order, so every sum is SumPeak's to the
// last digit, but the additions of different stretches do not wait on one another.
std::vector<PeakSum> SumPeaks(ChromatogramPoints points, std::span<const PointStretch> stretches);

// The straight line through (t0, y0) and (t1, y1) at x. Equal times (or an overflowing slope)
// give a flat line at y0.
double StraightLineAt(double t0, double y0, double t1, double y1, double x);

// The species' "Average" baseline at time x: the line through its two integration points.
double InterpolateBaseline(const TSpeciesRec& species, double x);

// Retention, signal, height and area of a summed peak over a baseline. The area is the plain
// sum of the signals minus the baseline once per point, times 0.25: neither a trapezoid sum
// nor weighted by the time between points, so areas compare only between runs of equal rate.
struct PeakMeasure {
    double Retention = 0;
    double Baseline = 0;
    double Signal = 0;
    double PeakHeight = 0;
    double PeakArea = 0;
};
PeakMeasure MeasurePeak(ChromatogramPoints points, const PeakSum& peak, double baseline);

// The baseline of a species on a standard, by the position of its baseline type in
// Project::BaselineTypes: 0 "Average", 1 "Start Point" (the start signal), 2 "Finish Point" (the
// finish signal), or a species name: the baseline last computed on this standard for the
// species at that position. A text not in the list (position -1) gives "Average".
double SelectBaseline(int position, const TSpeciesRec& species,
                      const std::vector<TStandardResult>& results, double peakTime);

// What an integration covered, for the species table (start, finish and result columns).
struct StandardIntegration {
    bool Integrated = false; // false: species not complete or chromatogram empty
    double FirstTime = 0;    // X of the first and last integrated points
    double LastTime = 0;
    int Peak = 0;
};

// Integrates species k of the project between points a and n of standard `standard`, whose
// chromatogram is `points`, and stores the result in that standard's result entry k. An empty
// baseline type becomes "Average". Indexes outside the chromatogram are brought to its ends.
StandardIntegration IntegrateStandardSpecies(Project& project, int standard, int k, int a, int n,
                                             ChromatogramPoints points);
// The same with the sum of points a..n (indexes already within the points) worked out before.
StandardIntegration IntegrateStandardSpecies(Project& project, int standard, int k, int a, int n,
                                             ChromatogramPoints points, const PeakSum& peak);

// A standard has just been displayed: every started species takes its start signal from it,
// every complete one its finish signal too, and is integrated between the points at its times.
// The point indexes stay those of the standard the points were placed on. risesInTime: as
// RisesInTime(points) says, known to the reader of the file.
void ShowStandardSpecies(Project& project, int standard, ChromatogramPoints points,
                         bool risesInTime);

// Complete species read from a project file are placed on the displayed standard: indexes and
// signals at their times, then integrated in species order.
void RebuildSpecies(Project& project, int standard, ChromatogramPoints points);

// The species whose baseline species k borrows; -1 for a fixed baseline type or a name that no
// complete species has.
int BaselineLender(const Project& project, int k);
// Whether the baseline of `borrower` comes from `lender`, directly or through other borrowers.
bool BorrowsBaselineFrom(const Project& project, int borrower, int lender);
// The lender of species k when its borrowing leads back to k itself, otherwise -1.
int BorrowingCircleLender(const Project& project, int k);
// Why species `species` cannot borrow from `lender`, and what it gets instead.
QString BorrowingCircleMessage(const QString& species, const QString& lender);
// Every complete species whose borrowing leads back to itself, in species order, falls back
// to "Average" (which breaks its circle); returns a message for each.
QStringList BreakBorrowingCircles(Project& project);

// The complete species in the order they are integrated on a standard: every lender before the
// species that borrow its baseline, otherwise in species order. So a borrowed baseline is
// always the lender's own on the same standard, whatever was displayed or clicked before.
std::vector<int> IntegrationOrder(const Project& project);

// Integrates every complete species again with its own indexes, lenders first.
void IntegrateSpeciesPass(Project& project, int standard, ChromatogramPoints points);

// A baseline type was chosen for species k. Its own name stands for "Average" (a species cannot
// borrow its own baseline), and so does a species whose baseline is borrowed back from k; the
// message for that is returned (empty otherwise). Then the whole pass.
QString ChooseBaselineType(Project& project, int standard, int k, const QString& chosen,
                           ChromatogramPoints points);

// A click on point i of the displayed standard while defining species SpeciesCount.
enum class PointPlacement {
    Refused,  // the maximum number of species exists already
    Started,  // first point placed: the species has a name, colour and start
    Completed // second point placed: the species is complete and integrated
};
PointPlacement PlaceIntegrationPoint(Project& project, int standard, int i,
                                     ChromatogramPoints points);

// Integration point d (0 start, 1 finish) of species k was dragged onto point j. Species k
// and those borrowing its baseline are integrated again.
void DragIntegrationPoint(Project& project, int standard, int k, int d, int j,
                          ChromatogramPoints points);
