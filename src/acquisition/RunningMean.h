#pragma once

#include <array>

namespace orvi {

// The running mean a run plots: each detector reading goes into a buffer of up to 64 entries;
// until the buffer holds N readings the mean is over the readings so far, afterwards over the
// last N. Sums are taken in 32-bit floats from the oldest entry on, as the plotted values of
// existing chromatograms were, so that re-recorded data compare exactly.
class RunningMean {
public:
    static constexpr int Capacity = 64;

    // Forgets the readings: the next one starts a new mean.
    void restart() { count_ = 1; }
    // Adds reading v and returns the mean over the last n readings (n held to 1..64).
    float AverageReading(int n, float v);
    // Fill position, 1 after a restart, at most n.
    int AverageCount() const { return count_; }

private:
    std::array<float, Capacity + 1> buffer_{}; // entries 1..64; entry 0 unused
    int count_ = 1;
};

} // namespace orvi
