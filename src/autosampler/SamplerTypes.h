#pragma once

#include <QObject>
#include <functional>
#include <optional>

// Autosampler models the driver knows. The ordinals are fixed: forms store them.
enum TSamplerTypes { st63110, st63120, st63130, stCetac, st63140 };

// Operations reported by the driver's events. The ordinals are fixed; saWakeUp, saSetGain,
// saClosePort and saRelayRead are reported by no operation.
enum TSamplerActions {
    saLowerProbe,        // 0
    saRaiseProbe,        // 1
    saGoHome,            // 2
    saSetValveInner,     // 3
    saSetValveOuter,     // 4
    saMoveToPosition,    // 5
    saWakeUp,            // 6
    saGoToWash,          // 7
    saSetGain,           // 8
    saMove_n_LowerProbe, // 9
    saClosePort,         // 10
    saDilutorCheck,      // 11
    saPrimingDilutor,    // 12
    saRelayTrigger,      // 13
    saRelayRead          // 14
};

// Position: the position index concerned, or 0.
using TSamplerActionEvent = std::function<void(QObject* Sender, TSamplerActions SamplerActions,
                                               bool Success, int Position)>;

namespace orvi::autosampler {

// Line settings of a model; parity is always none.
struct LineSettings {
    int baud;
    int dataBits;
    int stopBits;
};
LineSettings lineSettingsOf(TSamplerTypes type);
// The probe depth a model starts with: "160" for the 63.140, "140" for the Cetac, none for the
// others (their depth is part of the owner's position texts).
std::optional<QString> defaultProbeDepth(TSamplerTypes type);
// Only the 63.110 and 63.120 can share another component's serial line.
bool canShareLine(TSamplerTypes type);

} // namespace orvi::autosampler
