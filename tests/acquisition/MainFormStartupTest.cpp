/*
 * Starts the main window through the OrviRig fixture under different settings files, port states
 * and simulated detector models. It checks what the window reports, which controls it enables,
 * what it sends and what it writes back to "chrom.ini". Each test scripts the messages it expects,
 * then calls start or startInitialised. Tests that start more than once reset form between starts
 * so that each run builds a fresh window. A detector is reached only through a simulator whose
 * device path is mapped to COM7 in "comports.ini".
 */
#include "AuralisInstCtrlPanTwo.h"
#include "IniFile.h"
#include "NoFileAccessOverride.h"
#include "OrviRig.h"
#include "TfrmMethod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

using namespace orvi;
using Model = DetectorSimulator::Model;

using MainFormStartup = OrviRig;

// With no "chrom.ini" the defaults point at COM1, which has no device here. Start reports this and
// leaves the panel off and the initialisation timer stopped.
TEST_F(MainFormStartup, noSettingsFile_defaultsAndMissingCom1Reported) {
    dialogs.expectMessage(MsgKind::Error,
                          "COM1 does not exist on this computer\r\n"
                          "Use Instrument Setup to select another COM-port",
                          ModalResult::OK, mbOK);
    start();

    EXPECT_EQ(form->currentType(), ADovrel_HPLC);
    EXPECT_EQ(form->settings.communication,
              (CommunicationSettings{"COM1", 2400, 7, 2, Parity::pNone}));
    EXPECT_EQ(form->settings.analysisTime, 15);
    EXPECT_EQ(form->frmMethod->ebxAnalysisTime->value(), 15);
    EXPECT_EQ(form->settings.filterFactor, 1);
    EXPECT_TRUE(form->frmMethod->cbxAutoApply->isChecked());
    EXPECT_TRUE(form->portProblem);
    EXPECT_FALSE(form->panel().Enabled());
    EXPECT_FALSE(form->InitializeInstrumentTimer.isActive());
    // Control states after showing.
    EXPECT_FALSE(form->btnApplySettings->isEnabled());
    EXPECT_FALSE(form->MitemApplySettings->isEnabled());
    for (QWidget* w : {form->btnStart, form->btnStop, form->btnGraphSettings, form->btnXlsExport,
                       form->btnTurnOffInstrument, form->btnSetIdleMode, form->btnMainNotes})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form->MitemSaveChromatogram->isVisible());
    EXPECT_FALSE(form->frmMethod->speFilter->isEnabled());
    EXPECT_EQ(form->currentMethodPath, "untitled");
    EXPECT_EQ(form->methodSavePath, "dummy");
    // The autosampler program is not beside the test program.
    EXPECT_FALSE(form->btnAutoOrvi->isEnabled());
    // This status code is neither the 1 of a usable detector nor the 3 of a failed identification.
    EXPECT_EQ(form->request.code, 11);
}

