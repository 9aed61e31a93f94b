/*
 * Tests a settings store that keeps instrument, communication and application settings in an INI
 * file and in named in-memory groups. The fixture tests write raw INI text into a fresh temporary
 * folder, call readInstrumentSections before readStartup or call the write methods, and then check
 * the file through a second IniFile. The other tests cover copying panel values into and out of
 * settings groups, resetting the applied set, and three free helpers: COM port parsing, the
 * startup folder and the analysis-time range.
 */
#include "SettingsStore.h"

#include "IniFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {

// Each test gets its own temporary folder. dir is declared before path, so it already exists when
// path is built from it.
struct SettingsFileTest : ::testing::Test {
    TempFolder dir;
    QString path = dir.path("chrom.ini");

    // Writes the bytes as chrom.ini in the temporary folder. The tests use CRLF line ends, as the
    // file would hold on disk.
    void writeText(const QByteArray& text) { dir.put("chrom.ini", text); }
};

} // namespace

TEST_F(SettingsFileTest, missingFile_givesEveryDocumentedDefault) {
    SettingsStore s;
    s.communication.parity = Parity::pEven; // "pNone" is the default name, so it is set back
    // No file has been written here, so every value below comes from the store's built-in
    // defaults.
    const IniFile ini(path);
    s.readInstrumentSections(ini);
    const StartupValues v = s.readStartup(ini);

    EXPECT_EQ(v.instrumentType, ADovrel_HPLC);
    EXPECT_EQ(v.analysisTime, 15);
    EXPECT_EQ(v.filterFactor, 1);
    EXPECT_EQ(s.communication, (CommunicationSettings{"COM1", 2400, 7, 2, Parity::pNone}));
    EXPECT_TRUE(s.applySettingsDirect);
    EXPECT_EQ(s.scale, (ScaleSettings{false, false, false, false, "0", "15", "0", "100"}));

    const TInstrumentSettings& a = s.applied(ADovrel_HPLC);
    EXPECT_EQ(a.Gain, 2);
    EXPECT_EQ(a.Mode, 0);
    EXPECT_TRUE(a.AnalysisGas);
    EXPECT_TRUE(a.DryerGas);
    EXPECT_EQ(a.Pump1, 0);
    EXPECT_EQ(a.Pump2, 0);
    EXPECT_EQ(a.AnalysisTime, 15);
    const TInstrumentSettings& t = s.applied(ATamsolan_HPLC);
    EXPECT_EQ(t.Mode, 2);
    EXPECT_EQ(t.PrimaryCurrent, 0.0f);
    EXPECT_EQ(t.BoostCurrent, 0.0f);
}

// Only the spelling with a lower-case d selects ADovrel. The enumerator's own spelling, an empty
// value and unknown text all fall back to ATamsolan.
TEST_F(SettingsFileTest, instrumentTypeText_onlyTheExactFirstNameSelectsADovrel) {
    const struct {
        const char* stored;
        TInstrumentType expected;
    } cases[] = {
        {"Adovrel_HPLC", ADovrel_HPLC},   {"ATamsolan_HPLC", ATamsolan_HPLC}, {"", ATamsolan_HPLC},
        {"ADovrel_HPLC", ATamsolan_HPLC}, {"something", ATamsolan_HPLC},
    };
    for (const auto& c : cases) {
        // Each case rewrites the whole file and uses a fresh store, so nothing carries over from
        // the case before.
        writeText(QByteArray("[Instrument Communication Settings]\r\nInstrumentType=") + c.stored +
                  "\r\n");
        SettingsStore s;
        EXPECT_EQ(s.readStartup(IniFile(path)).instrumentType, c.expected) << c.stored;
    }
}

// A stored -1 gain or mode reads back as the type's default: ADovrel gets gain 2 and mode 0,
// ATamsolan gets gain 2 and mode 2. AnalysisTime 30 and FilterFactor 8 sit only in the ATamsolan
// section, which InstrumentType selects.
TEST_F(SettingsFileTest, storedUnknownGainAndMode_readAsTheTypeDefaults) {
    writeText("[ADovrel]\r\nGain=-1\r\nMode=-1\r\n[ATamsolan]\r\nGain=-1\r\nMode=-1\r\n"
              "AnalysisTime=30\r\nFilterFactor=8\r\n"
              "[Instrument Communication Settings]\r\nInstrumentType=ATamsolan_HPLC\r\n");
    SettingsStore s;
    const IniFile ini(path);
    s.readInstrumentSections(ini);
    const StartupValues v = s.readStartup(ini);
    EXPECT_EQ(s.applied(ADovrel_HPLC).Gain, 2);
    EXPECT_EQ(s.applied(ADovrel_HPLC).Mode, 0);
    EXPECT_EQ(s.applied(ATamsolan_HPLC).Gain, 2);
    EXPECT_EQ(s.applied(ATamsolan_HPLC).Mode, 2);
    EXPECT_EQ(v.analysisTime, 30);
    EXPECT_EQ(v.filterFactor, 8);
}

