/*
 * Finds the longest gap in a run's point times, counting from 0 to the first point and from the
 * last point to the run's end, and words a warning from it.
 */
#include "RunSilence.h"

#include "Text.h"

namespace orvi {

RunSilence longestSilence(const std::vector<ChromatogramPoint>& points, double runMinutes) {
    RunSilence longest;
    // With no points, the whole run from 0 to runMinutes is the silence, and it is flagged as
    // noPoints.
    if (points.empty()) {
        longest.noPoints = true;
        longest.to = runMinutes;
        return longest;
    }
    double previous = 0;
    const auto consider = [&](double x) {
        // Strictly greater keeps the earliest of equal gaps. Example: points at 0.5, 0.6 and 2.0
        // in a 3-minute run give gaps of 0.5, 0.1, 1.4 and 1.0, so the longest runs from 0.6 to
        // 2.0.
        if (x - previous > longest.minutes()) {
            longest.from = previous;
            longest.to = x;
        }
        previous = x;
    };
    for (const ChromatogramPoint& p : points)
        consider(p.x);
    consider(runMinutes);
    return longest;
}

QString runSilenceWarning(const RunSilence& silence, double limitMinutes) {
    if (silence.noPoints)
        return "No readings were recorded: the detector sent no signal during this run.";
    // Written as "not greater" so that a NaN length also gives no warning.
    if (!(silence.minutes() > limitMinutes))
        return {};
    return "The detector sent no readings for " + formatFixed(silence.minutes() * 60.0, 1) +
           " s during this run (from " + formatFixed(silence.from, 2) + " to " +
           formatFixed(silence.to, 2) + " min).";
}

} // namespace orvi
