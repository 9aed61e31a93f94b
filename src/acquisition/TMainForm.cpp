/*
 * Main MDI frame of the acquisition program. The constructor builds the toolbar, menus and status
 * bar, sets up the timers, routes the instrument component's callbacks to member handlers, and
 * creates the method window once as a permanent MDI child. On the first show the frame is sized
 * around that method window, and FormShow then reads the settings file, checks the COM port and
 * sets the starting enabled states of buttons and menu items. Closing is refused while a run
 * records, and otherwise writes the settings and turns the instrument off. Tile, Cascade and the
 * other Window commands arrange the children inside the client area as it is.
 */
#include "TMainForm.h"

#include "AuralisInstCtrlPanTwo.h"
#include "ChromatogramView.h"
#include "Clock.h"
#include "Dialogs.h"
#include "ProgramFolder.h"
#include "TAboutBox.h"
#include "TfrmMethod.h"
#ifdef ORVI_PYROLYSIS
#include "PyrolysisPanel.h"
#endif

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

// A hint "short|long": the short part is the tooltip, the long part goes to the status bar.
void setHint(QWidget* w, const QString& hint) {
    // Without a '|' the whole hint is both the tooltip and the status tip, as with "Set Idle
    // mode". "Exit|Exit Application" gives the tooltip "Exit" and the status tip "Exit
    // Application".
    const int bar = hint.indexOf('|');
    w->setToolTip(bar < 0 ? hint : hint.left(bar));
    w->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

} // namespace

