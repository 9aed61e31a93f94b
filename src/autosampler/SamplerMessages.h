#pragma once

#include <QString>

namespace orvi::autosampler {

// The driver's translatable texts, numbered as their keys strasMessage1 .. strasMessage15.
enum class SamplerText {
    Prefix = 1,       // "Autosampler Error:"
    Initialising,     // initialise or home failed
    GoToWash,         // wash move failed
    MovingToPosition, // position move failed
    LoweringProbe,    // 63.110/63.120
    RaisingProbe,     // 63.110/63.120
    SettingDatum,     // 63.110/63.120 home failed
    NotPresent,       // dilutor check
    ProbeError,       // 63.130, Cetac, 63.140 probe moves
    Dilutor,          // dilutor check
    PrimingDilutor,   //
    SharedPort,       // used by no operation
    LoadingDilution,  //
    SettingDilutionRange,
    RelayFailure
};

// The English text of a key.
QString samplerText(SamplerText key);

} // namespace orvi::autosampler