TEST_F(MainFormStartup, frame_captionSizeToolbarAndMenusAsDocumented) {
    // The default COM1 is missing here too, so its error is scripted before start.
    dialogs.expectMessageContaining(MsgKind::Error, "does not exist", ModalResult::OK);
    start();
    EXPECT_EQ(form->windowTitle(), "ORVI");
    EXPECT_EQ(form->minimumSize(), QSize(645, 500));

    const struct {
        const char* name;
        const char* tip;
        const char* longHint;
    } buttons[] = {
        {"btnExit", "Exit", "Exit Application"},
        {"btnNew", "New", "New Chromatogram"},
        {"btnGraphSettings", "Edit", "Edit Chromatogram settings"},
        {"btnMainNotes", "Add", "Add Notes to method"},
        {"btnXlsExport", "Export", "Export data to Excel"},
        {"ToolButton6", "Tile", "Tile Windows"},
        {"ToolButton7", "Cascade", "Cascade Windows"},
        {"btnStart", "Start", "Start Plotting"},
        {"btnStop", "Stop", "Stop Plotting"},
        {"btnInstrumentSetup", "Setup", "Instrument Setup"},
        {"btnSetIdleMode", "Set Idle mode", "Set Idle mode"},
        {"btnTurnOffInstrument", "Turn Off", "Turn Off Instrument"},
        {"btnApplySettings", "Apply Method", "Apply Method Setttings"},
        {"btnAutoOrvi", "Launch AutoORVI", "Launch AutoORVI"},
    };
    QStringList order;
    // Only toolbar entries that have a widget and are not separators count. order thus holds the
    // buttons' object names left to right, to compare with the table's order.
    for (QAction* a : form->ToolBar1->actions())
        if (QWidget* w = form->ToolBar1->widgetForAction(a); w && !a->isSeparator())
            order << w->objectName();
    QStringList expectedOrder;
    for (const auto& b : buttons) {
        expectedOrder << b.name;
        auto* w = form->findChild<QToolButton*>(b.name);
        ASSERT_NE(w, nullptr) << b.name;
        EXPECT_EQ(w->toolTip(), b.tip) << b.name;
        EXPECT_EQ(w->statusTip(), b.longHint) << b.name;
    }
    EXPECT_EQ(order, expectedOrder);

    // Separators become "-", so their position within each menu is checked too.
    const auto captions = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? "-" : a->text());
        return out;
    };
    QList<QMenu*> menus;
    for (QAction* a : form->menuBar()->actions())
        menus << a->menu();
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(captions(menus[0]),
              QStringList({"&New", "&Open...", "&Save...", "&Print...", "-", "E&xit"}));
    // The third File entry carries the Save submenu.
    EXPECT_EQ(captions(menus[0]->actions()[2]->menu()),
              QStringList({"&Method", "&Chromatogram", "&Chromatogram As (*.bmp)"}));
    EXPECT_EQ(captions(menus[1]),
              QStringList({"Start", "Stop", "-", "Setup Intrument", "-", "Export to Excel",
                           "Export to CSV", "Apply Method Setttings"}));
    EXPECT_EQ(captions(menus[2]), QStringList({"&ToolBar", "&Method"}));
    EXPECT_EQ(captions(menus[3]), QStringList({"&Tile", "&Cascade", "&Arrange icons",
                                               "&Minimise All", "&Restore All"}));
    EXPECT_EQ(captions(menus[4]), QStringList({"About"}));
    EXPECT_EQ(menus[0]->title(), "&File");
    EXPECT_EQ(menus[1]->title(), "Tools");
}

TEST_F(MainFormStartup, goodPort_identificationDecidesTypeAndControls) {
    const struct {
        Model model;
        bool usable;
        TInstrumentType type;
        const char* error;
        int status;
    } cases[] = {
        {Model::SecondType, true, ATamsolan_HPLC, nullptr, 1},
        {Model::FirstType, true, ADovrel_HPLC, nullptr, 1},
        {Model::FirstTypeWithOption, true, ADovrel_HPLC, nullptr, 1},
        {Model::Unusable, false, ADovrel_HPLC, "Instrument cannot be used in this application", 3},
        {Model::Silent, false, ADovrel_HPLC, "Reply from instrument is not valid. Check instrument",
         3},
    };
    // Each model gets a new simulator mapped to COM7 and a fresh settings file. form is reset at
    // the end so the next start builds a new window.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.model));
        sim = std::make_unique<DetectorSimulator>();
        sim->setReadingsPerSecond(0);
        PortMap::write(path("comports.ini"), {{kComNumber, sim->devicePath()}});
        writeSimulatorSettings();
        // A usable detector gets past identification and then warns that the methods are missing.
        // An unusable or silent one stops with its own error.
        if (c.usable)
            dialogs.expectMessage(MsgKind::Warning, kMethodsMissing, ModalResult::OK);
        else
            dialogs.expectMessage(MsgKind::Error, c.error, ModalResult::OK, mbOK);
        startInitialised(c.model);
        dialogs.verify();

        EXPECT_EQ(form->panel().Enabled(), c.usable);
        EXPECT_EQ(form->request.code, c.status);
        EXPECT_EQ(form->btnTurnOffInstrument->isEnabled(), c.usable);
        EXPECT_EQ(form->frmMethod->ebxAnalysisTime->isEnabled(), c.usable);
        EXPECT_EQ(form->btnMainNotes->isEnabled(), c.usable);
        if (c.usable) {
            EXPECT_EQ(form->currentType(), c.type);
            // The initial apply reached the detector: the filter factor it holds is ours.
            EXPECT_EQ(sim->filterFactor(), 1);
        }
        form.reset();
    }
}

