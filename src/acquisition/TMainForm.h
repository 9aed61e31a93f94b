#pragma once

#include "AuralisInstNonVisTwo.h"
#include "AutosamplerRequest.h"
#ifndef ORVI_PYROLYSIS
#include "CopyData.h"
#include "InterAppMessage.h"
#endif
#include "RunJournal.h"
#include "RunningMean.h"
#include "SettingsStore.h"
#ifdef ORVI_PYROLYSIS
#include "PyrolysisSettings.h"
#endif

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>

class ChromatogramView;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;
class TAuralisInstCtrlPanTwo;
class TDlgPleaseWait;
class TGraphForm;
class TPyrolysisPanel;
class TDlgInstrumentSetup;
class TfrmMethod;

// Start's last question before the recording begins.
inline const QString StartQuestion = QStringLiteral(
    "Press OK to start analysis\n\r\n\rNote: Before starting analysis make sure the lamp is "
    "warmed-up");

// The frame window of the acquisition program: an MDI frame holding the method window and the
// chromatogram windows, owner of the detector link and of the settings.
//
// Its handlers are split by concern: the frame, its commands and start-up and close here
// (TMainForm.cpp), the settings routines (TMainFormSettings.cpp), the detector operations
// (TMainFormInstrument.cpp), the method and library commands (TMainFormMethods.cpp) and
// printing and export (TMainFormPrinting.cpp).
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // startupFolder: the folder the program works below; empty takes the current directory
    // (an installed program started where there is no "chrom.ini": the per-user folder).
    explicit TMainForm(QWidget* parent = nullptr, const QString& startupFolder = {});
    ~TMainForm() override;

    // --- controls -------------------------------------------------------------------------
    QMdiArea* mdiArea = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* btnExit = nullptr;
    QToolButton* btnNew = nullptr;
    QToolButton* btnGraphSettings = nullptr;
    QToolButton* btnMainNotes = nullptr;
    QToolButton* btnXlsExport = nullptr;
    QToolButton* ToolButton6 = nullptr; // tile
    QToolButton* ToolButton7 = nullptr; // cascade
    QToolButton* btnStart = nullptr;
    QToolButton* btnStop = nullptr;
    QToolButton* btnInstrumentSetup = nullptr;
    QToolButton* btnSetIdleMode = nullptr;       // check button: down means idle
    QToolButton* btnTurnOffInstrument = nullptr; // check button: down means off
    QToolButton* btnApplySettings = nullptr;
    QToolButton* btnAutoOrvi = nullptr;

    QAction* MitemNew = nullptr;
    QAction* MitemLoadMethod = nullptr;
    QAction* MitemLoadChromatogram = nullptr;
    QAction* MitemSaveMethod = nullptr;
    QAction* MitemSaveChromatogram = nullptr;
    QAction* MitemSaveChromatogramAs = nullptr;
    QAction* MitemPrintMethod = nullptr;
    QAction* MitemPrintChromatogram = nullptr;
    QAction* MitemExit = nullptr;
    QAction* MitemStart = nullptr;
    QAction* MitemStop = nullptr;
    QAction* MitemSetupInstrument = nullptr;
#ifdef ORVI_PYROLYSIS
    QAction* TunePyrolysis1 = nullptr;
