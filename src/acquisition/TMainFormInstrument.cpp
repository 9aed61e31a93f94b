// The detector operations of the main window: initialisation, Apply, idle, turn-off, instrument
// set-up and the recovery from a lost connection.
#include "ApplyPlan.h"
#include "AuralisInstCtrlPanTwo.h"
#include "Dialogs.h"
#include "Identification.h"
#include "TDlgInstrumentSetup.h"
#include "TDlgLostCommunication.h"
#include "TDlgPleaseWait.h"
#include "TMainForm.h"
#include "TfrmMethod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

// Shows a please-wait dialog and frees it when the operation ends, unless someone else freed
// it first or it was kept for a later event.
class PleaseWait {
public:
    // Creates the dialog with the given owner, titles it and shows it without blocking, so the
    // operation that follows runs while it is on screen.
    PleaseWait(QWidget* owner, const QString& caption) : dialog_(new TDlgPleaseWait(owner)) {
        dialog_->setWindowTitle(caption);
        dialog_->show();
    }
    // Every return or exception that leaves the scope removes the dialog, unless keep() was called
    // first.
    ~PleaseWait() { close(); }
    PleaseWait(const PleaseWait&) = delete;
    PleaseWait& operator=(const PleaseWait&) = delete;

    // Callers copy this pointer into a QPointer member so that an event handler can delete the
    // dialog later; that member becomes null once the dialog is gone.
    TDlgPleaseWait* get() const { return dialog_; }
    // If the dialog was already deleted elsewhere, data() is null and the delete does nothing, so
    // an explicit close() followed by the destructor's close() is harmless.
    void close() { delete dialog_.data(); }
    // Drops the pointer without deleting, so the dialog outlives the scope until the boost-current
    // acknowledgement or error handler deletes it through applyingDialog_.
    void keep() { dialog_.clear(); }

private:
    // Becomes null when the dialog is destroyed by anyone, which is what lets close() run more
    // than once.
    QPointer<TDlgPleaseWait> dialog_;
};

} // namespace

// Reopens the detector's port on the given number and returns a code: 1 opened, 2 no such port, 3
// in use, 4 permission denied; any other ComPortError propagates. The previous connection is
// closed first, whatever the result, and btnInstrumentSetupClick passes codes other than 1 to
// reportPortProblem.
int TMainForm::CheckPort(int portNumber) {
    orvi::ComPort& port = AuralisInstNonVis1.Port();
    port.close();
    port.setComNumber(portNumber);
    try {
        port.open();
    } catch (const orvi::ComPortError& e) {
        if (e.kind() == orvi::ComPortError::Kind::DoesNotExist)
            return 2;
        if (e.kind() == orvi::ComPortError::Kind::InUse)
            return 3;
        if (e.kind() == orvi::ComPortError::Kind::PermissionDenied)
            return 4;
        throw;
    }
    return 1;
}

void TMainForm::enableInstrumentCommands(bool on) {
    frmMethod->ebxAnalysisTime->setEnabled(on);
    frmMethod->speFilter->setEnabled(on);
    frmMethod->cbxAutoApply->setEnabled(on);
    // Apply needs both a working detector and auto-apply unchecked: on=true with auto-apply
    // checked gives apply=false, so Apply stays disabled while the other commands are enabled.
    const bool apply = on && !frmMethod->cbxAutoApply->isChecked();
    btnApplySettings->setEnabled(apply);
    MitemApplySettings->setEnabled(apply);
    for (QToolButton* w : {btnSetIdleMode, btnTurnOffInstrument, btnMainNotes})
        w->setEnabled(on);
    for (QAction* a : {MitemLoadMethod, MitemSaveMethod, MitemPrintMethod})
        a->setEnabled(on);
}