TEST_F(MainFormStartup, busyPort_reportedWithTheStartupText) {
    // Another ComPort opens COM7 first, so the form's open finds the line taken.
    writeSimulatorSettings();
    ComPort other;
    other.setComNumber(kComNumber);
    other.open();
    dialogs.expectMessage(MsgKind::Error,
                          "COM7is in use by an other instrument\r\n"
                          "Use Instrument Setup to select another COM-port",
                          ModalResult::OK);
    start();
    EXPECT_TRUE(form->portProblem);
    EXPECT_FALSE(form->panel().Enabled());
}

// A port the user may not open is reported as such, with what to do, not as a missing port.
TEST_F(MainFormStartup, portTheUserMayNotOpen_reportedAsPermissionDenied) {
    writeSimulatorSettings();
    // Clearing every permission on the simulator's device makes the open fail on permissions
    // rather than on a missing device.
    ASSERT_TRUE(QFile::setPermissions(sim->devicePath(), {}));
    NoFileAccessOverride asUser;
    dialogs.expectMessage(MsgKind::Error,
                          "COM7: permission denied\r\n" + ComPort::permissionHint() + "\r\n" +
                              "Use Instrument Setup to select another COM-port",
                          ModalResult::OK);
    start();
    EXPECT_TRUE(form->portProblem);
    EXPECT_FALSE(form->panel().Enabled());
}

TEST_F(MainFormStartup, comPortWithoutNumber_reportedAndWindowStillUsable) {
    // A ComPort value without digits cannot become a COM number, so the integer conversion's error
    // is reported instead of a port message.
    writeFile("chrom.ini", "[Instrument Communication Settings]\r\nComPort=serial\r\n");
    dialogs.expectMessageContaining(MsgKind::Error, "is not a valid integer value",
                                    ModalResult::OK);
    start();
    EXPECT_TRUE(form->portProblem);
    EXPECT_FALSE(form->btnStart->isEnabled());
    EXPECT_EQ(form->currentMethodPath, "untitled");
}

TEST_F(MainFormStartup, close_writesOnlyTheCurrentTypesSectionAndTheLine) {
    // Both type sections exist, but InstrumentType names ADovrel, which makes it the current type.
    // The ATamsolan section is there to show that close leaves it alone.
    writeFile("chrom.ini", "[ATamsolan]\r\nGain=3\r\nPump1=77\r\nFilterFactor=9\r\n"
                           "[Instrument Communication Settings]\r\nInstrumentType=Adovrel_HPLC\r\n"
                           "ComPort=COM1\r\n[ADovrel]\r\nGain=1\r\nAnalysisTime=20\r\n");
    dialogs.expectMessageContaining(MsgKind::Error, "does not exist", ModalResult::OK);
    start();
    EXPECT_EQ(form->settings.analysisTime, 20);
    form->close();

    const IniFile ini(path("chrom.ini"));
    // The detector was never reached: its section keeps what was read (pumps at the default
    // 0), not the panel's starting values (pumps 50).
    EXPECT_EQ(ini.readInteger("ADovrel", "Gain", -1), 1);
    EXPECT_EQ(ini.readInteger("ADovrel", "Pump1", -1), 0);
    EXPECT_EQ(ini.readInteger("ADovrel", "AnalysisTime", -1), 20);
    EXPECT_EQ(ini.readInteger("ATamsolan", "Gain", -1), 3);
    EXPECT_EQ(ini.readInteger("ATamsolan", "Pump1", -1), 77);
    // Close adds no key to the other type's section, not even AnalysisTime.
    EXPECT_FALSE(ini.valueExists("ATamsolan", "AnalysisTime"));
    // Keys missing from the file are written with their defaults: 2400 baud, and auto apply on.
    EXPECT_EQ(ini.readString("Instrument Communication Settings", "BaudRate", ""), "2400");
    EXPECT_EQ(ini.readString("Application Settings", "ApplySettingsDirect", ""), "1");
    EXPECT_EQ(form->request.code, 10);
}

// The method window's starting values: gain index 1, emission, gases on, pumps at 50 %.
TEST_F(MainFormStartup, panelStartsWithTheMethodWindowsValues) {
    dialogs.expectMessageContaining(MsgKind::Error, "does not exist", ModalResult::OK);
    start();
    const TAuralisInstCtrlPanTwo& p = form->panel();
    EXPECT_EQ(p.cbxGain->currentText(), "10");
    EXPECT_EQ(p.cbxMode->currentText(), "Emission");
    EXPECT_TRUE(p.chkAnalysisGas->isChecked());
    EXPECT_TRUE(p.chkDryerGas->isChecked());
    EXPECT_EQ(p.speP1->value(), 50);
    EXPECT_EQ(p.speP2->value(), 50);
    EXPECT_EQ(form->panelSettings(),
              (TInstrumentSettings{1, 2, true, true, 50, 50, 15, 0.0f, 0.0f}));
}

