/*
 * Builds the main window (toolbar, sequence grid, log list and status bar) and wires the
 * autosampler driver and the relay runner to the window through callbacks. It also handles
 * settings, initialisation, the checks before a start, and closing. The flags SamplerReady,
 * SamplerFailed and StopRequested are shared by all of these. The driver's error callback sets the
 * failed and stop flags, InitialiseSampler clears them again after a failure, and CanStart refuses
 * while the sampler is not ready or has failed. Initialisation is deferred to a single-shot timer:
 * it reads the config file, loads the default relay file and runs the relay Initialise phase.
 */
#include "TForm1.h"

#include "Clock.h"
#include "Dialogs.h"
#include "PortSelectDialog.h"
#include "ProgramFolder.h"
#include "SamplerSettings.h"
#include "SequenceTable.h"
#include "StringGrid.h"
#include "TfrmSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

using namespace orvi::autosampler;

namespace {

// Uses the program folder when none is given and strips every trailing slash, so "/data//" becomes
// "/data" and MethodsFolder becomes "/data/Methods/".
QString folderOrProgramFolder(const QString& folder) {
    QString f = folder.isEmpty() ? orvi::ProgramFolder::current() : folder;
    while (f.endsWith('/'))
        f.chop(1); // the root becomes the empty text, so appended paths never hold "//"
    return f;
}

} // namespace

TForm1::TForm1(QWidget* parent, const QString& folder) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle("AutoORVI");
    resize(945, 372);
    // Centres the window in the primary screen's free area; with no primary screen, the position
    // is left as it is.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    programFolder = folderOrProgramFolder(folder);
    // These two folders end in a slash, while programFolder does not.
    MethodsFolder = programFolder + "/Methods/";
    RelayFolder = programFolder + "/Relay Setting/";

    createToolBar();
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout line below uses grdSequence, so createGrid has to come first.
    createGrid();
    layout->addWidget(grdSequence, 1);
    lbxLog = new QListWidget(central);
    lbxLog->setObjectName("lbxLog");
    lbxLog->setFixedWidth(223);
    layout->addWidget(lbxLog);
    setCentralWidget(central);

    auto* status = new QStatusBar(this);
    status->setObjectName("StatusBar1");
    status->setSizeGripEnabled(false);
    pnlCaption = new QLabel("Status", status);
    pnlCaption->setObjectName("pnlCaption");
    pnlStatus = new QLabel(status);
    pnlStatus->setObjectName("pnlStatus");
    pnlStatus->setFixedWidth(550);
    pnlSpare = new QLabel(status);
    pnlSpare->setObjectName("pnlSpare");
    status->addWidget(pnlCaption);
    status->addWidget(pnlStatus);
    // pnlStatus has a fixed width and pnlSpare gets stretch 1, so pnlSpare takes the rest of the
    // bar.
    status->addWidget(pnlSpare, 1);
    setStatusBar(status);

    ASampler1.setObjectName("ASampler1");
    // Starting values: sampler type st63140, not a slave, port 0. ReadSettings replaces the port
    // only when the config names one.
    ASampler1.SetSamplerType(st63140);
    ASampler1.SetSlave(false);
    ASampler1.SetComNumber(0);
    ASampler1.RaiseProbeCheck = false;
    // Every reported error is forwarded to ASampler1SamplerError, which marks the sampler failed
    // and requests a stop.
    ASampler1.OnSamplerError = [this](QObject* s, TSamplerActions a, bool ok, int p) {
        ASampler1SamplerError(s, a, ok, p);
    };
    // A port never configured is chosen by the user when the first command opens it.
    ASampler1.OnSelectPort = [this] { return orvi::PortSelectDialog::choose(this); };

    // The relay runner reaches the window only through these callbacks. The three flags are read
    // at the moment the runner asks, so it sees changes made after this set-up.
    Relays.setFolder(RelayFolder);
    Relays.Log = [this](const QString& line) { AddLog(line); };
    Relays.WriteRelay = [this](char relay, int state) { ASampler1.WriteRelay(relay, state); };
    Relays.SamplerReady = [this] { return SamplerReady; };
    Relays.SamplerFailed = [this] { return SamplerFailed; };
    Relays.StopRequested = [this] { return StopRequested; };

    // Both rows start at 1; closeEvent also looks at row 1 to decide whether the grid holds a
    // sequence.
    CurrentRow = 1;
    SelectedRow = 1;
    WriteHeaders();
    Renumber();
    grdSequence->setCurrentCell(1, colInclude);

    InitialiseTimer.setObjectName("InitialiseTimer");
    // Single shot with a 1000 ms interval: initialisation runs once, from the event loop, about a
    // second after start-up rather than inside the constructor.
    InitialiseTimer.setSingleShot(true);
    orvi::Clock::setInterval(InitialiseTimer, 1000);
    connect(&InitialiseTimer, &QTimer::timeout, this, &TForm1::InitialiseSampler);
    InitialiseTimer.start();

    RelayTimer.setObjectName("RelayTimer");
    RelayTimer.setSingleShot(true);
    // A 1 ms single shot, started by the handler of the recording-started code, so the
    // during-data-collection phase runs from the event loop after that handler returns.
    RelayTimer.setInterval(1);
    connect(&RelayTimer, &QTimer::timeout, this,
            [this] { runRelayPhase(orvi::autosampler::RelayPhase::DuringDataCollect); });
    OrviWatch.setObjectName("OrviWatch");
    // Only configured here; EnableStartCommands starts and stops it, and each timeout checks once
    // a second that ORVI is still there.
    orvi::Clock::setInterval(OrviWatch, 1000);
    connect(&OrviWatch, &QTimer::timeout, this, &TForm1::OrviWatchTimer);
    // Creates copyData_, which SendToOrvi needs before it can send anything.
    RegisterForOrvi();
}