// An empty folder means the default start-up folder from ProgramFolder. The widgets made here
// (toolbar, menus, method window, panel) must all exist before FormShow runs on the first show,
// because it enables and disables them directly.
TMainForm::TMainForm(QWidget* parent, const QString& folder) : QMainWindow(parent) {
    setObjectName("MainForm");
#ifdef ORVI_PYROLYSIS
    setWindowTitle("PyroORVI");
#else
    setWindowTitle("ORVI");
#endif
    setMinimumSize(645, 500);
    resize(645, 500);

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName("mdiArea");
    setCentralWidget(mdiArea);
    createToolBar();
    createMenus();
    auto* status = new QStatusBar(this);
    status->setObjectName("StatusBar1");
    setStatusBar(status);
    // Journal write failures are shown here in red, as the run goes on.
    lblRunWarning = new QLabel(status);
    lblRunWarning->setObjectName("lblRunWarning");
    lblRunWarning->setStyleSheet("QLabel { color: red; }");
    status->addWidget(lblRunWarning);

    AnalysisTimeTimer.setObjectName("AnalysisTimeTimer");
    AnalysisTimeTimer.setSingleShot(false);
    // 900000 ms is 15 minutes, and the timer repeats because it is not single-shot. It is not
    // started here.
    orvi::Clock::setInterval(AnalysisTimeTimer, 900000);
    JournalTimer.setObjectName("JournalTimer");
    // Once started, this calls journalPoints every second.
    orvi::Clock::setInterval(JournalTimer, 1000);
    connect(&JournalTimer, &QTimer::timeout, this, &TMainForm::journalPoints);
    // Told at once, while the run goes on in memory.
    connect(&journal, &RunJournal::writeFailed, lblRunWarning, &QLabel::setText);
    InitializeInstrumentTimer.setObjectName("InitializeInstrumentTimer");
    // FormShow starts this only when the port check returns 1. It then calls
    // InitializeInstrumentTimerTimer every second until stopped.
    orvi::Clock::setInterval(InitializeInstrumentTimer, 1000);
    connect(&InitializeInstrumentTimer, &QTimer::timeout, this,
            &TMainForm::InitializeInstrumentTimerTimer);

    AuralisInstNonVis1.setObjectName("AuralisInstNonVis1");
    // Each callback of the instrument component forwards its arguments unchanged to the matching
    // member handler.
    AuralisInstNonVis1.OnSignalReady = [this](QObject* s, float v, const QString& r) {
        AuralisInstNonVis1SignalReady(s, v, r);
    };
    AuralisInstNonVis1.OnCheckOperation = [this](QObject* s, float v, const QString& r) {
        AuralisInstNonVis1CheckOperation(s, v, r);
    };
    AuralisInstNonVis1.OnADAction = [this](QObject* s, TADActions a, bool ok) {
        AuralisInstNonVis1ADAction(s, a, ok);
    };
    AuralisInstNonVis1.OnADError = [this](QObject* s, TADActions a, bool ok) {
        AuralisInstNonVis1ADError(s, a, ok);
    };
    // Signal loss is not handled here: the flag goes straight to the control panel inside the
    // method window.
    AuralisInstNonVis1.OnSignalLost = [this](QObject*, bool lost) { panel().ShowSignalLost(lost); };

    // Creation: library flag, start-up folder, filter, then tell the autosampler program.
    firstLibraryCall = true;
#ifdef ORVI_PYROLYSIS
    const QString installedStartup = orvi::ProgramFolder::kPyrolysisStartupSubfolder;
#else
    const QString installedStartup;
#endif
    // An explicit folder argument overrides the installed start-up location. In the pyrolysis
    // build the installed location is the pyrolysis start-up subfolder.
    startupFolder = orvi::startupFolderFrom(
        folder.isEmpty() ? orvi::ProgramFolder::acquisitionStartup(installedStartup) : folder);
    settings.filterFactor = 1;
    portProblem = false;
    request.requestedMethod.clear();
#ifndef ORVI_PYROLYSIS
    // Only the non-pyrolysis build registers with AutoORVI. It sends status 11 here, and
    // closeEvent sends 10 when the program goes.
    RegisterForAutoORVI();
    SendStatusToAutoORVI(11);
#endif

    // The method window is created once and lives as long as the program.
    frmMethod = new TfrmMethod(AuralisInstNonVis1);
    // The filter factor chosen in the method window is kept in the settings, from where it is
    // written out with them.
    frmMethod->OnFilterFactorChange = [this](int factor) { settings.filterFactor = factor; };
    // setAnalysisTime has to run first, because the next two lines read settings.analysisTime. The
    // new time is then copied into the applied record for the current instrument type and passed
    // on to the active chromatogram window, if there is one.
    frmMethod->OnAnalysisTimeEnter = [this](int minutes) {
        setAnalysisTime(minutes);
        settings.applied(currentType()).AnalysisTime = settings.analysisTime;
        if (auto* view = activeChromatogram())
            view->analysisTimeChanged(settings.analysisTime);
    };
    // While auto-apply is on, the manual Apply button and menu item are disabled. FormShow sets
    // the same rule from the checkbox at start-up.
    frmMethod->OnAutoApplyClick = [this](bool on) {
        btnApplySettings->setEnabled(!on);
        MitemApplySettings->setEnabled(!on);
    };
    // Closing the method window unchecks View > Method, so the menu item matches the window's
    // state.
    frmMethod->OnClose = [this] { MitemViewMethod->setChecked(false); };
    // The method window is a dialog-style MDI child with no maximise button. Other code uses
    // methodFrame_ to tell it apart from the chromatogram windows.
    methodFrame_ =
        mdiArea->addSubWindow(frmMethod, Qt::Dialog | Qt::WindowSystemMenuHint |
                                             Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
    methodFrame_->setObjectName("frmMethodFrame");
    // The instrument panel stays disabled until FormShow has checked the port.
    panel().SetEnabled(false);
    connectChromatogramCommands();
#ifdef ORVI_PYROLYSIS
    programFolder = orvi::ProgramFolder::current();
    TPyrolysisPanel& p = pyrolysis();
    p.initialTemperature = [this] { return double(tempController.InitialTemperature); };
    p.parameterFilePath = [this] { return parameterFilePath(); };
    // A duration from the pyrolysis panel is clamped, written into the method window's
    // analysis-time edit, and passed through that edit's enter handler, as though the user had
    // typed it.
    p.OnDuration = [this](int minutes) {
        frmMethod->ebxAnalysisTime->setValue(orvi::clampAnalysisTime(minutes));
        frmMethod->ebxAnalysisTimeEnter();
    };
#endif
}

TMainForm::~TMainForm() = default;

void TMainForm::createToolBar() {
    ToolBar1 = addToolBar("ToolBar1");
    ToolBar1->setObjectName("ToolBar1");
    // A null handler leaves the button unconnected here, as for Edit, Export, Start and Stop.
    const auto add = [this](const char* name, const QString& text, const QString& hint,
                            QStyle::StandardPixmap icon, std::function<void()> handler) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(name);
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        setHint(b, hint);
        // Commands of the chromatogram windows are connected where those windows are built.
        if (handler)
            connect(b, &QToolButton::clicked, this, handler);
        ToolBar1->addWidget(b);
        return b;
    };
    btnExit = add("btnExit", "Exit", "Exit|Exit Application", QStyle::SP_DialogCloseButton,
                  [this] { close(); });
    // Nothing happens on New while NewChromatogramWindow is unset.
    btnNew = add("btnNew", "New", "New|New Chromatogram", QStyle::SP_FileIcon, [this] {
        if (NewChromatogramWindow)
            NewChromatogramWindow();
    });
    btnGraphSettings = add("btnGraphSettings", "Edit", "Edit|Edit Chromatogram settings",
                           QStyle::SP_FileDialogDetailedView, nullptr);
    btnMainNotes = add("btnMainNotes", "Add", "Add|Add Notes to method",
                       QStyle::SP_FileDialogContentsView, [this] { btnMainNotesClick(); });
    btnXlsExport = add("btnXlsExport", "Export", "Export|Export data to Excel",
                       QStyle::SP_DialogSaveButton, nullptr);
    ToolButton6 = add("ToolButton6", "Tile", "Tile|Tile Windows", QStyle::SP_TitleBarNormalButton,
                      [this] { Tile(); });
    ToolButton7 = add("ToolButton7", "Cascade", "Cascade|Cascade Windows",
                      QStyle::SP_TitleBarShadeButton, [this] { Cascade(); });
    ToolBar1->addSeparator();
    btnStart = add("btnStart", "Start", "Start|Start Plotting", QStyle::SP_MediaPlay, nullptr);
    btnStop = add("btnStop", "Stop", "Stop|Stop Plotting", QStyle::SP_MediaStop, nullptr);
    ToolBar1->addSeparator();
    btnInstrumentSetup = add("btnInstrumentSetup", "Setup", "Setup|Instrument Setup",
                             QStyle::SP_ComputerIcon, [this] { btnInstrumentSetupClick(); });
    btnSetIdleMode = add("btnSetIdleMode", "Idle", "Set Idle mode", QStyle::SP_MediaPause,
                         [this] { btnSetIdleModeClick(); });
    // Idle and Turn Off are checkable, so their pressed state shows the mode. FormShow clears both
    // at start-up.
    btnSetIdleMode->setCheckable(true);
    btnTurnOffInstrument = add("btnTurnOffInstrument", "Turn Off", "Turn Off|Turn Off Instrument",
                               QStyle::SP_BrowserStop, [this] { btnTurnOffInstrumentClick(); });
    btnTurnOffInstrument->setCheckable(true);
    ToolBar1->addSeparator();
    btnApplySettings =
        add("btnApplySettings", "Apply Method", "Apply Method|Apply Method Setttings",
            QStyle::SP_DialogApplyButton, [this] { btnApplySettingsClick(); });
#ifndef ORVI_PYROLYSIS
    // The AutoORVI executable is started detached from the program's own folder. FormShow enables
    // this button only when that file exists.
    btnAutoOrvi =
        add("btnAutoOrvi", "AutoORVI", "Launch AutoORVI", QStyle::SP_MediaSeekForward,
            [] { QProcess::startDetached(QCoreApplication::applicationDirPath() + "/AutoORVI"); });
#endif
}

