/*
 * Maps each SamplerText key to its English text through one fixed table.
 */
#include "SamplerMessages.h"

#include <array>

namespace orvi::autosampler {

QString samplerText(SamplerText key) {
    static const std::array<const char*, 15> texts{
        "Autosampler Error:",
        "Initialising",
        "Go To Wash Position",
        "Moving To Position",
        "Lowering Probe",
        "Raising Probe",
        "Setting Datum",
        "Not present",
        "Probe Error",
        "Dilutor",
        "Priming Dilutor",
        "Shared COM port: Cannot be closed",
        "Loading dilution sequence",
        "Setting Dilution Range",
        "Relay Failure",
    };
    // Keys start at 1: RelayFailure (15) reads index 14, the last entry. at() throws
    // std::out_of_range for any value outside 1..15.
    return QString::fromLatin1(texts.at(std::size_t(key) - 1));
}

} // namespace orvi::autosampler
