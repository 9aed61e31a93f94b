#pragma once

#include "InstrumentSettings.h"

#include <QString>
#include <optional>

// The "Method" labels of a chromatogram: gain and mode as named on the detector, pumps in
// percent. Gain or mode values the detector does not have give no text (the label keeps what
// it showed).
struct MethodLabels {
    std::optional<QString> Gain;
    std::optional<QString> Mode;
    QString Pump1;
    QString Pump2;
};

MethodLabels MethodLabelsOf(const TInstrumentSettings& settings);