TEST_F(SettingsFileTest, parityName_unknownKeepsThePreviousParity) {
    const struct {
        const char* stored;
        Parity expected;
    } cases[] = {{"pOdd", Parity::pOdd},
                 {"pSpace", Parity::pSpace},
                 {"pmark", Parity::pMark}, // not a name: the parity held before stays
                 {"nonsense", Parity::pMark}};
    for (const auto& c : cases) {
        writeText(QByteArray("[Instrument Communication Settings]\r\nParity=") + c.stored + "\r\n");
        SettingsStore s;
        // Setting pMark before the read makes it visible when an unmatched name leaves the parity
        // unchanged.
        s.communication.parity = Parity::pMark;
        s.readStartup(IniFile(path));
        EXPECT_EQ(s.communication.parity, c.expected) << c.stored;
    }
}

// Both sections hold keys the store doesn't know. Writing for ADovrel rewrites its known keys in
// place and keeps OwnKey. It adds AnalysisTime and FilterFactor from the store's fields and leaves
// ATamsolan as it was.
TEST_F(SettingsFileTest, writing_rewritesOnlyTheCurrentTypesSectionKeyByKey) {
    writeText("[ATamsolan]\r\nGain=3\r\nMode=2\r\nPump1=77\r\nExtra=kept\r\n"
              "[ADovrel]\r\nGain=0\r\nPump1=5\r\nOwnKey=also kept\r\n");
    SettingsStore s;
    s.analysisTime = 42;
    s.filterFactor = 9;
    const TInstrumentSettings panel{.Gain = 1,
                                    .Mode = 1,
                                    .AnalysisGas = false,
                                    .DryerGas = true,
                                    .Pump1 = 20,
                                    .Pump2 = 30,
                                    .PrimaryCurrent = 12.5f,
                                    .BoostCurrent = 7.5f};
    IniFile ini(path);
    // The result is checked through a separate IniFile opened on the same path, so the write must
    // already be on disk when this call returns.
    s.writeInstrumentSection(ini, ADovrel_HPLC, panel);

    const IniFile back(path);
    EXPECT_EQ(back.readInteger("ADovrel", "Gain", -5), 1);
    EXPECT_EQ(back.readInteger("ADovrel", "Mode", -5), 1);
    // Booleans are stored as "0" and "1", not as words.
    EXPECT_EQ(back.readString("ADovrel", "AnalysisGas", ""), "0");
    EXPECT_EQ(back.readString("ADovrel", "DryerGas", ""), "1");
    EXPECT_EQ(back.readInteger("ADovrel", "Pump1", -5), 20);
    EXPECT_EQ(back.readInteger("ADovrel", "AnalysisTime", -5), 42);
    EXPECT_EQ(back.readInteger("ADovrel", "FilterFactor", -5), 9);
    EXPECT_FALSE(back.valueExists("ADovrel", "PrimaryCurrent")); // ADovrel has no lamps
    EXPECT_EQ(back.readString("ADovrel", "OwnKey", ""), "also kept");
    // The other type's section is untouched.
    EXPECT_EQ(back.readInteger("ATamsolan", "Gain", -5), 3);
    EXPECT_EQ(back.readInteger("ATamsolan", "Pump1", -5), 77);
    EXPECT_EQ(back.readString("ATamsolan", "Extra", ""), "kept");
    EXPECT_FALSE(back.valueExists("ATamsolan", "FilterFactor"));
}

// The type is written as "Adovrel_HPLC", the one spelling that readStartup maps back to ADovrel.
TEST_F(SettingsFileTest, startupSection_writtenWithTheDocumentedNamesAndReadBack) {
    SettingsStore s;
    IniFile ini(path);
    s.writeStartup(ini, ADovrel_HPLC, {"COM12", 9600, 8, 1, Parity::pEven}, false);
    const IniFile back(path);
    EXPECT_EQ(back.readString("Instrument Communication Settings", "InstrumentType", ""),
              "Adovrel_HPLC");
    EXPECT_EQ(back.readString("Instrument Communication Settings", "Parity", ""), "pEven");
    EXPECT_EQ(back.readString("Application Settings", "ApplySettingsDirect", ""), "0");

    // A fresh store reads the file back, so every value it shows comes from the file.
    SettingsStore r;
    r.readStartup(back);
    EXPECT_EQ(r.communication, (CommunicationSettings{"COM12", 9600, 8, 1, Parity::pEven}));
    EXPECT_FALSE(r.applySettingsDirect);
}

