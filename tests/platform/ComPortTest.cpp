#include "ComPort.h"

#include "Clock.h"
#include "NoFileAccessOverride.h"
#include "PortMap.h"
#include "PtySimulator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using orvi::Clock;
using orvi::ComPort;
using orvi::ComPortError;
using orvi::Parity;
using orvi::PtySimulator;

namespace {

constexpr int kCom = 5;
constexpr int kSafetyMs = 10000; // only keeps a broken build from hanging

// The port under test on a real pseudo-terminal whose far end is a simulator in the same event
// loop; the port map is a temporary file named by ORVI_COMPORTS.
class ComPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        mapPath = dir.filePath("comports.ini");
        qputenv("ORVI_COMPORTS", QFile::encodeName(mapPath));
        mapPort(kCom, sim.devicePath());
        port.setComNumber(kCom);
        port.setAutoOpen(false);
    }
    void TearDown() override {
        qunsetenv("ORVI_COMPORTS");
        Clock::setTimeScale(1);
    }
    void mapPort(int com, const QString& device) {
        ASSERT_TRUE(orvi::PortMap::write(mapPath, {{com, device}}));
    }
    // Sends from the far end once the wait under test is running; `sentLater` counts them.
    void sendLater(const QByteArray& bytes, int ticks = 1) {
        QTimer::singleShot(Clock::scaledMs(ticks * Clock::kTickMs), &sim, [this, bytes] {
            sim.send(bytes);
            ++sentLater;
        });
    }
    QByteArray drain() {
        QByteArray rest;
        while (port.inBuffUsed() > 0)
            rest.append(port.getChar());
        return rest;
    }

    QTemporaryDir dir;
    QString mapPath;
    int sentLater = 0;
    PtySimulator sim;
    ComPort port;
};

TEST_F(ComPortTest, lineSettingsReachTheDeviceOnOpenAndWhileOpen) {
    // A pseudo-terminal keeps speed and stop bits (it forces 8 data bits without parity).
    port.setBaud(2400);
    port.setDataBits(7);
    port.setStopBits(2);
    port.setParity(Parity::pNone);
    port.open();
    PtySimulator::LineSettings s = sim.lineSettings();
    EXPECT_EQ(s.baud, 2400);
    EXPECT_EQ(s.stopBits, 2);
    EXPECT_TRUE(s.raw);

    port.setBaud(19200);
    port.setStopBits(1);
    s = sim.lineSettings();
    EXPECT_EQ(s.baud, 19200);
    EXPECT_EQ(s.stopBits, 1);

    // A pseudo-terminal has no modem control lines; switching them must not fail.
    EXPECT_NO_THROW(port.setDtr(true));
    EXPECT_NO_THROW(port.setRts(false));
    EXPECT_TRUE(port.dtr());
}

TEST_F(ComPortTest, aPseudoTerminalReopensWithSevenDataBits) {
    // The detector's line is 7 data bits; a pseudo-terminal keeps 8 and must not refuse the
    // request when the port is opened again (a turn-off followed by a new reset).
    port.setDataBits(7);
    port.setStopBits(2);
    port.open();
    port.close();
    EXPECT_NO_THROW(port.open());
    EXPECT_NO_THROW(port.setParity(Parity::pEven));
    EXPECT_TRUE(port.isOpen());
}

TEST_F(ComPortTest, unsupportedBaudRateIsAClearError) {
    port.setBaud(12345);
    try {
        port.open();
        FAIL() << "opened at 12345 baud";
    } catch (const ComPortError& e) {
        EXPECT_EQ(e.kind(), ComPortError::Kind::Io);
        EXPECT_NE(QString(e.what()).indexOf("12345"), -1) << e.what();
    }
    EXPECT_FALSE(port.isOpen());
}

TEST_F(ComPortTest, writesTextAndReadsCharactersInOrder) {
    port.open();
    port.putString("?I\r!Z00\r");
    ASSERT_TRUE(orvi::waitUntil([&] { return sim.commands().size() == 2; }, kSafetyMs));
    EXPECT_EQ(sim.commands(), QByteArrayList({"?I", "!Z00"}));

    sim.send("A\r,");
    ASSERT_TRUE(orvi::waitUntil([&] { return port.inBuffUsed() == 3; }, kSafetyMs));
    EXPECT_EQ(port.getChar(), 'A');
    EXPECT_EQ(port.getChar(), '\r'); // no translation on a raw line
    EXPECT_EQ(port.getChar(), ',');
    EXPECT_EQ(port.inBuffUsed(), 0);
    EXPECT_THROW(port.getChar(), orvi::EBufferIsEmpty);
}

TEST_F(ComPortTest, flushDiscardsWhatIsWaiting) {
    port.open();
    sim.send("1F40,");
    ASSERT_TRUE(orvi::waitUntil([&] { return port.inBuffUsed() == 5; }, kSafetyMs));
    port.flushInBuffer();
    EXPECT_EQ(port.inBuffUsed(), 0);
    EXPECT_THROW(port.getChar(), orvi::EBufferIsEmpty);
}

