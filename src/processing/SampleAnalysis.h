#pragma once

#include "Integration.h"
#include "ProjectModel.h"

#include <vector>

// Concentration read off a calibration line: (response - intercept) / slope; 0 when the line
// has no slope (no usable calibration) or the division overflows.
double SampleConcentration(double response, double slope, double intercept);

// One species integrated on a sample. First..Last are the points of the shaded peak.
struct SampleSpeciesAnalysis {
    int Species = 0;
    int First = 0;
    int Last = 0;
    TSampleResult Result;
};

// Integrates a species on a sample over the straight line through the sample's own signals at
// the species' start and finish times (the baseline types of the standards do not apply), and
// quantifies it with the species' stored slope and intercept. Precondition: points not empty.
SampleSpeciesAnalysis AnalyseSampleSpecies(const TSpeciesRec& species, ChromatogramPoints points);

// Analyses sample s, whose chromatogram is `points`: every complete, included species in
// species order, each stored in the sample's result entry. Returns the analysed species in the
// order of the results table; nothing when the chromatogram has no point. risesInTime: as
// RisesInTime(points) says, known to the reader of the file.
std::vector<SampleSpeciesAnalysis> AnalyseSample(Project& project, int s, ChromatogramPoints points,
                                                 bool risesInTime);