void TMainForm::createMenus() {
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             std::function<void()> handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu* file = menuBar()->addMenu("&File");
    // File > New clicks the toolbar button, so both run the same code.
    MitemNew = item(file, "MitemNew", "&New", [this] { btnNew->click(); });
    QMenu* open = file->addMenu("&Open...");
    MitemLoadMethod = item(open, "MitemLoadMethod", "&Method", [this] { MitemLoadMethodClick(); });
    MitemLoadChromatogram = item(open, "MitemLoadChromatogram", "&Chromatogram", nullptr);
    QMenu* save = file->addMenu("&Save...");
    MitemSaveMethod = item(save, "MitemSaveMethod", "&Method", [this] { MitemSaveMethodClick(); });
    MitemSaveChromatogram = item(save, "MitemSaveChromatogram", "&Chromatogram", nullptr);
    MitemSaveChromatogramAs =
        item(save, "MitemSaveChromatogramAs", "&Chromatogram As (*.bmp)", nullptr);
    QMenu* print = file->addMenu("&Print...");
    MitemPrintMethod = item(print, "MitemPrintMethod", "&Method", nullptr);
    MitemPrintChromatogram = item(print, "MitemPrintChromatogram", "&Chromatogram", nullptr);
    file->addSeparator();
    MitemExit = item(file, "MitemExit", "E&xit", [this] { close(); });

    QMenu* tools = menuBar()->addMenu("Tools");
    // The menu commands keep working while their buttons are disabled (after the last
    // chromatogram window closed, Start creates a new one).
    MitemStart = item(tools, "MitemStart", "Start", [this] { btnStartClick(); });
    MitemStop = item(tools, "MitemStop", "Stop", [this] { btnStopClick(); });
    tools->addSeparator();
    MitemSetupInstrument = item(tools, "MitemSetupInstrument", "Setup Intrument",
                                [this] { btnInstrumentSetupClick(); });
#ifdef ORVI_PYROLYSIS
    TunePyrolysis1 =
        item(tools, "TunePyrolysis1", "Tune Pyrolysis", [this] { TunePyrolysis1Click(); });
    TunePyrolysis1->setEnabled(false);
#endif
    tools->addSeparator();
    MitemExportToExcel = item(tools, "MitemExportToExcel", "Export to Excel", nullptr);
    MitemExportToCsv = item(tools, "MitemExportToCsv", "Export to CSV", nullptr);
    MitemApplySettings = item(tools, "MitemApplySettings", "Apply Method Setttings",
                              [this] { btnApplySettingsClick(); });

    QMenu* view = menuBar()->addMenu("&View");
    MitemViewToolBar = item(view, "MitemViewToolBar", "&ToolBar", [this] { ViewToolBarClick(); });
    MitemViewToolBar->setCheckable(true);
    MitemViewToolBar->setChecked(true);
    MitemViewMethod = item(view, "MitemViewMethod", "&Method", [this] { ViewMethodClick(); });
    MitemViewMethod->setCheckable(true);
    MitemViewMethod->setChecked(true);

    QMenu* window = menuBar()->addMenu("&Window");
    MitemTile = item(window, "MitemTile", "&Tile", [this] { Tile(); });
    MitemCascade = item(window, "MitemCascade", "&Cascade", [this] { Cascade(); });
    MitemArrangeIcons =
        item(window, "MitemArrangeIcons", "&Arrange icons", [this] { ArrangeIcons(); });
    MitemMinimiseAll = item(window, "MitemMinimiseAll", "&Minimise All", [this] { MinimiseAll(); });
    MitemRestoreAll = item(window, "MitemRestoreAll", "&Restore All", [this] { RestoreAll(); });
    // The list of children is rebuilt each time the Window menu opens, so it is never stale.
    connect(window, &QMenu::aboutToShow, this, [this, window] { fillWindowMenu(window); });

    QMenu* help = menuBar()->addMenu("&Help");
    MitemAbout = item(help, "MitemAbout", "About", [this] { AboutClick(); });
}