TEST_F(ComPortTest, closedPortWritesOnlyWhenOpenedAutomatically) {
    EXPECT_THROW(port.putString("x"), ComPortError);
    EXPECT_EQ(port.waitForAny("V", 18), 0); // a closed port counts as nothing arrived
    EXPECT_THROW(port.getChar(), orvi::EBufferIsEmpty);

    port.setAutoOpen(true);
    port.putString("!Z00\r");
    EXPECT_TRUE(port.isOpen());
    ASSERT_TRUE(orvi::waitUntil([&] { return !sim.commands().isEmpty(); }, kSafetyMs));
    EXPECT_EQ(sim.commands().first(), "!Z00");
}

// Which alternative a wait reports and what it leaves waiting. Chunks arrive one tick apart
// while the wait runs.
TEST_F(ComPortTest, waitForAnyReportsTheFirstTextToArrive) {
    struct Case {
        const char* name;
        QByteArray alternatives;
        QByteArrayList chunks;
        bool ignoreCase;
        int result;
        QByteArray left;
    };
    const Case cases[] = {
        {"second of three", "IF0^I50^I00", {"xxI50yy"}, false, 2, "yy"},
        {"split over two reads", "J19^ERR", {"0123,J1", "9,0456,"}, false, 1, ",0456,"},
        {"completed first wins over listed first", "LONGTEXT^T", {"LONGTEXT"}, false, 2, "EXT"},
        {"case significant", "ok^OK", {"OK\r"}, false, 2, "\r"},
        {"case ignored", "ERR^OK", {"ok\r"}, true, 2, "\r"},
        {"later chunk completes", "OE0^OFF", {"OF", "F", "O"}, false, 2, "O"},
    };
    port.open();
    for (const Case& c : cases) {
        port.flushInBuffer();
        sentLater = 0;
        for (int i = 0; i < c.chunks.size(); ++i)
            sendLater(c.chunks[i], i + 1);
        EXPECT_EQ(port.waitForAny(c.alternatives, 72, c.ignoreCase), c.result) << c.name;
        // Every chunk sent, and as much waiting as should be left: the last chunk either ends
        // the text waited for or is part of what is left, so it has arrived too.
        ASSERT_TRUE(orvi::waitUntil(
            [&] { return sentLater == c.chunks.size() && port.inBuffUsed() >= c.left.size(); },
            kSafetyMs))
            << c.name;
        EXPECT_EQ(drain(), c.left) << c.name;
    }
}

TEST_F(ComPortTest, waitTimesOutAfterItsTicksAndConsumesWhatArrived) {
    Clock::setTimeScale(50);
    port.open();
    sendLater("1F40,B20\r", 2);
    QElapsedTimer real;
    real.start();
    const double before = Clock::now();
    EXPECT_EQ(port.waitForAny("V", 36), 0);
    const double nominalMs = (Clock::now() - before) * 86400000.0;
    EXPECT_GE(nominalMs, 36 * 55 * 0.95); // 1.98 s nominal
    EXPECT_LT(real.elapsed(), 36 * 55) << "the wait did not run at the time scale";
    EXPECT_EQ(port.inBuffUsed(), 0);
}

TEST_F(ComPortTest, timerTriggerFiresOnceDuringAWait) {
    Clock::setTimeScale(20);
    port.open();
    QList<QPair<int, int>> fired;
    port.onTriggerTimer = [&](int handle, int ticks) { fired.append({handle, ticks}); };
    const int armed = port.addTimerTrigger();
    const int disarmed = port.addTimerTrigger();
    port.setTimerTrigger(armed, 4, true);
    port.setTimerTrigger(disarmed, 2, true);
    port.setTimerTrigger(disarmed, 2, false);
    EXPECT_EQ(port.waitForAny("never", 36), 0);
    ASSERT_EQ(fired.size(), 1);
    EXPECT_EQ(fired[0], qMakePair(armed, 4));

    // Re-armed from its own handler it fires again.
    port.onTriggerTimer = [&](int handle, int ticks) {
        fired.append({handle, ticks});
        if (fired.size() < 3)
            port.setTimerTrigger(handle, ticks, true);
    };
    port.setTimerTrigger(armed, 1, true);
    EXPECT_TRUE(orvi::waitUntil([&] { return fired.size() == 3; }, kSafetyMs));
}

