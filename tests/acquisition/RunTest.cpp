#include "ByteBuilder.h"
#include "Chart.h"
#include "Library.h"
#include "OrviRig.h"
#include "SmallTmpfs.h"
#include "TDlgGraphSettings.h"
#include "TDlgLostCommunication.h"
#include "TDlgOpenFile.h"
#include "TDlgSaveFile.h"
#include "TGraphForm.h"
#include "TempFolder.h"
#include "Text.h"
#include "TfrmMethod.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <cstring>

using namespace orvi;
using Model = DetectorSimulator::Model;

namespace {

const QString kStartQuestion = "Press OK to start analysis\n\r\n\rNote: Before starting analysis "
                               "make sure the lamp is warmed-up";
constexpr qint64 kFileSize = 230651; // 243-byte header + 28801 slots of 8 bytes

float floatAt(const QByteArray& bytes, qint64 offset) {
    float v;
    std::memcpy(&v, bytes.constData() + offset, 4);
    return v;
}

// The points of a chromatogram file read straight from its slots, up to the end mark.
std::vector<std::pair<float, float>> slotPoints(const QByteArray& bytes) {
    std::vector<std::pair<float, float>> points;
    for (qint64 at = 243; at + 8 <= bytes.size(); at += 8) {
        if (floatAt(bytes, at) == -1.0f)
            break;
        points.emplace_back(floatAt(bytes, at), floatAt(bytes, at + 4));
    }
    return points;
}

// The paths "Graph.lib" lists, from its 140-byte records (length byte, then the path).
QStringList libraryPaths(const QString& graphsFolder) {
    const QByteArray bytes = TempFolder::take(graphsFolder + "/Graph.lib");
    QStringList paths;
    for (qint64 at = 0; at + 140 <= bytes.size(); at += 140)
        paths << QString::fromLatin1(bytes.mid(at + 1, quint8(bytes[at])));
    return paths;
}

struct RunTest : OrviRig {
    // A run reports any three seconds without a reading; at this scale that is 0.6 s of real
    // time, far more than a busy test machine keeps the test waiting.
    RunTest() { Clock::setTimeScale(5.0); }

    // An ADovrel detector initialised from a missing settings file, gases reported present,
    // with one chromatogram window open.
    void startReady() {
        writeSimulatorSettings();
        dialogs.expectMessage(MsgKind::Warning, kMethodsMissing, ModalResult::OK);
        startInitialised(Model::FirstType);
        dialogs.verify();
        detector().AnalysisGasPresent = true;
        detector().DryerGasPresent = true;
        window = form->New();
    }

    TAuralisInstNonVisTwo& detector() { return form->AuralisInstNonVis1; }
    QString graphs() const { return dir.filePath("Graphs"); }

    void nameNext(const QString& name) {
        modals.expect<TDlgSaveFile>([name](TDlgSaveFile& d) {
            d.Edit1->setText(name);
            d.accept();
        });
    }

    void setAnalysisTime(int minutes) {
        form->frmMethod->ebxAnalysisTime->setValue(minutes);
        form->frmMethod->ebxAnalysisTimeEnter();
    }

    // Start answered as the user would: the name, then OK to the start question.
    void startRun(const QString& name) {
        nameNext(name);
        dialogs.expectMessage(MsgKind::Information, kStartQuestion, ModalResult::OK);
        form->btnStartClick();
        dialogs.verify();
    }

    void expectIdleControls() {
        EXPECT_FALSE(form->running);
        EXPECT_TRUE(form->btnStart->isEnabled());
        EXPECT_FALSE(form->btnStop->isEnabled());
        EXPECT_TRUE(form->btnInstrumentSetup->isEnabled());
        EXPECT_TRUE(form->frmMethod->ebxAnalysisTime->isEnabled());
        EXPECT_TRUE(form->frmMethod->speFilter->isEnabled());
        EXPECT_TRUE(form->panel().Enabled());
        EXPECT_TRUE(form->MitemLoadMethod->isEnabled());
    }

