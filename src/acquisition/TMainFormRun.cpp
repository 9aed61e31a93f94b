// The analysis run of the main window: Start with its checks, the recording of the running
// mean, Stop, the analysis timer and the end of a run.
#include "ApplyPlan.h"
#include "AuralisInstCtrlPanTwo.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Library.h"
#include "RecordStream.h"
#include "RunSilence.h"
#include "TGraphForm.h"
#include "TMainForm.h"
#include "Text.h"
#include "TfrmMethod.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Asks while a gas or the flame is missing; true to go on (Ignore), false to abandon (Abort
// or the box closed). Retry looks again: a status reply may have come in meanwhile.
bool presentOrIgnored(const bool& present, const QString& warning) {
    while (!present) {
        switch (orvi::showWarning(warning, orvi::mbAbort | orvi::mbRetry | orvi::mbIgnore)) {
        case orvi::ModalResult::Retry:
            continue;
        case orvi::ModalResult::Ignore:
            return true;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

void TMainForm::setRunControls(bool starting) {
    const bool idle = !starting;
    btnStart->setEnabled(idle);
    MitemStart->setEnabled(idle);
    btnInstrumentSetup->setEnabled(idle);
    MitemSetupInstrument->setEnabled(idle);
    frmMethod->cbxAutoApply->setEnabled(idle);
    // Apply stays off while "Auto apply settings" sends every change by itself.
    const bool apply = idle && !frmMethod->cbxAutoApply->isChecked();
    btnApplySettings->setEnabled(apply);
    MitemApplySettings->setEnabled(apply);
    btnSetIdleMode->setEnabled(idle);
    btnTurnOffInstrument->setEnabled(idle);
    panel().SetEnabled(idle);
    MitemLoadMethod->setEnabled(idle);
    frmMethod->ebxAnalysisTime->setEnabled(idle);
    frmMethod->speFilter->setEnabled(idle);
    btnStop->setEnabled(starting);
    MitemStop->setEnabled(starting);
#ifdef ORVI_PYROLYSIS
    if (tempController.UsePyrolysis)
        TunePyrolysis1->setEnabled(idle);
#endif
}

float TMainForm::AverageReading(int count, float reading) {
    return averageFilter_.AverageReading(count, reading);
}

void TMainForm::btnStartClick() {
    // Menu items stay enabled after the last window closed; a second Start during a run would
    // take over the running window.
    if (running)
        return;
    // The window may be closed while Apply waits for the detector.
    const QPointer<TGraphForm> window = FindUntitledWindow();
    runWindow = window;
    averageFilter_.restart();
    lblRunWarning->clear();
    setRunControls(true);

    const TInstrumentType type = currentType();
    const bool tamsolanWindow = window->InstrumentTypeName == "ATamsolan_HPLC";
    const auto abandon = [&](bool labelsTouched) {
        if (labelsTouched && window)
            window->showBlankMethodUsed();
        setRunControls(false);
    };

    settings.working = settings.applied(type);
    const orvi::ApplyPlan pending =
        orvi::ApplyPlan::make(settings.working, panelSettings(), type, 0, 0, false);
    if (pending.modeGain || pending.pump1 || pending.pump2 || pending.analysisGas ||
        pending.dryerGas || pending.lampCurrents) {
        if (orvi::showConfirmation("Some Settings are not Applied\n\rApply Settings Now?",
                                   orvi::mbOK | orvi::mbCancel) != orvi::ModalResult::OK) {
            abandon(false);
            return;
        }
        btnApplySettingsClick();
        if (!window) {
            abandon(false);
            return;
        }
    }
    btnStart->setEnabled(false);
    MitemStart->setEnabled(false);

    window->showMethodUsed(panelSettings(), tamsolanWindow ? 145 : 72);
    ShowSettings("scale");

    if (!request.IgnoreWarning) {
        if (!presentOrIgnored(AuralisInstNonVis1.AnalysisGasPresent, "Analysis gas absent ! ") ||
            !presentOrIgnored(AuralisInstNonVis1.DryerGasPresent, "Dryer gas absent ! ") ||
            (type == ATamsolan_HPLC &&
             !presentOrIgnored(AuralisInstNonVis1.FlamePresent, "Flame absent ! "))) {
            abandon(true);
            return;
        }
    }

    const bool written = SaveToFile("savemethod-sgf", *window);
    window->setMethodPath(currentMethodPath);
    if (!written) {
        // Cancelled naming, or a file that could not be created: no run without its file.
        window->FileName = "Untitled";
        window->setWindowTitle("Untitled");
        abandon(true);
        return;
    }
    window->setWindowTitle(window->FileName);

#ifdef ORVI_PYROLYSIS
    if (!pyrolysisStartConfirmed()) {
        abandon(true);
        return;
    }
#else
    if (!request.IgnoreWarning &&
        orvi::showInformation(StartQuestion, orvi::mbOK | orvi::mbCancel) !=
            orvi::ModalResult::OK) {
        abandon(true);
        return;
    }
    // Also without the question: an unattended run must not depend on the valve position the
    // last run or the user left behind.
    AuralisInstNonVis1.SetHydrideValve(true);
#endif
    running = true;
    AnalysisTimeTimer.start();
    RunStart = orvi::Clock::now();
    journal.start(window->FileName);
    JournalTimer.start();
}

void TMainForm::journalPoints() {
    if (runWindow)
        journal.append(runWindow->points(journal.pointsQueued()));
}

void TMainForm::recordReading(float signal) {
    if (!running || !chromatogramWindowOpen() || !runWindow)
        return;
    const float y = AverageReading(settings.filterFactor, signal);
    const double x = (orvi::Clock::now() - RunStart) * 1440.0;
    runWindow->addLivePoint(x, y);
}

void TMainForm::btnStopClick() {
    if (running)
        EndRun(true);
}

void TMainForm::AnalysisTimeTimerTimer() {
    if (running)
        EndRun(false);
}

void TMainForm::EndRun(bool stoppedByUser) {
    const double runMinutes = (orvi::Clock::now() - RunStart) * 1440.0;
    // Stop recording before the valve command: its wait lets readings in, and a lost
    // connection met there must not end the run a second time.
    running = false;
    AnalysisTimeTimer.stop();
    JournalTimer.stop();
    // The last write of the run must not meet one of the journal's on its way.
    journal.finish();
    AuralisInstNonVis1.SetHydrideValve(true);
#ifdef ORVI_PYROLYSIS
    endPyrolysisRun();
#endif
    setRunControls(false);
    if (runWindow)
        SaveToFile("saveanalysis-sgf", *runWindow);
    // Judged before AutoORVI hears of the end: its answer may start the next run at once,
    // which takes over the run's window and the journal.
    const QStringList warnings = runEndWarnings(runMinutes);
#ifndef ORVI_PYROLYSIS
    request.MoreRuns = false;
    SendStatusToAutoORVI(stoppedByUser ? 8 : 7);
    frmMethod->setEnabled(true);
#else
    (void)stoppedByUser;
#endif
    for (const QString& warning : warnings)
        orvi::showWarning(warning);
}

QStringList TMainForm::runEndWarnings(double runMinutes) {
    QStringList warnings;
    QStringList status;
    const QString error = journal.error();
    if (!error.isEmpty()) {
        status << error;
        warnings << error + "\r\n\r\nThe points of the run were kept in memory while it "
                            "went on, and its end tried to write them to the file once more.";
    }
    if (runWindow) {
        const QString silence =
            orvi::runSilenceWarning(orvi::longestSilence(runWindow->points(), runMinutes),
                                    TAuralisInstNonVisTwo::SilenceLimitMs() / 60000.0);
        if (!silence.isEmpty()) {
            status << silence;
            // In a sequence the next run is recording by the time this is read.
            warnings << runWindow->FileName + "\r\n\r\n" + silence;
        }
    }
    lblRunWarning->setText(status.join("  "));
    return warnings;
}

void TMainForm::reportInterruptedRuns() {
    std::optional<std::vector<orvi::LibraryEntry>> entries;
    try {
        entries = orvi::readLibraryEntries(orvi::libraryIndexPath(graphsFolder()));
    } catch (const EFOpenError&) {
        return; // reported when the library is opened
    }
    if (!entries)
        return;
    QStringList runs;
    for (const orvi::LibraryEntry& entry : *entries) {
        if (entry.instrumentType == orvi::LibraryEntry::RemovedType)
            continue;
        const orvi::ChromatogramReadResult read = orvi::loadChromatogram(entry.path);
        // A file with a header alone is a run abandoned before it recorded anything.
        if (!read || read.data.complete || read.data.points.empty())
            continue;
        const double lastWritten = orvi::Clock::toDateTime(QFileInfo(entry.path).lastModified());
        QString run = QStringLiteral("%1\r\n    started %2, last written %3, holds %4 minutes")
                          .arg(entry.path, orvi::formatDateTime(entry.date),
                               orvi::formatDateTime(lastWritten))
                          .arg(orvi::chromatogramExtent(read.data.points)->maxX, 0, 'f', 2);
        // Finished as the end of the run would have: later starts do not ask again.
        const orvi::FileResult finished =
            orvi::writeChromatogramPoints(entry.path, read.data.points);
        if (!finished)
            run += "\r\n    " + finished.error;
        runs << run;
    }
    if (runs.isEmpty())
        return;
    orvi::showWarning(
        QStringLiteral("A recording did not end: ORVI was closed or the computer stopped while "
                       "it ran.\r\n\r\n") +
        runs.join("\r\n") +
        "\r\n\r\nThe points recorded until then were kept: the file is in the chromatogram "
        "library and opens as any other.");
}
