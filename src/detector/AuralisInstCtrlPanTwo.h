#pragma once

#include "ADTypesLib.h"
#include "ComPort.h"

#include <QFrame>
#include <QString>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class TAuralisInstNonVisTwo;

// The detector settings panel: gain, mode, gases, pump speeds and lamp currents, with what the
// detector reports beside them. With ApplySettingsDirect on, each change the user makes goes to
// the detector at once; a 2 s poll asks for the status and the lamp currents while the
// detector's DSR line is on.
class TAuralisInstCtrlPanTwo : public QFrame {
    Q_OBJECT
public:
    explicit TAuralisInstCtrlPanTwo(QWidget* parent = nullptr);

    // The panel, its controls and the poll timer together; the two Set buttons follow
    // ApplySettingsDirect.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);

    int PortNumber() const { return portNumber_; }
    void SetPortNumber(int value) { portNumber_ = value; }
    int BaudRate() const { return baudRate_; }
    void SetBaudRate(int value) { baudRate_ = value; }
    int DataBits() const { return dataBits_; }
    void SetDataBits(int value) { dataBits_ = value; }
    int StopBits() const { return stopBits_; }
    void SetStopBits(int value) { stopBits_ = value; }
    orvi::Parity Parity() const { return parity_; }
    void SetParity(orvi::Parity value) { parity_ = value; }
    TInstrumentType InstrumentType() const { return instrumentType_; }
    void SetInstrumentType(TInstrumentType value);
    TAuralisInstNonVisTwo* AuralisInstNonVis() const { return auralisInstNonVis_; }
    void SetAuralisInstNonVis(TAuralisInstNonVisTwo* value) { auralisInstNonVis_ = value; }
    bool ApplySettingsDirect() const { return applySettingsDirect_; }
    void SetApplySettingsDirect(bool value) { applySettingsDirect_ = value; }
    int Gain() const { return gain_; }
    void SetGain(int value);
    int Mode() const { return mode_; }
    void SetMode(int value);
    bool AnalysisGas() const { return analysisGas_; }
    void SetAnalysisGas(bool value);
    bool DryerGas() const { return dryerGas_; }
    void SetDryerGas(bool value);
    int Pump1() const { return pump1_; }
    void SetPump1(int value);
    int Pump2() const { return pump2_; }
    void SetPump2(int value);
    float PrimaryCurrent() const { return primaryCurrent_; }
    void SetPrimaryCurrent(float value);
    float BoostCurrent() const { return boostCurrent_; }
    void SetBoostCurrent(float value);

    // The last reading, one decimal.
    void ShowSignal(double value);
    // The detector has sent no reading for a while (lost), or sends again: the signal display
    // says so instead of keeping a stale reading.
    void ShowSignalLost(bool lost);
    // A decoded status ("Gas1Gas2Flame") or lamp current ("PrimaryCurrent", "BoostCurrent").
    void ShowCheckOperation(const QString& reply, double value);
    // An acknowledged detector action; the poll resumes after the boost current and after
    // identification.
    void ActionConfirmed(TADActions action);

    QPushButton* btnSetPumpSpeed;
    QPushButton* btnSetCurrent;
    QTimer* TimerControl;

    QGroupBox* gbxSignalReading;
    QLabel* pnlSignal;
    QFrame* pnlAnalysisGas;
    QCheckBox* chkAnalysisGas;
    QLineEdit* ebxAnalysisGas;
    QFrame* pnlDryerGas;
    QCheckBox* chkDryerGas;
    QLineEdit* ebxDryerGas;
    QFrame* pnlPump;
    QLabel* lblSpeedPump;
    QLabel* lblPump1;
    QLabel* lblPump2;
    QSpinBox* speP1;
    QSpinBox* speP2;
    QGroupBox* gbxGainMode;
    QLabel* lblGain;
    QComboBox* cbxGain;
    QLabel* lblMode;
    QComboBox* cbxMode;
    QGroupBox* gbxLampCurrent;
    QLabel* lblPrimary;
    QLabel* lblBoost;
    QLabel* lblFlameStatus;
    QLabel* lblFlame;
    QLabel* lblPrimaryCurrent;
    QLabel* lblBoostCurrent;
    QDoubleSpinBox* speCurrentPrimary;
    QDoubleSpinBox* speCurrentBoost;

    // Handlers.
    void SettingChange(QObject* Sender);
    void btnSetPumpSpeedClick();
    void btnSetCurrentClick();
    void TimerControlTimer();

private:
    void BuildControls();
    void FitFont();
    bool SendsDirect() const;
    void ApplyColours();
    // Runs a command with the poll stopped; restart says whether the poll resumes after it.
    template <typename Send> void WithPollStopped(bool restart, Send send);

    bool enabled_ = true;
    int portNumber_ = 1;
    int baudRate_ = 2400;
    int dataBits_ = 7;
    int stopBits_ = 2;
    orvi::Parity parity_ = orvi::Parity::pNone;
    TInstrumentType instrumentType_ = ATamsolan_HPLC;
    TAuralisInstNonVisTwo* auralisInstNonVis_ = nullptr;
    bool applySettingsDirect_ = false;
    // Match the lists' initial entries ("100", "Emission") and the unchecked boxes and zero
    // edits, so that the panel never shows other values than it holds.
    int gain_ = 2;
    int mode_ = 2;
    bool analysisGas_ = false;
    bool dryerGas_ = false;
    int pump1_ = 0;
    int pump2_ = 0;
    float primaryCurrent_ = 0;
    float boostCurrent_ = 0;
};