    TGraphForm* window = nullptr;
};

TEST_F(RunTest, fullRun_recordsUntilTheAnalysisTimeAndAppendsThePointsToItsFile) {
    startReady();
    setAnalysisTime(1);
    sim->setSignal(ChromatogramSignal(80.0, 0.0, {})); // a steady 80.0, reading 0320
    sim->setReadingsPerSecond(4);
    startRun("run1");
    ASSERT_TRUE(form->running);
    EXPECT_TRUE(form->btnStop->isEnabled());
    EXPECT_FALSE(form->btnStart->isEnabled());
    EXPECT_FALSE(form->panel().Enabled());

    const QString file = graphs() + "/run1.sgf";
    // Right after Start the file holds its header alone; points follow as the run records.
    EXPECT_EQ(QFileInfo(file).size(), 243);
    EXPECT_EQ(window->windowTitle(), file);
    EXPECT_EQ(libraryPaths(graphs()), QStringList{file});
    EXPECT_TRUE(sim->commands().contains("!G3H")); // the hydride valve starts the separation
    // Method used of the run: gain index 2 and Ratio from the missing settings file, in a
    // group of 72 pixels that shows three lines.
    EXPECT_EQ(window->lblGain->text(), "Gain      100");
    EXPECT_EQ(window->lblMode->text(), "Mode     Ratio");
    EXPECT_EQ(window->gbxMethodUsed->height(), 72);

    ASSERT_TRUE(waitUntil([&] { return !form->running; }, 600000));
    EXPECT_EQ(form->request.code, 7);
    expectIdleControls();

    const QByteArray bytes = TempFolder::take(file);
    ASSERT_EQ(bytes.size(), kFileSize);
    const auto stored = slotPoints(bytes);
    const std::vector<ChromatogramPoint> shown = window->points();
    // Readings came all through the run (no three seconds without one, or the end would have
    // said so): at least one point in every 3 s of the minute.
    EXPECT_EQ(form->lblRunWarning->text(), "");
    ASSERT_GE(shown.size(), 20u);
    ASSERT_EQ(stored.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(stored[i].first, float(shown[i].x));
        EXPECT_EQ(stored[i].second, float(shown[i].y));
        EXPECT_EQ(shown[i].y, 80.0);
    }
    // Minutes since the start: the last point within the minute and a little.
    EXPECT_GE(shown.front().x, 0.0);
    EXPECT_LT(shown.back().x, 1.2);
    EXPECT_EQ(window->Series1->colour(), QColor(255, 0, 0));
}

// The file of a finished run as its end writes it: the header, the points as singles, then
// end marks up to 28801 slots.
QByteArray finishedFile(const QByteArray& header, const std::vector<ChromatogramPoint>& points) {
    ByteBuilder b;
    b.raw(header);
    for (const ChromatogramPoint& p : points)
        b.f32(float(p.x)).f32(float(p.y));
    for (size_t i = points.size(); i < 28801; ++i)
        b.f32(-1.0f).f32(-2.0f);
    return b.bytes();
}

TEST_F(RunTest, recordingRun_writesItsPointsIntoItsFileAsItGoes_andEndsWithTheSameBytes) {
    startReady();
    setAnalysisTime(30);
    sim->setReadingsPerSecond(4);
    startRun("journal");
    const QString file = graphs() + "/journal.sgf";
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(file).size() >= 243 + 6 * 8; }, 600000));
    const QByteArray during = TempFolder::take(file);
    ASSERT_TRUE(form->running);
    // No end mark yet: every whole slot is a point, the same as the window's first ones.
    const auto written = slotPoints(during);
    const std::vector<ChromatogramPoint> shown = window->points();
    ASSERT_GE(written.size(), 6u);
    ASSERT_LE(written.size(), shown.size());
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i], std::make_pair(float(shown[i].x), float(shown[i].y))) << i;
    // Read as the programs read it meanwhile: the points so far, not a finished file.
    const ChromatogramReadResult read = loadChromatogram(file);
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read.data.complete);
    EXPECT_GE(read.data.points.size(), 6u);

    form->btnStopClick();
    // Exactly the file a run without the journal leaves.
    EXPECT_EQ(TempFolder::take(file), finishedFile(during.left(243), window->points()));
}

