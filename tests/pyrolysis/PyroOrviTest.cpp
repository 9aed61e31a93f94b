/*
 * Drives the pyrolysis build's main window against two simulators: a detector on sim and a furnace
 * controller on furnace. The tests cover start-up to the initial temperature, stage runs while
 * recording, stopping, invalid sequences, tuning, method files, grid key filtering and instrument
 * set-up. Most tests call startReady first. It writes chrom.ini, queues the apply question, builds
 * and shows the form, and waits until the controller is ready. Modal dialogs and messages are
 * scripted beforehand with modals.expect and dialogs.expectMessage and checked with
 * dialogs.verify. Register writes are read back in order from the furnace simulator through
 * written().
 */
#include "../acquisition/OrviRig.h"
#include "ControllerSimulator.h"
#include "IniFile.h"
#include "PyrolysisPanel.h"
#include "StringGrid.h"
#include "TCal3300.h"
#include "TDlgInstrumentSetup.h"
#include "TDlgSaveFile.h"
#include "TGraphForm.h"
#include "TTemperatureQuery.h"
#include "TempFolder.h"
#include "TfrmMethod.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolButton>

using namespace orvi;

namespace {

// Must match ComPort=9 in writePyroSettings and the port map entry for the furnace.
constexpr int kControllerCom = 9;
// Nominal milliseconds to wait for what should come in a few nominal minutes, before giving up.
constexpr int kPatience = 3600000;

} // namespace

// The pyrolysis build's main window in a workspace of its own: the detector simulator on COM7,
// the controller simulator on COM9, "chrom.ini" using the controller with the initial
// temperature 40, and the workspace standing in for the executable's folder.
struct PyroRig : OrviRig {
    std::unique_ptr<ControllerSimulator> furnace = std::make_unique<ControllerSimulator>();

    PyroRig() {
        // The C locale makes numbers read and shown with a decimal point, as in "452.5" and in the
        // tuning section names.
        Clock::setTimeScale(30.0);
        QLocale::setDefault(QLocale::c());
        // Short heating, cooling and tuning times keep each program within a few nominal seconds;
        // the tuned parameters are the ones the tuning test expects to find stored.
        furnace->setHeatingSeconds(4);
        furnace->setCoolingSeconds(10);
        furnace->setTuningSeconds(5);
        furnace->setTunedParameters({181, 17, 7, 31});
        // The port map ties COM7 to the detector simulator and COM9 to the furnace, and sends COM1
        // to a path with no device behind it.
        const QString map = dir.filePath("comports.ini");
        PortMap::write(map, {{kComNumber, sim->devicePath()},
                             {kControllerCom, furnace->devicePath()},
                             {1, dir.filePath("no-such-device")}});
    }

    // Reaches the panel through the method frame, so it is only usable once startReady has created
    // the form.
    TPyrolysisPanel& pyro() { return *form->frmMethod->pnlPyrolysis; }
    TCal3300& cal() { return *pyro().Cal33001; }

    void writePyroSettings(const QByteArray& stages) {
        // The stage lines are appended to the [Pyrolysis] section as they are, so each must end
        // with CRLF.
        writeSimulatorSettings("[Pyrolysis]\r\nUsePyrolysis=1\r\nComPort=9\r\n"
                               "InitialTemperature=40\r\nMaxTemperature=600\r\n" +
                               stages);
    }

    // Started, the controller opened and at the initial temperature, the apply question
    // answered.
    void startReady(const QByteArray& stages = {}) {
        writePyroSettings(stages);
        // Queued before the form exists, because the apply question comes while the form starts
        // up.
        dialogs.expectMessage(MsgKind::Confirmation, "Apply Settings Now ?", ModalResult::OK);
        form = std::make_unique<TMainForm>(nullptr, dir.path());
        form->programFolder = dir.path();
        form->show();
        // An ASSERT here only returns from this helper; the calling test carries on after a failed
        // wait.
        ASSERT_TRUE(waitUntil([this] { return pyro().ControllerReady; }, kPatience));
        ASSERT_TRUE(
            waitUntil([this] { return form->btnTurnOffInstrument->isEnabled(); }, kPatience));
        dialogs.verify();
        quietPanel();
    }