// The Window menu lists the open MDI children after its fixed items.
void TMainForm::fillWindowMenu(QMenu* menu) {
    // The action list is copied first, so entries can be deleted while looping over it. Only
    // entries marked with the "mdiChild" property are removed, and the fixed items stay. One
    // checkable entry is then added per sub window, including the method window, and the active
    // one is checked.
    const QList<QAction*> actions = menu->actions();
    for (QAction* a : actions)
        if (a->property("mdiChild").isValid())
            delete a;
    for (QMdiSubWindow* child : mdiArea->subWindowList()) {
        QAction* a = menu->addAction(child->windowTitle());
        a->setProperty("mdiChild", true);
        a->setCheckable(true);
        a->setChecked(child == mdiArea->activeSubWindow());
        connect(a, &QAction::triggered, this,
                [this, child] { mdiArea->setActiveSubWindow(child); });
    }
}

// The control panel lives inside the method window, so frmMethod must already exist. The
// constructor creates it before the first call to panel().
TAuralisInstCtrlPanTwo& TMainForm::panel() const {
    return *frmMethod->AuralisInstCtrlPanTwo1;
}

TInstrumentType TMainForm::currentType() const {
    return panel().InstrumentType();
}

bool TMainForm::chromatogramWindowOpen() const {
    // The method window is always one of the sub windows, so a count of exactly one means no
    // chromatogram window is open.
    return mdiArea->subWindowList().size() != 1;
}