TForm1::~TForm1() = default;

void TForm1::createToolBar() {
    ToolBar1 = addToolBar("ToolBar1");
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    // add makes an auto-raised tool button with a standard style icon; a null handler, as for
    // btnPrint, leaves the button unconnected.
    const auto add = [this](const char* name, const QString& hint, QStyle::StandardPixmap icon,
                            std::function<void()> handler) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        if (handler)
            connect(b, &QToolButton::clicked, this, handler);
        ToolBar1->addWidget(b);
        return b;
    };
    btnSettings = add("btnSettings", "Auto Sampler Settings", QStyle::SP_ComputerIcon,
                      [this] { btnSettingsClick(); });
    btnOpen =
        add("btnOpen", "Open Sequence", QStyle::SP_DialogOpenButton, [this] { btnOpenClick(); });
    btnNew = add("btnNew", "New Sequence", QStyle::SP_FileIcon, [this] { btnNewClick(); });
    btnSaveAs = add("btnSaveAs", "Save Sequence As..", QStyle::SP_DialogSaveButton,
                    [this] { btnSaveAsClick(); });
    btnStart = add("btnStart", "Start ", QStyle::SP_MediaPlay, [this] { btnStartClick(); });
    btnStop = add("btnStop", "Stop Sequence", QStyle::SP_MediaStop, [this] { btnStopClick(); });
    btnRunSingle = add("btnRunSingle", "Run a single Row", QStyle::SP_MediaSeekForward,
                       [this] { btnRunSingleClick(); });
    btnStartFrom = add("btnStartFrom", "Start From Row...", QStyle::SP_MediaSkipForward,
                       [this] { btnStartFromClick(); });
    btnPrint = add("btnPrint", "Print Sequence", QStyle::SP_FileDialogDetailedView, nullptr);
    // Hides the action of the button just added, btnPrint, so Print is not shown even though the
    // button exists.
    ToolBar1->actions().last()->setVisible(false);
    // Exit goes through close(), so closeEvent's confirmation and saving still apply.
    btnExit = add("btnExit", "Exit", QStyle::SP_DialogCloseButton, [this] { close(); });
    ToolBar1->addSeparator();
    btnCopyRow = add("btnCopyRow", "Copy Active Row", QStyle::SP_FileDialogListView,
                     [this] { btnCopyRowClick(); });
    btnPasteRow = add("btnPasteRow", "Paste copied Row", QStyle::SP_FileDialogContentsView,
                      [this] { btnPasteRowClick(); });
    btnInsertRow = add("btnInsertRow", "Insert New row", QStyle::SP_ArrowDown,
                       [this] { btnInsertRowClick(); });
    btnDeleteRow = add("btnDeleteRow", "Delete Active Row", QStyle::SP_TrashIcon,
                       [this] { btnDeleteRowClick(); });
    ToolBar1->addSeparator();
    cbxCapture = new QCheckBox("Capture Result for ORVI Calc", ToolBar1);
    cbxCapture->setObjectName("cbxCapture");
    // Uses clicked rather than toggled: only a user's click opens the project dialog, and
    // CaptureInto's setChecked does not.
    connect(cbxCapture, &QCheckBox::clicked, this, [this] { cbxCaptureClick(); });
    ToolBar1->addWidget(cbxCapture);
    ebxProject = new QLineEdit(ToolBar1);
    ebxProject->setObjectName("ebxProject");
    // The project name changes only through cbxCaptureClick or CaptureInto.
    ebxProject->setReadOnly(true);
    ebxProject->setFixedWidth(150);
    ToolBar1->addWidget(ebxProject);
    btnClear = new QToolButton(ToolBar1);
    btnClear->setObjectName("btnClear");
    btnClear->setText("Clear");
    connect(btnClear, &QToolButton::clicked, this, [this] { btnClearClick(); });
    ToolBar1->addWidget(btnClear);
}

