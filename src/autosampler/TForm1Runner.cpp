// Starting, running and stopping a sequence: each run moves the autosampler, switches the relays
// of the row's relay file and hands the run to ORVI, which records it and reports back.
#include "Clock.h"
#include "Dialogs.h"
#include "SequenceTable.h"
#include "StringGrid.h"
#include "TForm1.h"
#include "TfrmRowNumber.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

using namespace orvi::autosampler;

namespace {

QString incorrectRowText(int row) {
    return QString("Row %1 has insufficient or an incorrect entry").arg(row);
}

} // namespace

// --- commands -----------------------------------------------------------------------------------

void TForm1::btnStartClick() {
    SingleRowMode = false;
    StartSequence(1);
}

void TForm1::btnStartFromClick() {
    StartFromAskedRow("Start From", false);
}

void TForm1::btnRunSingleClick() {
    StartFromAskedRow("Row to run", true);
}

void TForm1::StartFromAskedRow(const QString& caption, bool singleRow) {
    const std::optional<int> row = TfrmRowNumber::ask(caption, grdSequence->rowCount() - 1, this);
    if (!row)
        return;
    // Each command says whether it runs one row, so no start inherits the mode of the last.
    SingleRowMode = singleRow;
    SelectedRow = quint16(*row);
    StartSequence(SelectedRow);
}

void TForm1::btnStopClick() {
    SendCodeToOrvi(Codes.Stop());
    StopRequested = true;
    Relays.RunAbortPhase();
    EndRunningRow(kImageAborted);
    EnableStartCommands(true);
}

void TForm1::EnableStartCommands(bool on) {
    for (QToolButton* b : {btnStart, btnRunSingle, btnStartFrom})
        b->setEnabled(on);
    SequenceRunning = !on;
    if (on)
        OrviWatch.stop();
    else
        OrviWatch.start();
}

void TForm1::EndRunningRow(int Image) {
    if (RunningRow > 0)
        SetRowStatus(RunningRow, Image);
    RunningRow = 0;
}

// --- the run cycle ------------------------------------------------------------------------------

void TForm1::StartSequence(int Row) {
    StopRequested = false;
    if (!orvi::CopyData::findWindow(orvi::kOrviWindow.className, orvi::kOrviWindow.title)) {
        orvi::showConfirmation("Cannot communicate with ORVI. Please ensure that it is running "
                               "before starting a sequence",
                               orvi::mbOK);
        return;
    }
    // Every check comes before the stop sent to ORVI: a start that is refused leaves a
    // recording in ORVI alone.
    if (!CanStart(Row))
        return;
    // A start begins with the first run of its row, whatever a stopped sequence left.
    Message.MoreRuns = 0;
    RemainingRuns = 0;
    RowFound = false;
    LinkOn = true;
    SetStatus("");
    StoppingLeftover = true;
    SendCodeToOrvi(Codes.Stop());
    StoppingLeftover = false;
    if (!LinkOn)
        return; // ORVI went away
    EnableStartCommands(false);
    SetStatus("Starting...");
    Renumber();
    CurrentRow = quint16(Row);
    PrepareRun();
    if (Message.MoreRuns || RowFound)
        SendCodeToOrvi(Codes.PrepareRun());
}

void TForm1::MoveSample(int Position) {
    ToolBar1->setEnabled(false);
    const auto enable = qScopeGuard([this] { ToolBar1->setEnabled(true); });
    // An autosampler failure or a stop met on the way stops the moves still to come.
    const auto mayMove = [this] { return SamplerReady && !StopRequested && !SamplerFailed; };
    if (!mayMove())
        return;
    runRelayPhase(RelayPhase::BeforeMove);
    if (!mayMove())
        return;
    ASampler1.MoveToPosition(Position);
    runRelayPhase(RelayPhase::AfterMove);
    // The probe went down into the sample: it goes back to the wash station also after a stop,
    // but not once the autosampler has reported a failure.
    if (SamplerReady && !SamplerFailed)
        ASampler1.GoToWash();
}