#ifndef ORVI_PYROLYSIS
// Resets and identifies the detector behind a please-wait dialog with the window disabled; the
// outcome either sets the panel's instrument type and enables the commands or disables the panel,
// and a status code goes to AutoORVI. initialisingDialog_ lets the lost-connection handler remove
// the dialog if the reset fails.
void TMainForm::InitialiseInstrument() {
    PleaseWait wait(this, "Initialising instrument");
    initialisingDialog_ = wait.get();
    setEnabled(false);
    // The panel is marked enabled before the reset; each failing branch clears it again, and
    // callers test panel().Enabled() afterwards to decide whether to apply settings.
    panel().SetEnabled(true);
    // A failed reset can run another InitialiseInstrument (Retry in the lost-communication dialog)
    // before ResetInstrument returns; the number taken here tells this call afterwards whether a
    // newer one has run.
    const int generation = ++initialisations_;

    // A line whose far end hung up stays dead however often it is written to; when the link
    // is back (an adapter plugged in again) only a fresh open reaches the detector.
    orvi::ComPort& port = AuralisInstNonVis1.Port();
    // A port that is open but shows no DSR is closed, so the reset reopens it.
    if (port.isOpen() && !port.dsr())
        port.close();

    bool acknowledged = false;
    try {
        acknowledged = AuralisInstNonVis1.ResetInstrument();
    } catch (const orvi::ComPortError&) {
        // The port would not open: the detector is unusable, the window must not stay locked.
        panel().SetEnabled(false);
        setEnabled(true);
        SendStatusToAutoORVI(3);
        throw;
    }
    // 3 is sent when the reset was not acknowledged; an acknowledged reset sends the
    // identification outcome's code instead.
    int status = 3;
    if (!acknowledged) {
        // The failed reset offered Retry; a retried initialisation has decided the state.
        if (initialisations_ != generation)
            return;
        panel().SetEnabled(false);
        setEnabled(true);
    } else {
        AuralisInstNonVis1.Identify();
        const int reply = AuralisInstNonVis1.Identify();
        // The dialog goes before any error message is shown; the destructor's later close() then
        // does nothing.
        wait.close();
        setEnabled(true);
        // The reply is turned into a usable flag, an instrument type, an error text and a status
        // code.
        const orvi::IdentificationOutcome outcome = orvi::IdentificationOutcome::of(reply);
        if (!outcome.usable) {
            orvi::showError(outcome.error);
            panel().SetEnabled(false);
        } else {
            panel().SetInstrumentType(outcome.type);
            enableInstrumentCommands(true);
        }
        status = outcome.statusCode;
    }
    // Cleared on both the failed-reset and the identified path before the status is sent.
    request.MoreRuns = false;
    SendStatusToAutoORVI(status);
}

#endif

void TMainForm::InitializeInstrumentTimerTimer() {
    // Stopped first so that the timer fires once only.
    InitializeInstrumentTimer.stop();
    InitialiseInstrument();
    ShowSettings("instrument");
    ResetAppliedSettings();
    // False after a failed reset or an unusable identification, so nothing is applied and no
    // method is loaded.
    if (panel().Enabled()) {
#ifdef ORVI_PYROLYSIS
        // No method is opened there: the user decides whether the settings read are applied.
        if (orvi::showConfirmation("Apply Settings Now ?", orvi::mbOK | orvi::mbCancel) ==
            orvi::ModalResult::OK)
            btnApplySettingsClick();
#else
        btnApplySettingsClick();
        // Reaches OpenFromLibrary, where the first call without a matching requested method shows
        // no dialog.
        MitemLoadMethodClick();
#endif
        btnTurnOffInstrument->setEnabled(true);
    }
}

void TMainForm::btnApplySettingsClick() {
    // The button path includes the filter factor in the plan; ApplyForRequest passes false for it.
    applySettings(true);
}

void TMainForm::ApplyForRequest() {
    applySettings(false);
}

// Sends only the commands that ApplyPlan::make selects from the applied settings, the panel's
// values, the type and the filter factors. Each acknowledgement then arrives in
// AuralisInstNonVis1ADAction, which copies that value into the applied settings.
void TMainForm::applySettings(bool withFilterFactor) {
    PleaseWait wait(this, "Applying instrument settings");
    applyingDialog_ = wait.get();
    const TInstrumentType type = currentType();
    // A snapshot of the applied settings is taken before anything is sent, because
    // acknowledgements change the applied settings as they arrive.
    settings.working = settings.applied(type);
    TAuralisInstCtrlPanTwo& p = panel();
    const orvi::ApplyPlan plan = orvi::ApplyPlan::make(settings.working, panelSettings(), type,
                                                       AuralisInstNonVis1.LastFilterFactor,
                                                       settings.filterFactor, withFilterFactor);
    // The panel's timer is held off while the commands go out and is restarted afterwards, unless
    // lamp currents follow.
    p.TimerControl->stop();
    if (plan.modeGain)
        AuralisInstNonVis1.SetModeGain(p.Mode(), p.Gain());
    if (plan.pump1)
        AuralisInstNonVis1.SetPumpSpeed(1, p.Pump1());
    if (plan.pump2)
        AuralisInstNonVis1.SetPumpSpeed(2, p.Pump2());
    if (plan.analysisGas)
        p.AnalysisGas() ? AuralisInstNonVis1.OpenGas(0) : AuralisInstNonVis1.CloseGas(0);
    if (plan.dryerGas)
        p.DryerGas() ? AuralisInstNonVis1.OpenGas(1) : AuralisInstNonVis1.CloseGas(1);
#ifndef ORVI_PYROLYSIS // the filter factor only sets this program's running mean there
    if (plan.filterFactor)
        AuralisInstNonVis1.SetFilterFactor(settings.filterFactor);
#endif
    p.TimerControl->start();
    if (plan.lampCurrents) {
        // The dialog stays until the boost current, sent 5 s later, is acknowledged.
        p.TimerControl->stop();
        AuralisInstNonVis1.SetLampCurrents(plan.primaryByte, plan.boostByte);
        // The acknowledgement or error for the boost current deletes the kept dialog; the error
        // handler also restarts the timer.
        wait.keep();
    }
    // A status query follows every apply, and the instrument settings are stored afterwards.
    AuralisInstNonVis1.QueryStatus();
    StoreSettings("instrument");
}