void TForm1::SetStatus(const QString& text) {
    pnlStatus->setText(text);
}

void TForm1::AddLog(const QString& line) {
    lbxLog->addItem(line);
    // The newest line stays in view while a sequence runs.
    lbxLog->scrollToBottom();
}

QString TForm1::statusText() const {
    return pnlStatus->text();
}

// --- autosampler --------------------------------------------------------------------------------

void TForm1::btnSettingsClick() {
    // If the set-up dialog is accepted, the sampler is reinitialised at once, which reads the
    // settings again.
    TfrmSetup setup(programFolder, this);
    if (setup.exec() == QDialog::Accepted)
        InitialiseSampler();
}

bool TForm1::ReadSettings() {
    const QStringList lines = utils.ReadLines(programFolder + "/" + kConfigFileName);
    // When configuration is needed, btnSettingsClick may run InitialiseSampler, and so
    // ReadSettings, again inside this call; this outer call still returns false.
    if (needsConfiguration(lines)) {
        orvi::Dialogs::instance().message(
            orvi::MsgKind::Plain, "Auto Sampler needs to be configured", orvi::mbOK, "AutoORVi");
        btnSettingsClick();
        return false;
    }
    SamplerSettings settings;
    // Nothing reaches the driver unless parsing succeeds, because the values are applied only
    // after it.
    try {
        settings = parseSamplerSettings(lines);
    } catch (const SettingsError& e) {
        orvi::showError(QString::fromStdString(e.what()));
        return false;
    }
    if (settings.wrongModel) {
        orvi::showMessage("This application can only be used on a 63.140 autosampler");
        // StopRequested stays set afterwards, and InitialiseSampler does not initialise while it
        // is set.
        StopRequested = true;
        return false;
    }
    // Each optional value is applied only when present; an absent value leaves the driver's
    // current one, such as port 0 from the constructor.
    if (settings.port)
        ASampler1.SetComNumber(*settings.port);
    if (settings.racks) {
        // The five rack sizes are copied in index order; without racks in the config, UseRacks is
        // left as it was.
        ASampler1.UseRacks = true;
        ASampler1.RackSize0 = (*settings.racks)[0];
        ASampler1.RackSize1 = (*settings.racks)[1];
        ASampler1.RackSize2 = (*settings.racks)[2];
        ASampler1.RackSize3 = (*settings.racks)[3];
        ASampler1.RackSize4 = (*settings.racks)[4];
    }
    TotalPositions = settings.totalPositions();
    if (settings.probeDepth)
        ASampler1.ProbeDepth = *settings.probeDepth;
    if (settings.probeSpeed)
        ASampler1.ProbeSpeed = *settings.probeSpeed;
    if (settings.relayFile) {
        RowRelayFile = *settings.relayFile;
        DefaultRelayFile = *settings.relayFile;
    }
    // The initialisation phase that follows uses it.
    Relays.LoadRelayFile(DefaultRelayFile);
    return true;
}

