#include "SampleAnalysis.h"

#include <cmath>
#include <utility>

double SampleConcentration(double response, double slope, double intercept) {
    if (slope == 0)
        return 0;
    const double concentration = (response - intercept) / slope;
    return std::isfinite(concentration) ? concentration : 0;
}

namespace {

SampleSpeciesAnalysis analyseSpecies(const TSpeciesRec& species, ChromatogramPoints points,
                                     bool rising) {
    SampleSpeciesAnalysis analysis;
    analysis.First = LastPointNotLaterThan(points, species.StartTime, rising);
    analysis.Last = LastPointNotLaterThan(points, species.FinishTime, rising);
    const auto& first = points[static_cast<std::size_t>(analysis.First)];
    const auto& last = points[static_cast<std::size_t>(analysis.Last)];

    const PeakSum peak = SumPeak(points, analysis.First, analysis.Last);
    const double peakTime = points[static_cast<std::size_t>(peak.Peak)].x;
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
    const double response =
        species.MeasuredBy == MeasuredByPeakHeight ? result.PeakHeight : result.PeakArea;
    result.Concentration = SampleConcentration(response, species.Slope, species.Intercept);
    return analysis;
}

} // namespace

SampleSpeciesAnalysis AnalyseSampleSpecies(const TSpeciesRec& species, ChromatogramPoints points) {
    return analyseSpecies(species, points, RisesInTime(points));
}

std::vector<SampleSpeciesAnalysis> AnalyseSample(Project& project, int s, ChromatogramPoints points,
                                                 bool rising) {
    std::vector<SampleSpeciesAnalysis> analysed;
    if (points.empty())
        return analysed;
    auto& results = project.Samples.at(static_cast<std::size_t>(s)).Results;
    for (int k = 0; k < static_cast<int>(project.Species.size()); ++k) {
        const TSpeciesRec& species = project.Species[k];
        if (!species.Complete || !species.Included)
            continue;
        SampleSpeciesAnalysis analysis = analyseSpecies(species, points, rising);
        analysis.Species = k;
        results.at(static_cast<std::size_t>(k)) = analysis.Result;
        analysed.push_back(analysis);
    }
    return analysed;
}