TEST_F(ComPortTest, dataAvailableReportsEveryCharacterWaiting) {
    port.open();
    QList<int> counts;
    port.onTriggerAvail = [&](int count) { counts.append(count); };
    sim.send("1F40,");
    ASSERT_TRUE(orvi::waitUntil([&] { return !counts.isEmpty(); }, kSafetyMs));
    EXPECT_EQ(counts.last(), 5);
    sim.send("B20\r"); // the first five are still unread
    ASSERT_TRUE(orvi::waitUntil([&] { return counts.last() == 9; }, kSafetyMs));
    port.getChar();
    // The report of the next arrival, which counts the eight still unread and the new one.
    const qsizetype reports = counts.size();
    sim.send(",");
    ASSERT_TRUE(orvi::waitUntil([&] { return counts.size() > reports; }, kSafetyMs));
    EXPECT_EQ(counts.last(), 9);
}

TEST_F(ComPortTest, farEndHangUpDropsDsrAndDcdAndFiresTheArmedTriggerOnce) {
    port.open();
    EXPECT_TRUE(port.dsr());
    EXPECT_TRUE(port.dcd());
    int fired = 0;
    bool dsrSeen = true, dcdSeen = true, deltasSeen = false;
    port.onTriggerModemStatus = [&](int) {
        ++fired;
        dsrSeen = port.dsr();
        dcdSeen = port.dcd();
        deltasSeen = port.deltaDsr() && port.deltaDcd();
    };
    const int trigger = port.addModemStatusTrigger();
    sim.hangUp();
    ASSERT_TRUE(orvi::waitUntil([&] { return fired > 0; }, kSafetyMs));
    EXPECT_FALSE(dsrSeen);
    EXPECT_FALSE(dcdSeen);
    EXPECT_TRUE(deltasSeen);

    // Not re-armed: a further change goes unreported; re-armed: reported.
    port.injectLineState(true, true);
    EXPECT_EQ(fired, 1);
    port.setModemStatusTrigger(trigger);
    port.injectLineState(true, false);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(port.deltaDsr());
    EXPECT_TRUE(port.deltaDcd());

    // The dead line neither crashes nor throws; a wait on it simply times out.
    Clock::setTimeScale(50);
    EXPECT_NO_THROW(port.putString("!Z00\r"));
    EXPECT_EQ(port.waitForAny("V", 18), 0);
    EXPECT_TRUE(port.isOpen());
    port.close();
}

// A device the user may not open (serial devices belong to the group dialout, mode 0660) is
// neither missing nor busy: the error says so and how to get access.
TEST_F(ComPortTest, aDeviceTheUserMayNotOpenIsReportedAsPermissionDenied) {
    ASSERT_TRUE(QFile::setPermissions(sim.devicePath(), {}));
    NoFileAccessOverride asUser;
    try {
        port.open();
        FAIL() << "opened a device of mode 0000";
    } catch (const ComPortError& e) {
        EXPECT_EQ(e.kind(), ComPortError::Kind::PermissionDenied);
        const QString text = e.what();
        EXPECT_TRUE(text.startsWith("COM5 (" + sim.devicePath() + "): permission denied\n"))
            << e.what();
        EXPECT_TRUE(text.contains("dialout")) << e.what();
    }
    EXPECT_FALSE(port.isOpen());
}

TEST_F(ComPortTest, openingAMissingOrBusyDeviceGivesDistinctErrors) {
    mapPort(7, dir.filePath("no-such-device"));
    ComPort missing;
    missing.setComNumber(7);
    try {
        missing.open();
        FAIL() << "opened a missing device";
    } catch (const ComPortError& e) {
        EXPECT_EQ(e.kind(), ComPortError::Kind::DoesNotExist);
        EXPECT_NE(QString(e.what()).indexOf("COM7"), -1) << e.what();
        EXPECT_NE(QString(e.what()).indexOf("no-such-device"), -1) << e.what();
    }

    port.open();
    ComPort second;
    second.setComNumber(kCom);
    try {
        second.open();
        FAIL() << "opened a port held elsewhere";
    } catch (const ComPortError& e) {
        EXPECT_EQ(e.kind(), ComPortError::Kind::InUse);
        EXPECT_NE(QString(e.what()).indexOf("COM5"), -1) << e.what();
    }
    EXPECT_FALSE(second.isOpen());
    EXPECT_TRUE(port.isOpen());

    port.close(); // released on close
    EXPECT_NO_THROW(second.open());
}

TEST_F(ComPortTest, discoveryListsTheMappedDevicesThatExist) {
    PtySimulator other;
    ASSERT_TRUE(orvi::PortMap::write(
        mapPath,
        {{3, other.devicePath()}, {4, dir.filePath("unplugged")}, {200, sim.devicePath()}}));
    port.setComNumber(200);
    port.open(); // a port in use still exists
    const QList<int> ports = ComPort::existingPorts();
    EXPECT_TRUE(ports.contains(3));
    EXPECT_TRUE(ports.contains(200));
    EXPECT_FALSE(ports.contains(4));
    EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end()));
    for (int n : ports) {
        if (n != 3 && n != 200 && n != kCom) {
            EXPECT_TRUE(ComPort::devicePath(n).startsWith("/dev/ttyS")) << n;
        }
    }
}

} // namespace