    // Reads the furnace simulator's writes, not the detector's; values come in the order they were
    // sent.
    QList<int> written(int reg) const {
        QList<int> values;
        for (const auto& [r, v] : furnace->writes())
            if (r == reg)
                values << v;
        return values;
    }

    void typeInto(QWidget* target, const QString& text) {
        for (const QChar c : text) {
            // Only a key press is sent, with key code 0 and the character as text, so widgets that
            // filter by text see one character at a time.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    }
};

TEST_F(PyroRig, buildHasItsCaptionMenuAndNoAutosamplerLink) {
    startReady();
    EXPECT_EQ(form->windowTitle(), "PyroORVI");
    EXPECT_EQ(form->btnAutoOrvi, nullptr);
    EXPECT_TRUE(pyro().isVisible());
    EXPECT_EQ(form->TunePyrolysis1->text(), "Tune Pyrolysis");
    // Nothing went to the detector at initialisation but what Apply sends.
    for (const QByteArray& c : sim->commands()) {
        EXPECT_FALSE(c.startsWith("?I")) << c.constData();
        EXPECT_FALSE(c.startsWith("!Z")) << c.constData();
    }
    // The controller went to the initial temperature with parameter set 2 (defaults).
    EXPECT_EQ(written(127), QList<int>({400}));
    EXPECT_EQ(written(133), QList<int>({310}));
}

TEST_F(PyroRig, twoStageAnalysisRunsTheFurnaceThroughItsStagesWhileRecording) {
    startReady("Stage 1=\"Stage 1\",100,1,1\r\nStage 2=\"Stage 2\",120,1,1\r\n");
    sim->setReadingsPerSecond(4);
    form->AuralisInstNonVis1.AnalysisGasPresent = true;
    form->AuralisInstNonVis1.DryerGasPresent = true;
    TGraphForm* window = form->New();
    modals.expect<TDlgSaveFile>([](TDlgSaveFile& d) {
        d.Edit1->setText("pyro1");
        d.accept();
    });
    dialogs.expectMessage(MsgKind::Information, StartQuestion, ModalResult::OK);
    dialogs.expectMessage(MsgKind::Information, "Turn off cracker to reduce cooling period",
                          ModalResult::OK);
    form->btnStartClick();
    ASSERT_TRUE(form->running);
    EXPECT_EQ(form->frmMethod->ebxAnalysisTime->value(), 4); // 1 + 1 + 1 + 1 minutes
    EXPECT_TRUE(pyro().gridRunning());
    EXPECT_FALSE(form->TunePyrolysis1->isEnabled());

    ASSERT_TRUE(waitUntil([&] { return !form->running && !pyro().gridRunning(); }, kPatience));
    dialogs.verify();
    // Stage 1 from 40 to 100 in a minute, stage 2 from 100 to 120: degrees per hour.
    EXPECT_EQ(written(720), QList<int>({3600, 1200}));
    // Set points in tenths: the initial 40, stage 1 at 100, stage 2 at 120, then back to 40 after
    // the run; later writes may follow, so only the first four are compared.
    const QList<int> setPoints = written(127);
    ASSERT_GE(setPoints.size(), 4);
    EXPECT_EQ(setPoints.mid(0, 4), QList<int>({400, 1000, 1200, 400}));
    // CurrentStage stays at the last stage that ran after the program ends.
    EXPECT_EQ(pyro().CurrentStage, 2);
    EXPECT_FALSE(pyro().PyrolysisRunning);
    EXPECT_TRUE(form->TunePyrolysis1->isEnabled());
    // The recording was kept whole.
    EXPECT_GT(QFileInfo(dir.filePath("Graphs/pyro1.sgf")).size(), 243);
    EXPECT_FALSE(window->points().empty());
}

TEST_F(PyroRig, stopDuringTheFirstStageSendsTheFurnaceBackAndStartsNoOther) {
    // A five-minute hold on stage 1 makes sure the stop lands inside the first stage.
    startReady("Stage 1=\"Stage 1\",100,1,5\r\nStage 2=\"Stage 2\",120,1,1\r\n");
    sim->setReadingsPerSecond(4);
    form->AuralisInstNonVis1.AnalysisGasPresent = true;
    form->AuralisInstNonVis1.DryerGasPresent = true;
    form->New();
    modals.expect<TDlgSaveFile>([](TDlgSaveFile& d) {
        d.Edit1->setText("stopped");
        d.accept();
    });
    dialogs.expectMessage(MsgKind::Information, StartQuestion, ModalResult::OK);
    form->btnStartClick();
    ASSERT_TRUE(form->running);
    // Waiting for the furnace to pass 60 proves that stage 1 has begun heating before the stop.
    ASSERT_TRUE(waitUntil([&] { return furnace->temperature() > 60; }, kPatience));

    dialogs.expectMessage(MsgKind::Information, "Turn off cracker to reduce cooling period",
                          ModalResult::OK);
    form->btnStopClick();
    ASSERT_TRUE(waitUntil([&] { return !pyro().gridRunning(); }, kPatience));
    dialogs.verify();
    EXPECT_FALSE(form->running);
    // Initial, stage 1, then back to initial: no 1200, so stage 2 never started.
    EXPECT_EQ(written(127), QList<int>({400, 1000, 400}));
    EXPECT_EQ(pyro().CurrentStage, 1);
    EXPECT_FALSE(pyro().PyrolysisRunning);
    EXPECT_FALSE(pyro().PyrolysisStopped);
    EXPECT_GT(QFileInfo(dir.filePath("Graphs/stopped.sgf")).size(), 243);
    // Nothing starts later either.
    pauseMs(10000);
    EXPECT_EQ(written(127), QList<int>({400, 1000, 400}));
}

TEST_F(PyroRig, invalidSequenceIsReportedAtStartAndNoLetsTheUserBack) {
    // No stages are written, so the first grid row is empty and the sequence counts as invalid.
    startReady();
    form->New();
    modals.expect<TDlgSaveFile>([](TDlgSaveFile& d) {
        d.Edit1->setText("pyro2");
        d.accept();
    });
    form->AuralisInstNonVis1.AnalysisGasPresent = true;
    form->AuralisInstNonVis1.DryerGasPresent = true;
    dialogs.expectMessage(MsgKind::Warning, "Invalid Sequence.\r\nDo You want to continue?",
                          ModalResult::No);
    // Answering No to the warning leaves the form idle, with Start and Tune still enabled.
    form->btnStartClick();
    dialogs.verify();
    EXPECT_FALSE(form->running);
    EXPECT_TRUE(form->btnStart->isEnabled());
    EXPECT_TRUE(form->TunePyrolysis1->isEnabled());
}

TEST_F(PyroRig, tuningStoresItsParametersUnderItsTemperatureAndRefusesCloseMeanwhile) {
    startReady();
    modals.expect<TTemperatureQuery>([](TTemperatureQuery& q) {
        EXPECT_EQ(q.windowTitle(), "Tunning");
        // 452.5 degrees becomes the set point 4525 in tenths, which is checked below.
        q.sedtTemperature->setValue(452.5);
        q.accept();
    });
    form->TunePyrolysis1Click();
    ASSERT_TRUE(pyro().TuningActive);
    EXPECT_FALSE(form->btnStart->isEnabled());

    dialogs.expectMessage(MsgKind::Information, "Please wait. Instrument in use", ModalResult::OK);
    // While TuningActive the close is refused with the "in use" message and the window stays open.
    EXPECT_FALSE(form->close());
    dialogs.verify();
    EXPECT_TRUE(form->isVisible());

    dialogs.expectMessage(MsgKind::Information, "Tunning has been completed", ModalResult::OK);
    ASSERT_TRUE(waitUntil([&] { return !pyro().TuningActive; }, kPatience));
    dialogs.verify();
    EXPECT_EQ(written(127).mid(0, 2), QList<int>({400, 4525}));
    // The four tuned values land in a section named by the temperature in general format, here
    // "452.5".
    const IniFile ini(dir.filePath("chrom.ini"));
    EXPECT_EQ(ini.readInteger("452.5", "Sp_Band", 0), 181);
    EXPECT_EQ(ini.readInteger("452.5", "Sp_Intt", 0), 17);
    EXPECT_EQ(ini.readInteger("452.5", "Sp_Dert", 0), 7);
    EXPECT_EQ(ini.readInteger("452.5", "Sp_Cyct", 0), 31);

    // A stage at exactly that text uses them; "452.50" names another section.
    const struct {
        const char* cell;
        TParameterSet set;
    } stages[] = {{"452.5", {181, 17, 7, 31}}, {"452.50", {140, 11, 5, 43}}};
    for (const auto& s : stages) {
        // Row 1 gets name, temperature, ramp minutes 5 and hold minutes 1; StartStage then loads
        // parameter set 1 from the section named by the temperature cell's text.
        pyro().setRowCells(1, {"Stage 1", s.cell, "5", "1"});
        pyro().StartStage(1);
        EXPECT_EQ(cal().ParameterSet1, s.set) << s.cell;
    }
}

TEST_F(PyroRig, methodFileSetsTheRowsAndTheAnalysisTime) {
    startReady();
    struct Case {
        QByteArray stages;
        int minutes;
    };
    const Case cases[] = {
        {"Stage 1=\"Stage 1\",450,10,5\r\nStage 2=\"Stage 2\",600,20,10\r\n", 45},
        {"Stage 1=\"Stage 1\",450,60,60\r\nStage 2=\"Stage 2\",600,20,10\r\n", 120},
    };
    for (const Case& c : cases) {
        writeFile("m.smf", "[Pyrolysis]\r\n" + c.stages);
        form->ReadSettingsFile("methodfile", path("m.smf"));
        EXPECT_EQ(form->frmMethod->ebxAnalysisTime->value(), c.minutes);
        // The timer runs in scaled time, so its interval is the analysis minutes passed through
        // Clock::scaledMs.
        EXPECT_EQ(form->AnalysisTimeTimer.interval(), Clock::scaledMs(c.minutes * 60000.0));
    }
    // Cells are addressed column first: column 1 is the temperature and column 3 the hold, and row
    // 2 is stage 2; row 3 stays empty.
    EXPECT_EQ(pyro().sgrPyrolysisSeq->cell(1, 2), "600");
    EXPECT_EQ(pyro().sgrPyrolysisSeq->cell(3, 2), "10");
    EXPECT_EQ(pyro().sgrPyrolysisSeq->cell(1, 3), "");

    // Saved back, with the controller's keys in "chrom.ini"; an unknown frame means N81.
    form->WriteSettingsFile("ini_file", path("chrom.ini"));
    const IniFile ini(path("chrom.ini"));
    // The rows saved are those of the last method file read.
    EXPECT_EQ(ini.readString("Pyrolysis", "Stage 1", ""), "\"Stage 1\",450,60,60");
    EXPECT_EQ(ini.readString("Pyrolysis", "Stage 2", ""), "\"Stage 2\",600,20,10");
    EXPECT_FALSE(ini.valueExists("Pyrolysis", "Stage 3"));
    EXPECT_EQ(ini.readInteger("Pyrolysis", "ComPort", 0), 9);
    // An unknown frame name overrides the O81 set directly on the controller once the settings are
    // shown again.
    form->tempController.DataFrame = "X81";
    cal().SetDataBits(O81);
    form->ShowSettings("instrument");
    EXPECT_EQ(cal().DataBits(), N81);
}

TEST_F(PyroRig, gridTakesOnlyNumbersAndOneSeparator) {
    startReady();
    StringGrid& grid = *pyro().sgrPyrolysisSeq;
    pyro().setRowCells(1, {"Stage 1"});
    grid.setCurrentCell(1, 1);
    // Typing into the grid opens the cell editor with that first character.
    typeInto(&grid, ".");
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "typing opens the cell's editor";
    // Only digits and one point get through: the second '.', '-' and 'x' are dropped, leaving
    // ".452".
    typeInto(editor, "4.5-x2");
    EXPECT_EQ(editor->text(), ".452");
}

TEST_F(PyroRig, instrumentSetupTakesTheControllerSettings) {
    startReady();
    modals.expect<TDlgInstrumentSetup>([](TDlgInstrumentSetup& d) {
        EXPECT_TRUE(d.cbxTempController->isChecked());
        EXPECT_TRUE(d.pnlTempController->isEnabled());
        EXPECT_EQ(d.cbxAddress->currentText(), "1");
        EXPECT_EQ(d.cbxControllerPort->currentText(), "COM9");
        EXPECT_EQ(d.cbxBaudRate->currentText(), "9600");
        EXPECT_EQ(d.cbxDataFrame->currentText(), "N81");
        EXPECT_EQ(d.sedtInitTemp->value(), 40);
        EXPECT_EQ(d.sedtMaxTemp->value(), 600);
        d.cbxTempController->click();
        EXPECT_FALSE(d.pnlTempController->isEnabled());
        d.cbxTempController->click();
        // Address combo indices start at 1, so index 4 is address 5; data frame index 1 is E81.
        d.cbxAddress->setCurrentIndex(4);
        d.cbxDataFrame->setCurrentIndex(1);
        d.sedtInitTemp->setValue(50);
        d.sedtMaxTemp->setValue(500);
        d.accept();
    });
    // Settings are taken by the form and the controller even though Cancel declines applying them
    // now.
    dialogs.expectMessage(MsgKind::Confirmation, "Apply Settings Now ?", ModalResult::Cancel);
    form->btnInstrumentSetupClick();
    dialogs.verify();
    EXPECT_EQ(form->tempController.Address, 5);
    EXPECT_EQ(form->tempController.DataFrame, "E81");
    EXPECT_EQ(form->tempController.InitialTemperature, 50);
    // The controller asks its port for even parity, eight data bits and one stop bit.
    EXPECT_EQ(cal().Address(), 5);
    EXPECT_EQ(cal().Port().parity(), Parity::pEven);
    EXPECT_EQ(cal().Port().dataBits(), 8);
    EXPECT_EQ(cal().Port().stopBits(), 1);
    // SetPoint2 holds the initial temperature and SetPoint1Max the maximum temperature from the
    // dialog.
    EXPECT_EQ(cal().SetPoint2, 50.0f);
    EXPECT_EQ(cal().SetPoint1Max, 500.0f);

    // Without a controller port the rest of the set-up is skipped with an error.
    modals.expect<TDlgInstrumentSetup>([](TDlgInstrumentSetup& d) {
        // Index -1 clears the port choice; index 6 is address 7.
        d.cbxControllerPort->setCurrentIndex(-1);
        d.cbxAddress->setCurrentIndex(6);
        d.accept();
    });
    // Called from a click, the application's error box would show this exception.
    try {
        form->btnInstrumentSetupClick();
        FAIL() << "a missing controller port went unnoticed";
    } catch (const std::invalid_argument&) {
    }
    EXPECT_EQ(form->tempController.Address, 7); // taken before the port
    // The port stays at 9 because set-up stops with the exception before the port is taken.
    EXPECT_EQ(form->tempController.ComPort, 9);
}
