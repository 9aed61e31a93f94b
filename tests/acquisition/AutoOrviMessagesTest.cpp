#include "ChromatogramView.h"
#include "CopyData.h"
#include "InterAppMessage.h"
#include "Library.h"
#include "OrviRig.h"
#include "TfrmMethod.h"

#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>
#include <functional>

using orvi::TInterAppMessage;

namespace {

// The acquisition program with a stand-in for the autosampler program's window that records
// every code it receives.
struct AutoOrviMessages : OrviRig {
    QList<int> codes;
    // Further answers a test gives inside ORVI's send.
    std::function<void(int)> onCode = [](int) {};
    // As AutoORVI does: 32 (method loaded) is answered with 5 (start recording) at once.
    orvi::CopyData autoOrvi{"TForm1", "AutoORVI", [this](quint32, const QByteArray& bytes) {
                                codes << TInterAppMessage::fromBytes(bytes).Code;
                                if (codes.back() == 32)
                                    sendCode(5);
                                onCode(codes.back());
                            }};

    void sendRunData(const QString& file, const QString& method) {
        TInterAppMessage m;
        m.Kind = 1;
        m.IgnoreWarning = 1;
        m.setRunFileName(file);
        m.setMethodName(method);
        ASSERT_TRUE(autoOrvi.send("TMainForm", "ORVI", 1, m.toBytes()));
    }
    // A recording stopped before any reading arrived would be reported as silent.
    void waitForReadings() {
        sim->setReadingsPerSecond(20);
        ASSERT_TRUE(orvi::waitUntil(
            [this] {
                return form->activeChromatogram() && form->activeChromatogram()->hasPoints();
            },
            200000));
    }
    void sendCode(int code) {
        TInterAppMessage m;
        m.Code = quint8(code);
        ASSERT_TRUE(autoOrvi.send("TMainForm", "ORVI", 0, m.toBytes()));
    }
};

TEST_F(AutoOrviMessages, StartInitialisationAndCloseAreReported) {
    writeSimulatorSettings();
    dialogs.expectMessage(orvi::MsgKind::Warning, kMethodsMissing, orvi::ModalResult::OK);
    startInitialised(orvi::DetectorSimulator::Model::FirstType);
    EXPECT_EQ(codes, (QList<int>{11, 1}));

    form->close();
    EXPECT_EQ(codes, (QList<int>{11, 1, 10}));
}

TEST_F(AutoOrviMessages, StopWhileIdleSendsNothingAndStopWhileRecordingSendsEightTwice) {
    writeSimulatorSettings();
    dialogs.expectMessage(orvi::MsgKind::Warning, kMethodsMissing, orvi::ModalResult::OK);
    startInitialised(orvi::DetectorSimulator::Model::FirstType);
    codes.clear();

    sendCode(8);
    EXPECT_TRUE(codes.isEmpty());

    // The method already loaded (none asked, none loaded): recording starts at once.
    sendRunData("S1_01", "");
    sendCode(30);
    EXPECT_EQ(codes, QList<int>{6});
    ASSERT_TRUE(form->running);
    waitForReadings();

    sendCode(8);
    EXPECT_FALSE(form->running);
    EXPECT_EQ(codes, (QList<int>{6, 8, 8}));
    // Recorded under the name the run data gave.
    EXPECT_TRUE(QFileInfo::exists(path("Graphs/S1_01.sgf")));
}

TEST_F(AutoOrviMessages, AnotherMethodIsLoadedWithoutADialogThenRecordingStartsOnFive) {
    writeSimulatorSettings();
    writeFile("Methods/Arsenic.smf", "[Method]\r\n");
    ASSERT_TRUE(UpdateLibraryEntry(path("Methods") + "/", path("Methods/Arsenic.smf"), ADovrel_HPLC,
                                   true, orvi::Clock::dateTimeNow(), [] { return false; }));
    startInitialised(orvi::DetectorSimulator::Model::FirstType);
    codes.clear();

    sendRunData("S1_01", "Arsenic.smf");
    sendCode(30);
    // 32 answered with 5 inside the chain, then 6 once recording runs; no second start.
    EXPECT_EQ(codes, (QList<int>{32, 6}));
    EXPECT_TRUE(form->running);
    EXPECT_EQ(form->request.requestedMethod, "Arsenic.smf");
    EXPECT_FALSE(form->request.runRequested);

    // The same method again: no load, no 32.
    waitForReadings();
    sendCode(8);
    codes.clear();
    sendRunData("S1_02", "  Arsenic.smf ");
    sendCode(30);
    EXPECT_EQ(codes, QList<int>{6});
    waitForReadings();
    sendCode(8);
}

// In a sequence the end of a run (7) is answered inside ORVI's send with the next run's data and
// 30, so the next run records before the send returns: the ended run must be judged on its own
// points, not on the new run's empty window.
TEST_F(AutoOrviMessages, AnEndedRunIsJudgedBeforeTheNextRunStartsInsideItsEnd) {
    writeSimulatorSettings();
    dialogs.expectMessage(orvi::MsgKind::Warning, kMethodsMissing, orvi::ModalResult::OK);
    startInitialised(orvi::DetectorSimulator::Model::FirstType);
    form->frmMethod->ebxAnalysisTime->setValue(1);
    form->frmMethod->ebxAnalysisTimeEnter();
    bool chained = false;
    onCode = [&](int code) {
        if (code != 7 || chained)
            return;
        chained = true;
        sendRunData("S1_02", "");
        sendCode(30);
    };

    sendRunData("S1_01", "");
    sendCode(30);
    // Without the start question the valve is still put to the sample, as the question's OK
    // does, before recording starts.
    EXPECT_TRUE(sim->commands().contains("!G3H"));
    waitForReadings();
    ASSERT_TRUE(orvi::waitUntil([&] { return chained; }, 200000));
    EXPECT_TRUE(form->running);
    EXPECT_EQ(form->lblRunWarning->text(), "");
    // No warning box for the first run (an unexpected one fails the test).
    dialogs.verify();
    waitForReadings();
    sendCode(8);
    EXPECT_TRUE(QFileInfo::exists(path("Graphs/S1_01.sgf")));
    EXPECT_TRUE(QFileInfo::exists(path("Graphs/S1_02.sgf")));
}

TEST_F(AutoOrviMessages, RunDataIsKeptWithNamesCutTo150Characters) {
    writeSimulatorSettings();
    dialogs.expectMessage(orvi::MsgKind::Warning, kMethodsMissing, orvi::ModalResult::OK);
    startInitialised(orvi::DetectorSimulator::Model::FirstType);
    const QString name = QString(150, 'n') + QString(50, 'x');
    const QString method = QString(100, 'm') + QString(100, 'y');
    sendRunData(name, method);
    EXPECT_EQ(form->request.RunFileName, name.left(150));
    EXPECT_EQ(form->request.MethodName, method.left(150));
    EXPECT_EQ(form->currentMethodPath, method.left(100)); // the method to look up
    EXPECT_TRUE(form->request.IgnoreWarning);
    EXPECT_TRUE(form->request.runRequested);
}

} // namespace
