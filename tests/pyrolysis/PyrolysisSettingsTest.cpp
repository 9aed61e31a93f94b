/*
 * Checks how the controller settings and pyrolysis rows are read from and written to chrom.ini.
 * Each case writes a fresh file through folder.put and reads it with readTempController. Bad
 * values fall back to the defaults key by key, parameter sets are read from the section named by a
 * temperature, and data frames are matched by name.
 */
#include "PyrolysisSettings.h"

#include "IniFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace orvi::pyrolysis;

TEST(PyrolysisSettings, missingOrUnreadableKeysGiveTheDefaults) {
    TempFolder folder;
    struct Case {
        const char* name;
        QByteArray section;
    };
    // A baud rate index outside the list, above or below, falls back to the default index 3, just
    // like a missing or textual one.
    const Case cases[] = {
        {"no section", ""},
        {"text where numbers belong",
         "[Pyrolysis]\r\nUsePyrolysis=yes\r\nAddress=one\r\nComPort=COM2\r\nBaudRate=fast\r\n"
         "InitialTemperature=warm\r\nMaxTemperature=hot\r\n"},
        {"a baud rate index beyond the list", "[Pyrolysis]\r\nBaudRate=9\r\n"},
        {"a negative baud rate index", "[Pyrolysis]\r\nBaudRate=-1\r\n"},
    };
    for (const Case& c : cases) {
        const orvi::IniFile ini(folder.put("chrom.ini", c.section));
        const TTempController t = readTempController(ini);
        EXPECT_FALSE(t.UsePyrolysis) << c.name;
        EXPECT_EQ(t.Address, 1) << c.name;
        EXPECT_EQ(t.ComPort, 2) << c.name;
        EXPECT_EQ(t.BaudRate, 3) << c.name;
        EXPECT_EQ(t.DataFrame, "N81") << c.name;
        EXPECT_EQ(t.InitialTemperature, 40) << c.name;
        EXPECT_EQ(t.MaxTemperature, 600) << c.name;
    }
    const orvi::IniFile addresses(folder.put("chrom.ini", "[Pyrolysis]\r\nAddress=300\r\n"));
    // An address above the highest is held to 247 rather than falling back to 1.
    EXPECT_EQ(readTempController(addresses).Address, 247);
}

TEST(PyrolysisSettings, parameterSetsByTemperatureAndRowsAsWritten) {
    TempFolder folder;
    orvi::IniFile ini(
        folder.put("chrom.ini", "[452.5]\r\nSp_Band=181\r\nSp_Intt=x\r\n[Pyrolysis]\r\nOld=1\r\n"));
    // Only the unreadable or missing keys take the defaults, so band 181 survives while Sp_Intt
    // "x" gives 11.
    EXPECT_EQ(readParameterSet(ini, "452.5", kStageDefaults), (TParameterSet{181, 11, 5, 43}));
    EXPECT_EQ(readParameterSet(ini, "452.50", kStageDefaults), kStageDefaults);
    writeParameterSet(ini, "40", {310, 26, 11, 98});
    EXPECT_EQ(readParameterSet(ini, "40", {}), (TParameterSet{310, 26, 11, 98}));

    // Writing stops at the first empty row, so the 700 row after it is not saved and only two keys
    // exist.
    writeSequence(ini, {{"450", "5", "2"}, {"600", "3", "1"}, {}, {"700", "1", "1"}, {}});
    EXPECT_EQ(ini.readSection("Pyrolysis"), QStringList({"Stage 1", "Stage 2"}));
    EXPECT_EQ(ini.readString("Pyrolysis", "Stage 1", ""), "\"Stage 1\",450,5,2");
    EXPECT_EQ(readStageCells(ini, 2), QStringList({"Stage 2", "600", "3", "1"}));
    // A stage with no key in the section gives no cells at all rather than an empty list.
    EXPECT_FALSE(readStageCells(ini, 3).has_value());
}

TEST(PyrolysisSettings, dataFramesByName) {
    EXPECT_EQ(dataBitsFromName("N81"), N81);
    EXPECT_EQ(dataBitsFromName("E81"), E81);
    EXPECT_EQ(dataBitsFromName("O81"), O81);
    // Names match case-sensitively; anything unknown, lowercase or empty, gives N81.
    EXPECT_EQ(dataBitsFromName("e81"), N81);
    EXPECT_EQ(dataBitsFromName(""), N81);
}
