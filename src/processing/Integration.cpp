/*
 * Finds time points in a chromatogram, sums peaks between integration points, and turns each sum
 * into retention, height and area against a baseline. A species may borrow another species'
 * baseline by naming it as its baseline type. IntegrationOrder puts lenders before borrowers, so a
 * borrowed value is always already computed on the same standard, and BorrowsBaselineFrom with
 * BreakBorrowingCircles detects and breaks circles. Most entry points update species fields in the
 * Project and then rewrite the species' entries in that standard's Results.
 */
#include "Integration.h"

#include "SpeciesDefaults.h"

#include <algorithm>
#include <cmath>

namespace {

// Baseline types after the three fixed ones name species; positions from here on are
// borrowed baselines.
constexpr int FirstBorrowedPosition = 3;
// Positions from 100 up are not read as borrowed baselines, in both SelectBaseline and
// BaselineLender.
constexpr int BorrowedPositionLimit = 100;

double X(ChromatogramPoints points, int i) {
    return points[static_cast<std::size_t>(i)].x;
}
double Y(ChromatogramPoints points, int i) {
    return points[static_cast<std::size_t>(i)].y;
}

int clampIndex(ChromatogramPoints points, int i) {
    // Precondition: points is not empty; every caller checks that before clamping.
    return std::clamp(i, 0, static_cast<int>(points.size()) - 1);
}

bool validSpecies(const Project& project, int k) {
    return k >= 0 && k < static_cast<int>(project.Species.size());
}

} // namespace

int LastPointNotLaterThan(ChromatogramPoints points, double time) {
    // Every point is scanned rather than stopping at the first later one, because X may fall and
    // rise again: X = 0, 2, 1 with time 1.5 gives index 2.
    int found = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].x <= time)
            found = static_cast<int>(i);
    return found;
}

bool RisesInTime(ChromatogramPoints points) {
    return std::adjacent_find(points.begin(), points.end(), [](const auto& a, const auto& b) {
               // Written as !(a <= b) so a NaN on either side also counts as a fall.
               return !(a.x <= b.x);
           }) == points.end();
}

int LastPointNotLaterThan(ChromatogramPoints points, double time, bool risesInTime) {
    if (!risesInTime)
        return LastPointNotLaterThan(points, time);
    // Also covers a NaN time, which no point is "not later than".
    if (points.empty() || !(points.front().x <= time))
        return 0;
    // upper_bound gives the first point later than time, and the point before it is the answer. X
    // = 0, 1, 2 and time 1.5 give upper_bound at index 2, so the result is 1. With repeated X
    // values the last equal point is chosen, as in the linear scan.
    const auto after = std::upper_bound(points.begin(), points.end(), time,
                                        [](double t, const auto& point) { return t < point.x; });
    return static_cast<int>(after - points.begin()) - 1;
}

namespace {

// A stretch of points being summed: kept in a local of the caller rather than stored into the
// result, which could alias the points and would keep the running sum in memory on every pass
// of this, the innermost loop of every integration.
class RunningPeak {
public:
    // The finish point may have been placed or dragged left of the start point: the peak still
    // lies between the two, so that stretch is summed rather than nothing.
    RunningPeak(ChromatogramPoints points, PointStretch stretch)
        : at_(std::min(stretch.First, stretch.Last)), last_(std::max(stretch.First, stretch.Last)),
          peak_(at_), peakSignal_(Y(points, at_)) {}

    // Points not yet summed, counting the current one; it reaches 0 once at_ passes last_.
    int left() const { return last_ - at_ + 1; }
    void step(ChromatogramPoints points) {
        const double y = Y(points, at_);
        ++count_;
        sum_ += y;
        // Strict > keeps the first of several equal highest signals as the peak.
        if (y > peakSignal_) {
            peakSignal_ = y;
            peak_ = at_;
        }
        ++at_;
    }
    PeakSum finish(ChromatogramPoints points) {
        while (left() > 0)
            step(points);
        // Count is max - min + 1: indexes 7..4 sum 4 points, starting from 4.
        return {peak_, count_, sum_};
    }

private:
    int at_;
    int last_;
    int peak_;
    double peakSignal_;
    int count_ = 0;
    double sum_ = 0;
};

} // namespace

PeakSum SumPeak(ChromatogramPoints points, int first, int last) {
    return RunningPeak(points, {first, last}).finish(points);
}