// A full disk during the run: told at once in the status bar, the run records on in memory,
// its end still tries the final write, and the failure is told once more after the run.
TEST_F(RunTest, diskFullDuringARun_isReportedWhileThePointsStayInMemory) {
    const QString mount = graphs();
    const SmallTmpfs disk(mount, "12k");
    if (!disk.mounted())
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root): " << disk.error();

    startReady();
    setAnalysisTime(30);
    // Fast readings: the page the header sits in has room for 481 points before the disk
    // needs another.
    sim->setReadingsPerSecond(50);
    startRun("full");
    // Everything else that is left goes to a filler file.
    disk.fill();
    const QString error = "Cannot write the chromatogram file " + mount + "/full.sgf";
    ASSERT_TRUE(waitUntil([&] { return form->lblRunWarning->text().startsWith(error); }, 600000))
        << form->lblRunWarning->text().toStdString();
    EXPECT_TRUE(form->running);
    const size_t atFailure = window->points().size();
    ASSERT_TRUE(waitUntil([&] { return window->points().size() >= atFailure + 20; }, 600000));

    dialogs.expectMessageContaining(MsgKind::Error, error, ModalResult::OK);
    dialogs.expectMessageContaining(MsgKind::Warning, error, ModalResult::OK);
    form->btnStopClick();
    dialogs.verify();
    EXPECT_TRUE(dialogs.messages().last().contains("kept in memory"));
    EXPECT_TRUE(form->lblRunWarning->text().startsWith(error));
    EXPECT_GE(window->points().size(), atFailure + 20);
}

