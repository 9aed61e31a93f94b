/*
 * Tests the detector control panel wired to a detector that talks to a simulator through
 * DetectorHarness. PanelHarness owns the panel, hands it the detector, optionally opens the
 * detector's port and shows the panel. Tests then change values from code or through the widgets.
 * They check what reached the line, which actions the detector raised, the widgets' texts and
 * states, and whether the poll timer TimerControl runs. Whether a change is sent depends on
 * ApplySettingsDirect and on the line being open. The instrument type decides the layout, whether
 * the mode list is locked and which queries the poll sends.
 */
#include "AuralisInstCtrlPanTwo.h"

#include "DetectorHarness.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The panel as the method window holds it, wired to a detector on the simulator.
struct PanelHarness : DetectorHarness {
    // Declared in the derived struct, so it is built after the harness's detector and destroyed
    // before it.
    TAuralisInstCtrlPanTwo panel;

    // The program opens the detector's line at start-up, before the panel sends anything.
    explicit PanelHarness(bool lineOpen = true) {
        // The panel gets the detector before the port is opened, so a closed-line harness still
        // has a wired panel.
        panel.SetAuralisInstNonVis(&detector);
        if (lineOpen)
            detector.Port().open();
        // Shown so that isVisible checks reflect the panel's own choices, since Qt reports a child
        // of a hidden widget as not visible.
        panel.show();
    }