std::vector<PeakSum> SumPeaks(ChromatogramPoints points, std::span<const PointStretch> stretches) {
    std::vector<PeakSum> sums;
    sums.reserve(stretches.size());
    for (std::size_t group = 0; group < stretches.size(); group += 4) {
        // A group of fewer than four sums its first stretch again in the places left over.
        const auto stretch = [&](std::size_t k) {
            // Padding with the group's first stretch keeps four runners in step; their duplicate
            // sums are dropped below.
            return stretches[group + k < stretches.size() ? group + k : group];
        };
        RunningPeak a(points, stretch(0)), b(points, stretch(1)), c(points, stretch(2)),
            d(points, stretch(3));
        // The lock-step loop runs only as long as the shortest stretch; finish then completes each
        // runner on its own.
        for (int i = std::min({a.left(), b.left(), c.left(), d.left()}); i > 0; --i) {
            a.step(points);
            b.step(points);
            c.step(points);
            d.step(points);
        }
        const PeakSum done[] = {a.finish(points), b.finish(points), c.finish(points),
                                d.finish(points)};
        // Only the real stretches of the last group are kept, so sums lines up index for index
        // with stretches.
        for (std::size_t k = 0; k < 4 && group + k < stretches.size(); ++k)
            sums.push_back(done[k]);
    }
    return sums;
}

double StraightLineAt(double t0, double y0, double t1, double y1, double x) {
    const double run = t1 - t0;
    // For (1, 10) and (3, 14), m = 2, and at x = 2 the result is 2*2 + (10 - 2) = 12.
    double m = run != 0 ? (y1 - y0) / run : 0;
    if (!std::isfinite(m))
        m = 0;
    return m * x + (y0 - t0 * m);
}

double InterpolateBaseline(const TSpeciesRec& species, double x) {
    return StraightLineAt(species.StartTime, species.StartSignal, species.FinishTime,
                          species.FinishSignal, x);
}

PeakMeasure MeasurePeak(ChromatogramPoints points, const PeakSum& peak, double baseline) {
    PeakMeasure measure;
    measure.Retention = X(points, peak.Peak);
    measure.Baseline = baseline;
    measure.Signal = Y(points, peak.Peak);
    measure.PeakHeight = measure.Signal - baseline;
    // Signals 5, 7, 6 over baseline 2 give height 7 - 2 = 5 and area (18 - 3*2) * 0.25 = 3.
    measure.PeakArea = (peak.Sum - peak.Count * baseline) * 0.25;
    return measure;
}

double SelectBaseline(int position, const TSpeciesRec& species,
                      const std::vector<TStandardResult>& results, double peakTime) {
    if (position == 1)
        return species.StartSignal;
    if (position == 2)
        return species.FinishSignal;
    // Position 3 reads result entry 0, position 4 reads entry 1, and so on. An entry beyond the
    // results falls through to the interpolated line.
    if (position >= FirstBorrowedPosition && position < BorrowedPositionLimit) {
        const auto entry = static_cast<std::size_t>(position - FirstBorrowedPosition);
        if (entry < results.size())
            return results[entry].Baseline;
    }
    // Position 0, position -1 and anything at or past the limit end here, evaluated at the peak's
    // own time.
    return InterpolateBaseline(species, peakTime);
}

StandardIntegration IntegrateStandardSpecies(Project& project, int standard, int k, int a, int n,
                                             ChromatogramPoints points) {
    // For an unknown or incomplete species or an empty chromatogram nothing is stored, and the
    // returned value has Integrated false.
    if (!validSpecies(project, k) || !project.Species[k].Complete || points.empty())
        return {};
    a = clampIndex(points, a);
    n = clampIndex(points, n);
    return IntegrateStandardSpecies(project, standard, k, a, n, points, SumPeak(points, a, n));
}

StandardIntegration IntegrateStandardSpecies(Project& project, int standard, int k, int a, int n,
                                             ChromatogramPoints points, const PeakSum& peak) {
    StandardIntegration done;
    // Precondition: k is a valid species. The standard and result entry k go through at(), which
    // throws std::out_of_range when out of range.
    TSpeciesRec& species = project.Species[k];
    auto& results = project.Standards.at(static_cast<std::size_t>(standard)).Results;
    const double baseline = SelectBaseline(project.BaselineTypePosition(species.BaselineType),
                                           species, results, X(points, peak.Peak));
    const PeakMeasure measure = MeasurePeak(points, peak, baseline);
    TStandardResult& result = results.at(static_cast<std::size_t>(k));
    result.Baseline = measure.Baseline;
    result.Retention = measure.Retention;
    result.Signal = measure.Signal;
    result.PeakHeight = measure.PeakHeight;
    result.PeakArea = measure.PeakArea;
    if (species.BaselineType.isEmpty())
        species.BaselineType = BaselineAverage;

    done.Integrated = true;
    // The times come from the indexes passed in; the peak lies between them whichever way round
    // they are.
    done.FirstTime = X(points, a);
    done.LastTime = X(points, n);
    done.Peak = peak.Peak;
    return done;
}

