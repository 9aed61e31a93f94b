#pragma once

// Detector models. Only atDovrel is ever set; the other members exist for the ordinals.
enum TAuralisType { atAuralisOne, atAuralisTwo, atAuralisThree, atDovrel, atTamsolan };

// Detector operations reported by the detector component's action and error events. The
// ordinals are fixed: owners compare and store them.
enum TADActions {
    adTurnOffInstrument, // 0
    adResetInstrument,   // 1
    adSetIdle,           // 2
    adOpenAnalysisGas,   // 3
    adOpenDryerGas,      // 4
    adOpenCoolingGas,    // 5
    adCloseAnalysisGas,  // 6
    adCloseDryerGas,     // 7
    adCloseCoolingGas,   // 8
    adSetSpeedPump1,     // 9
    adSetSpeedPump2,     // 10
    adSetBoostCurrent,   // 11
    adSetPrimaryCurrent, // 12
    adSetHydrideValve,   // 13
    adValveFlush,        // 14
    adSetGalValve,       // 15
    adSetHeater,         // 16
    adSetModeGain,       // 17
    adID,                // 18
    adDeltaDSR,          // 19
    adDeltaDCD,          // 20
    adFilterFactor       // 21
};

// TInstrumentType, the two detector types the acquisition program drives, is shared with the
// settings record.
#include "InstrumentSettings.h"
