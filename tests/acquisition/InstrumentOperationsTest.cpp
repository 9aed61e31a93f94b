#include "IniFile.h"
#include "OrviRig.h"
#include "TDlgInstrumentSetup.h"
#include "TDlgLostCommunication.h"
#include "TfrmMethod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace orvi;
using Model = DetectorSimulator::Model;

namespace {

// The poll's queries interleave with any operation that runs while the panel is enabled; the
// commands an operation itself sends are the others.
QStringList withoutQueries(const QStringList& commands) {
    QStringList out;
    for (const QString& c : commands)
        if (!c.startsWith("?A") && !c.startsWith("?K") && !c.startsWith("?J"))
            out << c;
    return out;
}

struct InstrumentOperations : OrviRig {
    // An ADovrel detector initialised from a missing settings file: gain index 2, mode Ratio,
    // both gases on, pumps at 0 %.
    void startADovrel() {
        writeSimulatorSettings();
        dialogs.expectMessage(MsgKind::Warning, kMethodsMissing, ModalResult::OK);
        startInitialised(Model::FirstType);
        dialogs.verify();
        lineThrough();
        sim->clearLog();
    }
};

} // namespace

TEST_F(InstrumentOperations, applyTwice_sendsOnlyTheDifferencesThenOnlyTheStatusQuery) {
    startADovrel();
    form->btnApplySettingsClick();
    quietPanel();
    ASSERT_TRUE(waitForCommand("?A"));
    EXPECT_EQ(commands(), QStringList({"?A"}));

    sim->clearLog();
    form->panel().SetGain(3);
    form->panel().SetPump2(50);
    form->btnApplySettingsClick();
    quietPanel();
    ASSERT_TRUE(waitForCommand("?A"));
    // Gain 1000 in ratio mode is the byte C0; 50 % is floor(50 * 255 / 100) = 127 = 7F.
    EXPECT_EQ(commands(), QStringList({"!BC0", "!K7F", "?A"}));
    EXPECT_EQ(form->settings.applied(ADovrel_HPLC).Gain, 3);

    sim->clearLog();
    form->btnApplySettingsClick();
    quietPanel();
    ASSERT_TRUE(waitForCommand("?A"));
    EXPECT_EQ(commands(), QStringList({"?A"}));
}

TEST_F(InstrumentOperations, turnOffDownThenUp_resetsThenReinitialisesAndAppliesEverything) {
    startADovrel();
    form->btnTurnOffInstrument->click();
    EXPECT_EQ(withoutQueries(commands()), QStringList({"!Z00"}));
    EXPECT_FALSE(form->AuralisInstNonVis1.Port().isOpen());
    EXPECT_FALSE(form->btnApplySettings->isEnabled());
    EXPECT_FALSE(form->btnSetIdleMode->isEnabled());
    EXPECT_FALSE(form->panel().Enabled());

    sim->clearLog();
    form->btnTurnOffInstrument->click();
    quietPanel();
    ASSERT_TRUE(waitForCommand("?A"));
    // Re-initialisation (reset, identification twice), then every remembered setting: gain
    // index 2 in ratio mode is 80, both pumps 0 %, both gases opened.
    EXPECT_EQ(withoutQueries(commands()), QStringList({"!Z00", "?I", "?O", "?I", "?O", "!B80",
                                                       "!J00", "!K00", "!G1H", "!G2H"}));
    EXPECT_TRUE(form->panel().Enabled());
    EXPECT_TRUE(form->btnSetIdleMode->isEnabled());
}

