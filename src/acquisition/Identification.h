#pragma once

#include "InstrumentSettings.h"

#include <QString>

namespace orvi {

// What the program makes of the detector's identification answer (0 no valid reply,
// 1 and 4 the ADovrel family, 2 a model this program cannot drive, 3 ATamsolan).
struct IdentificationOutcome {
    bool usable = false;
    TInstrumentType type = ADovrel_HPLC;
    QString error;      // shown when not usable
    int statusCode = 3; // reported to the autosampler program: 1 initialised, 3 not usable

    static IdentificationOutcome of(int reply);
};

} // namespace orvi