void TForm1::InitialiseSampler() {
    // Disabled so that no toolbar command starts while the sampler is initialising.
    ToolBar1->setEnabled(false);
    // An autosampler that reported a failure is initialised again once the set-up has been
    // looked at; otherwise it could never be made ready without restarting the program.
    if (SamplerFailed) {
        SamplerReady = false;
        StopRequested = false;
    }
    SamplerFailed = false;
    // A sampler already ready is not initialised again: accepting the settings re-reads the config
    // and the relay file, but initialises only if it was not ready or had failed.
    if (ReadSettings() && !StopRequested && !SamplerReady) {
        SetStatus("Initialising auto sampler...Please wait ");
        try {
            ASampler1.Initialise();
            // Ready even after a reported failure, whose flags stay set and refuse a start.
            SamplerReady = true;
        } catch (const std::exception& e) {
            SamplerReady = false;
            orvi::showError(QString::fromStdString(e.what()));
        }
        // Runs whether or not Initialise threw; the relay runner sees the resulting flags through
        // its callbacks.
        runRelayPhase(orvi::autosampler::RelayPhase::Initialise);
        // A failure reported during Initialise leaves "Auto sampler Error" in the status.
        if (!SamplerFailed)
            SetStatus(" ");
    }
    ToolBar1->setEnabled(true);
}

void TForm1::runRelayPhase(orvi::autosampler::RelayPhase phase) {
    try {
        // Only conversion errors are caught here; any other exception goes on to the caller, for
        // example PrepareRun's handler.
        Relays.RunPhase(phase);
    } catch (const orvi::autosampler::RelayConversionError& e) {
        // A damaged entry ends the phase; the autosampler itself is still fine.
        orvi::showError(QString::fromStdString(e.what()));
    }
}

// Every reported error counts as a failure, whatever its action, success flag or position; the
// arguments are not used.
void TForm1::ASampler1SamplerError(QObject*, TSamplerActions, bool, int) {
    SamplerReady = false;
    SamplerFailed = true;
    StopRequested = true;
    SetStatus("Auto sampler Error");
}

bool TForm1::CanStart(int Row) {
    // Cleared first, so a stop left from an earlier sequence does not block this start; a refused
    // start also leaves it cleared.
    StopRequested = false;
    if (!SamplerReady || SamplerFailed) {
        SetStatus("Auto sampler not configured properly. Please ensure that the auto sampler is "
                  "working before running tests");
        return false;
    }
    if (!TableIsValid()) {
        SetStatus("Sequence Table has insufficient or incorrect entries");
        return false;
    }
    // Updated before the row check, so a refused row is still remembered as selected.
    SelectedRow = quint16(Row);
    if (!RowAboveIsComplete(Row)) {
        SetStatus(QString("Row %1 has insufficient or an incorrect entry").arg(Row));
        return false;
    }
    return true;
}

// --- closing ------------------------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
    // Any answer other than Yes keeps the window open.
    if (orvi::showConfirmation("Are you sure you want to close this application",
                               orvi::mbYes | orvi::mbNo) != orvi::ModalResult::Yes) {
        event->ignore();
        return;
    }
    SetStatus("Application closing down...");
    try {
        if (SamplerReady) {
            // A grid whose Include cell in row 1 is empty counts as holding no sequence and is not
            // saved.
            if (!grdSequence->cell(colInclude, 1).isEmpty()) {
                // Only Failed keeps the window open, so cancelling the Save As dialog for an
                // unnamed sequence closes the window without saving it.
                const bool saved = SequenceFileName.isEmpty()
                                       ? btnSaveAsClick() != SaveOutcome::Failed
                                       : SaveSequence(SequenceFileName);
                // A sequence that could not be saved keeps the window open, so it is not lost.
                if (!saved) {
                    SetStatus(" ");
                    event->ignore();
                    return;
                }
            }
            // The probe goes to wash only if no failure was reported, but the abort phase runs
            // whenever the sampler was ready.
            if (!SamplerFailed)
                ASampler1.GoToWash();
            Relays.RunAbortPhase();
        }
    } catch (const std::exception& e) {
        // A close that fails half way ends the program rather than leaving it half closed.
        orvi::showError(QString::fromStdString(e.what()));
        // exit(1) asks the event loop to finish with code 1; the event is still accepted below, so
        // the window closes.
        QCoreApplication::exit(1);
    }
    event->accept();
}