// One session on a port another program holds, then File > Exit, then a start on a port
// that works: the second start sends what "chrom.ini" held, gases on once each.
TEST_F(MainFormStartup, busyPortSession_leavesTheSettingsForTheNextStart) {
    // The file holds only pumps and DataBits, with no gas keys. The reads after Exit show that the
    // first session wrote the gases as on.
    writeFile("chrom.ini", "[ADovrel]\r\nPump1=30\r\nPump2=40\r\n"
                           "[Instrument Communication Settings]\r\nComPort=COM7\r\n"
                           "DataBits=8\r\n");
    {
        ComPort other; // the first program holding the detector's line
        other.setComNumber(kComNumber);
        other.open();
        dialogs.expectMessageContaining(MsgKind::Error, "COM7is in use by an other instrument",
                                        ModalResult::OK);
        start();
        dialogs.verify();
        // Exit goes through the menu, and the reads below show it saved the ADovrel section.
        form->MitemExit->trigger();
        form.reset();
    }
    const IniFile ini(path("chrom.ini"));
    EXPECT_TRUE(ini.readBool("ADovrel", "AnalysisGas", false));
    EXPECT_TRUE(ini.readBool("ADovrel", "DryerGas", false));
    EXPECT_EQ(ini.readInteger("ADovrel", "Pump1", -1), 30);
    EXPECT_EQ(ini.readInteger("ADovrel", "Pump2", -1), 40);

    // This time COM7 is free and answers as a FirstType detector.
    dialogs.expectMessage(MsgKind::Warning, kMethodsMissing, ModalResult::OK);
    startInitialised(Model::FirstType);
    dialogs.verify();
    // Auto apply is on: nothing but the initial apply may send the gases.
    const QStringList sent = commands();
    // Counting the commands, rather than checking that they are present, catches a second apply
    // that sends a gas again.
    EXPECT_EQ(sent.count("!G1H"), 1) << sent.join(' ').toStdString();
    EXPECT_EQ(sent.count("!G2H"), 1) << sent.join(' ').toStdString();
    EXPECT_FALSE(sent.contains("!G1L") || sent.contains("!G2L"));
    // 30 % and 40 % of 255, truncated: 76 = 0x4C and 102 = 0x66.
    EXPECT_TRUE(sent.contains("!J4C"));
    EXPECT_TRUE(sent.contains("!K66"));
}

TEST_F(MainFormStartup, closeWhileRunning_refusedWhateverTheAnswer) {
    dialogs.expectMessageContaining(MsgKind::Error, "does not exist", ModalResult::OK);
    start();
    // With running set, close shows the stop-first error and returns false whatever button
    // answers. The window stays up and nothing is written to "chrom.ini".
    form->running = true;
    dialogs.expectMessage(MsgKind::Error, "Currently running analysis\n\r press stop first!",
                          ModalResult::OK, mbOK);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(QFile::exists(path("chrom.ini")));
}

TEST_F(MainFormStartup, methodWindow_closingMinimisesAndClearsTheViewMark) {
    dialogs.expectMessageContaining(MsgKind::Error, "does not exist", ModalResult::OK);
    start();
    // The first sub-window is the method window the frame opens at start.
    QMdiSubWindow* frame = form->mdiArea->subWindowList().front();
    // Closing it only minimises it, so the sub-window count stays 1 and View > Method unticks.
    // Triggering that item again ticks it and restores the window.
    frame->close();
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_EQ(form->mdiArea->subWindowList().size(), 1);
    EXPECT_FALSE(form->MitemViewMethod->isChecked());
    form->MitemViewMethod->trigger();
    EXPECT_TRUE(form->MitemViewMethod->isChecked());
    EXPECT_FALSE(frame->isMinimized());
}

