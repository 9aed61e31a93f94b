#pragma once

#include "ChromatogramFile.h"

#include <QString>
#include <vector>

namespace orvi {

// The longest stretch of a run without a point. A detector that stops talking leaves a
// chromatogram that looks complete but holds a flat hole or ends early; the operator must hear
// of it before the file is used.
struct RunSilence {
    bool noPoints = false;
    double from = 0; // minutes since the start of the run
    double to = 0;
    double minutes() const { return to - from; }
};

// Looks from the start of the run (0) to the first point, between points and from the last
// point to the run's end. Points are in recording order (X rising).
RunSilence longestSilence(const std::vector<ChromatogramPoint>& points, double runMinutes);

// What the status bar and the message at the end of the run say: empty when readings came
// throughout, that is no stretch without a point is longer than limitMinutes.
QString runSilenceWarning(const RunSilence& silence, double limitMinutes);

} // namespace orvi