// At start-up a run whose file never got its end mark is named in one message, with when it
// ran and how much it holds; its file is then finished with its points, so it is told once.
TEST_F(RunTest, interruptedRunAtStartUp_isToldOnceAndItsFileKeepsItsPoints) {
    QDir(dir.path()).mkpath("Graphs");
    const auto header = [](const QByteArray& title) {
        return ByteBuilder()
            .shortString(10, "version109")
            .shortString(100, title)
            .shortString(100, "untitled")
            .fill(30, '\0')
            .bytes();
    };
    const std::vector<ChromatogramPoint> points = {{0.25, 10.5}, {0.5, 11}, {0.75, 12.25}};
    ByteBuilder cut;
    cut.raw(header("cut"));
    for (const ChromatogramPoint& p : points)
        cut.f32(float(p.x)).f32(float(p.y));
    cut.fill(4, '\x11'); // half a slot: the power failed inside a write
    const QString cutPath = graphs() + "/cut.sgf";
    const QString wholePath = graphs() + "/whole.sgf";
    const QString emptyPath = graphs() + "/empty.sgf";
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put(cutPath, cut.bytes());
    put(wholePath, finishedFile(header("whole"), points));
    put(emptyPath, header("abandoned before recording"));
    const double started = Clock::toDateTime(QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
    for (const QString& path : {wholePath, cutPath, emptyPath})
        UpdateLibraryEntry(graphs() + "/", path, 0, true, started, [] { return true; });

    dialogs.expectMessageContaining(MsgKind::Warning, cutPath, ModalResult::OK);
    startReady();
    const QString told = dialogs.messages().front();
    EXPECT_TRUE(told.contains("started 04 Mar 2026 09:30")) << told.toStdString();
    EXPECT_TRUE(told.contains("holds 0.75 minutes")) << told.toStdString();
    EXPECT_FALSE(told.contains(wholePath) || told.contains(emptyPath)) << told.toStdString();
    EXPECT_EQ(TempFolder::take(cutPath), finishedFile(header("cut"), points));
    EXPECT_EQ(readLibraryEntries(graphs() + "/Graph.lib")->size(), 3u);

    // The next start has nothing to tell.
    form.reset();
    startReady();
}

TEST_F(RunTest, cancelAtSettingsNotApplied_recordsNothingAndReenablesTheControls) {
    startReady();
    form->panel().SetPump1(33); // differs from what was applied
    dialogs.expectMessage(MsgKind::Confirmation,
                          "Some Settings are not Applied\n\rApply Settings Now?",
                          ModalResult::Cancel, mbOK | mbCancel);
    form->btnStartClick();
    dialogs.verify();
    expectIdleControls();
    EXPECT_EQ(window->lblGain->text(), "Gain");
    EXPECT_EQ(window->windowTitle(), "Untitled");
    EXPECT_TRUE(QDir(graphs()).isEmpty());
}

TEST_F(RunTest, abortAtAnalysisGasAbsent_resetsTheLabelsAndCreatesNoFile) {
    startReady();
    detector().AnalysisGasPresent = false;
    // Retry looks again; the gas is still missing.
    dialogs.expectMessage(MsgKind::Warning, "Analysis gas absent ! ", ModalResult::Retry,
                          mbAbort | mbRetry | mbIgnore);
    dialogs.expectMessage(MsgKind::Warning, "Analysis gas absent ! ", ModalResult::Abort);
    form->btnStartClick();
    dialogs.verify();
    expectIdleControls();
    for (QLabel* l : {window->lblGain, window->lblMode, window->lblPump1, window->lblPump2})
        EXPECT_EQ(l->text(), l->objectName().mid(3));
    EXPECT_TRUE(QDir(graphs()).isEmpty());
}

TEST_F(RunTest, cancelledName_leavesTheWindowUntitled) {
    startReady();
    modals.expect<TDlgSaveFile>([](TDlgSaveFile& d) { d.reject(); });
    form->btnStartClick();
    EXPECT_EQ(window->FileName, "Untitled");
    EXPECT_EQ(window->windowTitle(), "Untitled");
    expectIdleControls();
    EXPECT_FALSE(QFile::exists(graphs() + "/Graph.lib"));
}

TEST_F(RunTest, hangUpDuringARun_stopsItAndSavesItsPointsBeforeTheDialog) {
    startReady();
    setAnalysisTime(30);
    sim->setReadingsPerSecond(4);
    startRun("lost");
    ASSERT_TRUE(waitUntil([&] { return window->points().size() >= 5; }, 600000));

    const QString file = graphs() + "/lost.sgf";
    qint64 sizeAtDialog = -1;
    int codeAtDialog = -1;
    modals.expect<TDlgLostCommunication>([&](TDlgLostCommunication& d) {
        sizeAtDialog = QFileInfo(file).size();
        codeAtDialog = form->request.code;
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    sim->hangUp();
    ASSERT_TRUE(waitUntil([&] { return modals.done() && !form->running; }, 600000));
    EXPECT_EQ(sizeAtDialog, kFileSize);
    EXPECT_EQ(codeAtDialog, 8);
    EXPECT_EQ(slotPoints(TempFolder::take(file)).size(), window->points().size());
    EXPECT_FALSE(form->panel().Enabled());
}

TEST_F(RunTest, stopDuringARun_keepsThePointsTurnsTheValveAndReportsStatus8) {
    startReady();
    setAnalysisTime(30);
    sim->setReadingsPerSecond(4);
    startRun("stopped");
    ASSERT_TRUE(waitUntil([&] { return window->points().size() >= 5; }, 600000));
    sim->clearLog();
    form->btnStop->click();

    EXPECT_EQ(form->request.code, 8);
    expectIdleControls();
    // The valve command of the end of a run, before any poll of the panel enabled again.
    ASSERT_FALSE(commands().isEmpty());
    EXPECT_EQ(commands().front(), "!G3H");
    const std::vector<ChromatogramPoint> shown = window->points();
    ASSERT_GE(shown.size(), 5u);
    const auto stored = slotPoints(TempFolder::take(graphs() + "/stopped.sgf"));
    ASSERT_EQ(stored.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(stored[i].first, float(shown[i].x));
    // Recording has ended: readings that come now are shown but not plotted.
    const size_t kept = shown.size();
    const int sent = sim->recordsSent();
    ASSERT_TRUE(waitUntil([&] { return sim->recordsSent() >= sent + 5; }, 600000));
    lineThrough();
    EXPECT_EQ(window->points().size(), kept);
    EXPECT_EQ(form->lblRunWarning->text(), "");
}

TEST_F(RunTest, silentDetector_runWithoutReadingsIsReportedAtItsEnd) {
    startReady(); // the simulator streams nothing
    startRun("silent");
    const QString warning =
        "No readings were recorded: the detector sent no signal during this run.";
    // The box names the file: in a sequence the next run is recording when it shows.
    dialogs.expectMessage(MsgKind::Warning, graphs() + "/silent.sgf\r\n\r\n" + warning,
                          ModalResult::OK, mbOK);
    form->btnStop->click();
    dialogs.verify();
    EXPECT_EQ(form->lblRunWarning->text(), warning);
    EXPECT_EQ(form->request.code, 8);
    // The file is still complete: a header and no points.
    const QByteArray bytes = TempFolder::take(graphs() + "/silent.sgf");
    EXPECT_EQ(bytes.size(), kFileSize);
    EXPECT_TRUE(slotPoints(bytes).empty());
}

// The detector stops talking with its line up: the panel says so at once, and the run, ended
// by its timer, reports the stretch without readings.
TEST_F(RunTest, detectorFallingSilent_panelShowsItAndTheRunReportsTheGap) {
    startReady();
    setAnalysisTime(1);
    sim->setReadingsPerSecond(4);
    startRun("gap");
    QLabel* signal = form->panel().pnlSignal;
    ASSERT_TRUE(waitUntil([&] { return window->points().size() >= 5; }, 600000));
    EXPECT_NE(signal->text(), "No signal");
    sim->setResponding(false);
    ASSERT_TRUE(waitUntil([&] { return signal->text() == "No signal"; }, 600000));

    dialogs.expectMessageContaining(MsgKind::Warning, "The detector sent no readings for ",
                                    ModalResult::OK);
    ASSERT_TRUE(waitUntil([&] { return !form->running && !form->lblRunWarning->text().isEmpty(); },
                          600000));
    dialogs.verify();
    EXPECT_EQ(form->request.code, 7);
    // The stretch runs from the last point to the end of the run, the minute.
    const double last = window->points().back().x;
    const QString status = form->lblRunWarning->text();
    EXPECT_TRUE(status.startsWith("The detector sent no readings for ")) << status.toStdString();
    EXPECT_TRUE(status.contains("(from " + formatFixed(last, 2) + " to ")) << status.toStdString();

    sim->setResponding(true);
    ASSERT_TRUE(waitUntil([&] { return signal->text() != "No signal"; }, 600000));
}

TEST_F(RunTest, startFromTheMenuAfterTheLastWindowClosed_opensANewWindow) {
    startReady();
    ASSERT_TRUE(window->parentWidget()->close());
    EXPECT_FALSE(form->btnStart->isEnabled());
    EXPECT_TRUE(form->MitemStart->isEnabled());

    nameNext("again");
    dialogs.expectMessage(MsgKind::Information, kStartQuestion, ModalResult::Cancel);
    form->MitemStart->trigger();
    dialogs.verify();
    TGraphForm* fresh = form->activeGraphForm();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->FileName, graphs() + "/again.sgf");
    // Cancelled at the start question: the header stays, nothing records.
    EXPECT_EQ(QFileInfo(fresh->FileName).size(), 243);
    expectIdleControls();
}

TEST_F(RunTest, titleDialog_setsTheChartTitleOfTheActiveWindow) {
    startReady();
    modals.expect<TDlgGraphSettings>([](TDlgGraphSettings& d) {
        EXPECT_EQ(d.ebxGraphTitle->text(), "Chromatogram");
        d.ebxGraphTitle->setText("Arsenic, river water");
        d.accept();
    });
    form->btnGraphSettings->click();
    EXPECT_EQ(window->title(), "Arsenic, river water");
    EXPECT_TRUE(window->titleChanged());
}

// Writes a run of `count` points through the window's file operations, as Start and the end
// of a run do.
struct FileWindowTest : RunTest {
    QString recordPoints(const QString& name, int count) {
        nameNext(name);
        EXPECT_TRUE(form->SaveToFile("savemethod-sgf", *window));
        for (int i = 0; i < count; ++i)
            window->addLivePoint(i / 240.0, 100.0 + i % 50);
        EXPECT_TRUE(form->SaveToFile("saveanalysis-sgf", *window));
        return window->FileName;
    }
};

TEST_F(FileWindowTest, hundredPoints_fillAWholeFileAndLoadBackAsHundred) {
    startReady();
    const QString file = recordPoints("hundred", 100);
    EXPECT_EQ(file, graphs() + "/hundred.sgf");
    const QByteArray bytes = TempFolder::take(file);
    ASSERT_EQ(bytes.size(), kFileSize);
    // Slot 101 (the first unused) and the last slot hold the end mark.
    for (qint64 slot : {100, 28800}) {
        EXPECT_EQ(floatAt(bytes, 243 + slot * 8), -1.0f);
        EXPECT_EQ(floatAt(bytes, 243 + slot * 8 + 4), -2.0f);
    }
    EXPECT_EQ(floatAt(bytes, 243 + 99 * 8), float(99 / 240.0));

    TGraphForm loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file));
    EXPECT_EQ(loaded.points().size(), 100u);
}

TEST_F(FileWindowTest, moreThanAFileHolds_keepsTheFirst28800InTheFileAndAllInTheWindow) {
    startReady();
    const QString file = recordPoints("long", 28805);
    const QByteArray bytes = TempFolder::take(file);
    ASSERT_EQ(bytes.size(), kFileSize);
    EXPECT_EQ(slotPoints(bytes).size(), 28800u);
    EXPECT_EQ(floatAt(bytes, 243 + 28799 * 8), float(28799 / 240.0));
    EXPECT_EQ(floatAt(bytes, 243 + 28800 * 8), -1.0f);
    EXPECT_EQ(window->points().size(), 28805u);
}

TEST_F(FileWindowTest, changedTitle_closeAsksAndRewritesOnlyTheTitleField) {
    startReady();
    const QString file = recordPoints("titled", 20);
    const QByteArray before = TempFolder::take(file);
    const QString longTitle = QString(100, 'a') + "bcdef"; // 105 characters
    window->setTitle(longTitle);

    dialogs.expectMessage(MsgKind::Confirmation, "Do you want to save " + file, ModalResult::Yes,
                          mbYes | mbNo | mbCancel);
    dialogs.expectMessage(MsgKind::Information, " File saved : " + file, ModalResult::OK);
    QPointer<TGraphForm> closing = window;
    window->parentWidget()->close();
    dialogs.verify();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());

    const QByteArray after = TempFolder::take(file);
    ASSERT_EQ(after.size(), before.size());
    const QByteArray title = ByteBuilder().shortString(100, QByteArray(100, 'a')).bytes();
    EXPECT_EQ(after.mid(11, 101), title); // cut to 100 characters
    EXPECT_EQ(after.left(11), before.left(11));
    EXPECT_EQ(after.mid(112), before.mid(112));

    // The last chromatogram window is gone: its commands go with it.
    EXPECT_FALSE(form->btnStart->isEnabled());
    EXPECT_FALSE(form->btnGraphSettings->isEnabled());
    EXPECT_FALSE(form->MitemSaveChromatogram->isVisible());
}

