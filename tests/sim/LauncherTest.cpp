/*
 * Runs the simulator launcher as a child process and checks what it does from outside. The first
 * registered simulator name, taken from `--list`, is put on COM3 over a hand-written port map with
 * duplicate COM3 entries. The test then reads the rewritten map, opens the port through ComPort,
 * and terminates the launcher, expecting a clean exit and the device gone. Bad arguments must end
 * with exit code 2 and an error message, and no map file may be created.
 */
#include "Clock.h"
#include "ComPort.h"
#include "PortMap.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kSafetyMs = 30000; // only keeps a broken launcher from hanging the run

// Returns the first space-separated word of the `--list` output, or an empty string when the
// launcher does not finish in time.
QString firstSimulatorName() {
    QProcess list;
    list.start(ORVI_SIM_LAUNCHER, {"--list"});
    if (!list.waitForFinished(kSafetyMs))
        return {};
    return QString::fromUtf8(list.readAllStandardOutput()).section(' ', 0, 0).trimmed();
}

} // namespace

// The launcher puts a simulator on a pseudo-terminal, merges it into an existing port map
// without losing the entries there (its own entry wins over old ones of the same number, however
// spelt and wherever listed), serves another process's port, and on SIGTERM ends cleanly,
// taking the device with it.
TEST(Launcher, writesThePortMapServesThePortAndStopsOnTerminate) {
    const QString name = firstSimulatorName();
    ASSERT_FALSE(name.isEmpty()) << "no simulator is registered";
    QTemporaryDir dir;
    const QString mapPath = dir.filePath("comports.ini");
    {
        QFile map(mapPath);
        ASSERT_TRUE(map.open(QIODevice::WriteOnly));
        // COM03 and the second section's COM3 both name port 3, so the launcher must replace both
        // while keeping COM1.
        map.write("[Ports]\nCOM1=/dev/ttyUSB0\nCOM03=/dev/old-a\n[Ports]\nCOM3=/dev/old-b\n");
    }

    QProcess launcher;
    launcher.start(ORVI_SIM_LAUNCHER, {"--map", mapPath, "--port", name + "=COM3"});
    QByteArray out;
    ASSERT_TRUE(orvi::waitUntil(
        [&] {
            out += launcher.readAllStandardOutput();
            return out.contains("port map");
        },
        kSafetyMs))
        << out.constData() << launcher.readAllStandardError().constData();
    // The first line must read "<simulator> COM3 <device>", and its third word is the
    // pseudo-terminal path the map should now hold.
    const QList<QByteArray> first = out.split('\n').first().split(' ');
    ASSERT_EQ(first.size(), 3) << out.constData();
    EXPECT_EQ(first[0], name.toUtf8());
    EXPECT_EQ(first[1], "COM3");
    const QString device = QString::fromUtf8(first[2]);

    const QMap<int, QString> expected{{1, "/dev/ttyUSB0"}, {3, device}};
    EXPECT_EQ(orvi::PortMap::read(mapPath), expected);

    // The test sets ORVI_COMPORTS to the temporary map so that COM3 is looked up there rather than
    // in a real map.
    qputenv("ORVI_COMPORTS", QFile::encodeName(mapPath));
    {
        // Scoped so that the port is closed before the launcher is told to stop.
        orvi::ComPort port;
        port.setComNumber(3);
        EXPECT_NO_THROW(port.open());
    }

    // On Unix QProcess::terminate sends SIGTERM, which the launcher must handle and exit with
    // status 0 rather than being killed.
    launcher.terminate();
    ASSERT_TRUE(launcher.waitForFinished(kSafetyMs));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);

    orvi::ComPort gone;
    gone.setComNumber(3);
    // Once the launcher has exited, the map still names COM3, but opening it must fail with
    // DoesNotExist because the device went with the launcher.
    try {
        gone.open();
        ADD_FAILURE() << "the device outlived the launcher";
    } catch (const orvi::ComPortError& e) {
        EXPECT_EQ(e.kind(), orvi::ComPortError::Kind::DoesNotExist);
    }
    qunsetenv("ORVI_COMPORTS");
}

TEST(Launcher, refusesBadArgumentsWithoutWritingTheMap) {
    const QString name = firstSimulatorName();
    ASSERT_FALSE(name.isEmpty());
    struct Case {
        const char* what;
        QStringList args;
    };
    // COM0 and COM257 being refused implies accepted numbers run from 1 to 256, and "3" without
    // the COM prefix is rejected too.
    const Case cases[] = {
        {"unknown simulator", {"--port", "no-such-instrument=COM3"}},
        {"COM number 0", {"--port", name + "=COM0"}},
        {"COM number too high", {"--port", name + "=COM257"}},
        {"no COM prefix", {"--port", name + "=3"}},
        {"same COM twice", {"--port", name + "=COM3", "--port", name + "=COM3"}},
        {"option without key", {"--option", name + "=x"}},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so a map file left by one case cannot hide another case
        // writing one.
        QTemporaryDir dir;
        const QString mapPath = dir.filePath("comports.ini");
        QProcess launcher;
        launcher.start(ORVI_SIM_LAUNCHER, QStringList{"--map", mapPath} + c.args);
        ASSERT_TRUE(launcher.waitForFinished(kSafetyMs)) << c.what;
        EXPECT_EQ(launcher.exitCode(), 2) << c.what;
        EXPECT_FALSE(launcher.readAllStandardError().isEmpty()) << c.what;
        EXPECT_FALSE(QFile::exists(mapPath)) << c.what;
    }
}
