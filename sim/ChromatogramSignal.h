#pragma once

#include <QByteArray>
#include <QString>
#include <random>
#include <vector>

namespace orvi {

// One species eluting as a Gaussian peak. Heights in detector units (tenths of a reading
// count), times in minutes; width is the standard deviation of the peak.
struct SpeciesPeak {
    QString name;
    double retentionMinutes = 0;
    double height = 0;
    double widthMinutes = 0;
};

// The detector signal of a simulated separation: a flat baseline with Gaussian noise and one
// Gaussian peak per species, timed from the injection (the hydride-valve switch to sample).
class ChromatogramSignal {
public:
    ChromatogramSignal(double baseline, double noise, std::vector<SpeciesPeak> peaks,
                       unsigned seed = 1);

    // Arsenic species of a typical anion-exchange separation, in elution order.
    static std::vector<SpeciesPeak> arsenicSpecies();

    // Baseline plus peaks, without noise. Before an injection there are no peaks.
    double expected(double minutesSinceInjection) const;
    // One noisy sample; injected false gives the baseline with noise.
    double sample(bool injected, double minutesSinceInjection);

    // The detector's reading of a signal: four upper-case hex digits of the signal in tenths,
    // held to 0000..FFFF.
    static QByteArray readingText(double signal);

    const std::vector<SpeciesPeak>& peaks() const { return peaks_; }

private:
    double baseline_;
    std::vector<SpeciesPeak> peaks_;
    std::mt19937 random_;
    std::normal_distribution<double> noise_;
};

} // namespace orvi
