#pragma once

#include "InstrumentSettings.h"

namespace orvi {

// The detector commands an Apply sends: only what differs from what the detector is believed
// to hold. Comparisons are exact, the lamp currents as 32-bit floats.
struct ApplyPlan {
    bool modeGain = false;
    bool pump1 = false;
    bool pump2 = false;
    bool analysisGas = false;
    bool dryerGas = false;
    bool filterFactor = false;
    bool lampCurrents = false;
    int primaryByte = 0; // current bytes of the lamp command: mA / 40 * 256, mA / 60 * 256
    int boostByte = 0;

    // withFilterFactor is false for the apply before an autosampler-requested method load.
    static ApplyPlan make(const TInstrumentSettings& working, const TInstrumentSettings& panel,
                          TInstrumentType type, int lastFilterFactor, int filterFactor,
                          bool withFilterFactor = true);
};

} // namespace orvi