ChromatogramView* TMainForm::activeChromatogram() const {
    if (!chromatogramWindowOpen())
        return nullptr;
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    // Returns null when no child is active, or when the active child's widget is not a
    // ChromatogramView.
    return active ? dynamic_cast<ChromatogramView*>(active->widget()) : nullptr;
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show places the method window and runs FormShow. Later shows, such as a
    // restore from minimised, skip both.
    if (shown_)
        return;
    shown_ = true;
    placeMethodWindow();
    FormShow();
}

// The method window is wider than the frame's smallest size: the frame grows, as far as the
// screen allows, so that the method window fits whole, centred in the client area.
void TMainForm::placeMethodWindow() {
    methodFrame_->adjustSize();
    methodFrame_->show();
    // Example: a 645x500 frame whose viewport is 625x420, holding a 800x560 method window, lacks
    // 175x140 and wants 820x640. expandedTo never lets a negative shortfall shrink the frame below
    // its current size.
    const QSize missing = methodFrame_->size() - mdiArea->viewport()->size();
    QSize wanted = size().expandedTo(size() + missing);
    const QScreen* screen = this->screen();
    if (screen)
        wanted = wanted.boundedTo(screen->availableGeometry().size());
    resize(wanted);
    // The grown frame is centred on the available screen area.
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    const QSize client = mdiArea->viewport()->size();
    // The method window is centred in the client area. The max with 0 pins it to the top-left
    // corner when it is larger than the client.
    methodFrame_->move(std::max(0, (client.width() - methodFrame_->width()) / 2),
                       std::max(0, (client.height() - methodFrame_->height()) / 2));
}

void TMainForm::FormShow() {
    // Settings are read and shown before the port is checked, because the check reads the COM port
    // from settings.communication.
    ReadSettingsFile("ini_file", settingsFilePath());
    ShowSettings("application");
    reportInterruptedRuns();

    // A ComPort value that names no number leaves the detector unusable until Instrument
    // Setup picks a port; the rest of the window still comes up in its proper state.
    int result = 2;
    try {
        // An exception means the ComPort text names no port. Result 1 means the port is usable, 0
        // means an error has already been shown, and any other value goes to reportPortProblem.
        result = CheckPort(orvi::comPortNumber(settings.communication.comPort));
    } catch (const std::invalid_argument& e) {
        orvi::showError(QString::fromStdString(e.what()));
        panel().SetEnabled(false);
        portProblem = true;
        result = 0;
    }
    if (result == 1) {
        ShowSettings("communication");
        InitializeInstrumentTimer.start();
        portProblem = false;
    } else if (result != 0) {
        reportPortProblem(result, false);
    }

    // The panel's own Set buttons follow auto-apply, and the main Apply commands do the opposite.
    const bool autoApply = frmMethod->cbxAutoApply->isChecked();
    panel().btnSetCurrent->setEnabled(autoApply);
    panel().btnSetPumpSpeed->setEnabled(autoApply);
    btnApplySettings->setEnabled(!autoApply);
    MitemApplySettings->setEnabled(!autoApply);
    // Chromatogram commands start disabled, and the save and print items for chromatograms start
    // hidden.
    for (QWidget* w : {btnStart, btnStop, btnGraphSettings, btnXlsExport})
        w->setEnabled(false);
    for (QAction* a : {MitemStart, MitemStop, MitemExportToExcel, MitemExportToCsv})
        a->setEnabled(false);
    for (QAction* a : {MitemSaveChromatogram, MitemSaveChromatogramAs, MitemPrintChromatogram})
        a->setVisible(false);
    btnTurnOffInstrument->setEnabled(false);
    btnTurnOffInstrument->setChecked(false);
    btnSetIdleMode->setChecked(false);
    btnSetIdleMode->setEnabled(false);
    frmMethod->ebxAnalysisTime->setEnabled(false);
    frmMethod->speFilter->setEnabled(false);
    btnMainNotes->setEnabled(false);

    running = false;
    methodSavePath = "dummy";
    currentMethodPath = "untitled";
#ifdef ORVI_PYROLYSIS
    if (tempController.UsePyrolysis)
        TunePyrolysis1->setEnabled(false);
#else
    // The AutoORVI button is enabled only when its executable exists next to this program.
    btnAutoOrvi->setEnabled(
        QFileInfo::exists(QCoreApplication::applicationDirPath() + "/AutoORVI"));
#endif
}