void TMainForm::AuralisInstNonVis1SignalReady(QObject*, float Signal, const QString&) {
    panel().ShowSignal(Signal);
    recordReading(Signal);
}

void TMainForm::AuralisInstNonVis1CheckOperation(QObject*, float Signal, const QString& Reply) {
    panel().ShowCheckOperation(Reply, Signal);
}

// Each acknowledged action is confirmed on the panel and copies the panel's value into the applied
// settings of the current type, so those settings follow what the detector accepted. Currents are
// copied only for ATamsolan_HPLC, and the boost acknowledgement also removes the dialog kept by
// applySettings.
void TMainForm::AuralisInstNonVis1ADAction(QObject*, TADActions ADAction, bool) {
    TAuralisInstCtrlPanTwo& p = panel();
    p.ActionConfirmed(ADAction);
    const TInstrumentType type = currentType();
    TInstrumentSettings& applied = settings.applied(type);
    switch (ADAction) {
    case adSetModeGain:
        applied.Gain = p.Gain();
        applied.Mode = p.Mode();
        break;
    case adSetSpeedPump1:
        applied.Pump1 = p.Pump1();
        break;
    case adSetSpeedPump2:
        applied.Pump2 = p.Pump2();
        break;
    case adOpenAnalysisGas:
    case adCloseAnalysisGas:
        applied.AnalysisGas = p.AnalysisGas();
        break;
    case adOpenDryerGas:
    case adCloseDryerGas:
        applied.DryerGas = p.DryerGas();
        break;
    case adSetPrimaryCurrent:
        if (type == ATamsolan_HPLC)
            applied.PrimaryCurrent = p.PrimaryCurrent();
        break;
    case adSetBoostCurrent:
        if (type == ATamsolan_HPLC)
            applied.BoostCurrent = p.BoostCurrent();
        delete applyingDialog_.data();
        break;
    default:
        break;
    }
}

void TMainForm::AuralisInstNonVis1ADError(QObject*, TADActions ADAction, bool) {
    // A boost current that is never acknowledged must not leave the apply dialog behind, nor
    // the panel's poll stopped for good: the status would never be asked for again.
    if (ADAction == adSetBoostCurrent) {
        delete applyingDialog_.data();
        if (panel().Enabled())
            panel().TimerControl->start();
    }
    // Only a failed reset or a DSR change is treated as a lost connection.
    if (ADAction != adResetInstrument && ADAction != adDeltaDSR)
        return;
    // Turning the detector off on purpose, or the program closing, is no lost connection.
    if (btnTurnOffInstrument->isChecked() || closing_)
        return;
    // Null, and so a no-op, unless an initialisation is still showing its dialog.
    delete initialisingDialog_.data();
    setEnabled(true);
    StoreSettings("instrument");
    // A run in progress is stopped through PressStop, when it is set.
    if (running && PressStop)
        PressStop();
    // Unlike enableInstrumentCommands(false), this leaves the method Save and Print items as they
    // were.
    panel().SetEnabled(false);
    frmMethod->ebxAnalysisTime->setEnabled(false);
    frmMethod->speFilter->setEnabled(false);
    frmMethod->cbxAutoApply->setEnabled(false);
    btnApplySettings->setEnabled(false);
    MitemApplySettings->setEnabled(false);
    btnSetIdleMode->setEnabled(false);
    btnTurnOffInstrument->setEnabled(false);
    btnMainNotes->setEnabled(false);
    MitemLoadMethod->setEnabled(false);

    TDlgLostCommunication dialog(AuralisInstNonVis1.PortNumber(), this);
    // Retry re-initialises and applies the stored settings; Yes opens the instrument set-up; any
    // other result leaves the panel disabled.
    switch (static_cast<orvi::ModalResult>(dialog.exec())) {
    case orvi::ModalResult::Retry:
        InitialiseInstrument();
        ShowSettings("instrument");
        ResetAppliedSettings();
        btnApplySettingsClick();
        break;
    case orvi::ModalResult::Yes:
        btnInstrumentSetupClick();
        break;
    default:
        panel().SetEnabled(false);
        break;
    }
}

