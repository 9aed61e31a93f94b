// The shipped programs as a user starts them: from a folder, with the port map in the
// environment, against the detector simulator of this process.
#include "ChromatogramFile.h"
#include "Clock.h"
#include "DetectorSimulator.h"
#include "IniFile.h"
#include "Library.h"
#include "PortMap.h"
#include "XDisplay.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace orvi;

namespace {

constexpr int kSafetyMs = 120000; // nominal; only keeps a broken program from hanging the run
constexpr qint64 kChromatogramSize = 230651;

// Runs a generator to its end; its standard output, or a failure naming what went wrong.
QString runToEnd(const QString& program, const QStringList& args, int expectedExit = 0) {
    QProcess p;
    p.start(program, args);
    const bool ended = waitUntil([&] { return p.state() == QProcess::NotRunning; }, kSafetyMs);
    EXPECT_TRUE(ended) << program.toStdString();
    EXPECT_EQ(p.exitCode(), expectedExit) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

float floatAt(const QByteArray& bytes, qint64 offset) {
    float v;
    std::memcpy(&v, bytes.constData() + offset, 4);
    return v;
}

// The detector simulator streaming four readings a second, mapped as COM4 in a port map of a
// fresh folder.
struct MappedDetector {
    QTemporaryDir dir;
    DetectorSimulator sim;
    QString map = dir.filePath("comports.ini");

    MappedDetector() {
        sim.setModel(DetectorSimulator::Model::SecondType);
        sim.setReadingsPerSecond(4);
        EXPECT_TRUE(PortMap::write(map, {{4, sim.devicePath()}}));
    }
};

} // namespace

// The demo's workspace generator, then ORVI started in that folder: it reads "chrom.ini" there,
// finds the detector's COM number through the port map and initialises and sets up the detector.
TEST(ProgramProcess, orviStartedInTheExampleWorkspace_setsUpTheMappedDetector) {
    Clock::setTimeScale(20.0);
    MappedDetector rig;
    QTemporaryDir& dir = rig.dir;
    DetectorSimulator& sim = rig.sim;
    const QString& map = rig.map;

    const QString folder = dir.filePath("ORVI");
    const double before = Clock::dateTimeNow();
    runToEnd(ORVI_MAKE_EXAMPLE_WORKSPACE, {folder, "4"});
    const double after = Clock::dateTimeNow();
    EXPECT_EQ(IniFile(folder + "/chrom.ini")
                  .readString("Instrument Communication Settings", "ComPort", ""),
              "COM4");
    const auto methods = readLibraryEntries(folder + "/Methods/Method.lib");
    ASSERT_TRUE(methods && methods->size() == 1u);
    EXPECT_EQ(methods->front().path, folder + "/Methods/Arsenic speciation.smf");
    EXPECT_TRUE(QFileInfo::exists(methods->front().path));
    // Dated by the wall clock, whatever the time scale.
    EXPECT_GE(methods->front().date, before);
    EXPECT_LE(methods->front().date, after);
    // A second run keeps what is there.
    runToEnd(ORVI_MAKE_EXAMPLE_WORKSPACE, {folder, "9"});
    EXPECT_EQ(IniFile(folder + "/chrom.ini")
                  .readString("Instrument Communication Settings", "ComPort", ""),
              "COM4");

    QProcess orvi;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVI_COMPORTS", map);
    env.insert("ORVI_TIME_SCALE", "20");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    orvi.setProcessEnvironment(env);
    orvi.setWorkingDirectory(folder);
    orvi.start(ORVI_PROGRAM, {});
    ASSERT_TRUE(orvi.waitForStarted());
    // Reset, identification, then the apply of the example's detector settings: filter factor
    // 4, both pumps at 50 % (trunc(50 x 2.55) = 127 = 7F) and the lamp currents.
    const auto lampSet = [&] {
        return std::any_of(sim.commands().begin(), sim.commands().end(),
                           [](const QByteArray& c) { return c.startsWith("!L"); });
    };
    const bool setUp =
        waitUntil([&] { return sim.commands().contains("*F04") && lampSet(); }, kSafetyMs);
    orvi.kill();
    orvi.waitForFinished();
    ASSERT_TRUE(setUp) << QString::fromLatin1(sim.commands().join(' ')).toStdString()
                       << orvi.readAllStandardError().toStdString();
    EXPECT_EQ(sim.commands().front(), "!Z00");
    EXPECT_TRUE(sim.commands().contains("?I"));
    EXPECT_TRUE(sim.commands().contains("!J7F"));
    EXPECT_TRUE(sim.commands().contains("!K7F"));
}

TEST(ProgramProcess, exampleProjectGenerator_writesTheProjectOnceWithCompleteChromatograms) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("ORVICalc");
    const QString out = runToEnd(ORVI_MAKE_EXAMPLE_PROJECT, {folder});
    EXPECT_TRUE(out.contains("4 standards, 2 samples, 4 species")) << out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "/ORVI.ini"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Projects/Arsenic example/Calibration.sc"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Projects/Arsenic example/Analysis.sc"));
    int chromatograms = 0;
    QDirIterator it(folder + "/Projects", {"*.sgf"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        ++chromatograms;
        EXPECT_EQ(file.size(), kChromatogramSize) << file.filePath().toStdString();
    }
    EXPECT_EQ(chromatograms, 6);

    // A project that exists is never overwritten.
    const QString again = runToEnd(ORVI_MAKE_EXAMPLE_PROJECT, {folder}, 1);
    EXPECT_TRUE(again.contains("exists already; nothing written")) << again.toStdString();
}