// Result 2 means the port does not exist, 4 means permission was denied (with a hint on the user's
// group), and any other value means busy. Example: port "COM3" with result 2 shows "COM3 does not
// exist on this computer", then the line pointing to Instrument Setup. Every path disables the
// panel and sets portProblem.
void TMainForm::reportPortProblem(int result, bool fromSetup) {
    // The two texts differ in more than the reason: the start-up one says "an other".
    // The two texts for a busy port differ: start-up says "an other", Instrument Setup
    // "another".
    // A device the user may not open is no busy port: it needs the user's group, not another
    // port.
    const QString reason = result == 2 ? " does not exist on this computer"
                           : result == 4
                               ? ": permission denied\r\n" + orvi::ComPort::permissionHint()
                           : fromSetup ? "is in use by another instrument"
                                       : "is in use by an other instrument";
    orvi::showError(settings.communication.comPort + reason + "\r\n" +
                    "Use Instrument Setup to select another COM-port");
    panel().SetEnabled(false);
    portProblem = true;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // A close during a recording run is refused and the window stays as it is.
    if (running) {
        orvi::showError("Currently running analysis\n\r press stop first!");
        event->ignore();
        return;
    }
#ifdef ORVI_PYROLYSIS
    if (pyrolysis().TuningActive) {
        orvi::showInformation("Please wait. Instrument in use");
        event->ignore();
        return;
    }
#endif
    // closing_ is set before the settings are written and the instrument is turned off. Only the
    // pyrolysis build resets it when that fails.
    closing_ = true;
    try {
        WriteSettingsFile("ini_file", settingsFilePath());
        // The turn-off command is sent only when the instrument port is open.
        if (AuralisInstNonVis1.Port().isOpen())
            AuralisInstNonVis1.TurnOffInstrument();
#ifndef ORVI_PYROLYSIS
        SendStatusToAutoORVI(10);
#endif
    } catch (const std::exception& e) {
#ifdef ORVI_PYROLYSIS
        // Nothing else depends on this program: it stays open with its work.
        closing_ = false;
        orvi::showError(QString::fromStdString(e.what()));
        event->ignore();
        return;
#endif
        // A close that fails half way ends the program rather than leaving it half closed.
        orvi::showError(QString::fromStdString(e.what()));
        QCoreApplication::exit(1);
    }
    // Reached on success, and also in the non-pyrolysis build after a failure has already asked
    // the event loop to exit with code 1.
    event->accept();
}

namespace {

// The windows Tile and Cascade arrange: those shown and not minimised, maximised ones made
// normal first.
QList<QMdiSubWindow*> arrangedWindows(const QMdiArea& area) {
    // Hidden and minimised children are skipped. A maximised child is made normal first, because
    // setting the geometry of a maximised window would not move it.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* child : area.subWindowList()) {
        if (!child->isVisible() || child->isMinimized())
            continue;
        if (child->isMaximized())
            child->showNormal();
        windows << child;
    }
    return windows;
}

// A window that cannot shrink to the place given keeps its smallest size, moved back so that
// it stays inside the client area.
void place(QMdiSubWindow* child, const QRect& wanted, const QSize& client) {
    // The size never goes below the child's minimum size hint or minimum size. The position is
    // then clamped so the window stays inside the client area. Example: a client 600 wide and a
    // window 700 wide gives max(0, -100) = 0, so x is 0.
    const QSize size =
        wanted.size().expandedTo(child->minimumSizeHint()).expandedTo(child->minimumSize());
    child->setGeometry(std::clamp(wanted.x(), 0, std::max(0, client.width() - size.width())),
                       std::clamp(wanted.y(), 0, std::max(0, client.height() - size.height())),
                       size.width(), size.height());
}

} // namespace

