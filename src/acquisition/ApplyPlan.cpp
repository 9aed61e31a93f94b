/*
 * Compares the panel's settings with the working ones field by field and flags each command that
 * must go out. Mode and gain share one flag; the filter factor counts only when withFilterFactor
 * is set; lamp currents count only for ATamsolan_HPLC.
 */
#include "ApplyPlan.h"

#include "Text.h"

namespace orvi {

ApplyPlan ApplyPlan::make(const TInstrumentSettings& working, const TInstrumentSettings& panel,
                          TInstrumentType type, int lastFilterFactor, int filterFactor,
                          bool withFilterFactor) {
    ApplyPlan p;
    p.modeGain = panel.Gain != working.Gain || panel.Mode != working.Mode;
    p.pump1 = panel.Pump1 != working.Pump1;
    p.pump2 = panel.Pump2 != working.Pump2;
    p.analysisGas = panel.AnalysisGas != working.AnalysisGas;
    p.dryerGas = panel.DryerGas != working.DryerGas;
    p.filterFactor = withFilterFactor && lastFilterFactor != filterFactor;
    if (type == ATamsolan_HPLC) {
        p.lampCurrents = panel.PrimaryCurrent != working.PrimaryCurrent ||
                         panel.BoostCurrent != working.BoostCurrent;
        // Example: 25 mA gives 25 / 40 * 256 = 160, and a 35 mA boost gives 35 / 60 * 256 =
        // 149.33, which rounds to 149.
        p.primaryByte = static_cast<int>(roundHalfEven(panel.PrimaryCurrent / 40.0 * 256.0));
        p.boostByte = static_cast<int>(roundHalfEven(panel.BoostCurrent / 60.0 * 256.0));
    }
    return p;
}

} // namespace orvi