TEST_F(FileWindowTest, unchangedTitle_closesWithoutAsking_andCancelKeepsTheWindow) {
    startReady();
    recordPoints("plain", 5);
    TGraphForm* second = form->New();
    EXPECT_TRUE(window->parentWidget()->close()); // title as saved: no question
    second->addLivePoint(0, 1);
    second->setTitle("Changed");
    dialogs.expectMessage(MsgKind::Confirmation, "Do you want to save Untitled",
                          ModalResult::Cancel);
    EXPECT_FALSE(second->parentWidget()->close());
    dialogs.verify();
}

TEST_F(FileWindowTest, findUntitledWindow_takesTheFrontMostUntitledThenMakesANewOne) {
    startReady();
    TGraphForm* first = window;
    TGraphForm* second = form->New();
    TGraphForm* third = form->New();
    third->setWindowTitle("/somewhere/named.sgf");
    // third is in front but named; second lies right behind it.
    EXPECT_EQ(form->FindUntitledWindow(), second);
    EXPECT_EQ(form->mdiArea->activeSubWindow(), second->parentWidget());
    first->setWindowTitle("/a.sgf");
    second->setWindowTitle("/b.sgf");
    TGraphForm* fresh = form->FindUntitledWindow();
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
    EXPECT_NE(fresh, third);
    EXPECT_EQ(fresh->windowTitle(), "Untitled");
    EXPECT_EQ(form->mdiArea->subWindowList().size(), 5); // the method window and four
}

