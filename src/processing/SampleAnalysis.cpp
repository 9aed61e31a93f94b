/*
 * Measures each species' peak on a sample chromatogram and reads its concentration off the
 * species' calibration line. The stretch between the species' start and finish times is located
 * and its peak summed. A straight baseline is laid between the signals at the two ends, and the
 * peak is measured against it. AnalyseSample does this for every complete, included species and
 * stores the results; AnalyseSampleSpecies does it for one species without storing.
 */
#include "SampleAnalysis.h"

#include <cmath>
#include <utility>

double SampleConcentration(double response, double slope, double intercept) {
    // A zero slope has no inverse and gives 0. Otherwise response = slope × concentration +
    // intercept is solved: response 50, slope 2, intercept 10 gives 20. An infinite or NaN result
    // also gives 0.
    if (slope == 0)
        return 0;
    const double concentration = (response - intercept) / slope;
    return std::isfinite(concentration) ? concentration : 0;
}

namespace {

// The points of the shaded peak: the last points not later than the species' times.
PointStretch stretchOf(const TSpeciesRec& species, ChromatogramPoints points, bool rising) {
    return {LastPointNotLaterThan(points, species.StartTime, rising),
            LastPointNotLaterThan(points, species.FinishTime, rising)};
}

SampleSpeciesAnalysis analyseSpecies(const TSpeciesRec& species, ChromatogramPoints points,
                                     PointStretch stretch, const PeakSum& peak) {
    SampleSpeciesAnalysis analysis;
    analysis.First = stretch.First;
    analysis.Last = stretch.Last;
    const auto& first = points[static_cast<std::size_t>(analysis.First)];
    const auto& last = points[static_cast<std::size_t>(analysis.Last)];

    const double peakTime = points[static_cast<std::size_t>(peak.Peak)].x;
    // The baseline is read at the peak point's time on the line from the first point's signal at
    // StartTime to the last point's signal at FinishTime.
    const double baseline =
        StraightLineAt(species.StartTime, first.y, species.FinishTime, last.y, peakTime);
    const PeakMeasure measure = MeasurePeak(points, peak, baseline);
    if (analysis.Last < analysis.First) // the shaded stretch runs forwards in time
        std::swap(analysis.First, analysis.Last);

    TSampleResult& result = analysis.Result;
    result.Retention = measure.Retention;
    result.Baseline = measure.Baseline;
    result.Signal = measure.Signal;
    result.PeakHeight = measure.PeakHeight;
    result.PeakArea = measure.PeakArea;
    // MeasuredBy picks peak height, or peak area for any other value, as the response.
    const double response =
        species.MeasuredBy == MeasuredByPeakHeight ? result.PeakHeight : result.PeakArea;
    result.Concentration = SampleConcentration(response, species.Slope, species.Intercept);
    return analysis;
}

} // namespace

SampleSpeciesAnalysis AnalyseSampleSpecies(const TSpeciesRec& species, ChromatogramPoints points) {
    const PointStretch stretch = stretchOf(species, points, RisesInTime(points));
    return analyseSpecies(species, points, stretch, SumPeak(points, stretch.First, stretch.Last));
}

std::vector<SampleSpeciesAnalysis> AnalyseSample(Project& project, int s, ChromatogramPoints points,
                                                 bool rising) {
    std::vector<SampleSpeciesAnalysis> analysed;
    // With no points nothing is measured and no stored result changes.
    if (points.empty())
        return analysed;
    auto& results = project.Samples.at(static_cast<std::size_t>(s)).Results;
    std::vector<int> species;
    std::vector<PointStretch> stretches;
    for (int k = 0; k < static_cast<int>(project.Species.size()); ++k) {
        const TSpeciesRec& candidate = project.Species[k];
        if (!candidate.Complete || !candidate.Included)
            continue;
        species.push_back(k);
        stretches.push_back(stretchOf(candidate, points, rising));
    }
    // All stretches are summed in one call, so sums[i] belongs to species[i].
    const std::vector<PeakSum> sums = SumPeaks(points, stretches);
    for (std::size_t i = 0; i < species.size(); ++i) {
        const int k = species[i];
        SampleSpeciesAnalysis analysis =
            analyseSpecies(project.Species[k], points, stretches[i], sums[i]);
        analysis.Species = k;
        results.at(static_cast<std::size_t>(k)) = analysis.Result;
        analysed.push_back(analysis);
    }
    return analysed;
}