// The frame's own arrangements grow the main window until every tile holds the largest
// window's smallest size (off the screen), or cascade windows past its bottom. Here they keep
// to the client area as it is.
void TMainForm::Tile() {
    QList<QMdiSubWindow*> windows = arrangedWindows(*mdiArea);
    const QSize client = mdiArea->viewport()->size();
    QRect area(QPoint(0, 0), client);
    // The method window is sized to its contents: it keeps that size at the top, and the
    // chromatogram windows share the room below it.
    if (windows.removeOne(methodFrame_)) {
        // The method window is set to its size hint at the top-left corner. The chromatogram
        // windows then start below it, but no lower than half the client height, so they always
        // get at least half the room.
        place(methodFrame_, QRect(QPoint(0, 0), methodFrame_->sizeHint()), client);
        if (!windows.isEmpty())
            area.setTop(std::min(methodFrame_->height(), client.height() / 2));
    }
    const int count = int(windows.size());
    // Example: 5 windows give 3 columns and 2 rows. Row 0 holds three windows at a third of the
    // width each, and the last row holds 5 − 3 = 2 at half the width. With 0 windows columns is 0,
    // and the loop never runs, so nothing divides by zero.
    const int columns = int(std::ceil(std::sqrt(double(count))));
    const int rows = columns == 0 ? 0 : (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // The last row's windows share its whole width.
        const int inRow = row == rows - 1 ? count - columns * (rows - 1) : columns;
        const int column = i % columns;
        place(windows[i],
              QRect(area.width() * column / inRow, area.top() + area.height() * row / rows,
                    area.width() / inRow, area.height() / rows),
              client);
    }
}

void TMainForm::Cascade() {
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    const QSize client = mdiArea->viewport()->size();
    // Each window steps down and right by one title-bar height, at least 1 pixel. Every window is
    // three quarters of the client size.
    const int step = std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QSize size = client * 3 / 4;
    int offset = 0;
    for (QMdiSubWindow* child : arrangedWindows(*mdiArea)) {
        // Back to the top left corner when the next step would leave the client area.
        if (offset + size.width() > client.width() || offset + size.height() > client.height())
            offset = 0;
        place(child, QRect(QPoint(offset, offset), size), client);
        child->raise();
        offset += step;
    }
    // The loop raised every child in turn, so the child that was active before is made active
    // again.
    if (active)
        mdiArea->setActiveSubWindow(active);
}

void TMainForm::ArrangeIcons() {
    // Minimised children line up along the bottom of the frame.
    const QList<QMdiSubWindow*> children = mdiArea->subWindowList();
    // Minimised children are placed left to right along the bottom edge, each after the previous
    // one's width. The row does not wrap.
    int x = 0;
    for (QMdiSubWindow* child : children) {
        if (!child->isMinimized())
            continue;
        child->move(x, mdiArea->viewport()->height() - child->height());
        x += child->width();
    }
}

void TMainForm::MinimiseAll() {
    const QList<QMdiSubWindow*> children = mdiArea->subWindowList();
    // Children are minimised in reverse list order.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (*it)->showMinimized();
}

void TMainForm::RestoreAll() {
    for (QMdiSubWindow* child : mdiArea->subWindowList())
        child->showNormal();
}

void TMainForm::ViewToolBarClick() {
    ToolBar1->setVisible(MitemViewToolBar->isChecked());
}

void TMainForm::ViewMethodClick() {
    // Unchecking View > Method minimises the method window rather than closing it, because it
    // lives as long as the program.
    if (MitemViewMethod->isChecked())
        methodFrame_->showNormal();
    else
        methodFrame_->showMinimized();
}

void TMainForm::AboutClick() {
    TAboutBox box(this);
    box.exec();
}

void TMainForm::SendStatusToAutoORVI(int code) {
#ifdef ORVI_PYROLYSIS
    // This build has no autosampler program to tell.
    (void)code;
#else
    // The code is stored in request even when nothing is sent. The message carries the kind, the
    // code and request.MoreRuns, and is sent only when copyData_ exists.
    request.code = code;
    Message.Kind = quint8(orvi::MessageKind::Code);
    Message.Code = quint8(code);
    Message.MoreRuns = request.MoreRuns;
    // Dropped when AutoORVI is not running.
    if (copyData_)
        copyData_->send(orvi::kAutoOrviWindow.className, orvi::kAutoOrviWindow.title, Message.Kind,
                        Message.toBytes());
#endif
}