int BaselineLender(const Project& project, int k) {
    if (!validSpecies(project, k))
        return -1;
    const int position = project.BaselineTypePosition(project.Species[k].BaselineType);
    // Fixed types and unknown names give -1; position 5 lends from species 2 if it exists.
    if (position < FirstBorrowedPosition || position >= BorrowedPositionLimit)
        return -1;
    const int lender = position - FirstBorrowedPosition;
    return validSpecies(project, lender) ? lender : -1;
}

bool BorrowsBaselineFrom(const Project& project, int borrower, int lender) {
    // A chain that does not reach the lender ends, or circles, within as many steps as there
    // are species.
    int at = BaselineLender(project, borrower);
    // Taking at most Species.size() steps bounds the walk even when the chain circles without
    // passing through lender.
    for (std::size_t steps = 0; at >= 0 && steps < project.Species.size(); ++steps) {
        if (at == lender)
            return true;
        at = BaselineLender(project, at);
    }
    return false;
}

int BorrowingCircleLender(const Project& project, int k) {
    // k lies on its own chain only when its borrowing circles back. The lender returned is k's
    // direct one, the species named in its type.
    return BorrowsBaselineFrom(project, k, k) ? BaselineLender(project, k) : -1;
}

QString BorrowingCircleMessage(const QString& species, const QString& lender) {
    // A carriage return splits the two sentences of the message.
    return QStringLiteral("The species \"%1\" cannot borrow the baseline of \"%2\": that baseline "
                          "is borrowed, in turn, from \"%1\".\rThe baseline of \"%1\" is "
                          "set to \"Average\" instead.")
        .arg(species, lender);
}

QStringList BreakBorrowingCircles(Project& project) {
    QStringList messages;
    for (int k = 0; k < static_cast<int>(project.Species.size()); ++k) {
        TSpeciesRec& species = project.Species[k];
        if (!species.Complete)
            continue;
        // Each fix takes effect at once. For A borrowing from B and B from A, A falls back to
        // Average, and B then finds no circle and gets no message.
        const int lender = BorrowingCircleLender(project, k);
        if (lender < 0)
            continue;
        messages << BorrowingCircleMessage(species.Name, project.Species[lender].Name);
        species.BaselineType = BaselineAverage;
    }
    return messages;
}

std::vector<int> IntegrationOrder(const Project& project) {
    enum class Mark { None, Visiting, Done };
    // Visiting marks the chain being followed. Any mark other than None stops the walk, so a
    // lender already placed is not added twice and a circle stops where it closes.
    std::vector<Mark> marks(project.Species.size(), Mark::None);
    std::vector<int> order;
    // Lenders first, each chain followed iteratively; a circle (which BreakBorrowingCircles
    // prevents) is cut where it closes.
    for (int first = 0; first < static_cast<int>(project.Species.size()); ++first) {
        std::vector<int> chain;
        for (int k = first; k >= 0 && marks[k] == Mark::None; k = BaselineLender(project, k)) {
            marks[k] = Mark::Visiting;
            chain.push_back(k);
        }
        // Reversed so the last lender comes first. If 0 borrows from 2 and 2 from 1, the chain is
        // 0, 2, 1 and the order is 1, 2, 0. Incomplete species on a chain are marked Done but not
        // listed.
        for (auto k = chain.rbegin(); k != chain.rend(); ++k) {
            marks[*k] = Mark::Done;
            if (project.Species[*k].Complete)
                order.push_back(*k);
        }
    }
    return order;
}

void ShowStandardSpecies(Project& project, int standard, ChromatogramPoints points, bool rising) {
    // SpeciesCount rises only when a species is completed; zero means there is nothing to
    // integrate.
    if (project.SpeciesCount <= 0 || points.empty())
        return;
    struct Range {
        int s = 0;
        int f = 0;
    };
    // Ranges stay 0..0 for species that are not started; only complete species are used, through
    // IntegrationOrder.
    std::vector<Range> ranges(project.Species.size());
    for (std::size_t k = 0; k < project.Species.size(); ++k) {
        TSpeciesRec& species = project.Species[k];
        if (!species.Started)
            continue;
        ranges[k].s = LastPointNotLaterThan(points, species.StartTime, rising);
        species.StartSignal = Y(points, ranges[k].s);
        if (!species.Complete)
            continue;
        ranges[k].f = LastPointNotLaterThan(points, species.FinishTime, rising);
        species.FinishSignal = Y(points, ranges[k].f);
    }
    const std::vector<int> order = IntegrationOrder(project);
    std::vector<PointStretch> stretches;
    for (const int k : order)
        stretches.push_back({clampIndex(points, ranges[k].s), clampIndex(points, ranges[k].f)});
    // Every sum first: they do not depend on each other, only the baselines do.
    const std::vector<PeakSum> sums = SumPeaks(points, stretches);
    // Integrated in that order, so each borrower reads the baseline its lender has just written
    // for this standard.
    for (std::size_t i = 0; i < order.size(); ++i)
        IntegrateStandardSpecies(project, standard, order[i], stretches[i].First, stretches[i].Last,
                                 points, sums[i]);
}