TEST_F(FileWindowTest, openChromatogram_loadsIntoANewWindowAndTakesItsSettings) {
    startReady();
    recordPoints("earlier", 3); // the open window holds points, so Open makes a new one
    // A chromatogram of the second instrument type, written by hand: gain 10, Ref., pumps
    // 20 and 30 %, currents 25 and 15 mA; two points.
    const TInstrumentSettings fileSettings{.Gain = 1,
                                           .Mode = 1,
                                           .AnalysisGas = true,
                                           .DryerGas = false,
                                           .Pump1 = 20,
                                           .Pump2 = 30,
                                           .AnalysisTime = 12,
                                           .PrimaryCurrent = 25.0f,
                                           .BoostCurrent = 15.0f};

    const QByteArray bytes = ByteBuilder()
                                 .shortString(10, "version109")
                                 .shortString(100, "Selenium sample")
                                 .shortString(100, "/lab/Methods/Se.smf")
                                 .i32(1)
                                 .i32(1)
                                 .u8(1)
                                 .u8(0)
                                 .i32(20)
                                 .i32(30)
                                 .i32(12)
                                 .f32(25.0f)
                                 .f32(15.0f)
                                 .f32(0.5f)
                                 .f32(12.0f)
                                 .f32(1.5f)
                                 .f32(80.0f)
                                 .f32(-1.0f)
                                 .f32(-2.0f)
                                 .bytes();
    const QString file = graphs() + "/tamsolan.sgf";
    writeFile("Graphs/tamsolan.sgf", bytes);
    ASSERT_TRUE(UpdateLibraryEntry(graphs() + "/", file, ADovrel_HPLC, true, 45000.0, {}));

    modals.expect<TDlgOpenFile>([](TDlgOpenFile& d) {
        ASSERT_EQ(d.ListBox1->count(), 2); // the earlier run and the new file
        for (int i = 0; i < d.ListBox1->count(); ++i)
            if (d.ListBox1->item(i)->text().startsWith("tamsolan.sgf,"))
                d.acceptLine(i);
        d.accept();
    });
    form->MitemLoadChromatogramClick();

    TGraphForm* loaded = form->activeGraphForm();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded, window);
    EXPECT_EQ(loaded->windowTitle(), file);
    EXPECT_EQ(loaded->FileName, file);
    EXPECT_EQ(loaded->title(), "Selenium sample");
    EXPECT_EQ(loaded->points(), (std::vector<ChromatogramPoint>{{0.5, 12.0}, {1.5, 80.0}}));
    // The first type is selected: its applied settings take the file's, without currents shown.
    EXPECT_EQ(form->settings.applied(ADovrel_HPLC), fileSettings);
    EXPECT_EQ(loaded->lblGain->text(), "Gain      10");
    EXPECT_EQ(loaded->gbxMethodUsed->height(), 92);
    EXPECT_FALSE(loaded->lblPCurr->isVisible());
}

TEST_F(FileWindowTest, saveChromatogram_namesAnUnsavedWindowAndNeedsAChromatogramWindow) {
    startReady();
    form->mdiArea->setActiveSubWindow(form->mdiArea->subWindowList().first()); // the method
    dialogs.expectMessage(MsgKind::Information,
                          "Please select the Graph you want to save\r\nand try again",
                          ModalResult::OK);
    form->MitemSaveChromatogramClick();
    dialogs.verify();

    // Cancelling the name leaves the window as it was and reports nothing.
    const auto shownBefore = dialogs.shown().size();
    form->mdiArea->setActiveSubWindow(static_cast<QMdiSubWindow*>(window->parentWidget()));
    modals.expect<TDlgSaveFile>([](TDlgSaveFile& d) { d.reject(); });
    form->MitemSaveChromatogramClick();
    EXPECT_EQ(window->FileName, "Untitled");
    EXPECT_EQ(dialogs.shown().size(), shownBefore);
}

} // namespace
