/*
 * Tests how method files are read and written through IniFile: the per-instrument ADovrel and
 * ATamsolan sections, the filter factor, the Scale_Settings section and the notes text. Reads are
 * checked for their fallback values when keys are absent or unparsable. Writes are checked to
 * touch only their own section. Notes are checked for their one-line #~ encoding. The helpers
 * build expected TInstrumentSettings values with designated initializers.
 */
#include "MethodFile.h"

#include "IniFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {

// Currents that a first-type read must leave alone.
TInstrumentSettings withCurrents(float primary, float boost) {
    return TInstrumentSettings{.PrimaryCurrent = primary, .BoostCurrent = boost};
}

TInstrumentSettings settings(int gain, int mode, bool analysisGas, bool dryerGas, int pump1,
                             int pump2, int time, float primary, float boost) {
    return TInstrumentSettings{.Gain = gain,
                               .Mode = mode,
                               .AnalysisGas = analysisGas,
                               .DryerGas = dryerGas,
                               .Pump1 = pump1,
                               .Pump2 = pump2,
                               .AnalysisTime = time,
                               .PrimaryCurrent = primary,
                               .BoostCurrent = boost};
}

} // namespace

TEST(MethodFile, missingKeysAndUnreadableValuesGiveTheDocumentedDefaults) {
    struct Case {
        const char* name;
        QByteArray text;
    };
    // Every case must give the same defaults: no file, empty sections, values of -1, or text that
    // is not a whole number, such as 5O with a letter O, or 2.5.
    const Case cases[] = {
        {"no file", {}},
        {"empty sections", "[ADovrel]\r\n[ATamsolan]\r\n[Scale_Settings]\r\n[Notes]\r\n"},
        {"not known marks", "[ADovrel]\r\nGain=-1\r\nMode=-1\r\n"
                            "[ATamsolan]\r\nGain=-1\r\nMode=-1\r\n"},
        {"not numbers", "[ADovrel]\r\nGain=high\r\nMode=\r\nAnalysisGas=yes\r\nDryerGas=on\r\n"
                        "Pump1=fast\r\nPump2=5O\r\nAnalysisTime=15 min\r\nFilterFactor=x\r\n"
                        "[ATamsolan]\r\nGain=2.5\r\nMode=Emission\r\nPrimaryCurrent=lots\r\n"
                        "BoostCurrent=\r\nAnalysisTime=?\r\nFilterFactor=\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const QString file = dir.path("m.smf");
        if (!c.text.isNull())
            dir.put("m.smf", c.text);
        const IniFile ini(file);

        TInstrumentSettings first = withCurrents(12.5f, 30.0f);
        readInstrumentSection(ini, ADovrel_HPLC, first);
        // For the first type the defaults are gain 2, mode 0, both gases on, pumps 0 and time 15,
        // and the currents passed in stay as they were.
        EXPECT_EQ(first, settings(2, 0, true, true, 0, 0, 15, 12.5f, 30.0f));
        TInstrumentSettings second = withCurrents(12.5f, 30.0f);
        readInstrumentSection(ini, ATamsolan_HPLC, second);
        // The second type defaults to mode 2 and overwrites both currents with 0.
        EXPECT_EQ(second, settings(2, 2, true, true, 0, 0, 15, 0.0f, 0.0f));

        // The other defaults are filter factor 1, empty scale settings and notes reading Notes:.
        EXPECT_EQ(readFilterFactor(ini, ADovrel_HPLC), 1);
        EXPECT_EQ(readScaleSettings(ini), ScaleSettings{});
        EXPECT_EQ(readNotes(ini), "Notes:");
    }
}

TEST(MethodFile, storedValuesAreRead) {
    TempFolder dir;
    const QString file = dir.put("m.smf", "[ADovrel]\r\nGain=3\r\nMode=1\r\nAnalysisGas=0\r\n"
                                          "DryerGas=1\r\nPump1=55\r\nPump2=45\r\n"
                                          "AnalysisTime=20\r\nFilterFactor=8\r\n"
                                          "[ATamsolan]\r\nPrimaryCurrent=40\r\nBoostCurrent=25\r\n"
                                          "[Notes]\r\nNotes=A#~B\r\n");
    const IniFile ini(file);
    TInstrumentSettings first;
    readInstrumentSection(ini, ADovrel_HPLC, first);
    // The first-type read leaves the default-constructed currents alone, and this expectation
    // shows them to be -99.
    EXPECT_EQ(first, settings(3, 1, false, true, 55, 45, 20, -99.0f, -99.0f));
    EXPECT_EQ(readFilterFactor(ini, ADovrel_HPLC), 8);
    TInstrumentSettings second;
    readInstrumentSection(ini, ATamsolan_HPLC, second);
    EXPECT_EQ(second.PrimaryCurrent, 40.0f);
    EXPECT_EQ(second.BoostCurrent, 25.0f);
    // readNotes returns the stored text unchanged; only ConvertNotes turns the #~ marks back into
    // line breaks.
    EXPECT_EQ(readNotes(ini), "A#~B");
}

TEST(MethodFile, writingATypeTouchesOnlyItsOwnSectionAndCurrentsOnlyForTheSecondType) {
    struct Case {
        TInstrumentType type;
        const char* section;
        const char* otherSection;
    };
    for (const Case c : {Case{ADovrel_HPLC, "ADovrel", "ATamsolan"},
                         Case{ATamsolan_HPLC, "ATamsolan", "ADovrel"}}) {
        SCOPED_TRACE(c.section);
        TempFolder dir;
        const QString file =
            dir.put("m.smf", QByteArray("[") + c.otherSection + "]\r\nGain=0\r\nPump1=77\r\n" +
                                 "[Pyrolysis]\r\nSoak=250\r\n[Notes]\r\nNotes=keep#~me\r\n");
        IniFile ini(file);
        const TInstrumentSettings written = settings(1, 2, false, true, 35, 65, 12, 17.5f, 30.0f);
        // The last argument is the filter factor, read back below as 4.
        writeInstrumentSection(ini, c.type, written, 4);

        TInstrumentSettings back = withCurrents(1.0f, 2.0f);
        readInstrumentSection(ini, c.type, back);
        const bool hasCurrents = c.type == ATamsolan_HPLC;
        // Currents round-trip only for the second type; for the first they are neither written nor
        // read, so the 1.0 and 2.0 passed in survive.
        EXPECT_EQ(back, settings(1, 2, false, true, 35, 65, 12, hasCurrents ? 17.5f : 1.0f,
                                 hasCurrents ? 30.0f : 2.0f));
        EXPECT_EQ(readFilterFactor(ini, c.type), 4);
        EXPECT_EQ(ini.valueExists(c.section, "PrimaryCurrent"), hasCurrents);
        EXPECT_EQ(ini.valueExists(c.section, "BoostCurrent"), hasCurrents);

        // The other section keeps its keys and their order.
        EXPECT_EQ(ini.readSection(c.otherSection), (QStringList{"Gain", "Pump1"}));
        EXPECT_EQ(ini.readInteger(c.otherSection, "Pump1", 0), 77);
        EXPECT_EQ(ini.readInteger("Pyrolysis", "Soak", 0), 250);
        EXPECT_EQ(readNotes(ini), "keep#~me");
    }
}

TEST(MethodFile, scaleSettingsRoundTripWithTheirKeys) {
    TempFolder dir;
    IniFile ini(dir.path("m.smf"));
    ScaleSettings scale;
    scale.minimumAutoX = true;
    scale.maximumAutoY = true;
    scale.minimumX = "0.5";
    scale.maximumX = "12.5";
    scale.minimumY = "-10";
    scale.maximumY = "2500";
    writeScaleSettings(ini, scale);
    EXPECT_EQ(readScaleSettings(ini), scale);
    // Keys are written in this order, booleans as 1 and 0 and limits as the strings given.
    EXPECT_EQ(
        ini.readSection("Scale_Settings"),
        (QStringList{"MinimumAutoXas", "MaximumAutoXas", "MinimumAutoYas", "MaximumAutoYas",
                     "MinimumXasValue", "MaximumXasValue", "MinimumYasValue", "MaximumYasValue"}));
    EXPECT_EQ(ini.readString("Scale_Settings", "MinimumAutoXas", ""), "1");
    EXPECT_EQ(ini.readString("Scale_Settings", "MaximumAutoXas", ""), "0");
}

TEST(MethodFile, notesTravelAsOneLine) {
    struct Case {
        const char* name;
        QString shown;
        QString stored;
        QString shownAgain;
    };
    // lfcr2char turns each CR LF pair into #~, while char2lfcr turns every # into CR and every ~
    // into LF one by one, so a typed # or ~ comes back as a line break, as the second and third
    // cases show.
    const Case cases[] = {
        {"two lines", "A\r\nB", "A#~B", "A\r\nB"},
        {"typed hash becomes a line break", "pH#7", "pH#7", "pH\r7"},
        {"typed tilde becomes a line feed", "~5 min", "~5 min", "\n5 min"},
        {"blank lines", "Notes:\r\n\r\nend", "Notes:#~#~end", "Notes:\r\n\r\nend"},
        {"empty", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertNotes(TNotesConversion::lfcr2char, c.shown), c.stored);
        TempFolder dir;
        IniFile ini(dir.path("m.smf"));
        // Notes are converted to the one-line form before writing and back after reading.
        writeNotes(ini, ConvertNotes(TNotesConversion::lfcr2char, c.shown));
        EXPECT_EQ(ConvertNotes(TNotesConversion::char2lfcr, readNotes(ini)), c.shownAgain);
    }
}