TEST_F(InstrumentOperations, idleDownThenUp_sendsTheIdleStateThenRestoresTheSettings) {
    startADovrel();
    form->btnSetIdleMode->click();
    // Pumps to 10 % (byte 19), analysis, dryer and cooling gas closed, both currents 0.
    EXPECT_EQ(withoutQueries(commands()),
              QStringList({"!J19", "!K19", "!G1L", "!G2L", "!G0L", "!L00", "!M00"}));
    EXPECT_FALSE(form->panel().Enabled());
    EXPECT_FALSE(form->btnTurnOffInstrument->isEnabled());
    EXPECT_FALSE(form->btnInstrumentSetup->isEnabled());
    EXPECT_EQ(form->panel().Pump1(), 10);
    EXPECT_FALSE(form->panel().AnalysisGas());

    sim->clearLog();
    form->btnSetIdleMode->click();
    quietPanel();
    ASSERT_TRUE(waitForCommand("?A"));
    // The detector confirmed the idle pumps and gases; only those go back.
    EXPECT_EQ(withoutQueries(commands()),
              QStringList({"!Z00", "?I", "?O", "?I", "?O", "!J00", "!K00", "!G1H", "!G2H"}));
    EXPECT_EQ(form->panel().Pump1(), 0);
    EXPECT_TRUE(form->panel().AnalysisGas());
    EXPECT_TRUE(form->btnTurnOffInstrument->isEnabled());
    EXPECT_TRUE(form->btnInstrumentSetup->isEnabled());
}

TEST_F(InstrumentOperations, setupChangingTheType_writesTheSettingsFileUnderTheOldTypeFirst) {
    writeSimulatorSettings("InstrumentType=ATamsolan_HPLC\r\n");
    dialogs.expectMessage(MsgKind::Warning, kMethodsMissing, ModalResult::OK);
    startInitialised(Model::FirstType); // the detector says ADovrel
    ASSERT_EQ(form->currentType(), ADovrel_HPLC);
    form->panel().SetPump1(42);

    QStringList listedPorts;
    modals.expect<TDlgInstrumentSetup>([&](TDlgInstrumentSetup& d) {
        for (int i = 0; i < d.cbxPortNumber->count(); ++i)
            listedPorts << d.cbxPortNumber->itemText(i);
        EXPECT_EQ(d.cbxPortNumber->currentText(), "COM7");
        EXPECT_EQ(d.cbxInstrument->currentIndex(), 0);
        d.cbxInstrument->setCurrentIndex(1);
        d.accept();
    });
    dialogs.expectMessage(MsgKind::Confirmation, "Apply Settings Now ?", ModalResult::Cancel,
                          mbOK | mbCancel);
    form->btnInstrumentSetupClick();
    EXPECT_TRUE(listedPorts.contains("COM7"));
    EXPECT_FALSE(listedPorts.contains("COM1")); // mapped to a device that does not exist

    const IniFile ini(path("chrom.ini"));
    EXPECT_EQ(ini.readString("Instrument Communication Settings", "InstrumentType", ""),
              "Adovrel_HPLC");
    EXPECT_EQ(ini.readInteger("ADovrel", "Pump1", -1), 42);
    EXPECT_FALSE(ini.sectionExists("ATamsolan"));
    // Identification decides again: the detector is still an ADovrel.
    EXPECT_EQ(form->currentType(), ADovrel_HPLC);
}

