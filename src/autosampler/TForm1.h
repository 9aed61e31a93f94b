#pragma once

#include "ASampler.h"
#include "CopyData.h"
#include "CustomUtils.h"
#include "InterAppMessage.h"
#include "RelayRunner.h"

#include <QMainWindow>
#include <QTimer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolBar;
class QToolButton;
namespace orvi {
class StringGrid;
}

// The main window of the autosampler program: the sequence grid, a log box and the status bar,
// owner of the autosampler driver and of the sequence file.
//
// Start-up, the autosampler's set-up and initialisation and closing are in TForm1.cpp; the
// grid, its rules, the row commands and the sequence files in TForm1Sequence.cpp; the messages of
// ORVI in TForm1Messages.cpp; starting, running and stopping a sequence in TForm1Runner.cpp; the
// capture of results into a processing project in TForm1Capture.cpp.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // programFolder: where "_config.ini" and the "Methods", "Relay Setting" and "Sequences"
    // folders are; empty takes the program folder (the executable's, or the installed suite's
    // per-user folder).
    explicit TForm1(QWidget* parent = nullptr, const QString& programFolder = {});
    ~TForm1() override;

    // --- controls -------------------------------------------------------------------------
    QToolBar* ToolBar1 = nullptr;
    QToolButton* btnSettings = nullptr;
    QToolButton* btnOpen = nullptr;
    QToolButton* btnNew = nullptr;
    QToolButton* btnSaveAs = nullptr;
    QToolButton* btnStart = nullptr;
    QToolButton* btnStop = nullptr;
    QToolButton* btnRunSingle = nullptr;
    QToolButton* btnStartFrom = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnExit = nullptr;
    QToolButton* btnCopyRow = nullptr;
    QToolButton* btnPasteRow = nullptr;
    QToolButton* btnInsertRow = nullptr;
    QToolButton* btnDeleteRow = nullptr;
    QCheckBox* cbxCapture = nullptr;
    QLineEdit* ebxProject = nullptr;
    QToolButton* btnClear = nullptr;
    orvi::StringGrid* grdSequence = nullptr;
    QListWidget* lbxLog = nullptr;
    QLabel* pnlCaption = nullptr; // "Status"
    QLabel* pnlStatus = nullptr;  // messages
    QLabel* pnlSpare = nullptr;
    QTimer InitialiseTimer;
    TASampler ASampler1;
    // The relay file's phases, logged in lbxLog and switched through ASampler1.
    TRelayRunner Relays;
    // Starts the during-data-collection phase once the handling of code 6 has returned.
    QTimer RelayTimer;

    // --- state ----------------------------------------------------------------------------
    QString programFolder;
    QString MethodsFolder;
    QString RelayFolder;
    Utils utils;
    bool SamplerReady = false;
    bool SamplerFailed = false;
    bool StopRequested = false;
    quint16 CurrentRow = 1;
    quint16 SelectedRow = 1;
    int TotalPositions = 0;
    QString DefaultRelayFile;
    QString RowRelayFile;
    // The file the sequence was last opened from or saved to; empty for a new sequence.
    QString SequenceFileName;
    QStringList CopyBuffer; // columns 2..10 of the copied row, cut to their lengths

    // --- autosampler (TForm1.cpp) ---------------------------------------------------------
    void InitialiseSampler();
    // Reads "_config.ini" and hands it to the driver; false when nothing usable was read (the
    // set-up dialog was shown instead, a value was damaged, or the model is wrong).
    bool ReadSettings();
    void btnSettingsClick();
    void ASampler1SamplerError(QObject* Sender, TSamplerActions SamplerActions, bool Success,
                               int Position);
    void SetStatus(const QString& text);
    // A line of the log box.
    void AddLog(const QString& line);
    // Runs a relay phase; a relay file entry that cannot be used ends it with its message.
    void runRelayPhase(orvi::autosampler::RelayPhase phase);
    QString statusText() const;
    // The checks before a run from Row; each refusal shows its status text. A run may not start
    // while the autosampler is not ready or has reported a failure.
    bool CanStart(int Row);

    // --- messages of ORVI (TForm1Messages.cpp) --------------------------------------------
    orvi::ConstantDefn Codes;
    // The record exchanged with ORVI; sent whole with every message.
    orvi::TInterAppMessage Message;
    // On while a sequence or single row runs; nothing is sent to ORVI while it is off.
    bool LinkOn = false;
    // Runs of the current row not yet handed to ORVI. As wide as the Runs cell's editor allows,
    // so a row of 256 runs gives 256 runs.
    int RemainingRuns = 0;
    void RegisterForOrvi();
    void WMCopyData(quint32 dataWord, const QByteArray& bytes);
    // Sends the record as the given kind while the link is on and nothing stopped it. ORVI found
    // gone on the way stops the sequence.
    void SendToOrvi(orvi::MessageKind kind);
    void SendCodeToOrvi(quint8 code);
    // Code 7: the recording ended on time; the next run of the sequence is prepared.
    void RunComplete(quint8 code);
    // Code 8: ORVI stopped a recording before its time; the sequence ends.
    void RecordingAborted();

    // --- sequence runner (TForm1Runner.cpp) ----------------------------------------------
    bool SingleRowMode = false;
    bool RowFound = false;
    int RowRuns = 0; // the current row's Runs, fixed when the row starts
    // The row showing the image "executing"; 0 when none does.
    int RunningRow = 0;
    // From the start of a sequence or single row until it ends, is stopped or aborted.
    bool SequenceRunning = false;
    // Set while the start stops a recording left running in ORVI, whose answering codes 8
    // belong to that recording and not to the sequence being started.
    bool StoppingLeftover = false;
    // Watches that ORVI is still there while a sequence waits for it.
    QTimer OrviWatch;
    void btnStartClick();
    void btnStartFromClick();
    void btnRunSingleClick();
    void btnStopClick();
    // "Start From Row..." and "Run a single Row": the row asked for in a dialog of that caption.
    void StartFromAskedRow(const QString& caption, bool singleRow);
    void StartSequence(int Row);
    // Moves to the position and back to the wash station with the relay phases around the move.
    void MoveSample(int Position);
    // Hands the next run to ORVI: another run of the current row or the next included row.
    void PrepareRun();
    // ORVI went away while a sequence was running: the sequence stops as Stop stops it.
    void OrviLost();
    void OrviWatchTimer();
    // "Start ", "Run a single Row" and "Start From Row..."; enabling them ends the sequence.
    void EnableStartCommands(bool on);
    // The running row gets `Image` (finished or aborted) and no row shows "executing" any more.
    void EndRunningRow(int Image);
    // The last run of a single row is handed over or done: the row is finished, the link off.
    void EndSingleRow();
    // A row that cannot be run ends the sequence with the status text instead of leaving it
    // waiting for ORVI.
    void AbandonSequence(const QString& status);

    // --- sequence grid and files (TForm1Sequence.cpp) ------------------------------------
    void WriteHeaders();
    void Renumber();
    bool TableIsValid();
    bool RowAboveIsComplete(int Row);
    void SetRowStatus(int Row, int Image);
    int currentGridRow() const;
    void btnNewClick();
    void btnOpenClick();
    enum class SaveOutcome { Saved, Cancelled, Failed };
    SaveOutcome btnSaveAsClick();
    // Saves the grid to path; a failure is shown and the grid and remembered name are kept.
    bool SaveSequence(const QString& path);
    // Loads the grid from path; a damaged or foreign file is refused whole with a message.
    bool LoadSequence(const QString& path);
    void btnCopyRowClick();
    void btnPasteRowClick();
    void btnInsertRowClick();
    void btnDeleteRowClick();

    // --- capture of results into a processing project (TForm1Capture.cpp) ------------------
    // The Type of the row being run ("Standard" or "Sample").
    QString SampleType;
    // Files the run just completed (Message's run file name, SampleType) into the project;
    // a failure is shown and leaves the project as it was.
    void CaptureResult(const QString& ProjectName);
    void CaptureResult(const QString& ProjectName, const QString& RunFileName, const QString& Type);
    // Ticking asks for the project name; clearing the tick clears it.
    void cbxCaptureClick();
    // Ticks the box with a project name already checked (the command line's).
    void CaptureInto(const QString& ProjectName);
    // Captures the selected row's run and empties the log box.
    void btnClearClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<orvi::CopyData> copyData_;
    void createToolBar();
    void createGrid();
    QStringList editorItems(int col) const;
};
