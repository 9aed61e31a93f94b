/*
 * Chooses the UP or DOWN step from the repeat interval: slower repeats take the smallest step, and
 * full speed takes a step that grows with the value.
 */
#include "FrontPanelSteps.h"

namespace orvi::cal3300 {

float setPointStep(float value, int intervalMs) {
    if (intervalMs > kFullSpeedIntervalMs)
        return 0.1f;
    return value < 50 ? 0.5f : value < 250 ? 1.1f : 2.1f;
}

int rampRateStep(int value, int intervalMs) {
    if (intervalMs > kFullSpeedIntervalMs)
        return 1;
    return value < 100 ? 1 : value < 1000 ? 5 : 10;
}

} // namespace orvi::cal3300
