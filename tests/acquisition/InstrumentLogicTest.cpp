/*
 * Checks three pure decision helpers for the instrument link. ApplyPlan decides which commands an
 * apply sends, from the held and panel settings. IdentificationOutcome turns an identification
 * reply into a type, a message and a status. filterFactorKeyAccepted screens keys typed into the
 * filter-factor field.
 */
#include "ApplyPlan.h"
#include "FilterFactorKeys.h"
#include "Identification.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {

// The held settings, in aggregate order: gain index 2, mode 2, both gases on, pumps at 50 %,
// analysis time 15, primary 20 mA and boost 30 mA.
const TInstrumentSettings kHeld{2, 2, true, true, 50, 50, 15, 20.0f, 30.0f};

} // namespace

// Gain and mode share one flag, so changing either sets modeGain. Changing the analysis time alone
// sets no flag. Equal filter factors, 4 and 4, keep filterFactor off in every case.
TEST(ApplyPlan, sendsOnlyWhatDiffers) {
    const struct {
        const char* name;
        void (*change)(TInstrumentSettings&);
        bool modeGain, pump1, pump2, analysisGas, dryerGas, lamps;
    } cases[] = {
        {"nothing", [](TInstrumentSettings&) {}, false, false, false, false, false, false},
        {"gain", [](TInstrumentSettings& s) { s.Gain = 3; }, true, false, false, false, false,
         false},
        {"mode", [](TInstrumentSettings& s) { s.Mode = 0; }, true, false, false, false, false,
         false},
        {"pump 2", [](TInstrumentSettings& s) { s.Pump2 = 10; }, false, false, true, false, false,
         false},
        {"dryer", [](TInstrumentSettings& s) { s.DryerGas = false; }, false, false, false, false,
         true, false},
        {"boost", [](TInstrumentSettings& s) { s.BoostCurrent = 30.5f; }, false, false, false,
         false, false, true},
        {"analysis time alone", [](TInstrumentSettings& s) { s.AnalysisTime = 99; }, false, false,
         false, false, false, false},
    };
    for (const auto& c : cases) {
        TInstrumentSettings panel = kHeld;
        c.change(panel);
        const ApplyPlan p = ApplyPlan::make(kHeld, panel, ATamsolan_HPLC, 4, 4);
        EXPECT_EQ(p.modeGain, c.modeGain) << c.name;
        EXPECT_EQ(p.pump1, c.pump1) << c.name;
        EXPECT_EQ(p.pump2, c.pump2) << c.name;
        EXPECT_EQ(p.analysisGas, c.analysisGas) << c.name;
        EXPECT_EQ(p.dryerGas, c.dryerGas) << c.name;
        EXPECT_EQ(p.lampCurrents, c.lamps) << c.name;
        EXPECT_FALSE(p.filterFactor) << c.name;
    }
}

// The primary current is scaled against 40 mA and the boost against 60 mA, each to 256 steps. Only
// ATamsolan plans them.
TEST(ApplyPlan, lampCurrentsOnlyForTheSecondTypeAsRoundedBytes) {
    TInstrumentSettings panel = kHeld;
    panel.PrimaryCurrent = 40.0f; // 40 / 40 * 256 = 256
    panel.BoostCurrent = 15.0f;   // 15 / 60 * 256 = 64
    const ApplyPlan tamsolan = ApplyPlan::make(kHeld, panel, ATamsolan_HPLC, 1, 1);
    EXPECT_TRUE(tamsolan.lampCurrents);
    EXPECT_EQ(tamsolan.primaryByte, 256);
    EXPECT_EQ(tamsolan.boostByte, 64);
    EXPECT_FALSE(ApplyPlan::make(kHeld, panel, ADovrel_HPLC, 1, 1).lampCurrents);

    // 0.078125 mA * 256 / 40 = 0.5 exactly, which rounds to the even 0; 0.234375 gives 1.5 -> 2.
    panel.PrimaryCurrent = 0.078125f;
    EXPECT_EQ(ApplyPlan::make(kHeld, panel, ATamsolan_HPLC, 1, 1).primaryByte, 0);
    panel.PrimaryCurrent = 0.234375f;
    EXPECT_EQ(ApplyPlan::make(kHeld, panel, ATamsolan_HPLC, 1, 1).primaryByte, 2);
}

TEST(ApplyPlan, filterFactorWhenTheDetectorHoldsAnotherAndNotForARequest) {
    // 32 and 1 differ, so the factor is planned. The extra false argument drops it even then.
    EXPECT_TRUE(ApplyPlan::make(kHeld, kHeld, ADovrel_HPLC, 32, 1).filterFactor);
    EXPECT_FALSE(ApplyPlan::make(kHeld, kHeld, ADovrel_HPLC, 32, 1, false).filterFactor);
}

TEST(ApplyPlan, unknownAppliedSettingsSendEverything) {
    // With default-built held settings, every command group is planned.
    const ApplyPlan p = ApplyPlan::make(TInstrumentSettings{}, kHeld, ATamsolan_HPLC, 1, 1);
    EXPECT_TRUE(p.modeGain && p.pump1 && p.pump2 && p.lampCurrents);
}

// Replies 1 and 4 both mean ADovrel and 3 means ATamsolan, all with status 1. Reply 0 is not a
// valid reply and 2 a detector this program refuses, both with status 3. For an unusable reply the
// type is not checked.
TEST(Identification, eachReplyHasItsTypeMessageAndStatus) {
    const struct {
        int reply;
        bool usable;
        TInstrumentType type;
        const char* error;
        int status;
    } cases[] = {
        {0, false, ADovrel_HPLC, "Reply from instrument is not valid. Check instrument", 3},
        {1, true, ADovrel_HPLC, "", 1},
        {2, false, ADovrel_HPLC, "Instrument cannot be used in this application", 3},
        {3, true, ATamsolan_HPLC, "", 1},
        {4, true, ADovrel_HPLC, "", 1},
    };
    for (const auto& c : cases) {
        const IdentificationOutcome o = IdentificationOutcome::of(c.reply);
        EXPECT_EQ(o.usable, c.usable) << c.reply;
        if (c.usable) {
            EXPECT_EQ(o.type, c.type) << c.reply;
        }
        EXPECT_EQ(o.error, c.error) << c.reply;
        EXPECT_EQ(o.statusCode, c.status) << c.reply;
    }
}

// A digit is accepted only if the current value times ten plus the digit lies in 1..64. So 6 and
// '4' make 64 and pass; 6 and '5' make 65, 0 and '0' make 0, and 12 and '1' make 121, all refused.
// Backspace passes at any value.
TEST(FilterFactorKeys, typingCanNeverFormAFactorAbove64) {
    const QChar backspace(8);
    const struct {
        int value;
        char key;
        bool accepted;
    } cases[] = {
        {1, '0', true},   {1, '9', true},   {5, '9', true},  {6, '4', true},  {6, '5', false},
        {6, '9', false},  {7, '0', false},  {9, '1', false}, {0, '0', false}, {0, '7', true},
        {12, '1', false}, {64, '0', false}, {3, 'a', false}, {3, '-', false}, {3, ' ', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filterFactorKeyAccepted(c.value, QChar(c.key)), c.accepted)
            << c.value << " + '" << c.key << "'";
    for (int value : {0, 6, 9, 64})
        EXPECT_TRUE(filterFactorKeyAccepted(value, backspace)) << value;
}