#endif
    QAction* MitemExportToExcel = nullptr;
    QAction* MitemExportToCsv = nullptr;
    QAction* MitemApplySettings = nullptr;
    QAction* MitemViewToolBar = nullptr;
    QAction* MitemViewMethod = nullptr;
    QAction* MitemTile = nullptr;
    QAction* MitemCascade = nullptr;
    QAction* MitemArrangeIcons = nullptr;
    QAction* MitemMinimiseAll = nullptr;
    QAction* MitemRestoreAll = nullptr;
    QAction* MitemAbout = nullptr;
    // In the status bar: what went wrong with the readings of the last run, until the next.
    QLabel* lblRunWarning = nullptr;

    QTimer AnalysisTimeTimer;
    QTimer InitializeInstrumentTimer;
    TAuralisInstNonVisTwo AuralisInstNonVis1;
    TfrmMethod* frmMethod = nullptr;

    // --- state ----------------------------------------------------------------------------
    orvi::SettingsStore settings;
    QString startupFolder;
    bool running = false;
    bool portProblem = false;
    bool firstLibraryCall = true;
    QString currentMethodPath = QStringLiteral("untitled"); // at most 100 characters
    QString methodSavePath;
    AutosamplerRequest request;

    // Supplied by the chromatogram windows and the run: New, and pressing Stop.
    std::function<ChromatogramView*()> NewChromatogramWindow;
    std::function<void()> PressStop;

    TAuralisInstCtrlPanTwo& panel() const;
    TInstrumentType currentType() const;
    // The method window alone is open when the MDI child count is 1.
    bool chromatogramWindowOpen() const;
    // The active MDI child when it is a chromatogram window.
    ChromatogramView* activeChromatogram() const;
    QString methodsFolder() const {
        return startupFolder + "/Methods/";
    }
    QString graphsFolder() const {
        return startupFolder + "/Graphs/";
    }
    QString settingsFilePath() const {
        return startupFolder + "/chrom.ini";
    }

    // --- settings (TMainFormSettings.cpp) -------------------------------------------------
    // mode "ini_file" or "methodfile"
    void ReadSettingsFile(const QString& mode, const QString& path);
    // mode "ini_file", "methodfile" or "methodfile-notes"
    void WriteSettingsFile(const QString& mode, const QString& path);
    // group "instrument", "idlemode", "turnoffinstrument", "scale", "communication" or any
    // other name for the application group
    void ShowSettings(const QString& group);
    void StoreSettings(const QString& group);
    void ResetAppliedSettings();
    // The panel's values as a settings record, and the other way round.
    TInstrumentSettings panelSettings() const;
    void setAnalysisTime(int minutes);

    // --- detector operations (TMainFormInstrument.cpp) ------------------------------------
    void InitialiseInstrument();
    void InitializeInstrumentTimerTimer();
    void btnApplySettingsClick();
    void ApplyForRequest();
    void btnSetIdleModeClick();
    void btnTurnOffInstrumentClick();
    void btnInstrumentSetupClick();
    void AuralisInstNonVis1SignalReady(QObject* Sender, float Signal, const QString& Reply);
    void AuralisInstNonVis1CheckOperation(QObject* Sender, float Signal, const QString& Reply);
    void AuralisInstNonVis1ADAction(QObject* Sender, TADActions ADAction, bool Success);
    void AuralisInstNonVis1ADError(QObject* Sender, TADActions ADAction, bool Success);
    // Close, renumber and open the detector's port: 1 opened, 2 no such port, 3 in use, 4 the
    // user may not open it.
    int CheckPort(int portNumber);
    // The single place where status codes reach the autosampler program.
    void SendStatusToAutoORVI(int code);

    // --- methods and libraries (TMainFormMethods.cpp) -------------------------------------
    enum class LibraryKind { Method, Chromatogram };
    // The library dialog flow of both Open commands; `load` reads the chosen file. True when
    // a listed file that exists was chosen and loaded.
    bool OpenFromLibrary(LibraryKind kind, const std::function<void(const QString& path)>& load);
    void MitemLoadMethodClick();
    void MitemSaveMethodClick();
    void btnMainNotesClick();

    // --- chromatogram windows (TMainFormChromatograms.cpp) -------------------------------
    TGraphForm* New();
    // The first "Untitled" chromatogram window, front-most first, brought to the front; a new
    // one when there is none.
    TGraphForm* FindUntitledWindow();
    TGraphForm* activeGraphForm() const;
    // Modes "savemethod-sgf", "saveanalysis-sgf" and "savechange-sgf": names the window's
    // file when it has none yet ("CancelPressed" when the naming was cancelled), then writes.
    // False when nothing was written; a failed write has been reported.
    bool SaveToFile(const QString& mode, TGraphForm& window);
    void MitemLoadChromatogramClick();
    void MitemSaveChromatogramClick();
    void btnGraphSettingsClick();

    // --- printing and export (TMainFormPrinting.cpp) -------------------------------------
    void MitemPrintMethodClick();
    void MitemPrintChromatogramClick();
    void MitemSaveChromatogramAsbmpClick();
    void btnXlsExportClick();
    // The points of the active chromatogram as comma-separated values.
    void MitemExportToCsvClick();

    // --- the run (TMainFormRun.cpp) -------------------------------------------------------
    void btnStartClick();
    void btnStopClick();
    void AnalysisTimeTimerTimer();
    void EndRun(bool stoppedByUser);
    // Running mean of the last `count` readings, in 32-bit floats.
    float AverageReading(int count, float reading);
    double RunStart = 0; // days since 30 December 1899
    QPointer<TGraphForm> runWindow;
    // Every second of run time the points recorded since the last tick go to the run's file.
    QTimer JournalTimer;
    RunJournal journal;

    // --- frame (TMainForm.cpp) ------------------------------------------------------------
    void FormShow();
    void Tile();
    void Cascade();
    void ArrangeIcons();
    void MinimiseAll();
    void RestoreAll();
    void ViewToolBarClick();
    void ViewMethodClick();
    void AboutClick();

