#pragma once

#include "ProjectModel.h"

#include <span>
#include <vector>

// One standard on a calibration line: its concentration and its response (peak area or height).
struct CalibrationPoint {
    double Concentration = 0;
    double Response = 0;
};

// All three are 0 when the fit fails (fewer than two distinct concentrations, overflow).
struct CalibrationFit {
    double Slope = 0;
    double Intercept = 0;
    double Correlation = 0; // r itself, not r squared; 0 when it cannot be computed
};

// Peak height when the species is measured by height, otherwise peak area.
double SpeciesResponse(const TSpeciesRec& species, const TStandardResult& result);

// The points of species k over the open standards, in their order (zero concentrations too).
std::vector<CalibrationPoint> CalibrationPoints(const Project& project, int k);

// Ordinary least squares of response on concentration. Inputs are rounded to single precision;
// the plain sums accumulate in single and the sums of products in extended precision, and
// slope, intercept and r are rounded to single, so that fits agree with those computed before.
CalibrationFit FitLine(std::span<const CalibrationPoint> points);

// Fits species k over the open standards and stores slope, intercept and r in its record.
CalibrationFit FitCalibration(Project& project, int k);

// How far a standard lies from the line, as a concentration and as a percentage of its own
// concentration. Each is 0 where its division fails (zero slope, zero concentration).
struct CalibrationResidual {
    double ResPercent = 0;
    double ResConc = 0;
};
CalibrationResidual ResidualOf(const CalibrationPoint& point, const CalibrationFit& fit);

// The drawn calibration line: from concentration 0 to the largest concentration.
struct TrendLine {
    double X0 = 0;
    double Y0 = 0;
    double X1 = 0;
    double Y1 = 0;
};
TrendLine CalibrationTrendLine(std::span<const CalibrationPoint> points, const CalibrationFit& fit);
