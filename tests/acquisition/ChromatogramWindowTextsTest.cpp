/*
 * Table-driven checks of the pure helpers behind the chromatogram window: the six "Method used"
 * label texts built from instrument settings, how many of those lines a group height shows, the X
 * maximum raised to the analysis time, and the keys a scale edit accepts. Each case runs under
 * SCOPED_TRACE so that a failure names the case that broke.
 */
#include "MethodUsedTexts.h"
#include "ScaleRules.h"

#include <gtest/gtest.h>

namespace {

TInstrumentSettings settingsOf(int gain, int mode, int pump1, int pump2, float primary,
                               float boost) {
    return TInstrumentSettings{.Gain = gain,
                               .Mode = mode,
                               .Pump1 = pump1,
                               .Pump2 = pump2,
                               .PrimaryCurrent = primary,
                               .BoostCurrent = boost};
}

// Each label pads its name with a fixed run of spaces before the value. Gain and mode come in as
// indices: gain 0, 1 and 3 read 1, 10 and 1000, and mode 0, 1 and 2 read Ratio, Ref. and Emission.
TEST(MethodUsedTexts, labelsCarryTheirValuesWithFixedSpacing) {
    struct Case {
        const char* name;
        TInstrumentSettings settings;
        orvi::MethodUsedTexts expected;
    };
    const Case cases[] = {
        {"gain 1, ratio",
         settingsOf(0, 0, 50, 45, 20.0f, 12.5f),
         {"Gain      1", "Mode     Ratio", "Pump1   50 %", "Pump2   45 %", "P.Curr.   20 mA",
          "B.Curr.   12.5 mA"}},
        {"gain 1000, emission, a current that is no exact binary fraction",
         settingsOf(3, 2, 0, 100, 0.1f, 0.0f),
         {"Gain      1000", "Mode     Emission", "Pump1   0 %", "Pump2   100 %", "P.Curr.   0.1 mA",
          "B.Curr.   0 mA"}},
        {"gain 10, ref.",
         settingsOf(1, 1, 10, 10, 35.5f, 7.25f),
         {"Gain      10", "Mode     Ref.", "Pump1   10 %", "Pump2   10 %", "P.Curr.   35.5 mA",
          "B.Curr.   7.25 mA"}},
        // A reset record's markers are no gain and no mode.
        {"unknown gain and mode",
         settingsOf(-1, -1, 5, 6, 1, 2),
         {"Gain", "Mode", "Pump1   5 %", "Pump2   6 %", "P.Curr.   1 mA", "B.Curr.   2 mA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orvi::methodUsedTexts(c.settings), c.expected);
    }
}

// Taller groups show more lines. 72 pixels shows 3 and 92 shows 4; 131 already shows all 6, so 145
// adds none.
TEST(MethodUsedTexts, groupHeightDecidesTheLinesShown) {
    EXPECT_EQ(orvi::methodUsedVisibleLines(72), 3);
    EXPECT_EQ(orvi::methodUsedVisibleLines(92), 4);
    EXPECT_EQ(orvi::methodUsedVisibleLines(131), 6);
    EXPECT_EQ(orvi::methodUsedVisibleLines(145), 6);
}

TEST(ScaleRules, xMaximumIsRaisedToTheAnalysisTime) {
    struct Case {
        const char* stored;
        int analysisTime;
        const char* shown;
    };
    // A stored maximum at or above the analysis time is kept, so 12.5 at 10 stays 12.5. A lower
    // one is replaced by the time, so 12.5 at 15 gives 15. Text that does not parse is treated
    // like a value below the time.
    for (const Case& c : {Case{"12.5", 10, "12.5"}, Case{"12.5", 15, "15"}, Case{"15", 15, "15"},
                          Case{"20", 120, "120"}, Case{"not a number", 30, "30"}}) {
        SCOPED_TRACE(std::string(c.stored) + " at " + std::to_string(c.analysisTime));
        EXPECT_EQ(orvi::xMaximumForAnalysisTime(c.stored, c.analysisTime), c.shown);
    }
}

TEST(ScaleRules, editsTakeDigitsBackspaceAndOneDecimalPoint) {
    struct Case {
        QChar key;
        const char* text;
        bool accepted;
    };
    // Only digits, backspace and a first decimal point pass. '.' on "1.5" is refused, while '5'
    // after it is accepted. Sign, exponent, letters and space are all refused.
    for (const Case& c : {Case{'7', "", true}, Case{'\b', "1.5", true}, Case{'.', "12", true},
                          Case{'.', "1.5", false}, Case{'5', "1.5", true}, Case{'-', "", false},
                          Case{'a', "1", false}, Case{'e', "1", false}, Case{' ', "", false}}) {
        SCOPED_TRACE(QString("key %1 on \"%2\"").arg(c.key).arg(c.text).toStdString());
        EXPECT_EQ(orvi::acceptScaleEditKey(c.key, c.text), c.accepted);
    }
}

} // namespace