void TMainForm::btnSetIdleModeClick() {
    // A checked button means going idle, so up is false.
    const bool up = !btnSetIdleMode->isChecked();
    MitemLoadMethod->setEnabled(up);
    btnInstrumentSetup->setEnabled(up);
    MitemSetupInstrument->setEnabled(up);
    frmMethod->cbxAutoApply->setEnabled(up);
    panel().SetEnabled(up);
    // Start also needs an open chromatogram window.
    btnStart->setEnabled(up && chromatogramWindowOpen());
    MitemStart->setEnabled(up && chromatogramWindowOpen());
#ifdef ORVI_PYROLYSIS
    tuneFollowsStart();
#endif
    const bool apply = up && !frmMethod->cbxAutoApply->isChecked();
    btnApplySettings->setEnabled(apply);
    MitemApplySettings->setEnabled(apply);
    TAuralisInstCtrlPanTwo& p = panel();
    if (!up) {
        // The settings are stored under "idlemode" before the panel is changed, so leaving idle
        // restores the settings from before idle through ShowSettings("idlemode").
        StoreSettings("idlemode");
        btnTurnOffInstrument->setEnabled(false);
        p.SetAnalysisGas(false);
        p.SetDryerGas(false);
        p.SetPump1(10);
        p.SetPump2(10);
        p.SetPrimaryCurrent(0);
        p.SetBoostCurrent(0);
        AuralisInstNonVis1.SetIdle(true, true, true, true, true, true);
    } else {
        // Leaving idle re-initialises, restores the stored settings into the panel and applies
        // them.
        InitialiseInstrument();
        ShowSettings("idlemode");
        btnApplySettingsClick();
        btnTurnOffInstrument->setEnabled(true);
    }
}

void TMainForm::btnTurnOffInstrumentClick() {
    // A checked button also makes the error handler ignore the line loss that turning off causes.
    const bool up = !btnTurnOffInstrument->isChecked();
    MitemLoadMethod->setEnabled(up);
    btnInstrumentSetup->setEnabled(up);
    MitemSetupInstrument->setEnabled(up);
    frmMethod->cbxAutoApply->setEnabled(up);
    btnSetIdleMode->setEnabled(up);
    panel().SetEnabled(up);
    btnStart->setEnabled(up && chromatogramWindowOpen());
    MitemStart->setEnabled(up && chromatogramWindowOpen());
#ifdef ORVI_PYROLYSIS
    tuneFollowsStart();
#endif
    if (!up) {
        btnApplySettings->setEnabled(false);
        MitemApplySettings->setEnabled(false);
        // Stored before the detector is turned off; turning it back on restores these settings and
        // applies them.
        StoreSettings("turnoffinstrument");
        AuralisInstNonVis1.TurnOffInstrument();
    } else {
        InitialiseInstrument();
        ShowSettings("turnoffinstrument");
        ResetAppliedSettings();
        btnApplySettingsClick();
    }
}

void TMainForm::btnInstrumentSetupClick() {
    TDlgInstrumentSetup dialog(this);
    dialog.cbxPortNumber->setCurrentIndex(
        dialog.cbxPortNumber->findText("COM" + QString::number(AuralisInstNonVis1.PortNumber())));
    dialog.cbxInstrument->setCurrentIndex(currentType());
#ifdef ORVI_PYROLYSIS
    pyrolysisSetupShow(dialog);
#endif
    if (dialog.exec() != QDialog::Accepted)
        return;

    settings.communication.comPort = dialog.cbxPortNumber->currentText();
#ifdef ORVI_PYROLYSIS
    pyrolysisSetupTake(dialog);
#endif
    // The port is only checked when it changed or an earlier port problem is pending.
    if (settings.communication.comPort !=
            "COM" + QString::number(AuralisInstNonVis1.PortNumber()) ||
        portProblem) {
        const int result = CheckPort(orvi::comPortNumber(settings.communication.comPort));
        if (result == 1) {
            ShowSettings("communication");
            portProblem = false;
        } else {
            reportPortProblem(result, true);
        }
    }
    // The index maps straight to TInstrumentType, the same mapping used when the dialog was
    // filled.
    const auto selected = static_cast<TInstrumentType>(dialog.cbxInstrument->currentIndex());
    if (selected != currentType()) {
        // The settings file is written before the panel changes type.
        WriteSettingsFile("ini_file", settingsFilePath());
        panel().SetInstrumentType(selected);
    }
    // Re-initialisation follows every accepted set-up, even when nothing changed.
    InitialiseInstrument();
    ShowSettings("instrument");
    ResetAppliedSettings();
    if (orvi::showConfirmation("Apply Settings Now ?", orvi::mbOK | orvi::mbCancel) ==
        orvi::ModalResult::OK)
        btnApplySettingsClick();
}