TEST_F(MainFormStartup, unreadableSettingsFile_startsWithTheDefaults) {
    const struct {
        const char* name;
        void (*prepare)(const QString& path);
    } cases[] = {
        {"a folder in its place", [](const QString& p) { QDir().mkpath(p); }},
        {"binary rubbish",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray("\x00\xff[ADovrel\x01\r\nGain=\xfe\xfe\r\n=\r\n[", 24));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both removals run each time, so the previous case's folder or file is gone before the
        // next case is prepared.
        QDir(path("chrom.ini")).removeRecursively();
        QFile::remove(path("chrom.ini"));
        // Either way the file cannot be read as settings, so every value comes from the defaults,
        // including the COM1 that then fails.
        c.prepare(path("chrom.ini"));
        dialogs.expectMessageContaining(MsgKind::Error, "COM1 does not exist", ModalResult::OK);
        start();
        dialogs.verify();
        EXPECT_EQ(form->currentType(), ADovrel_HPLC);
        EXPECT_EQ(form->settings.analysisTime, 15);
        EXPECT_EQ(form->settings.communication.baudRate, 2400);
        EXPECT_TRUE(form->frmMethod->cbxAutoApply->isChecked());
        form.reset();
    }
}

TEST_F(MainFormStartup, about_showsProductVersionAndMemory) {
    dialogs.expectMessageContaining(MsgKind::Error, "does not exist", ModalResult::OK);
    start();
    QStringList texts;
    // The About box is a plain QDialog. The script reads its three labels by object name and then
    // accepts it.
    modals.expect<QDialog>([&](QDialog& d) {
        for (const char* name : {"ProductName", "Version", "lblMemory"})
            texts << d.findChild<QLabel*>(name)->text();
        d.accept();
    });
    form->MitemAbout->trigger();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], "Product Name: ORVI");
    // The version must be four dotted numbers, whatever their values.
    EXPECT_TRUE(
        QRegularExpression("^Version: \\d+\\.\\d+\\.\\d+\\.\\d+$").match(texts[1]).hasMatch())
        << texts[1].toStdString();
    // A running Qt program holds more than a megabyte: at least one thousands separator.
    EXPECT_TRUE(
        QRegularExpression("^Memory used: \\d{1,3}(,\\d{3})+ K$").match(texts[2]).hasMatch())
        << texts[2].toStdString();
}

TEST_F(MainFormStartup, windowCommands_minimiseAllRestoreAllAndToolbarToggle) {
    dialogs.expectMessageContaining(MsgKind::Error, "does not exist", ModalResult::OK);
    start();
    QMdiSubWindow* method = form->mdiArea->subWindowList().front();
    // Minimise All and Restore All act on the method window, the only child after start.
    form->MitemMinimiseAll->trigger();
    EXPECT_TRUE(method->isMinimized());
    form->MitemRestoreAll->trigger();
    EXPECT_FALSE(method->isMinimized());

    // One trigger both unticks the item and hides the toolbar; a second trigger brings the toolbar
    // back.
    form->MitemViewToolBar->trigger();
    EXPECT_FALSE(form->MitemViewToolBar->isChecked());
    EXPECT_FALSE(form->ToolBar1->isVisible());
    form->MitemViewToolBar->trigger();
    EXPECT_TRUE(form->ToolBar1->isVisible());
}

// Tile and Cascade arrange the windows inside the frame as it is: the frame never grows, and
// every window stays within its client area.
TEST_F(MainFormStartup, tileAndCascade_keepTheFrameItsSize) {
    dialogs.expectMessageContaining(MsgKind::Error, "does not exist", ModalResult::OK);
    start();
    // Three new chromatogram windows join the method window, so each arrangement has four children
    // to place.
    for (int i = 0; i < 3; ++i)
        form->New();
    const QSize frame = form->size();
    // Cascade, Tile, then Cascade again, each checked the same way.
    for (QAction* arrange : {form->MitemCascade, form->MitemTile, form->MitemCascade}) {
        SCOPED_TRACE(arrange->objectName().toStdString());
        arrange->trigger();
        // processEvents lets the arrangement's geometry settle before any size is read.
        QApplication::processEvents();
        EXPECT_EQ(form->size(), frame);
        // The viewport's rect is in its own coordinates, the same ones each sub-window's geometry
        // uses.
        const QRect client = form->mdiArea->viewport()->rect();
        for (QMdiSubWindow* child : form->mdiArea->subWindowList())
            EXPECT_TRUE(client.contains(child->geometry()))
                << child->windowTitle().toStdString() << " at " << child->geometry().x() << ","
                << child->geometry().y() << " " << child->width() << "x" << child->height();
    }
}