void RebuildSpecies(Project& project, int standard, ChromatogramPoints points) {
    if (points.empty())
        return;
    // Decided once, so every search below is a bisection when the points rise.
    const bool rising = RisesInTime(points);
    for (TSpeciesRec& species : project.Species) {
        if (!species.Complete)
            continue;
        species.StartIndex = LastPointNotLaterThan(points, species.StartTime, rising);
        species.FinishIndex = LastPointNotLaterThan(points, species.FinishTime, rising);
        species.StartSignal = Y(points, species.StartIndex);
        species.FinishSignal = Y(points, species.FinishIndex);
    }
    // Integrated lenders first, through IntegrationOrder, not in plain species order.
    IntegrateSpeciesPass(project, standard, points);
}

void IntegrateSpeciesPass(Project& project, int standard, ChromatogramPoints points) {
    for (const int k : IntegrationOrder(project)) {
        const TSpeciesRec& species = project.Species[k];
        IntegrateStandardSpecies(project, standard, k, species.StartIndex, species.FinishIndex,
                                 points);
    }
}

QString ChooseBaselineType(Project& project, int standard, int k, const QString& chosen,
                           ChromatogramPoints points) {
    if (!validSpecies(project, k))
        return {};
    TSpeciesRec& species = project.Species[k];
    // The type is stored before the circle test, because BorrowingCircleLender follows the stored
    // types.
    species.BaselineType = chosen == species.Name ? BaselineAverage : chosen;
    QString refusal;
    if (const int lender = BorrowingCircleLender(project, k); lender >= 0) {
        refusal = BorrowingCircleMessage(species.Name, project.Species[lender].Name);
        species.BaselineType = BaselineAverage;
    }
    // The pass also runs after a refusal, so the results follow the Average fallback.
    IntegrateSpeciesPass(project, standard, points);
    return refusal;
}

PointPlacement PlaceIntegrationPoint(Project& project, int standard, int i,
                                     ChromatogramPoints points) {
    // The species being defined is the next slot after the completed ones; a k equal to
    // Species.size() means the table is full.
    const int k = project.SpeciesCount;
    if (!validSpecies(project, k) || points.empty())
        return PointPlacement::Refused;
    i = clampIndex(points, i);
    TSpeciesRec& species = project.Species[k];
    if (!species.Started) {
        // A fresh record clears whatever an earlier definition left in this slot.
        species = TSpeciesRec{};
        species.Started = true;
        species.Name = DefaultSpeciesName(project.ProjectMethod, k);
        species.Colour = DefaultSpeciesColour(k);
        species.MeasuredBy = MeasuredByPeakArea;
        species.StartTime = X(points, i);
        species.StartSignal = Y(points, i);
        species.StartIndex = i;
        return PointPlacement::Started;
    }
    species.FinishTime = X(points, i);
    species.FinishSignal = Y(points, i);
    species.FinishIndex = i;
    species.Complete = true;
    // SpeciesCount rises only on the second click, so a started species stays the one being
    // defined until then.
    ++project.SpeciesCount;
    IntegrateStandardSpecies(project, standard, k, species.StartIndex, species.FinishIndex, points);
    return PointPlacement::Completed;
}

void DragIntegrationPoint(Project& project, int standard, int k, int d, int j,
                          ChromatogramPoints points) {
    if (!validSpecies(project, k) || points.empty())
        return;
    j = clampIndex(points, j);
    TSpeciesRec& species = project.Species[k];
    // Any d other than 0 moves the finish point.
    if (d == 0) {
        species.StartIndex = j;
        species.StartTime = X(points, j);
        species.StartSignal = Y(points, j);
    } else {
        species.FinishIndex = j;
        species.FinishTime = X(points, j);
        species.FinishSignal = Y(points, j);
    }
    IntegrateStandardSpecies(project, standard, k, species.StartIndex, species.FinishIndex, points);
    // Species that borrow this one's baseline, directly or through others, follow it.
    for (const int other : IntegrationOrder(project))
        if (BorrowsBaselineFrom(project, other, k)) {
            const TSpeciesRec& borrower = project.Species[other];
            IntegrateStandardSpecies(project, standard, other, borrower.StartIndex,
                                     borrower.FinishIndex, points);
        }
}