    // Finds a child by object name and records a test failure naming any widget it cannot find.
    template <typename T> T* control(const char* name) {
        T* widget = panel.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // What the user does with the keyboard on a closed drop-down list.
    void pressKey(QWidget* widget, int key) {
        // sendEvent delivers the key press synchronously, so the list has already changed when the
        // call returns. On a closed QComboBox, Key_Down selects the next entry the way a user
        // would.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }
};

TEST(DetectorPanel, startsWithItsCaptionsAndPlaceholders) {
    PanelHarness h;
    // The defaults are gain index 2 and mode index 2. The poll timer is not started until the
    // panel is enabled, and its 2000 ms is passed through the test clock's scale.
    EXPECT_EQ(h.panel.size(), QSize(512, 96));
    EXPECT_EQ(h.control<QGroupBox>("gbxSignalReading")->title(), "Signal Reading");
    EXPECT_EQ(h.control<QGroupBox>("gbxGainMode")->title(), "Gain and Mode Setting");
    EXPECT_EQ(h.control<QGroupBox>("gbxLampCurrent")->title(), "Lamp Current Setting");
    EXPECT_EQ(h.control<QLabel>("pnlSignal")->text(), "#.###");
    EXPECT_EQ(h.control<QLineEdit>("ebxAnalysisGas")->text(), "      #####");
    EXPECT_EQ(h.control<QCheckBox>("chkDryerGas")->text(), "Dryer Gas");
    EXPECT_EQ(h.control<QPushButton>("btnSetPumpSpeed")->text(), "Set");
    EXPECT_EQ(h.control<QPushButton>("btnSetCurrent")->toolTip(), "Set Lamp Current");
    EXPECT_EQ(h.control<QLabel>("lblFlame")->text(), "#####");
    auto* gain = h.control<QComboBox>("cbxGain");
    ASSERT_EQ(gain->count(), 4);
    EXPECT_EQ(gain->currentText(), "100");
    EXPECT_EQ(h.control<QComboBox>("cbxMode")->currentText(), "Emission");
    EXPECT_EQ(h.panel.Gain(), 2);
    EXPECT_EQ(h.panel.Mode(), 2);
    EXPECT_FALSE(h.panel.TimerControl->isActive());
    EXPECT_EQ(h.panel.TimerControl->interval(), orvi::Clock::scaledMs(2000));
}

TEST(DetectorPanel, gainChangeByUser_sendsModeGainOnlyWithApplyDirect) {
    for (bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "apply direct" : "no apply direct");
        PanelHarness h;
        // Mode 0 is set first so the byte sent for the new gain combines ratio mode with it.
        h.panel.SetInstrumentType(ADovrel_HPLC);
        h.panel.SetMode(0);
        h.panel.SetApplySettingsDirect(direct);
        auto* gain = h.control<QComboBox>("cbxGain");
        ASSERT_EQ(gain->currentText(), "100");
        h.pressKey(gain, Qt::Key_Down);
        EXPECT_EQ(gain->currentText(), "1000");
        EXPECT_EQ(h.panel.Gain(), 3);
        // Ratio 0x00 + gain 1000 0xC0.
        EXPECT_EQ(h.lineReceived(), direct ? QByteArray("!BC0\r") : QByteArray());
        // Exactly one action for the one command with ApplySettingsDirect, and none without it.
        EXPECT_EQ(h.actions.size(), direct ? 1u : 0u);
    }
}

TEST(DetectorPanel, settersFromCode_selectEntriesWithoutSending) {
    PanelHarness h;
    h.panel.SetInstrumentType(ADovrel_HPLC);
    h.panel.SetApplySettingsDirect(true);
    h.panel.SetGain(0);
    h.panel.SetMode(1);
    EXPECT_EQ(h.control<QComboBox>("cbxGain")->currentText(), "1");
    EXPECT_EQ(h.control<QComboBox>("cbxMode")->currentText(), "Ref");
    // The setters only select entries and send nothing, even with ApplySettingsDirect on the HPLC
    // type.
    EXPECT_EQ(h.lineReceived(), QByteArray());
}

TEST(DetectorPanel, setterWithTheCurrentValue_leavesTheListAlone) {
    PanelHarness h;
    auto* gain = h.control<QComboBox>("cbxGain");
    h.panel.SetGain(1);
    // setCurrentIndex from code does not emit activated, so the panel's stored gain stays 1 while
    // the list shows index 3.
    gain->setCurrentIndex(3);
    // The value equals the stored gain, so the setter leaves the list where the code moved it. A
    // different value, as on the next lines, moves it again.
    h.panel.SetGain(1);
    EXPECT_EQ(gain->currentIndex(), 3);
    h.panel.SetGain(0);
    EXPECT_EQ(gain->currentIndex(), 0);
}

// No detector connected (its port missing) or the line closed by Turn Off: a change, also one
// made by loading a method, only fills the panel instead of failing on the line.
TEST(DetectorPanel, changesWithTheLineClosed_areStoredAndNotSent) {
    // The port is never opened here, and nothing the panel does below opens it.
    PanelHarness h(false);
    h.panel.SetInstrumentType(ADovrel_HPLC);
    h.panel.SetApplySettingsDirect(true);
    EXPECT_NO_THROW(h.panel.SetDryerGas(true));
    h.panel.cbxGain->setCurrentIndex(3);
    // Emitting activated stands for a user's choice without a key event.
    EXPECT_NO_THROW(emit h.panel.cbxGain->activated(3));
    EXPECT_NO_THROW(h.panel.btnSetPumpSpeedClick());
    EXPECT_EQ(h.panel.Gain(), 3);
    EXPECT_FALSE(h.detector.Port().isOpen());
    EXPECT_EQ(h.sim->received(), QByteArray());
}

TEST(DetectorPanel, gasBoxes_sendAtOnceWithApplyDirect) {
    struct Case {
        const char* name;
        std::function<void(PanelHarness&)> change;
        QByteArray wire;
        bool analysisGas, dryerGas;
    };
    // Each case changes one gas box with ApplySettingsDirect on. The last case shows that setting
    // the same value twice sends one command.
    const Case cases[] = {
        {"user ticks dryer gas", [](auto& h) { h.panel.chkDryerGas->click(); }, "!G2H\r", false,
         true},
        {"user ticks analysis gas", [](auto& h) { h.panel.chkAnalysisGas->click(); }, "!G1H\r",
         true, false},
        {"code sets analysis gas", [](auto& h) { h.panel.SetAnalysisGas(true); }, "!G1H\r", true,
         false},
        {"code sets dryer gas twice",
         [](auto& h) {
             h.panel.SetDryerGas(true);
             h.panel.SetDryerGas(true);
         },
         "!G2H\r", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelHarness h;
        h.panel.SetApplySettingsDirect(true);
        c.change(h);
        EXPECT_EQ(h.sim->received(), c.wire);
        EXPECT_EQ(h.panel.AnalysisGas(), c.analysisGas);
        EXPECT_EQ(h.panel.DryerGas(), c.dryerGas);
        // The poll resumes after the command.
        EXPECT_TRUE(h.panel.TimerControl->isActive());
    }
}

TEST(DetectorPanel, instrumentType_adaptsTheLayout) {
    PanelHarness h;
    auto* mode = h.control<QComboBox>("cbxMode");
    auto* lamp = h.control<QGroupBox>("gbxLampCurrent");

    h.panel.SetInstrumentType(ADovrel_HPLC);
    h.panel.SetMode(0);
    // The first type in ratio mode narrows the panel to 345 and hides the lamp current group.
    EXPECT_EQ(h.panel.width(), 345);
    EXPECT_FALSE(lamp->isVisible());
    EXPECT_TRUE(mode->isEnabled());

    h.panel.SetInstrumentType(ATamsolan_HPLC);
    EXPECT_EQ(h.panel.width(), 512);
    EXPECT_TRUE(lamp->isVisible());
    // Switching to the second type shows Emission and locks the list, but Mode still returns the 0
    // set before.
    EXPECT_EQ(mode->currentText(), "Emission");
    EXPECT_FALSE(mode->isEnabled());
    // Locked by the type, not chosen by the user.
    EXPECT_EQ(h.panel.Mode(), 0);

    h.panel.SetInstrumentType(ADovrel_HPLC);
    // Back on the first type the list is unlocked but still shows Emission.
    EXPECT_TRUE(mode->isEnabled());
    EXPECT_EQ(mode->currentText(), "Emission");
}

TEST(DetectorPanel, enabled_switchesControlsButtonsAndPoll) {
    PanelHarness h;
    h.panel.SetApplySettingsDirect(false);
    // Enabling starts the poll. The two Set buttons stay disabled because ApplySettingsDirect is
    // off.
    h.panel.SetEnabled(true);
    EXPECT_TRUE(h.panel.TimerControl->isActive());
    EXPECT_FALSE(h.panel.btnSetPumpSpeed->isEnabled());
    EXPECT_FALSE(h.panel.btnSetCurrent->isEnabled());
    EXPECT_TRUE(h.control<QComboBox>("cbxGain")->isEnabled());
    // The second type stays in emission mode, enabled panel or not.
    EXPECT_FALSE(h.control<QComboBox>("cbxMode")->isEnabled());

    h.panel.SetApplySettingsDirect(true);
    h.panel.SetEnabled(true);
    // With ApplySettingsDirect on, enabling again turns the Set buttons on.
    EXPECT_TRUE(h.panel.btnSetPumpSpeed->isEnabled());
    EXPECT_TRUE(h.panel.btnSetCurrent->isEnabled());

    h.panel.SetEnabled(false);
    // Disabling stops the poll and disables the buttons and the gain list.
    EXPECT_FALSE(h.panel.TimerControl->isActive());
    EXPECT_FALSE(h.panel.btnSetPumpSpeed->isEnabled());
    EXPECT_FALSE(h.control<QComboBox>("cbxGain")->isEnabled());
}

TEST(DetectorPanel, setCurrentButton_roundsToCurrentBytes) {
    struct Case {
        double primary, boost;
        QByteArray wire;
    };
    const Case cases[] = {
        {40.0, 60.0, "!L100\r!M100\r"}, // full scale is byte 256
        {20.0, 30.0, "!L80\r!M80\r"},
        // 10.1 / 40 * 256 = 64.64 -> 65 = 0x41; 12.3 / 60 * 256 = 52.48 -> 52 = 0x34
        {10.1, 12.3, "!L41\r!M34\r"},
        {0.0, 0.0, "!L00\r!M00\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire.constData());
        PanelHarness h;
        // connect opens the line so the commands reach the simulator and are acknowledged.
        h.connect();
        h.panel.SetApplySettingsDirect(true);
        h.panel.SetEnabled(true);
        h.panel.speCurrentPrimary->setValue(c.primary);
        h.panel.speCurrentBoost->setValue(c.boost);
        EXPECT_FLOAT_EQ(h.panel.PrimaryCurrent(), float(c.primary));
        // The click sends the primary current at once. The boost current follows after the
        // detector's delay, which is why the test waits for a second action.
        h.panel.btnSetCurrent->click();
        // Stopped until the boost current is confirmed.
        EXPECT_FALSE(h.panel.TimerControl->isActive());
        EXPECT_TRUE(h.panel.btnSetCurrent->isEnabled());
        ASSERT_TRUE(DetectorHarness::waitFor([&] { return h.actions.size() == 2; }));
        EXPECT_EQ(h.sim->received(), c.wire);
        // Confirming the last action, the boost current, is what restarts the poll.
        h.panel.ActionConfirmed(h.actions.back().action);
        EXPECT_TRUE(h.panel.TimerControl->isActive());
    }
}

TEST(DetectorPanel, setButtons_sendNothingWithoutApplyDirect) {
    PanelHarness h;
    h.connect();
    h.panel.SetPump1(30);
    // Neither button sends anything without ApplySettingsDirect, even with the line connected and
    // a pump value set.
    h.panel.btnSetPumpSpeedClick();
    h.panel.btnSetCurrentClick();
    EXPECT_EQ(h.lineReceived(), QByteArray());
}

TEST(DetectorPanel, setPumpButton_sendsBothPumps) {
    PanelHarness h;
    h.connect();
    h.panel.SetApplySettingsDirect(true);
    h.panel.SetEnabled(true);
    h.panel.SetPump1(10);
    h.panel.speP2->setValue(100);
    EXPECT_EQ(h.panel.Pump2(), 100);
    h.panel.btnSetPumpSpeed->click();
    // Pump 1 at 10 % becomes 0x19 and pump 2 at 100 % becomes 0xFF, sent in that order.
    EXPECT_EQ(h.sim->received(), "!J19\r!KFF\r");
    EXPECT_TRUE(h.panel.TimerControl->isActive());
    EXPECT_TRUE(h.panel.btnSetPumpSpeed->isEnabled());
}

TEST(DetectorPanel, poll_cyclesWhileDsrIsOn) {
    struct Case {
        TInstrumentType type;
        QByteArray wire; // after six polls
    };
    const Case cases[] = {
        {ADovrel_HPLC, "?A\r?A\r?A\r"},
        {ATamsolan_HPLC, "?A\r?K\r?J\r?A\r?K\r?J\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PanelHarness h;
        h.connect();
        h.panel.SetInstrumentType(c.type);
        // Six ticks give three status queries on the first type and the A, K, J cycle twice on the
        // second. Both cycles end back at step 0.
        for (int i = 0; i < 6; ++i)
            h.panel.TimerControlTimer();
        // Queries do not wait: let the simulator read them.
        DetectorHarness::waitFor([&] { return h.sim->received().size() >= c.wire.size(); });
        EXPECT_EQ(h.sim->received(), c.wire);
        EXPECT_EQ(h.detector.PollStep, 0);
    }
}

TEST(DetectorPanel, poll_sendsNothingWhileDsrIsOff) {
    PanelHarness h(false);
    // Line closed: no DSR.
    h.panel.TimerControlTimer();
    EXPECT_FALSE(h.detector.Port().isOpen());
    // Line open but DSR down.
    h.connect();
    // DSR low stops the query and leaves PollStep at 0.
    h.detector.Port().injectLineState(false, false);
    h.panel.TimerControlTimer();
    EXPECT_EQ(h.lineReceived(), QByteArray());
    EXPECT_EQ(h.detector.PollStep, 0);
    // The same panel polls once DSR is back: the check above could have seen a query.
    h.detector.Port().injectLineState(true, false);
    h.panel.TimerControlTimer();
    EXPECT_EQ(h.lineReceived(), QByteArray("?A\r"));
}

TEST(DetectorPanel, checkOperation_showsWhatTheDetectorReports) {
    PanelHarness h;
    h.detector.AnalysisGasPresent = true;
    h.detector.DryerGasPresent = false;
    h.detector.FlamePresent = true;
    // For this reply name the panel reads the presence flags from the detector, and the value
    // argument is not used. The line edits show the text right-aligned in 11 characters.
    h.panel.ShowCheckOperation("Gas1Gas2Flame", 0);
    EXPECT_EQ(h.control<QLineEdit>("ebxAnalysisGas")->text(), "    Present");
    EXPECT_EQ(h.control<QLineEdit>("ebxDryerGas")->text(), "     Absent");
    EXPECT_EQ(h.control<QLabel>("lblFlame")->text(), "Present");
    h.detector.FlamePresent = false;
    h.panel.ShowCheckOperation("Gas1Gas2Flame", 0);
    EXPECT_EQ(h.control<QLabel>("lblFlame")->text(), "Absent");
    h.panel.ShowCheckOperation("PrimaryCurrent", 20.0);
    EXPECT_EQ(h.control<QLabel>("lblPrimaryCurrent")->text(), "P: 20.0");
    // Currents are shown with one decimal, so 59.765625 becomes 59.8.
    h.panel.ShowCheckOperation("BoostCurrent", 59.765625);
    EXPECT_EQ(h.control<QLabel>("lblBoostCurrent")->text(), "B: 59.8");
    h.panel.ShowSignal(800.0);
    EXPECT_EQ(h.control<QLabel>("pnlSignal")->text(), "800.0");
}

TEST(DetectorPanel, signalLost_replacesWhatTheDetectorLastReportedUntilItSendsAgain) {
    PanelHarness h;
    h.detector.AnalysisGasPresent = true;
    h.detector.DryerGasPresent = true;
    h.panel.ShowCheckOperation("Gas1Gas2Flame", 0);
    h.panel.ShowCheckOperation("PrimaryCurrent", 20.0);
    h.panel.ShowSignal(800.0);
    // Losing the signal shows "No signal" and puts the placeholders back in the gas, flame and
    // primary current fields.
    h.panel.ShowSignalLost(true);
    EXPECT_EQ(h.control<QLabel>("pnlSignal")->text(), "No signal");
    EXPECT_EQ(h.control<QLineEdit>("ebxAnalysisGas")->text(), "      #####");
    EXPECT_EQ(h.control<QLineEdit>("ebxDryerGas")->text(), "      #####");
    EXPECT_EQ(h.control<QLabel>("lblFlame")->text(), "#####");
    EXPECT_EQ(h.control<QLabel>("lblPrimaryCurrent")->text(), "##");
    h.panel.ShowSignalLost(false);
    // Once the loss is cleared, the next reading shows again.
    h.panel.ShowSignal(801.0);
    EXPECT_EQ(h.control<QLabel>("pnlSignal")->text(), "801.0");
}

TEST(DetectorPanel, actionConfirmed_restartsPollOnlyAfterBoostAndId) {
    const TADActions restarting[] = {adSetBoostCurrent, adID};
    const TADActions others[] = {adSetPrimaryCurrent, adSetModeGain, adResetInstrument};
    // Each action gets a fresh harness so the timer starts stopped. Only the boost current and
    // identification confirmations start the poll.
    for (TADActions a : restarting) {
        PanelHarness h;
        h.panel.ActionConfirmed(a);
        EXPECT_TRUE(h.panel.TimerControl->isActive()) << a;
    }
    for (TADActions a : others) {
        PanelHarness h;
        h.panel.ActionConfirmed(a);
        EXPECT_FALSE(h.panel.TimerControl->isActive()) << a;
    }
}

} // namespace