#ifndef ORVI_PYROLYSIS
    // --- messages of the autosampler program (TMainFormAutoOrvi.cpp) ---------------------
    // Registers the window as "TMainForm"/"ORVI", so that AutoORVI finds it.
    void RegisterForAutoORVI();
    // A message from AutoORVI: run data, or a code in the record's last byte.
    void WMCopyData(quint32 dataWord, const QByteArray& bytes);
    orvi::ConstantDefn Codes;
    // The record exchanged with AutoORVI; sent whole with every code.
    orvi::TInterAppMessage Message;
#endif

#ifdef ORVI_PYROLYSIS
    // --- the furnace's temperature controller (TMainFormPyrolysis.cpp) -------------------
    TTempController tempController;
    // Folder of the executable: its "chrom.ini" keeps the controller parameters per
    // temperature.
    QString programFolder;
    QString parameterFilePath() const {
        return programFolder + "/chrom.ini";
    }
    TPyrolysisPanel& pyrolysis() const;
    void TunePyrolysis1Click();
    // "Tune Pyrolysis" takes Start's enabled state while a controller is used.
    void tuneFollowsStart();
#endif

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createToolBar();
    void placeMethodWindow();
    void createMenus();
    void fillWindowMenu(QMenu* menu);
    void reportPortProblem(int result, bool fromSetup);
    // The commands an initialised detector makes available.
    void enableInstrumentCommands(bool on);
    void applySettings(bool withFilterFactor);
    void connectChromatogramCommands();
    void graphFormClosed(TGraphForm& window);
    // Start's and Stop's enable rules: during a run only Stop is available.
    void setRunControls(bool running);
    void recordReading(float signal);
#ifdef ORVI_PYROLYSIS
    void readPyrolysisSettings(const QString& mode, const orvi::IniFile& ini);
    void writePyrolysisSettings(const QString& mode, orvi::IniFile& ini);
    void showPyrolysisSettings();
    void showPyrolysisPanel();
    void pyrolysisSetupShow(TDlgInstrumentSetup& dialog);
    void pyrolysisSetupTake(TDlgInstrumentSetup& dialog);
    // Start's last question and the first stage; false when the user declined.
    bool pyrolysisStartConfirmed();
    void endPyrolysisRun();
#endif
    void journalPoints();
    // At a run's end: a file that could not be written while recording, and a run without
    // readings or with a long stretch without; shown in the status bar, returned as messages.
    QStringList runEndWarnings(double runMinutes);
    // At start-up: runs whose file never received its end mark (the program was ended
    // mid-run) are named in one message and their files finished with the points they hold.
    void reportInterruptedRuns();
    orvi::RunningMean averageFilter_;

    QMdiSubWindow* methodFrame_ = nullptr;
    QPointer<TDlgPleaseWait> initialisingDialog_;
    QPointer<TDlgPleaseWait> applyingDialog_;
    // The instrument sections of "chrom.ini" as read at start-up, and whether the panel has
    // shown stored settings since (before that it holds the method window's starting values).
    std::array<TInstrumentSettings, 2> settingsAsRead_{};
    bool panelShowsSettings_ = false;
    bool shown_ = false;
#ifndef ORVI_PYROLYSIS
    std::unique_ptr<orvi::CopyData> copyData_;
    // A new chromatogram recorded at AutoORVI's request; 6 when it started, else 8.
    void startRequestedRun();
#endif
    bool closing_ = false;
    int initialisations_ = 0;
};
