/*
 * Turns one species' standards into (concentration, response) points, fits a least-squares line
 * and derives each standard's residuals and the ends of the drawn line. Every division goes
 * through divide and every stored result through toSingle, so a failed step leaves its field at
 * the default 0. FitCalibration is the only function here that writes to the project: it copies
 * the fit into the species record.
 */
#include "Calibration.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A division, root or rounding that the calibration treats as failed: a zero divisor, a
// result that is not finite, or one that does not fit in single precision. What fits is decided
// after rounding: a value a little above the largest single still rounds to it.
std::optional<float> toSingle(long double value) {
    const float rounded = static_cast<float>(value);
    // A value that is not finite after the cast is refused, so callers keep 0 instead of storing
    // infinity or NaN.
    if (!std::isfinite(rounded))
        return std::nullopt;
    return rounded;
}

std::optional<long double> divide(long double numerator, long double denominator) {
    if (denominator == 0)
        return std::nullopt;
    const long double quotient = numerator / denominator;
    if (!std::isfinite(quotient))
        return std::nullopt;
    return quotient;
}

} // namespace

double SpeciesResponse(const TSpeciesRec& species, const TStandardResult& result) {
    return species.MeasuredBy == MeasuredByPeakHeight ? result.PeakHeight : result.PeakArea;
}

// Standard i gives point i. at() throws std::out_of_range when StandardCount exceeds the standards
// held, or when k is past the species or past a standard's results.
std::vector<CalibrationPoint> CalibrationPoints(const Project& project, int k) {
    std::vector<CalibrationPoint> points;
    const TSpeciesRec& species = project.Species.at(static_cast<std::size_t>(k));
    for (int i = 0; i < project.StandardCount; ++i) {
        const TStandardResult& result = project.Standards.at(static_cast<std::size_t>(i))
                                            .Results.at(static_cast<std::size_t>(k));
        points.push_back({result.Concentration, SpeciesResponse(species, result)});
    }
    return points;
}

CalibrationFit FitLine(std::span<const CalibrationPoint> points) {
    const auto n = static_cast<long double>(points.size());
    float sx = 0;
    float sy = 0;
    long double sxx = 0;
    long double syy = 0;
    long double sxy = 0;
    for (const CalibrationPoint& point : points) {
        const float x = static_cast<float>(point.Concentration);
        const float y = static_cast<float>(point.Response);
        sx += x;
        sy += y;
        sxx += static_cast<long double>(x) * x;
        syy += static_cast<long double>(y) * y;
        sxy += static_cast<long double>(x) * y;
    }
    // Each of these is n squared times a (co)variance, and those factors cancel in the slope and
    // in r. For (0,1),(1,3),(2,5): covariance 3*13-3*9=12, xSpread 3*5-9=6 and ySpread 3*35-81=24,
    // giving slope 2, intercept (9-2*3)/3=1 and r 12/sqrt(144)=1.
    const long double covariance = n * sxy - static_cast<long double>(sx) * sy;
    const long double xSpread = n * sxx - static_cast<long double>(sx) * sx;
    const long double ySpread = n * syy - static_cast<long double>(sy) * sy;

    CalibrationFit fit;
    // Equal concentrations, or no points at all, make xSpread 0, so this division fails and slope
    // and intercept both stay 0.
    const auto slopeQuotient = divide(covariance, xSpread);
    const auto slope = slopeQuotient ? toSingle(*slopeQuotient) : std::nullopt;
    if (slope) {
        // The intercept uses the slope already rounded to single, and slope and intercept are
        // stored only together.
        const auto interceptQuotient = divide(sy - static_cast<long double>(*slope) * sx, n);
        const auto intercept = interceptQuotient ? toSingle(*interceptQuotient) : std::nullopt;
        if (intercept) {
            fit.Slope = *slope;
            fit.Intercept = *intercept;
        }
    }
    const long double spreads = xSpread * ySpread;
    // A product that is negative after cancellation, or not finite, cannot take a root. r then
    // stays 0, whether or not the slope succeeded.
    if (spreads >= 0 && std::isfinite(spreads)) {
        const auto quotient = divide(covariance, std::sqrt(spreads));
        if (const auto r = quotient ? toSingle(*quotient) : std::nullopt)
            fit.Correlation = *r;
    }
    return fit;
}

CalibrationFit FitCalibration(Project& project, int k) {
    const CalibrationFit fit = FitLine(CalibrationPoints(project, k));
    TSpeciesRec& species = project.Species.at(static_cast<std::size_t>(k));
    species.Slope = fit.Slope;
    species.Intercept = fit.Intercept;
    species.Correlation = fit.Correlation;
    return fit;
}

CalibrationResidual ResidualOf(const CalibrationPoint& point, const CalibrationFit& fit) {
    const long double c = static_cast<float>(point.Concentration);
    const long double y = static_cast<float>(point.Response);
    CalibrationResidual residual;
    // Back-calculates the concentration that the line gives for this response. With slope 2,
    // intercept 1 and point (2, 6): found is 2.5, ResConc 0.5 and ResPercent 0.5/2*100=25.
    const auto found = divide(y - fit.Intercept, fit.Slope);
    const auto resConc = found ? toSingle(*found - c) : std::nullopt;
    if (resConc)
        residual.ResConc = *resConc;
    // Divides the stored ResConc, so a failed back-calculation or a zero concentration leaves 0
    // percent.
    const auto ratio = divide(residual.ResConc, c);
    const auto percent = ratio ? toSingle(*ratio * 100) : std::nullopt;
    if (percent)
        residual.ResPercent = *percent;
    return residual;
}

TrendLine CalibrationTrendLine(std::span<const CalibrationPoint> points,
                               const CalibrationFit& fit) {
    // X0 is never set, so the line always starts at concentration 0; no points gives all zeros.
    TrendLine line;
    if (points.empty())
        return line;
    double xmax = points.front().Concentration;
    for (const CalibrationPoint& point : points)
        xmax = std::max(xmax, point.Concentration);
    line.X1 = static_cast<float>(xmax);
    line.Y0 = static_cast<float>(fit.Intercept);
    line.Y1 = static_cast<float>(fit.Slope * line.X1 + fit.Intercept);
    return line;
}
