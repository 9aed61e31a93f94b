/*
 * Tests PortMap, which maps COM numbers to device paths in the [Ports] section of an ini-style
 * file. It covers parsing, merging new entries into existing text, the rule for a number listed
 * twice, writing and reading a file, and where the file lives. ComPort::devicePath uses the map
 * named by ORVI_COMPORTS and otherwise falls back to /dev/ttyS with the number less one.
 */
#include "PortMap.h"

#include "ComPort.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using orvi::PortMap;

TEST(PortMap, parsesComEntriesOfThePortsSectionOnly) {
    const QString text = "[Other]\n"
                         "COM1=/dev/not-this\n"
                         "[ports]\r\n"
                         " com2 = /dev/ttyUSB0 \r\n"
                         "; comment\n"
                         "COM0=/dev/zero-is-no-port\n"
                         "COM257=/dev/too-high\n"
                         "COMx=/dev/bad\n"
                         "COM3=\n"
                         "COM12=/dev/pts/7\n"
                         "[Later]\n"
                         "COM4=/dev/not-this-either\n";
    // Only the ports section counts, matched without case, and its blanks are trimmed. COM0,
    // COM257, a non-numeric name and an empty value are dropped, and the sections before and after
    // it are ignored.
    const QMap<int, QString> expected{{2, "/dev/ttyUSB0"}, {12, "/dev/pts/7"}};
    EXPECT_EQ(PortMap::parse(text), expected);
}

TEST(PortMap, mergeReplacesAddsAndKeepsEverythingElse) {
    struct Case {
        const char* name;
        QString text;
        QMap<int, QString> entries;
        QString expected;
    };
    // An empty file gets a [Ports] section. Existing entries are replaced in place and new ones
    // follow the section's last entry. A missing section is appended after a blank line, and a
    // last line without a newline gets one.
    const Case cases[] = {
        {"empty file", "", {{1, "/dev/pts/3"}}, "[Ports]\nCOM1=/dev/pts/3\n"},
        {"replace and add inside the section",
         "; mine\n[Ports]\nCOM1=/dev/ttyUSB0\nCOM2=/dev/old\n\n[Other]\nx=1\n",
         {{2, "/dev/pts/4"}, {7, "/dev/pts/5"}},
         "; mine\n[Ports]\nCOM1=/dev/ttyUSB0\nCOM2=/dev/pts/4\nCOM7=/dev/pts/5\n\n[Other]\nx=1\n"},
        {"section added after others",
         "[Other]\nx=1",
         {{3, "/dev/pts/1"}},
         "[Other]\nx=1\n\n[Ports]\nCOM3=/dev/pts/1\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortMap::merged(c.text, c.entries), c.expected) << c.name;
}

TEST(PortMap, aNumberListedTwiceIsReadAndRewrittenByOneRule) {
    struct Case {
        const char* name;
        QString text;
        QString read;   // the device COM1 names before the rewrite
        QString merged; // after the launcher set COM1
    };
    // The first non-empty entry for a number wins on read, COM01 included. Merging leaves one COM1
    // line holding the new device and removes the others from every [ports] section, leaving other
    // sections alone.
    const Case cases[] = {
        {"twice in one section", "[Ports]\nCOM1=/dev/a\nCOM2=/dev/c\nCOM1=/dev/b\n", "/dev/a",
         "[Ports]\nCOM1=/dev/new\nCOM2=/dev/c\n"},
        {"with a leading zero", "[Ports]\nCOM01=/dev/a\nCOM1=/dev/b\n", "/dev/a",
         "[Ports]\nCOM1=/dev/new\n"},
        {"in two sections",
         "[Ports]\nCOM1=/dev/a\n[Other]\nCOM1=x\n[ports]\ncom1 = /dev/b\nCOM3=/dev/d\n", "/dev/a",
         "[Ports]\nCOM1=/dev/new\n[Other]\nCOM1=x\n[ports]\nCOM3=/dev/d\n"},
        {"an empty entry names nothing", "[Ports]\nCOM1=\nCOM1=/dev/b\n", "/dev/b",
         "[Ports]\nCOM1=/dev/new\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortMap::parse(c.text).value(1), c.read) << c.name;
        const QString merged = PortMap::merged(c.text, {{1, "/dev/new"}});
        EXPECT_EQ(merged, c.merged) << c.name;
        EXPECT_EQ(PortMap::parse(merged).value(1), "/dev/new") << c.name;
    }
}

TEST(PortMap, writtenFileIsReadBackAndNamesDevices) {
    QTemporaryDir dir;
    // The sub folder does not exist yet. The second write merges into the first, keeping COM5.
    const QString path = dir.filePath("sub/comports.ini"); // folder made on write
    ASSERT_TRUE(PortMap::write(path, {{5, "/dev/pts/9"}}));
    ASSERT_TRUE(PortMap::write(path, {{6, "/dev/pts/10"}}));
    const QMap<int, QString> expected{{5, "/dev/pts/9"}, {6, "/dev/pts/10"}};
    EXPECT_EQ(PortMap::read(path), expected);

    // ORVI_COMPORTS names the map file to use.
    qputenv("ORVI_COMPORTS", path.toLocal8Bit());
    EXPECT_EQ(PortMap::filePath(), path);
    EXPECT_EQ(orvi::ComPort::devicePath(5), "/dev/pts/9");
    EXPECT_EQ(orvi::ComPort::devicePath(1), "/dev/ttyS0"); // unmapped n is ttyS<n-1>
    EXPECT_EQ(orvi::ComPort::devicePath(17), "/dev/ttyS16");
    qunsetenv("ORVI_COMPORTS");
}

TEST(PortMap, defaultFileLivesInTheConfigurationHome) {
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("ORVI_COMPORTS");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
    // Without ORVI_COMPORTS the file is orvi/comports.ini under XDG_CONFIG_HOME.
    EXPECT_EQ(PortMap::filePath(), "/tmp/cfg/orvi/comports.ini");
    // The old value, or its absence, is restored for the tests that follow.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}
