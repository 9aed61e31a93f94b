// The shipped programs as a user starts them: from a folder, with the port map in the
// environment, against the detector simulator of this process.
#include "Clock.h"
#include "DetectorSimulator.h"
#include "IniFile.h"
#include "Library.h"
#include "PortMap.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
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

} // namespace

// The demo's workspace generator, then ORVI started in that folder: it reads "chrom.ini" there,
// finds the detector's COM number through the port map and initialises and sets up the detector.
TEST(ProgramProcess, orviStartedInTheExampleWorkspace_setsUpTheMappedDetector) {
    Clock::setTimeScale(20.0);
    QTemporaryDir dir;
    DetectorSimulator sim;
    sim.setModel(DetectorSimulator::Model::SecondType);
    sim.setReadingsPerSecond(4);
    const QString map = dir.filePath("comports.ini");
    ASSERT_TRUE(PortMap::write(map, {{4, sim.devicePath()}}));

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
    // Reset, identification, then the apply that ends with the filter factor 1 of a settings
    // file without it and the primary current of its 0.0 mA.
    const bool setUp = waitUntil(
        [&] { return sim.commands().contains("*F01") && sim.commands().contains("!L00"); },
        kSafetyMs);
    orvi.kill();
    orvi.waitForFinished();
    ASSERT_TRUE(setUp) << QString::fromLatin1(sim.commands().join(' ')).toStdString()
                       << orvi.readAllStandardError().toStdString();
    EXPECT_EQ(sim.commands().front(), "!Z00");
    EXPECT_TRUE(sim.commands().contains("?I"));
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
