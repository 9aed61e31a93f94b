/*
 * Computes the simulated detector signal: expected sums the baseline and every species' Gaussian,
 * sample adds seeded normal noise, and readingText turns a value into the detector's hex reading.
 */
#include "ChromatogramSignal.h"

#include <algorithm>
#include <cmath>

namespace orvi {

ChromatogramSignal::ChromatogramSignal(double baseline, double noise,
                                       std::vector<SpeciesPeak> peaks, unsigned seed)
    : baseline_(baseline), peaks_(std::move(peaks)), random_(seed),
      noise_(0.0, std::max(noise, 0.0)) {}

std::vector<SpeciesPeak> ChromatogramSignal::arsenicSpecies() {
    return {{"AsIII", 2.1, 420.0, 0.10},
            {"DMA", 3.4, 310.0, 0.12},
            {"MMA", 5.2, 260.0, 0.15},
            {"AsV", 8.0, 350.0, 0.20}};
}

double ChromatogramSignal::expected(double minutes) const {
    double value = baseline_;
    for (const SpeciesPeak& peak : peaks_) {
        // Peaks of zero or negative width are skipped.
        if (peak.widthMinutes <= 0)
            continue;
        // e.g. AsIII at 2.2 min: z = 1, adding 420*exp(-0.5) ≈ 254.7.
        const double z = (minutes - peak.retentionMinutes) / peak.widthMinutes;
        value += peak.height * std::exp(-0.5 * z * z);
    }
    return value;
}

double ChromatogramSignal::sample(bool injected, double minutes) {
    const double clean = injected ? expected(minutes) : baseline_;
    // Zero noise, also from a negative noise clamped in the constructor, returns the clean value
    // without drawing.
    return noise_.stddev() > 0 ? clean + noise_(random_) : clean;
}

QByteArray ChromatogramSignal::readingText(double signal) {
    // e.g. 25.37 becomes 254, "00FE"; negatives read "0000".
    const double tenths = std::clamp(std::round(signal * 10.0), 0.0, 65535.0);
    return QByteArray::number(int(tenths), 16).toUpper().rightJustified(4, '0');
}

} // namespace orvi