// A recording whose program is killed mid-run: its file holds the points up to the last
// seconds, both programs' readers take them, and the next start tells the user and finishes
// the file with them. ORVI is driven through its menus with key presses on a private display.
TEST(ProgramProcess, orviKilledWhileRecording_leavesItsPointsAndTheNextStartTellsOfIt) {
    constexpr double kScale = 5.0;
    Clock::setTimeScale(kScale);
    XDisplay display;
    if (display.name().isEmpty())
        GTEST_SKIP() << "no X server (Xvfb) to drive ORVI with keys";
    MappedDetector rig;
    QTemporaryDir& dir = rig.dir;
    DetectorSimulator& sim = rig.sim;
    const QString& map = rig.map;
    const QString folder = dir.filePath("ORVI");
    runToEnd(ORVI_MAKE_EXAMPLE_WORKSPACE, {folder, "4"});

    const auto startOrvi = [&](QProcess& orvi) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVI_COMPORTS", map);
        env.insert("ORVI_TIME_SCALE", QString::number(kScale));
        env.insert("DISPLAY", display.name());
        env.insert("QT_QPA_PLATFORM", "xcb");
        orvi.setProcessEnvironment(env);
        orvi.setWorkingDirectory(folder);
        // The style whose menu bar takes the Alt key, as on the lab's computers.
        orvi.start(ORVI_PROGRAM, {"-style", "windows"});
        ASSERT_TRUE(orvi.waitForStarted());
    };
    QProcess orvi;
    startOrvi(orvi);
    // Set up (its last command the example's primary current, 25 / 40 x 256 = 160 = A0), and
    // the status asked (the gases count as absent until it is answered).
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<QByteArray> sent = sim.commands();
            const qsizetype apply = sent.indexOf("!LA0");
            return apply >= 0 && sent.indexOf("?A", apply) > apply;
        },
        kSafetyMs));
    ASSERT_TRUE(waitUntil([&] { return display.visible("ORVI") == 1; }, kSafetyMs));
    // File > New, then Tools > Start.
    display.keys({"alt", "Return", "Return", "alt", "Right", "Return", "Return"});
    ASSERT_TRUE(
        waitUntil([&] { return display.visible("Save method or chromatogram") == 1; }, kSafetyMs));
    display.xdotool({"type", "killed"});
    display.keys({"Return"});
    const QString file = folder + "/Graphs/killed.sgf";
    // The start question, a box of the program's own title beside the main window.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(file) && display.visible("ORVI") == 2; },
                          kSafetyMs));
    QElapsedTimer sinceStart;
    sinceStart.start(); // the run starts after this, at the key press
    display.keys({"Return"});
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(file).size() >= 243 + 12 * 8; }, kSafetyMs));
    const double runMinutesAtMost = double(sinceStart.elapsed()) * kScale / 60000.0;
    orvi.kill(); // SIGKILL
    orvi.waitForFinished();

    const QByteArray killed = fileBytes(file);
    const qint64 held = (killed.size() - 243) / 8;
    ASSERT_GE(held, 12);
    for (qint64 i = 1; i < held; ++i)
        ASSERT_LE(floatAt(killed, 243 + (i - 1) * 8), floatAt(killed, 243 + i * 8)) << i;
    const float lastX = floatAt(killed, 243 + (held - 1) * 8);
    EXPECT_GE(lastX, runMinutesAtMost - 2.0 / 60.0) << "more than two seconds lost";
    // Both programs' readers take the points the file holds.
    for (const ChromatogramReadResult& read :
         {loadChromatogram(file), readChromatogramCurrentLayout(file)}) {
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_FALSE(read.data.complete);
        ASSERT_EQ(qint64(read.data.points.size()), held);
        EXPECT_EQ(float(read.data.points.back().x), lastX);
    }

    // The next start finishes the file and tells of it in a box that holds up the start-up:
    // the detector is reset only once the box is answered.
    const qsizetype resets = sim.commands().count("!Z00");
    QProcess again;
    startOrvi(again);
    ASSERT_TRUE(
        waitUntil([&] { return QFileInfo(file).size() == 230651 && display.visible("ORVI") >= 1; },
                  kSafetyMs));
    const QByteArray finished = fileBytes(file);
    EXPECT_EQ(finished.left(243 + held * 8), killed.left(243 + held * 8));
    EXPECT_EQ(floatAt(finished, 243 + held * 8), -1.0f);
    EXPECT_EQ(sim.commands().count("!Z00"), resets);
    display.keys({"Return"});
    const bool initialised =
        waitUntil([&] { return sim.commands().count("!Z00") > resets; }, kSafetyMs);
    again.kill();
    again.waitForFinished();
    EXPECT_TRUE(initialised);
}