void TForm1::PrepareRun() {
    const auto cell = [this](int col, int row) { return grdSequence->cell(col, row); };
    try {
        if (Message.MoreRuns) {
            const int row = CurrentRow;
            if (RemainingRuns > 0) {
                Message.IgnoreWarning = cell(colIgnoreWarning, row).trimmed() == "Yes";
                runRelayPhase(RelayPhase::Initialise);
                bool number = false;
                const int position = cell(colPosition, row).trimmed().toInt(&number);
                if (!number) {
                    AbandonSequence(incorrectRowText(row));
                    return;
                }
                MoveSample(position);
                Message.setRunFileName(
                    runFileName(cell(colFileName, row), RowRuns, RowRuns - RemainingRuns + 1));
                Message.setMethodName(cell(colMethod, row));
                --RemainingRuns;
                SendToOrvi(orvi::MessageKind::RunData);
                runRelayPhase(RelayPhase::BeforeDataCollect);
                return;
            }
            Message.MoreRuns = 0;
            if (SingleRowMode) {
                EndSingleRow();
                return;
            }
            EndRunningRow(kImageFinished);
            ++CurrentRow;
            PrepareRun();
            return;
        }

        const int row =
            SingleRowMode ? CurrentRow : nextIncludedRow(cell, CurrentRow, grdSequence->rowCount());
        RowFound = row > 0;
        if (!RowFound) {
            EndRunningRow(kImageFinished);
            EnableStartCommands(true);
            return;
        }
        CurrentRow = quint16(row);
        bool positionNumber = false;
        bool runsNumber = false;
        const int position = cell(colPosition, row).trimmed().toInt(&positionNumber);
        const int runs = cell(colRuns, row).trimmed().toInt(&runsNumber);
        if (!positionNumber || !runsNumber) {
            EndRunningRow(kImageFinished);
            AbandonSequence(incorrectRowText(row));
            return;
        }
        const QString relayFile = cell(colRelayFile, row).trimmed();
        Relays.LoadRelayFile(relayFile.isEmpty() ? DefaultRelayFile : relayFile);
        SampleType = cell(colType, row);
        Message.IgnoreWarning = cell(colIgnoreWarning, row).trimmed() == "Yes";
        Message.setMethodName(cell(colMethod, row));
        RowRuns = runs;
        RemainingRuns = runs;
        SetStatus(QString("Executing Row: %1").arg(row));
        AddLog("");
        AddLog(QString("AS Pos = %1").arg(position));
        runRelayPhase(RelayPhase::Initialise);
        EndRunningRow(kImageFinished);
        SetRowStatus(row, kImageExecuting);
        RunningRow = row;
        MoveSample(position);
        const QString fileName = cell(colFileName, row);
        if (RemainingRuns < 2) {
            Message.MoreRuns = 0;
            Message.setRunFileName(fileName);
            if (!SingleRowMode)
                ++CurrentRow;
        } else {
            Message.setRunFileName(runFileName(fileName, RowRuns, 1));
            --RemainingRuns;
            Message.MoreRuns = 1;
        }
        SendToOrvi(orvi::MessageKind::RunData);
        runRelayPhase(RelayPhase::BeforeDataCollect);
    } catch (const std::exception& e) {
        // The autosampler's port failed: say so rather than wait for a run that never comes.
        AbandonSequence(QString::fromStdString(e.what()));
    }
}

void TForm1::EndSingleRow() {
    // The single row is over: nothing stays in single-row mode or linked.
    EndRunningRow(kImageFinished);
    SingleRowMode = false;
    LinkOn = false;
    RowFound = false;
    EnableStartCommands(true);
}

void TForm1::AbandonSequence(const QString& status) {
    StopRequested = true;
    Message.MoreRuns = 0;
    RemainingRuns = 0;
    RowFound = false;
    LinkOn = false;
    EndRunningRow(kImageAborted);
    EnableStartCommands(true);
    SetStatus(status);
}

// --- codes from ORVI ----------------------------------------------------------------------------

void TForm1::RunComplete(quint8 code) {
    // ORVI reports every recording, also one the user made there by hand: only a sequence
    // of ours goes on, so nothing moves in the middle of someone else's run.
    if (!SequenceRunning)
        return;
    runRelayPhase(RelayPhase::AfterDataCollect);
    // Before the next run replaces the run file name and the type.
    if (cbxCapture->isChecked())
        CaptureResult(ebxProject->text());
    if (SingleRowMode && !Message.MoreRuns) {
        EndSingleRow();
    } else {
        PrepareRun();
        SendCodeToOrvi(Message.MoreRuns || RowFound ? Codes.PrepareRun() : code);
    }
    // A stop, an autosampler failure or the loss of ORVI keeps its own text in view.
    if (!StopRequested)
        SetStatus("Run complete");
}

void TForm1::RecordingAborted() {
    // The answer to the stop a start sends, for a recording that was not the sequence's.
    if (StoppingLeftover)
        return;
    if (SamplerReady && !SamplerFailed) {
        runRelayPhase(RelayPhase::AfterMove);
        ASampler1.GoToWash();
    }
    Relays.RunAbortPhase();
    SetStatus("Recording Aborted");
    LinkOn = false;
    EndRunningRow(kImageAborted);
    EnableStartCommands(true);
}

void TForm1::OrviWatchTimer() {
    if (!SequenceRunning || !LinkOn || StopRequested) {
        OrviWatch.stop();
        return;
    }
    if (!orvi::CopyData::findWindow(orvi::kOrviWindow.className, orvi::kOrviWindow.title))
        OrviLost();
}

void TForm1::OrviLost() {
    if (orvi::applicationQuitting())
        return;
    LinkOn = false;
    StopRequested = true;
    EndRunningRow(kImageAborted);
    EnableStartCommands(true);
    SetStatus("ORVI is no longer running: the sequence has been stopped");
    Relays.RunAbortPhase();
}
