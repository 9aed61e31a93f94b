// The pyrolysis build's main window: the furnace's temperature controller in the settings, the
// initialisation, Instrument Setup, Start and Stop, and the tuning of the controller.
#include "AuralisInstCtrlPanTwo.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "PyrolysisPanel.h"
#include "StringGrid.h"
#include "TCal3300.h"
#include "TDlgInstrumentSetup.h"
#include "TDlgPleaseWait.h"
#include "TMainForm.h"
#include "TTemperatureQuery.h"
#include "TfrmMethod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QToolButton>

using namespace orvi::pyrolysis;

TPyrolysisPanel& TMainForm::pyrolysis() const {
    return *frmMethod->pnlPyrolysis;
}

void TMainForm::tuneFollowsStart() {
    if (tempController.UsePyrolysis)
        TunePyrolysis1->setEnabled(btnStart->isEnabled());
}

void TMainForm::showPyrolysisPanel() {
    pyrolysis().setVisible(tempController.UsePyrolysis);
    TunePyrolysis1->setEnabled(tempController.UsePyrolysis);
    // The method window fits what it shows, and the frame fits the method window.
    frmMethod->adjustSize();
    if (shown_)
        placeMethodWindow();
}

void TMainForm::readPyrolysisSettings(const QString& mode, const orvi::IniFile& ini) {
    TPyrolysisPanel& p = pyrolysis();
    const auto readRows = [&] {
        for (int row = 1; row <= kStageCount; ++row)
            if (const auto cells = readStageCells(ini, row))
                p.setRowCells(row, *cells);
    };
    if (mode == "ini_file") {
        tempController = readTempController(ini);
        p.Cal33001->ParameterSet2 = readParameterSet(
            ini, QString::number(tempController.InitialTemperature), kInitialDefaults);
        p.Cal33001->SetPoint1Max = float(tempController.MaxTemperature);
        showPyrolysisPanel();
        if (tempController.UsePyrolysis)
            readRows();
    } else {
        p.clearRows();
        readRows();
        p.PyrolysisDuration();
    }
}

void TMainForm::writePyrolysisSettings(const QString& mode, orvi::IniFile& ini) {
    writeSequence(ini, pyrolysis().sequence());
    if (mode == "ini_file")
        writeTempController(ini, tempController);
}

void TMainForm::showPyrolysisSettings() {
    if (!tempController.UsePyrolysis)
        return;
    TCal3300& c = *pyrolysis().Cal33001;
    c.SetAddress(tempController.Address);
    c.SetComNumber(tempController.ComPort);
    c.SetBaudRate(TBaudRate(tempController.BaudRate));
    c.SetDataBits(dataBitsFromName(tempController.DataFrame));
    c.SetPoint2 = float(tempController.InitialTemperature);
    c.SetPoint1Max = float(tempController.MaxTemperature);
}

// Nothing is sent to the detector: this build neither resets nor identifies it, so the line
// watch a reset arms stays off and a dropped line brings no lost-communication dialog.
void TMainForm::InitialiseInstrument() {
    {
        TDlgPleaseWait wait(this);
        wait.setWindowTitle("Initialising instrument");
        wait.show();
        setEnabled(false);
        panel().SetEnabled(true);
    }
    setEnabled(true);
    panel().SetInstrumentType(ADovrel_HPLC);
    enableInstrumentCommands(true);
    if (tempController.UsePyrolysis) {
        pyrolysis().Cal33001->OpenController();
        pyrolysis().Cal33001->GoToInitialTemperature();
    }
}

void TMainForm::pyrolysisSetupShow(TDlgInstrumentSetup& dialog) {
    const TTempController& c = tempController;
    dialog.cbxTempController->setChecked(c.UsePyrolysis);
    dialog.cbxTempControllerClick();
    dialog.cbxAddress->setCurrentIndex(dialog.cbxAddress->findText(QString::number(c.Address)));
    dialog.cbxControllerPort->setCurrentIndex(
        dialog.cbxControllerPort->findText("COM" + QString::number(c.ComPort)));
    dialog.cbxBaudRate->setCurrentIndex(c.BaudRate);
    dialog.cbxDataFrame->setCurrentIndex(dialog.cbxDataFrame->findText(c.DataFrame));
    dialog.sedtInitTemp->setValue(c.InitialTemperature);
    dialog.sedtMaxTemp->setValue(c.MaxTemperature);
}

void TMainForm::pyrolysisSetupTake(TDlgInstrumentSetup& dialog) {
    TTempController& c = tempController;
    c.UsePyrolysis = dialog.cbxTempController->isChecked();
    c.Address = dialog.cbxAddress->currentIndex() + 1;
    // No port chosen: the number does not convert, and the rest of the set-up is skipped.
    c.ComPort = orvi::comPortNumber(dialog.cbxControllerPort->currentText());
    c.BaudRate = std::max(0, dialog.cbxBaudRate->currentIndex());
    c.DataFrame = dialog.cbxDataFrame->currentText();
    c.InitialTemperature = dialog.sedtInitTemp->value();
    c.MaxTemperature = dialog.sedtMaxTemp->value();
    showPyrolysisPanel();
}

bool TMainForm::pyrolysisStartConfirmed() {
    TPyrolysisPanel& p = pyrolysis();
    const bool pyrolysisUsed = tempController.UsePyrolysis && p.ControllerReady;
    if (pyrolysisUsed && !p.ValidatePyrolysisSequence() &&
        orvi::showWarning("Invalid Sequence.\r\nDo You want to continue?",
                          orvi::mbYes | orvi::mbNo) != orvi::ModalResult::Yes)
        return false;
    if (orvi::showInformation(StartQuestion, orvi::mbOK | orvi::mbCancel) != orvi::ModalResult::OK)
        return false;
    if (pyrolysisUsed) {
        p.Cal33001->EndCoolingAtOnce = true;
        p.StartStage(1);
    }
    AuralisInstNonVis1.SetHydrideValve(true);
    return true;
}

void TMainForm::endPyrolysisRun() {
    TPyrolysisPanel& p = pyrolysis();
    if (!tempController.UsePyrolysis || !p.PyrolysisRunning)
        return;
    // The controller reports the end of the soak (which starts nothing now), returns to the
    // initial temperature and ends its program at the next reading.
    p.PyrolysisStopped = true;
    p.Cal33001->EndProgram();
}

void TMainForm::TunePyrolysis1Click() {
    TPyrolysisPanel& p = pyrolysis();
    TTemperatureQuery query(this);
    query.sedtTemperature->setValue(40.0);
    p.TuneTemperature = 40.0;
    if (query.exec() != QDialog::Accepted)
        return;
    p.TuneTemperature = query.sedtTemperature->value();
    p.TuningActive = true;
    btnStart->setEnabled(false);
    MitemStart->setEnabled(false);
    TCal3300& c = *p.Cal33001;
    c.EndCoolingAtOnce = false;
    // A tuning always cools back to the initial temperature, so that its end comes and what it
    // tuned is stored, whatever the last sequence left here.
    c.CoolAfterSoak = true;
    c.SetSetPoint(float(p.TuneTemperature));
    c.StartTuning(1);
}