// storeGroup copies the panel into the idle group and stamps it with the store's analysisTime
// (25), which the panel doesn't carry.
TEST(SettingsGroups, storeThenShow_roundTripsPanelValuesWithTheAnalysisTime) {
    SettingsStore s;
    s.analysisTime = 25;
    const TInstrumentSettings panel{.Gain = 3,
                                    .Mode = 2,
                                    .AnalysisGas = true,
                                    .DryerGas = false,
                                    .Pump1 = 40,
                                    .Pump2 = 60,
                                    .PrimaryCurrent = 20,
                                    .BoostCurrent = 30};
    s.storeGroup(SettingsGroup::IdleMode, ATamsolan_HPLC, panel);
    EXPECT_EQ(s.idle.AnalysisTime, 25);
    EXPECT_EQ(s.idle.Pump2, 60);
    EXPECT_EQ(s.idle.BoostCurrent, 30.0f);
    // The applied settings are another group and stay as they were.
    EXPECT_EQ(s.applied(ATamsolan_HPLC), TInstrumentSettings{});

    // working is cleared first, so the check shows that showGroup both returns the idle group and
    // copies it into working.
    s.working = TInstrumentSettings{};
    EXPECT_EQ(s.showGroup(SettingsGroup::IdleMode, ATamsolan_HPLC), s.idle);
    EXPECT_EQ(s.working, s.idle);
}

// For ADovrel the stored PrimaryCurrent comes from the working set (11), not from the panel (33).
TEST(SettingsGroups, storeForADovrel_keepsTheWorkingCurrents) {
    SettingsStore s;
    s.working.PrimaryCurrent = 11;
    const TInstrumentSettings panel{.PrimaryCurrent = 33};
    s.storeGroup(SettingsGroup::Instrument, ADovrel_HPLC, panel);
    EXPECT_EQ(s.applied(ADovrel_HPLC).PrimaryCurrent, 11.0f);
}

TEST(SettingsGroups, resetApplied_makesEveryFieldDifferFromTheWorkingSet) {
    for (TInstrumentType type : {ADovrel_HPLC, ATamsolan_HPLC}) {
        SettingsStore s;
        s.working = {2, 2, true, false, 50, 50, 15, 20.0f, 30.0f};
        // resetApplied fills in values that differ from the working set, such as gain -1 and pumps
        // -99. ATamsolan keeps mode 2, and ADovrel keeps the working PrimaryCurrent (20).
        s.resetApplied(type);
        const TInstrumentSettings& a = s.applied(type);
        EXPECT_EQ(a.Gain, -1);
        EXPECT_EQ(a.Mode, type == ATamsolan_HPLC ? 2 : -1);
        EXPECT_FALSE(a.AnalysisGas);
        EXPECT_TRUE(a.DryerGas);
        EXPECT_EQ(a.Pump1, -99);
        EXPECT_EQ(a.Pump2, -99);
        EXPECT_EQ(a.PrimaryCurrent, type == ATamsolan_HPLC ? -99.0f : 20.0f);
    }
}

// The number is read from the fourth character on, four characters at most: "COM12345" gives 1234.
// An empty rest, a non-digit or an empty string throws invalid_argument.
TEST(SettingsHelpers, comPortNumber_takesUpToFourCharactersFromTheFourth) {
    const struct {
        const char* text;
        int number;
    } good[] = {{"COM1", 1}, {"COM12", 12}, {"COM256", 256}, {"COM12345", 1234}};
    for (const auto& c : good)
        EXPECT_EQ(comPortNumber(c.text), c.number) << c.text;
    for (const char* bad : {"COM", "COMx", "", "COM1a"})
        EXPECT_THROW(comPortNumber(bad), std::invalid_argument) << bad;
}

// The root folder maps to an empty string, so adding "/chrom.ini" gives "/chrom.ini" rather than
// "//chrom.ini".
TEST(SettingsHelpers, startupFolder_rootBecomesEmptySoPathsHoldNoDoubleSlash) {
    EXPECT_EQ(startupFolderFrom("/"), "");
    EXPECT_EQ(startupFolderFrom("") + "/chrom.ini", "/chrom.ini");
    EXPECT_EQ(startupFolderFrom("/home/lab"), "/home/lab");
}

// Values are held to the range 1 to 120: 0 and -5 become 1, and 121 becomes 120.
TEST(SettingsHelpers, analysisTime_heldWithinTheEditsRange) {
    EXPECT_EQ(clampAnalysisTime(0), 1);
    EXPECT_EQ(clampAnalysisTime(-5), 1);
    EXPECT_EQ(clampAnalysisTime(60), 60);
    EXPECT_EQ(clampAnalysisTime(121), 120);
}