TEST_F(InstrumentOperations, hangUp_bringsUpLostCommunication_cancelLeavesThePanelDisabled) {
    startADovrel();
    QString text;
    modals.expect<TDlgLostCommunication>([&](TDlgLostCommunication& d) {
        text = d.lblTextLabel->text();
        EXPECT_EQ(d.windowTitle(), "Lost Communication ");
        EXPECT_FALSE(form->btnApplySettings->isEnabled());
        EXPECT_FALSE(form->btnMainNotes->isEnabled());
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    sim->hangUp();
    ASSERT_TRUE(waitUntil([&] { return modals.done() && modals.shown() == 1; }, 600000));
    EXPECT_EQ(text, "Instrument Not Responding on COM 7\nPlease Do the following:\n\n"
                    "1 - Check the Serial Link.\n"
                    "2 - Make sure the Instrument is (still) powered on.\n");
    EXPECT_FALSE(form->panel().Enabled());
    EXPECT_FALSE(form->MitemLoadMethod->isEnabled());
    EXPECT_FALSE(form->btnTurnOffInstrument->isEnabled());
}

// The serial link came back after the hang-up (the adapter plugged in again, here a new
// simulator behind the same COM number): Retry reopens the line and finds the detector.
TEST_F(InstrumentOperations, hangUpThenLinkRestored_retryReopensTheLineAndInitialises) {
    startADovrel();
    modals.expect<TDlgLostCommunication>([&](TDlgLostCommunication& d) {
        sim = std::make_unique<DetectorSimulator>();
        sim->setReadingsPerSecond(0);
        sim->setModel(Model::FirstType);
        PortMap::write(path("comports.ini"), {{kComNumber, sim->devicePath()}});
        d.findChild<QPushButton*>("btnRetry")->click();
    });
    sim->hangUp();
    // Retry ends with the apply's status query.
    ASSERT_TRUE(waitUntil([&] { return modals.done() && commands().contains("?A"); }, 600000));
    quietPanel();
    EXPECT_TRUE(form->panel().Enabled());
    EXPECT_EQ(form->request.code, 1);
    EXPECT_EQ(commands().value(0), "!Z00");
}

TEST_F(InstrumentOperations, unansweredReset_retryReinitialisesAndReapplies) {
    startADovrel();
    sim->setAnswering("!Z", false);
    modals.expect<TDlgInstrumentSetup>([](TDlgInstrumentSetup& d) { d.accept(); });
    modals.expect<TDlgLostCommunication>([&](TDlgLostCommunication& d) {
        sim->setAnswering("!Z", true);
        sim->clearLog();
        d.findChild<QPushButton*>("btnRetry")->click();
    });
    dialogs.expectMessage(MsgKind::Confirmation, "Apply Settings Now ?", ModalResult::Cancel);
    form->btnInstrumentSetupClick();
    quietPanel();

    EXPECT_TRUE(form->panel().Enabled());
    EXPECT_EQ(form->request.code, 1);
    // Retry applies everything again after the identification.
    const QStringList sent = withoutQueries(commands());
    ASSERT_GE(sent.size(), 5);
    EXPECT_EQ(sent.mid(0, 5), QStringList({"!Z00", "?I", "?O", "?I", "?O"}));
    EXPECT_TRUE(sent.contains("!B80"));
    EXPECT_TRUE(sent.contains("!G1H"));
}

TEST_F(InstrumentOperations, portTakenWhileOff_turningOnReportsAndLeavesTheWindowUsable) {
    startADovrel();
    form->btnTurnOffInstrument->click();
    ASSERT_FALSE(form->AuralisInstNonVis1.Port().isOpen());
    ComPort other;
    other.setComNumber(kComNumber);
    other.open();

    form->btnTurnOffInstrument->setChecked(false);
    EXPECT_THROW(form->btnTurnOffInstrumentClick(), ComPortError);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(form->panel().Enabled());
    EXPECT_EQ(form->request.code, 3);
}

// The poll stops while the lamp currents go out and resumes when the boost current is
// confirmed; a boost the detector never confirms must not leave it stopped for good.
TEST_F(InstrumentOperations, unansweredBoostCurrent_thePollResumesAllTheSame) {
    writeSimulatorSettings();
    dialogs.expectMessage(MsgKind::Warning, kMethodsMissing, ModalResult::OK);
    startInitialised(Model::SecondType);
    dialogs.verify();
    // The initial apply's boost current, 5 s after the primary one.
    ASSERT_TRUE(waitUntil([&] { return sim->commands().contains("!M00"); }, 200000));
    lineThrough();
    sim->setAnswering("!M", false);
    quietPanel();
    form->panel().SetPrimaryCurrent(20.0f);
    form->panel().SetBoostCurrent(30.0f);
    form->btnApplySettingsClick();
    EXPECT_FALSE(form->panel().TimerControl->isActive());
    // 30 mA of 60 is the byte 128 (80); no answer comes.
    ASSERT_TRUE(waitUntil([&] { return sim->commands().contains("!M80"); }, 200000));
    EXPECT_TRUE(waitUntil([&] { return form->panel().TimerControl->isActive(); }, 200000));
}
