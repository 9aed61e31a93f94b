#pragma once

#include "InstrumentSettings.h"

#include <QString>
#include <optional>

namespace orvi {

// The four lines of the printed method, from the settings on the control panel.
struct MethodPrintLines {
    QString line1; // gain, pump 1 and, for the second instrument type, the primary current
    QString line2; // mode, pump 2 and, for the second instrument type, the boost current
    QString line3; // filter factor
    QString line4; // analysis time
};

MethodPrintLines methodPrintLines(const TInstrumentSettings& settings, TInstrumentType type,
                                  int filterFactor, const QString& analysisTimeText);

// The captions of a chromatogram window's "Method used" labels.
struct MethodUsedCaptions {
    QString gain, mode, pump1, pump2;
    // Present when the window shows its lamp-current labels.
    std::optional<QString> primaryCurrent, boostCurrent;
};

// The method lines under the printed chromatogram.
struct ChromatogramPrintLines {
    QString pathMethodUsed; // at most 118 characters
    QString line1;
    QString line2;
};

ChromatogramPrintLines chromatogramPrintLines(const QString& methodPath,
                                              const MethodUsedCaptions& captions);

} // namespace orvi
